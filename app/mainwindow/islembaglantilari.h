#pragma once

#include "app/records/islempenceresibaglantilari.h"

#include <QPointer>

namespace zv::mainwindow {

class RaporBaglantisi;

// The main window's answers to its transaction windows: the transaction
// search opens as a modal dialog; the report menu and the window's data sets
// go to the report wiring, and do nothing once it is gone.
class AnaPencereIslemBaglantilari final : public records::IslemPenceresiBaglantilari
{
public:
    explicit AnaPencereIslemBaglantilari(RaporBaglantisi* raporlar);

    void islemAra(QWidget& pencere) override;
    void raporMenusuAc(QToolButton& buton, const QList<forms::RaporVeriKaynagi>& veriler) override;

private:
    QPointer<RaporBaglantisi> m_raporlar;
};

} // namespace zv::mainwindow
