#include "app/mainwindow/islembaglantilari.h"

#include "app/forms/formopen.h"
#include "app/lists/a_islemaraf.h"
#include "app/mainwindow/reportmenus.h"

#include <QToolButton>

namespace zv::mainwindow {

AnaPencereIslemBaglantilari::AnaPencereIslemBaglantilari(RaporBaglantisi* raporlar)
    : m_raporlar(raporlar)
{}

void AnaPencereIslemBaglantilari::islemAra(QWidget&)
{
    forms::DialogFormAc(lists::A_IslemAraF, true);
}

void AnaPencereIslemBaglantilari::raporMenusuAc(QToolButton& buton, const QList<forms::RaporVeriKaynagi>& veriler)
{
    if (m_raporlar)
        m_raporlar->menuyuAc(buton, veriler);
}

} // namespace zv::mainwindow
