#include "reports/designer/opendesigner.h"

#include "reports/designer/dizaynanaf.h"
#include "reports/service/kvrapor.h"

#include <QApplication>

namespace zv::reports::designer {

void openDesigner(TKvRapor& service, const QString& fileName)
{
    TDizaynAnaF form(QApplication::activeWindow());
    form.DesignFile = fileName;
    form.ReportService = &service;
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
    form.ReportService = nullptr;
}

} // namespace zv::reports::designer
