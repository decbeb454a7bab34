#include "platform/widgets/panelcache.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOption>
#include <QThread>

#include <cmath>
#include <initializer_list>

namespace zv::widgets {

namespace {

// The colours a panel may be drawn with: its fill, its frame and its focus
// mark come from these.
constexpr std::initializer_list<QPalette::ColorRole> kPanelRoles = {
    QPalette::Base,  QPalette::Window,   QPalette::Highlight, QPalette::Text, QPalette::WindowText, QPalette::Button,
    QPalette::Light, QPalette::Midlight, QPalette::Dark,      QPalette::Mid,  QPalette::Shadow,
};

// The pixel ratio of the painter's device when it is whole, else 0.
int wholePixelRatio(const QPainter& painter)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 0;
    const qreal whole = std::round(ratio);
    return whole >= 1 && std::abs(ratio - whole) < 1e-9 ? int(whole) : 0;
}

// Whether the painter puts a copy down exactly where and as the panel itself
// would be drawn: scaled by the device's whole pixel ratio only (its
// transformation holds that scale), moved by whole pixels, fully opaque,
// painting over.
bool copiesExactly(const QPainter& painter, int ratio)
{
    const QTransform transform = painter.combinedTransform();
    const auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-9; };
    return transform.type() <= QTransform::TxScale && transform.m11() == ratio && transform.m22() == ratio
        && whole(transform.dx()) && whole(transform.dy()) && painter.opacity() == 1.0
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

// The panel of a line edit of its own, drawn in plain colours.
bool ownLineEditPanel(const QStyleOption& option, const QWidget* widget)
{
    if (!qobject_cast<const QLineEdit*>(widget))
        return false;
    const QWidget* parent = widget->parentWidget();
    if (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent))
        return false;
    for (const QPalette::ColorRole role : kPanelRoles)
        if (option.palette.brush(role).style() != Qt::SolidPattern)
            return false;
    return true;
}

QString panelKey(const QStyleOptionFrame& frame, int ratio)
{
    QString key = QStringLiteral("zv-panel-lineedit:%1x%2@%3:%4:%5/%6:%7:%8:%9")
                      .arg(frame.rect.width())
                      .arg(frame.rect.height())
                      .arg(ratio)
                      .arg(uint(frame.state))
                      .arg(frame.lineWidth)
                      .arg(frame.midLineWidth)
                      .arg(uint(frame.features))
                      .arg(int(frame.frameShape))
                      .arg(int(frame.direction));
    for (const QPalette::ColorRole role : kPanelRoles)
        key += QLatin1Char(':') + QString::number(frame.palette.color(role).rgba64(), 16);
    return key;
}

} // namespace

void CachedPanelsStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const auto* frame = element == PE_PanelLineEdit ? qstyleoption_cast<const QStyleOptionFrame*>(option) : nullptr;
    const int ratio = frame && painter ? wholePixelRatio(*painter) : 0;
    if (!frame || ratio == 0 || frame->rect.isEmpty() || !copiesExactly(*painter, ratio)
        || !ownLineEditPanel(*frame, widget) || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QString key = panelKey(*frame, ratio);
    QPixmap panel;
    if (!QPixmapCache::find(key, &panel)) {
        panel = QPixmap(frame->rect.size() * ratio);
        panel.setDevicePixelRatio(ratio);
        panel.fill(Qt::transparent);
        QStyleOptionFrame atOrigin(*frame);
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        QPainter onPanel(&panel);
        onPanel.setLayoutDirection(painter->layoutDirection());
        QProxyStyle::drawPrimitive(element, &atOrigin, &onPanel, widget);
        onPanel.end();
        QPixmapCache::insert(key, panel);
    }
    painter->drawPixmap(frame->rect.topLeft(), panel);
}

void installCachedPanels()
{
    if (qobject_cast<CachedPanelsStyle*>(QApplication::style()))
        return;
    // The proxy takes the application's style over, wrappers included (the
    // style is its base and its child now); QApplication owns the proxy.
    QApplication::setStyle(new CachedPanelsStyle(QApplication::style()));
}

} // namespace zv::widgets
