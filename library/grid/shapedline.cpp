#include "library/grid/shapedline.h"

#include <QCache>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHashFunctions>
#include <QTextOption>

#include <memory>

namespace zv::grid {
namespace {

struct LineKey
{
    QString text;
    QFont font;
    int width = 0;
    int alignment = 0;
    int elideMode = 0;

    bool operator==(const LineKey&) const = default;
};

size_t qHash(const LineKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width, key.alignment, key.elideMode);
}

// A screen of a wide list and the texts that repeat on the screens before it.
constexpr qsizetype kKeptLines = 2048;

QCache<LineKey, ShapedLine>& keptLines()
{
    static QCache<LineKey, ShapedLine> lines(kKeptLines);
    // The lines hold font engines, which must go before the application's
    // fonts do: the cache is emptied as the application ends.
    static const bool emptiedAtTheEnd = (qAddPostRoutine(forgetShapedLines), true);
    Q_UNUSED(emptiedAtTheEnd);
    return lines;
}

// Lays the text out on one line in the width; answers that line, or an
// invalid line when the text takes more than one.
QTextLine oneLine(QTextLayout& layout, const QTextOption& textOption, int width)
{
    layout.setTextOption(textOption);
    // Laid out once: the glyphs it shaped are kept for drawing it.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
    }
    const bool more = line.isValid() && layout.createLine().isValid();
    layout.endLayout();
    return more ? QTextLine() : line;
}

std::unique_ptr<ShapedLine> shape(const LineKey& key)
{
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(Qt::LeftToRight);
    textOption.setAlignment(Qt::Alignment(key.alignment));
    auto whole = std::make_unique<ShapedLine>(key.text, key.font);
    const QTextLine line = oneLine(whole->layout, textOption, key.width);
    if (!line.isValid() || line.textLength() != key.text.size())
        return nullptr;
    whole->block = whole->layout.boundingRect().size().toSize();
    if (line.naturalTextWidth() <= key.width)
        return whole;
    if (key.text.contains(QChar(0x9C)))
        return nullptr;
    const QString elided = QFontMetrics(key.font).elidedText(key.text, Qt::TextElideMode(key.elideMode), key.width);
    auto shown = std::make_unique<ShapedLine>(elided, key.font);
    if (!oneLine(shown->layout, textOption, key.width).isValid())
        return nullptr;
    shown->block = whole->block;
    return shown;
}

} // namespace

ShapedLine::ShapedLine(const QString& text, const QFont& font)
    : layout(text, font)
{}

const ShapedLine* shapedLine(const QString& text, const QFont& font, int width, Qt::Alignment alignment,
                             Qt::TextElideMode elideMode)
{
    LineKey key{text, font, width, int(alignment), int(elideMode)};
    QCache<LineKey, ShapedLine>& lines = keptLines();
    if (const ShapedLine* kept = lines.object(key))
        return kept;
    std::unique_ptr<ShapedLine> shaped = shape(key);
    if (!shaped)
        return nullptr;
    const ShapedLine* line = shaped.get();
    lines.insert(std::move(key), shaped.release());
    return line;
}

void forgetShapedLines()
{
    keptLines().clear();
}

} // namespace zv::grid
