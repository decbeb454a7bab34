#include "platform/widgets/rowheights.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace zv::widgets {

namespace {

int measuredRowHeight(const QFont& font)
{
    // The capitals with marks above, the letters with tails below.
    static const QString kUcTaslar = QStringLiteral("ÂÇĞİÖŞÜÎÛçğşgjpy");
    const QFontMetrics metrics(font);
    const QRect ink = metrics.tightBoundingRect(kUcTaslar);
    const int above = std::max(0, -ink.top() - metrics.ascent());
    const int below = std::max(0, ink.bottom() + 1 - metrics.descent());
    return metrics.height() + 2 * std::max(above, below);
}

} // namespace

int fullRowHeight(const QFont& font)
{
    // Asked for every row a list lays out: measured once per font.
    static QHash<QString, int> heights;
    const QString key = font.key();
    const auto found = heights.constFind(key);
    if (found != heights.constEnd())
        return *found;
    const int height = measuredRowHeight(font);
    heights.insert(key, height);
    return height;
}

QSize FullHeightRowsStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                            const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_ItemViewItem)
        return result;
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (item && (item->features & QStyleOptionViewItem::HasDisplay))
        result.setHeight(std::max(result.height(), rowHeightFor(item->font)));
    return result;
}

int FullHeightRowsStyle::rowHeightFor(const QFont& font) const
{
    // Asked for every item a list lays out, nearly always with the font of the
    // item before: that one's height is kept at hand.
    if (!m_lastFont || font != *m_lastFont) {
        m_lastHeight = fullRowHeight(font);
        m_lastFont = font;
    }
    return m_lastHeight;
}

void installFullHeightRows()
{
    if (qobject_cast<FullHeightRowsStyle*>(QApplication::style()))
        return;
    // The proxy takes the application's style over; QApplication owns the proxy.
    QApplication::setStyle(new FullHeightRowsStyle(QApplication::style()->name()));
}

} // namespace zv::widgets
