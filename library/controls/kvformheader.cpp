#include "library/controls/kvformheader.h"

#include "library/controls/gradient.h"
#include "platform/desktop/wincolor.h"

#include <QAction>
#include <QPainter>

namespace zv {

TKVFormHeader::TKVFormHeader(QWidget* parent)
    : QFrame(parent)
    , m_startColor(desktop::fromWinColor(13538147))
    , m_endColor(desktop::fromWinColor(16773093))
    , m_titleFont(QStringLiteral("MS Sans Serif"), 14, QFont::Bold)
    , m_titleColour(Qt::white)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resize(width(), 30);
}

QSize TKVFormHeader::sizeHint() const
{
    return QSize(QFrame::sizeHint().width(), 30);
}

void TKVFormHeader::repaintIfVisible()
{
    if (isVisible())
        repaint();
}

void TKVFormHeader::setStartColor(const QColor& colour)
{
    if (colour == m_startColor)
        return;
    m_startColor = colour;
    repaintIfVisible();
}

void TKVFormHeader::setEndColor(const QColor& colour)
{
    if (colour == m_endColor)
        return;
    m_endColor = colour;
    repaintIfVisible();
}

void TKVFormHeader::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    repaintIfVisible();
    emit titleChanged();
}

void TKVFormHeader::setTitleFont(const QFont& font)
{
    m_titleFont = font;
    update();
}

void TKVFormHeader::setTitleFontColor(const QColor& colour)
{
    m_titleColour = colour;
    update();
}

void TKVFormHeader::setImageList(ImageList* list)
{
    if (m_imageList)
        disconnect(m_imageList, nullptr, this, nullptr);
    m_imageList = list;
    if (list) {
        connect(list, &ImageList::changed, this, &TKVFormHeader::repaintIfVisible);
        connect(list, &QObject::destroyed, this, qOverload<>(&QWidget::update));
    }
    repaintIfVisible();
}

void TKVFormHeader::setImageIndex(int index)
{
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    update();
    emit imageIndexChanged();
}

void TKVFormHeader::setMenuItem(QAction* item)
{
    m_menuItem = item;
    if (!item)
        return;
    const QVariant index = item->property(imageIndexProperty);
    setImageIndex(index.isValid() ? index.toInt() : -1);
    setTitle(item->text().remove(QLatin1Char('&')));
}

void TKVFormHeader::AssignComponent(const TKVFormHeader* other, bool withImages)
{
    if (!other)
        return;
    m_titleColour = other->m_titleColour;
    m_startColor = other->m_startColor;
    m_endColor = other->m_endColor;
    if (withImages) {
        m_imageList = other->m_imageList;
        m_imageIndex = other->m_imageIndex;
    }
}

void TKVFormHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int W = width(), H = height();

    // Lowered outer bevel, two pixels wide.
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    painter.fillRect(QRect(0, 0, W, 2), shadow);
    painter.fillRect(QRect(0, 0, 2, H), shadow);
    painter.fillRect(QRect(0, H - 2, W, 2), light);
    painter.fillRect(QRect(W - 2, 0, 2, H), light);

    // The gradient runs one pixel past the right edge: left and top in by one,
    // right out by two, bottom in by two.
    fillGradient(painter, QRect(QPoint(1, 1), QPoint(W + 1, H - 3)), m_startColor, m_endColor,
                 GradientDirection::LeftToRight);

    const QFontMetrics metrics(m_titleFont);
    painter.setFont(m_titleFont);
    painter.setPen(m_titleColour);
    painter.drawText(QPoint(40, (H - metrics.height()) / 2 + metrics.ascent()), m_title);

    if (!m_imageList || m_imageIndex < 0) {
        painter.setPen(QPen(Qt::black));
        painter.setBrush(m_endColor);
        painter.drawEllipse(QRect(15, (H - 20) / 2, 19, 19));
        return;
    }
    const QPixmap image = m_imageList->pixmap(m_imageIndex);
    if (!image.isNull())
        painter.drawPixmap(5, H / 2 - image.height() / 2, image);
}

} // namespace zv
