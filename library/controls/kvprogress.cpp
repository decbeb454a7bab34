#include "library/controls/kvprogress.h"

#include <QPainter>

#include <cmath>

namespace zv {

TKVProgress::TKVProgress(QWidget* parent)
    : QWidget(parent)
{
    resize(100, 35);
}

void TKVProgress::setBackColor(const QColor& colour)
{
    m_backColor = colour;
    update();
}

void TKVProgress::setForeColor(const QColor& colour)
{
    m_foreColor = colour;
    update();
}

void TKVProgress::setBorderStyle(TBorderStyle style)
{
    m_borderStyle = style;
    update();
}

void TKVProgress::setCtl3D(bool on)
{
    m_ctl3D = on;
    update();
}

void TKVProgress::setPosition(double position)
{
    if (position < 0 || position == m_position || position > m_max)
        return;
    const int shown = GetPosition();
    m_position = position;
    // Repainted at once, but only when what it shows changes.
    if (isVisible() && (GetPosition() != shown || m_showPosition))
        repaint();
}

void TKVProgress::setMax(double max)
{
    m_max = max;
    update();
}

void TKVProgress::setMin(double min)
{
    if (min < 0)
        return;
    m_min = min;
    update();
}

void TKVProgress::setShowText(bool on)
{
    m_showText = on;
    update();
}

void TKVProgress::setBackImage(const QImage& image)
{
    m_backImage = image;
    update();
}

void TKVProgress::setForeImage(const QImage& image)
{
    m_foreImage = image;
    update();
}

void TKVProgress::setOriention(TOreiention orientation)
{
    m_orientation = orientation;
    update();
}

void TKVProgress::setStatement(const QString& text)
{
    m_statement = text;
    update();
}

void TKVProgress::setShowPosition(bool on)
{
    m_showPosition = on;
    update();
}

double TKVProgress::percent() const
{
    return m_max > 0 ? m_position / (m_max / 100) : 0;
}

int TKVProgress::GetPosition() const
{
    return int(std::lround(percent()));
}

QString TKVProgress::text() const
{
    QString shown = m_statement;
    if (m_showPosition)
        shown += QStringLiteral(" (%1/%2)").arg(std::lround(m_position)).arg(std::lround(m_max));
    return shown + QStringLiteral(" %") + QString::number(GetPosition());
}

void TKVProgress::fitToImage(const QImage& image)
{
    const int frame = m_borderStyle == bsNone ? 0 : (m_ctl3D ? 2 : 1);
    resize(image.width() + frame, image.height() + frame);
    setOriention(width() < height() ? kvVertical : kvHorizontal);
}

void TKVProgress::renderBar(QImage& target) const
{
    QPainter painter(&target);
    QRect inner = target.rect();
    if (m_borderStyle == bsSingle) {
        const QColor shadow = palette().color(QPalette::Dark);
        const QColor light = palette().color(QPalette::Light);
        const auto frame = [&](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
            painter.setPen(topLeft);
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(bottomRight);
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
        };
        if (m_ctl3D) {
            frame(inner, shadow, light);
            inner.adjust(1, 1, -1, -1);
            frame(inner, Qt::black, light);
        } else {
            frame(inner, Qt::black, Qt::black);
        }
        inner.adjust(1, 1, -1, -1);
    }
    if (inner.isEmpty())
        return;
    const double share = percent();
    QRect filled = inner;
    if (m_orientation == kvVertical)
        filled.setWidth(int(inner.width() / 100.0 * share));
    else
        filled.setTop(inner.bottom() + 1 - int(inner.height() / 100.0 * share));
    if (!m_backImage.isNull() && !m_foreImage.isNull()) {
        // Filling upward, the pictures are laid with white as the transparent colour.
        const auto laid = [this](const QImage& image) {
            if (m_orientation == kvVertical)
                return image;
            QImage clear = image.convertToFormat(QImage::Format_ARGB32);
            clear.setAlphaChannel(image.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor)
                                      .convertToFormat(QImage::Format_Grayscale8));
            return clear;
        };
        painter.drawImage(inner, laid(m_backImage));
        if (!filled.isEmpty()) {
            // The share of the picture that matches the filled part.
            const QRect source(int(double(filled.left() - inner.left()) * m_foreImage.width() / inner.width()),
                               int(double(filled.top() - inner.top()) * m_foreImage.height() / inner.height()),
                               int(double(filled.width()) * m_foreImage.width() / inner.width()),
                               int(double(filled.height()) * m_foreImage.height() / inner.height()));
            painter.drawImage(filled, laid(m_foreImage), source);
        }
    } else {
        painter.fillRect(inner, m_backColor);
        if (m_position > 0 && !filled.isEmpty())
            painter.fillRect(filled, m_foreColor);
    }
    if (m_showText) {
        // White text on black, combined by XOR: it shows inverted over both parts.
        QImage layer(target.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::black);
        {
            QPainter textPainter(&layer);
            textPainter.setFont(font());
            textPainter.setPen(Qt::white);
            textPainter.drawText(layer.rect(), Qt::AlignCenter, text());
        }
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.drawImage(0, 0, layer);
    }
}

void TKVProgress::paintEvent(QPaintEvent*)
{
    QImage bar(size(), QImage::Format_ARGB32_Premultiplied);
    bar.fill(palette().color(QPalette::Window));
    renderBar(bar);
    QPainter(this).drawImage(0, 0, bar);
}

} // namespace zv
