#include "app/shell/childwindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zv::shell {

bool ChildFormKapat(QWidget& form)
{
    auto* pencere = qobject_cast<QMdiSubWindow*>(&form);
    if (!pencere)
        pencere = qobject_cast<QMdiSubWindow*>(form.parentWidget());
    if (!pencere)
        return form.close();
    // The area picks a window of its own as soon as the active one goes: the
    // one to come forward is known before.
    const QPointer<QMdiArea> alan = pencere->mdiArea();
    QPointer<QMdiSubWindow> onceki;
    if (alan && alan->activeSubWindow() == pencere)
        onceki = OncekiPencere(*alan, pencere);
    if (!pencere->close())
        return false;
    if (alan && onceki && alan->activeSubWindow() != onceki)
        OneGetir(*alan, *onceki);
    return true;
}

void ChildFormKapatSonra(QWidget& form)
{
    QTimer::singleShot(0, &form, [f = &form] { ChildFormKapat(*f); });
}

QMdiSubWindow* OncekiPencere(const QMdiArea& area, const QMdiSubWindow* giden)
{
    const QList<QMdiSubWindow*> sira = area.subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = sira.crbegin(); it != sira.crend(); ++it) {
        QMdiSubWindow* pencere = *it;
        if (pencere != giden && !pencere->isHidden() && !pencere->isMinimized())
            return pencere;
    }
    return nullptr;
}

void OneGetir(QMdiArea& area, QMdiSubWindow& pencere)
{
    if (pencere.isMinimized())
        pencere.showNormal();
    area.setActiveSubWindow(&pencere);
}

} // namespace zv::shell
