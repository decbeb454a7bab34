#include "platform/widgets/panelcache.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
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

// The panel of a line edit of its own (the style leaves the panels of the
// edits inside spin boxes and combo boxes to them).
bool ownLineEditPanel(const QWidget* widget)
{
    if (!qobject_cast<const QLineEdit*>(widget))
        return false;
    const QWidget* parent = widget->parentWidget();
    return !qobject_cast<const QAbstractSpinBox*>(parent) && !qobject_cast<const QComboBox*>(parent);
}

// The numbers that shape a panel as the key of its copy in the pixmap cache:
// the kind and the numbers' own bytes, which costs one allocation.
template <std::size_t N>
QString copyKey(QStringView kind, const std::array<qint64, N>& look)
{
    const QStringView numbers(reinterpret_cast<const char16_t*>(look.data()), sizeof(look) / sizeof(char16_t));
    QString key;
    key.reserve(kind.size() + numbers.size());
    key.append(kind);
    key.append(numbers);
    return key;
}

// The numbers of the frame and of the painter's hints (which smooth a scaled
// picture or not), then `more`, then the frame's colours.
template <std::size_t N>
std::array<qint64, N> frameLook(const QStyleOptionFrame& frame, const QPainter& painter, int ratio,
                                std::initializer_list<qint64> more)
{
    std::array<qint64, N> look{
        qint64(painter.renderHints()), frame.rect.width(),     frame.rect.height(), ratio,
        qint64(frame.state),           frame.lineWidth,        frame.midLineWidth,  qint64(frame.features),
        qint64(frame.frameShape),      qint64(frame.direction)};
    std::size_t i = 10;
    for (const qint64 value : more)
        look[i++] = value;
    for (const QPalette::ColorRole role : kPanelRoles)
        look[i++] = qint64(frame.palette.color(role).rgba64());
    return look;
}

QString lineEditKey(const QStyleOptionFrame& frame, const QPainter& painter, int ratio)
{
    return copyKey(u"zv-panel-lineedit:", frameLook<10 + kPanelRoles.size()>(frame, painter, ratio, {}));
}

// The frame of a group box depends on the box too: the style leaves room for
// a title (the font's height) or a check box above it.
QString groupFrameKey(const QStyleOptionFrame& frame, const QPainter& painter, int ratio, const QWidget* widget)
{
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    const qint64 kind = box ? 1 + (box->isCheckable() ? 2 : 0) + (box->title().isEmpty() ? 4 : 0) : 0;
    return copyKey(u"zv-panel-groupbox:",
                   frameLook<12 + kPanelRoles.size()>(frame, painter, ratio, {kind, frame.fontMetrics.height()}));
}

// Whether a panel is drawn in plain colours, so that its copy can stand for it.
bool plainColours(const QStyleOption& option)
{
    for (const QPalette::ColorRole role : kPanelRoles)
        if (option.palette.brush(role).style() != Qt::SolidPattern)
            return false;
    return true;
}

// The most pixels a copy holds (a megabyte): the pixmap cache the copies share
// with the style's own pictures is ten. A larger panel is drawn directly.
constexpr qint64 kMostCopiedPixels = 512 * 512;

// The pixel ratio a copy of the option's panel can be put down at by the
// painter, exactly as the panel would be drawn; 0 where it cannot or the copy
// would be too large to keep.
int copyRatio(const QStyleOption& option, const QPainter* painter)
{
    const int ratio = painter ? wholePixelRatio(*painter) : 0;
    const qint64 pixels = qint64(option.rect.width()) * option.rect.height() * ratio * ratio;
    const bool exact = ratio > 0 && !option.rect.isEmpty() && pixels <= kMostCopiedPixels
        && copiesExactly(*painter, ratio) && plainColours(option)
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    return exact ? ratio : 0;
}

} // namespace

void CachedPanelsStyle::drawCopy(const QStyleOptionFrame& frame, QPainter& painter, int ratio, const QString& key,
                                 const std::function<void(const QStyleOptionFrame&, QPainter&)>& draw) const
{
    QPixmap copy;
    if (!QPixmapCache::find(key, &copy)) {
        copy = QPixmap(frame.rect.size() * ratio);
        copy.setDevicePixelRatio(ratio);
        copy.fill(Qt::transparent);
        QStyleOptionFrame atOrigin(frame);
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        QPainter onCopy(&copy);
        onCopy.setLayoutDirection(painter.layoutDirection());
        // Drawn with the hints of the painter it goes to: a frame made of
        // scaled pictures is smoothed as it would be there.
        onCopy.setRenderHints(painter.renderHints());
        draw(atOrigin, onCopy);
        onCopy.end();
        QPixmapCache::insert(key, copy);
    }
    painter.drawPixmap(frame.rect.topLeft(), copy);
}

void CachedPanelsStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const auto* frame = element == PE_PanelLineEdit ? qstyleoption_cast<const QStyleOptionFrame*>(option) : nullptr;
    const int ratio = frame && ownLineEditPanel(widget) ? copyRatio(*frame, painter) : 0;
    if (ratio == 0) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    drawCopy(*frame, *painter, ratio, lineEditKey(*frame, *painter, ratio),
             [&](const QStyleOptionFrame& atOrigin, QPainter& onCopy) {
                 QProxyStyle::drawPrimitive(element, &atOrigin, &onCopy, widget);
             });
}

void CachedPanelsStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                           const QWidget* widget) const
{
    const auto* box = control == CC_GroupBox ? qstyleoption_cast<const QStyleOptionGroupBox*>(option) : nullptr;
    const int ratio = box && (box->subControls & SC_GroupBoxFrame) ? copyRatio(*box, painter) : 0;
    if (ratio == 0) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The frame as the style draws it for the box, copied; then the rest of
    // the box (its title and check box) drawn by the style over it.
    QStyleOptionFrame frame;
    frame.QStyleOption::operator=(*box);
    frame.features = box->features;
    frame.lineWidth = box->lineWidth;
    frame.midLineWidth = box->midLineWidth;
    frame.rect = subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
    if (!frame.rect.isEmpty())
        drawCopy(frame, *painter, ratio, groupFrameKey(frame, *painter, ratio, widget),
                 [&](const QStyleOptionFrame& atOrigin, QPainter& onCopy) {
                     QProxyStyle::drawPrimitive(PE_FrameGroupBox, &atOrigin, &onCopy, widget);
                 });
    QStyleOptionGroupBox rest(*box);
    rest.subControls &= ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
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
