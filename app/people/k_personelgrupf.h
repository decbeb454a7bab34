#pragma once

#include "app/data/formhooks.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class TK_PersonelGrupF;
}

namespace zv::people {

// The departments ("Çalışma Bölümleri"): a plain list of names in
// PERSONEL_DEPARTMAN, edited on the data module's PersonelGrup_Ds. A person's
// department is the name copied into the person's row; renaming or deleting a
// department leaves the persons as they are.
class TK_PersonelGrupF
    : public QWidget
    , public app::DepartmanFormuKancasi
{
    Q_OBJECT

public:
    explicit TK_PersonelGrupF(QWidget* parent = nullptr);
    ~TK_PersonelGrupF() override;

    QWidget* departmanEdit() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::TK_PersonelGrupF> ui;
    bool m_gosterildi = false;
    std::optional<app::FormKaydi<app::DepartmanFormuKancasi>> m_kayit;
};

// The one department form while it is open.
inline QPointer<TK_PersonelGrupF> K_PersonelGrupF;

} // namespace zv::people
