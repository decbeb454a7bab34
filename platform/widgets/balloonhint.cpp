#include "platform/widgets/balloonhint.h"

#include "ui_balloonhint.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace zv::widgets {
namespace {

constexpr int kArrowHeight = 10;
constexpr int kArrowHalfWidth = 8;
constexpr int kArrowInset = 24; // distance from the hint's left edge to the arrow
constexpr int kRadius = 6;
constexpr int kPadding = 8;
constexpr int kIconSize = 24;

QRect availableArea(const QPoint& point, const QWidget* anchor)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = anchor->screen();
    return screen ? screen->availableGeometry() : QRect(point - QPoint(10000, 10000), QSize(20000, 20000));
}

} // namespace

BalloonHint::BalloonHint(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
    , ui_(std::make_unique<Ui::BalloonHint>())
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setPalette(QToolTip::palette());
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

BalloonHint::~BalloonHint() = default;

QString BalloonHint::title() const
{
    return ui_->titleLabel->text();
}

QString BalloonHint::text() const
{
    return ui_->textLabel->text();
}

void BalloonHint::showAt(QWidget* anchor, const QString& title, const QString& text, int timeoutMs, const QIcon& icon,
                         BalloonSide preferred)
{
    if (!anchor)
        return;
    ui_->titleLabel->setText(title);
    ui_->titleLabel->setVisible(!title.isEmpty());
    ui_->textLabel->setText(text);
    ui_->iconLabel->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(kIconSize, kIconSize));
    ui_->iconLabel->setVisible(!icon.isNull());

    QObject::disconnect(anchorGone_);
    anchor_ = anchor;
    anchorGone_ = connect(anchor, &QObject::destroyed, this, &QWidget::hide);

    placeAt(anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height())),
            anchor->mapToGlobal(QPoint(anchor->width() / 2, 0)), preferred);
    show();
    raise();
    update();
    if (timeoutMs > 0)
        hideTimer_.start(timeoutMs);
    else
        hideTimer_.stop();
}

// Hangs the hint on the preferred side of the control, or on the other side when
// there is room only there, and keeps it on the screen; the arrow moves along the
// edge to stay on the tip.
void BalloonHint::placeAt(const QPoint& below, const QPoint& above, BalloonSide preferred)
{
    auto fit = [this](bool up) {
        layout()->setContentsMargins(kPadding, kPadding + (up ? kArrowHeight : 0), kPadding,
                                     kPadding + (up ? 0 : kArrowHeight));
        layout()->activate();
        adjustSize();
    };
    fit(true);
    const QRect area = availableArea(below, anchor_);
    const bool roomBelow = below.y() + height() <= area.bottom() + 1;
    const bool roomAbove = above.y() - height() >= area.top();
    pointsUp_ = preferred == BalloonSide::Below ? roomBelow || !roomAbove : !roomAbove && roomBelow;
    if (!pointsUp_)
        fit(false);

    tip_ = pointsUp_ ? below : above;
    const int x = std::clamp(tip_.x() - kArrowInset, area.left(), std::max(area.left(), area.right() + 1 - width()));
    arrowX_ = std::clamp(tip_.x() - x, kRadius + kArrowHalfWidth,
                         std::max(kRadius + kArrowHalfWidth, width() - kRadius - kArrowHalfWidth));
    move(x, pointsUp_ ? tip_.y() : tip_.y() - height());
    // The window takes the balloon's shape; a mask needs no compositing desktop.
    setMask(QRegion(outline().toFillPolygon().toPolygon()));
}

QPainterPath BalloonHint::outline() const
{
    const QRectF body = QRectF(rect()).adjusted(0.5, pointsUp_ ? kArrowHeight + 0.5 : 0.5, -0.5,
                                                pointsUp_ ? -0.5 : -kArrowHeight - 0.5);
    QPainterPath path;
    path.addRoundedRect(body, kRadius, kRadius);
    const qreal base = pointsUp_ ? body.top() + 1 : body.bottom() - 1;
    const qreal tip = pointsUp_ ? 0.5 : height() - 0.5;
    QPainterPath arrow;
    arrow.moveTo(arrowX_ - kArrowHalfWidth, base);
    arrow.lineTo(arrowX_, tip);
    arrow.lineTo(arrowX_ + kArrowHalfWidth, base);
    arrow.closeSubpath();
    return path.united(arrow);
}

void BalloonHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(outline());
}

void BalloonHint::mousePressEvent(QMouseEvent* event)
{
    // A click on the hint dismisses it.
    event->accept();
    hide();
}

void BalloonHint::hideEvent(QHideEvent* event)
{
    hideTimer_.stop();
    QWidget::hideEvent(event);
    emit hidden();
}

} // namespace zv::widgets
