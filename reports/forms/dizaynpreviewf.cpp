#include "reports/forms/dizaynpreviewf.h"

#include "platform/widgets/apptitle.h"

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

namespace zv::reports {

TDizaynPreviewF::TDizaynPreviewF(const Pages& pages, QPrinter& printer, QWidget* parent)
    : QPrintPreviewDialog(&printer, parent)
    , m_pages(pages)
{
    setObjectName(QStringLiteral("TDizaynPreviewF"));
    setWindowTitle(widgets::applicationTitle());
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { printPages(m_pages, *target); });
    if (auto* widget = findChild<QPrintPreviewWidget*>())
        widget->fitToWidth();
    // Maximised: on the screen's whole work area, also where no window
    // manager is there to maximise it.
    if (const QScreen* shownOn = screen())
        setGeometry(shownOn->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

TDizaynPreviewF::~TDizaynPreviewF() = default;

} // namespace zv::reports
