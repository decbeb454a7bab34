#include "library/controls/kvwinbutton.h"

#include "library/controls/gradient.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace zv {
namespace {

const char* const popupComponentProperty = "zvPopupComponent";

struct Placement
{
    QPoint caption;
    QPoint glyph;
};

// Where caption and glyph go for a button of `size`, caption `text` and glyph
// `glyph` sizes, pressed offset `d`. Every halving truncates toward zero.
Placement place(QSize size, QSize text, QSize glyph, bool drawCaption, TKvWinButton::TPicPos align, int d)
{
    const int W = size.width(), H = size.height();
    const int tw = text.width(), th = text.height();
    const int gw = glyph.width(), gh = glyph.height();
    const QPoint centredCaption(W / 2 + d - tw / 2, H / 2 + d - th / 2);
    if (glyph.isEmpty())
        return {centredCaption, {}};
    if (!drawCaption)
        return {{}, QPoint(d + (W - gw) / 2, d + (H - gh) / 2)};
    switch (align) {
    case TKvWinButton::poLeft:
        return {QPoint((gw - tw) / 2 + W / 2 + d + 4, H / 2 + d - th / 2),
                QPoint(d + W / 2 - (tw + gw) / 2 - 1, H / 2 + d - gh / 2)};
    case TKvWinButton::poRight:
        return {QPoint(d + W / 2 - (tw + gw) / 2 - 1, H / 2 + d - th / 2),
                QPoint(W / 2 + tw + d - (tw + gw) / 2 + 4, H / 2 + d - gh / 2)};
    case TKvWinButton::poTop: {
        const int T = H / 2 - (th + gh) / 2 - 2;
        return {QPoint(W / 2 + d - tw / 2, T + gh + d + 3), QPoint(W / 2 + d - gw / 2, T + d)};
    }
    case TKvWinButton::poBottom: {
        const int B = H / 2 - (gh + th) / 2 - 1;
        return {QPoint(W / 2 + d - tw / 2, B + d), QPoint(W / 2 + d - gw / 2, B + th + d)};
    }
    }
    return {centredCaption, {}};
}

GradientDirection directionOf(TKvWinButton::TKvGradient gradient)
{
    switch (gradient) {
    case TKvWinButton::grBottomToTop:
        return GradientDirection::BottomToTop;
    case TKvWinButton::grLeftToRight:
        return GradientDirection::LeftToRight;
    case TKvWinButton::grRightToLeft:
        return GradientDirection::RightToLeft;
    default:
        return GradientDirection::TopToBottom;
    }
}

// The picture's shape (its opaque pixels) in one colour.
QPixmap silhouette(const QPixmap& picture, const QColor& colour)
{
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    return QPixmap::fromImage(image);
}

// The glyph with its transparent colour (that of its bottom-left pixel) replaced.
QPixmap withBackground(const QPixmap& glyph, const QColor& background)
{
    QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == transparent)
                image.setPixel(x, y, background.rgba());
    return QPixmap::fromImage(image);
}

// Outlines `rect` exactly: the frame's pixels lie inside the rectangle.
void frame(QPainter& painter, const QRect& rect, const QPen& pen)
{
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

} // namespace

TKvWinButton::TKvWinButton(QWidget* parent)
    : QWidget(parent)
    , m_raiseCol(Qt::white)
    , m_overCol(Qt::blue)
    , m_grayedFont(QStringLiteral("Arial"), 8, QFont::Bold)
    , m_grayedColour(palette().color(QPalette::Disabled, QPalette::Text))
    , m_gradStart(Qt::black)
    , m_gradEnd(Qt::black)
{
    resize(100, 30);
    setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    setFontColor(Qt::black);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
}

TKvWinButton::~TKvWinButton() = default;

void TKvWinButton::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

QColor TKvWinButton::color() const
{
    return palette().color(QPalette::Window);
}

void TKvWinButton::setColor(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    update();
}

QColor TKvWinButton::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TKvWinButton::setFontColor(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
    update();
}

void TKvWinButton::setTabStop(bool on)
{
    m_tabStop = on;
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void TKvWinButton::setRaiseCol(const QColor& colour)
{
    m_raiseCol = colour;
    update();
}

void TKvWinButton::setGlpyh(const QPixmap& glyph)
{
    m_glyph = glyph;
    update();
}

void TKvWinButton::setGlphyAlign(TPicPos align)
{
    if (align == m_glyphAlign)
        return;
    m_glyphAlign = align;
    update();
}

void TKvWinButton::setImages(ImageList* images)
{
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = images;
    if (images) {
        connect(images, &ImageList::changed, this, qOverload<>(&QWidget::update));
        connect(images, &QObject::destroyed, this, qOverload<>(&QWidget::update));
    }
    update();
}

void TKvWinButton::setImageIndex(int index)
{
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    update();
}

void TKvWinButton::setGrayedFont(const QFont& font)
{
    m_grayedFont = font;
    update();
}

void TKvWinButton::setGrayedFontColor(const QColor& colour)
{
    m_grayedColour = colour;
    update();
}

void TKvWinButton::setShowCaption(bool on)
{
    if (on == m_showCaption)
        return;
    m_showCaption = on;
    update();
}

void TKvWinButton::setGradient(TKvGradient gradient)
{
    if (gradient == m_gradient)
        return;
    m_gradient = gradient;
    update();
}

void TKvWinButton::setGradStartCl(const QColor& colour)
{
    if (colour == m_gradStart)
        return;
    m_gradStart = colour;
    update();
}

void TKvWinButton::setGradEndCl(const QColor& colour)
{
    if (colour == m_gradEnd)
        return;
    m_gradEnd = colour;
    update();
}

void TKvWinButton::setAction(QAction* action)
{
    if (m_action)
        disconnect(m_action, nullptr, this, nullptr);
    m_action = action;
    if (action) {
        connect(action, &QAction::changed, this, &TKvWinButton::syncFromAction);
        syncFromAction();
    }
}

void TKvWinButton::syncFromAction()
{
    if (!m_action)
        return;
    setCaption(m_action->text());
    setEnabled(m_action->isEnabled());
    if (isHidden() == m_action->isVisible())
        setVisible(m_action->isVisible());
}

QWidget* TKvWinButton::popupComponent(const QMenu* menu)
{
    return menu ? menu->property(popupComponentProperty).value<QPointer<QWidget>>().data() : nullptr;
}

void TKvWinButton::click()
{
    if (canTakeFocus())
        releaseStates();
    const QPointer<TKvWinButton> self(this);
    const QPointer<QDialog> dialog = qobject_cast<QDialog*>(window());
    const int result = m_modalResult;
    if (dialog)
        dialog->setResult(result);
    emit clicked();
    if (self && m_action)
        m_action->trigger();
    // As with a modal form, a non-zero result closes the dialog once the click's
    // handlers are done, unless one of them set the dialog's result back.
    if (dialog && result != 0 && dialog->result() == result && dialog->isModal() && dialog->isVisible())
        dialog->done(result);
}

bool TKvWinButton::canTakeFocus() const
{
    return isVisible() && isEnabled();
}

void TKvWinButton::releaseStates()
{
    m_down = false;
    m_tracking = false;
    update();
}

void TKvWinButton::press(const QPoint& position)
{
    if (m_tabStop && canTakeFocus() && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (!isEnabled())
        return;
    m_tracking = true;
    m_down = true;
    emit mouseDown(position);
    update();
    if (m_dropDownMenu)
        dropDown();
}

void TKvWinButton::pointerInside(bool inside)
{
    if (!canTakeFocus())
        return;
    if (inside) {
        m_hover = m_showCaption;
        if (m_tracking && !m_down)
            press(QPoint(10, 10));
    } else {
        m_hover = false;
        m_down = false;
    }
    update();
}

void TKvWinButton::popUp(QMenu* menu, const QPoint& globalPosition)
{
    menu->setProperty(popupComponentProperty, QVariant::fromValue(QPointer<QWidget>(this)));
    menu->popup(globalPosition);
}

void TKvWinButton::dropDown()
{
    releaseStates();
    popUp(m_dropDownMenu, mapToGlobal(QPoint(1, height() + 1)));
}

void TKvWinButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        press(event->position().toPoint());
    else if (event->button() == Qt::RightButton && isEnabled() && m_popupMenu)
        popUp(m_popupMenu, event->globalPosition().toPoint());
    event->accept();
}

void TKvWinButton::mouseMoveEvent(QMouseEvent* event)
{
    // While the left button is held the pointer is grabbed; leaving and entering
    // the button are seen here.
    if (m_tracking) {
        const bool inside = rect().contains(event->position().toPoint());
        if (inside != m_down)
            pointerInside(inside);
    }
    QWidget::mouseMoveEvent(event);
}

void TKvWinButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasDown = m_down;
    m_tracking = false;
    m_down = false;
    if (canTakeFocus())
        update();
    if (wasDown)
        click();
}

void TKvWinButton::enterEvent(QEnterEvent*)
{
    pointerInside(true);
}

void TKvWinButton::leaveEvent(QEvent*)
{
    pointerInside(false);
}

void TKvWinButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        if (!event->isAutoRepeat() && !m_down) {
            m_down = true;
            update();
            if (m_dropDownMenu)
                dropDown();
        }
        return;
    }
    if (m_down) {
        m_down = false;
        update();
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_dropDownMenu)
            dropDown();
        else
            click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TKvWinButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (!m_down)
        return;
    m_down = false;
    update();
    if (!m_dropDownMenu)
        click();
}

void TKvWinButton::focusInEvent(QFocusEvent* event)
{
    releaseStates();
    QWidget::focusInEvent(event);
}

void TKvWinButton::focusOutEvent(QFocusEvent* event)
{
    releaseStates();
    QWidget::focusOutEvent(event);
}

void TKvWinButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

QColor TKvWinButton::captionColour(const QColor& enabledColour) const
{
    return isEnabled() ? enabledColour : m_grayedColour;
}

TKvWinButton::Glyph TKvWinButton::drawnGlyph() const
{
    if (!m_glyph.isNull())
        return {withBackground(m_glyph, color()), m_glyph.size()};
    if (!m_images || m_imageIndex == -1)
        return {};
    const QPixmap image = m_images->pixmap(m_imageIndex);
    if (image.isNull() || isEnabled())
        return {image, image.size()};
    // Embossed: the shape in the highlight colour one pixel right and down, then
    // in the shadow colour on top.
    QPixmap embossed(image.width() + 1, image.height() + 1);
    embossed.fill(Qt::transparent);
    QPainter painter(&embossed);
    painter.drawPixmap(1, 1, silhouette(image, palette().color(QPalette::Light)));
    painter.drawPixmap(0, 0, silhouette(image, palette().color(QPalette::Dark)));
    return {embossed, image.size()};
}

void TKvWinButton::drawContent(QPainter& painter, int offset, const QColor& colour) const
{
    const Glyph glyph = drawnGlyph();
    const bool drawCaption = m_showCaption && !m_caption.isEmpty();
    const QFontMetrics metrics(font());
    const QSize textSize(metrics.horizontalAdvance(m_caption), metrics.height());
    const Placement at = place(size(), textSize, glyph.size, drawCaption, m_glyphAlign, offset);
    if (!glyph.picture.isNull())
        painter.drawPixmap(at.glyph, glyph.picture);
    if (drawCaption) {
        painter.setFont(font());
        painter.setPen(colour);
        painter.drawText(at.caption + QPoint(0, metrics.ascent()), m_caption);
    }
}

void TKvWinButton::drawFrame(QPainter& painter) const
{
    frame(painter, rect(), QPen(Qt::black));
}

void TKvWinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (m_gradient == grNone)
        painter.fillRect(inner, color());
    else
        fillGradient(painter, inner, m_gradStart, m_gradEnd, directionOf(m_gradient));

    const bool focused = hasFocus() && m_tabStop;
    if (m_down) {
        drawContent(painter, 2, captionColour(m_overCol));
        drawFrame(painter);
    } else {
        drawFrame(painter);
        frame(painter, QRect(0, 0, width() - 1, height() - 1), QPen(Qt::black));
        const bool highlighted = focused || m_hover;
        drawContent(painter, 0, captionColour(highlighted ? m_overCol : fontColor()));
        painter.fillRect(QRect(0, 0, 2, height() - 2), m_raiseCol);
        painter.fillRect(QRect(0, 0, width() - 2, 2), m_raiseCol);
    }
    if (focused) {
        frame(painter, rect().adjusted(3, 3, -3, -3), QPen(Qt::black, 1, Qt::DotLine));
        drawFrame(painter);
    }
}

} // namespace zv
