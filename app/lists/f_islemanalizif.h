#pragma once

#include "app/lists/analysisform.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TF_IslemAnaliziF;
}

namespace zv::lists {

// The transaction analysis: per transaction type the number of transactions in
// the date range and the sums of their amounts, split into collected and not
// collected from the customer, paid and not paid on to the institution; one
// line of grand totals below.
class TF_IslemAnaliziF : public TAnalizFormu
{
    Q_OBJECT

public:
    explicit TF_IslemAnaliziF(QWidget* parent = nullptr);
    ~TF_IslemAnaliziF() override;

protected:
    QStringList analizSorgulari(const QString& filtre) const override;
    void satirlariDoldur(const std::vector<SonucTablosu>& sonuclar) override;
    QStringList gizlemeAlanlari() const override;
    QStringList toplamAlanlari() const override;
    QString raporAdi() const override { return QStringLiteral("ISLEMANALIZI"); }

private:
    std::unique_ptr<Ui::TF_IslemAnaliziF> ui;
};

inline QPointer<TF_IslemAnaliziF> F_IslemAnaliziF;

} // namespace zv::lists
