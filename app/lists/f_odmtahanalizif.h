#pragma once

#include "app/lists/analysisform.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TF_OdmTahAnaliziF;
}

namespace zv::lists {

// The payment and collection analysis: for each of the four account kinds a
// heading row with the kind's sums, then each account of the kind and a row of
// the transactions of the kind that name no account, each with the number and
// sum of the transactions collected and paid through it in the date range.
class TF_OdmTahAnaliziF : public TAnalizFormu
{
    Q_OBJECT

public:
    explicit TF_OdmTahAnaliziF(QWidget* parent = nullptr);
    ~TF_OdmTahAnaliziF() override;

protected:
    QStringList analizSorgulari(const QString& filtre) const override;
    void satirlariDoldur(const std::vector<SonucTablosu>& sonuclar) override;
    QStringList gizlemeAlanlari() const override;
    QStringList toplamAlanlari() const override;
    bool toplamaGirer(const data::DataSet& satir) const override;
    QString raporAdi() const override { return QStringLiteral("ODMTAHANALIZI"); }

private:
    std::unique_ptr<Ui::TF_OdmTahAnaliziF> ui;
};

inline QPointer<TF_OdmTahAnaliziF> F_OdmTahAnaliziF;

} // namespace zv::lists
