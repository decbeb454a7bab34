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

#include <array>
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

// Every number that shapes a panel, as the key of its copy in the pixmap
// cache: made of the numbers' own bytes, which costs one allocation.
QString panelKey(const QStyleOptionFrame& frame, int ratio)
{
    std::array<qint64, 9 + kPanelRoles.size()> look{
        frame.rect.width(),     frame.rect.height(),      ratio,
        qint64(frame.state),    frame.lineWidth,          frame.midLineWidth,
        qint64(frame.features), qint64(frame.frameShape), qint64(frame.direction)};
    std::size_t i = 9;
    for (const QPalette::ColorRole role : kPanelRoles)
        look[i++] = qint64(frame.palette.color(role).rgba64());
    const QStringView kind = u"zv-panel-lineedit:";
    const QStringView numbers(reinterpret_cast<const char16_t*>(look.data()), sizeof(look) / sizeof(char16_t));
    QString key;
    key.reserve(kind.size() + numbers.size());
    key.append(kind);
    key.append(numbers);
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
