#include "platform/widgets/rowheights.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <optional>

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
    // Asked for every row a list lays out, nearly always with the font of the
    // row before: that font's height is kept at hand, every font's measured once.
    static std::optional<QFont> lastFont;
    static int lastHeight = 0;
    if (lastFont && font == *lastFont)
        return lastHeight;
    static QHash<QString, int> heights;
    const QString key = font.key();
    auto found = heights.constFind(key);
    if (found == heights.constEnd())
        found = heights.insert(key, measuredRowHeight(font));
    lastFont = font;
    lastHeight = *found;
    return lastHeight;
}

QSize FullHeightRowsStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                            const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_ItemViewItem)
        return result;
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (item && (item->features & QStyleOptionViewItem::HasDisplay))
        result.setHeight(std::max(result.height(), fullRowHeight(item->font)));
    return result;
}

void installFullHeightRows()
{
    if (qobject_cast<FullHeightRowsStyle*>(QApplication::style()))
        return;
    // The proxy takes the application's style over; QApplication owns the proxy.
    QApplication::setStyle(new FullHeightRowsStyle(QApplication::style()->name()));
}

} // namespace zv::widgets
