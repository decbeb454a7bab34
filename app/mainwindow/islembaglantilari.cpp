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

void AnaPencereIslemBaglantilari::raporMenusuAc(QToolButton& buton)
{
    if (m_raporlar)
        m_raporlar->menuyuAc(buton);
}

bool AnaPencereIslemBaglantilari::makbuzYazdir(records::TK_IslemF& form)
{
    return m_raporlar && m_raporlar->MakbuzYazdir(form);
}

} // namespace zv::mainwindow
