#include "reports/designer/opendesigner.h"

#include "reports/designer/dizaynanaf.h"
#include "reports/service/kvrapor.h"

#include <QApplication>
#include <QScreen>

namespace zv::reports::designer {

void openDesigner(TKvRapor& service, const QString& fileName)
{
    TDizaynAnaF form(QApplication::activeWindow());
    form.DesignFile = fileName;
    form.ReportService = &service;
    // Maximised: on the whole work area of the screen, also where no window
    // manager is there to maximise it.
    if (const QScreen* screen = form.screen())
        form.setGeometry(screen->availableGeometry());
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
    form.ReportService = nullptr;
}

} // namespace zv::reports::designer
