#include "library/grid/layoutfile.h"

#include "platform/core/damagedfiles.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp1254.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <stdexcept>

namespace zv::grid {
namespace {

const QString kSelfGrid = QStringLiteral("SELFGRID");

int indexOfField(const GridColumns& columns, const QString& name)
{
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].fieldName == name)
            return i;
    return -1;
}

qint32 readColour(const ini::IniFile& file, const QString& section, const QString& key, const QString& fallback)
{
    const QString text = file.readString(section, key, fallback);
    const auto colour = colourFromText(text);
    if (!colour)
        throw std::runtime_error("not a colour: " + text.toStdString());
    return *colour;
}

bool styleSet(const ini::IniFile& file, const QString& section, const QString& key)
{
    return file.readInteger(section, key, 0) == 1;
}

// Applies one column section (at sectionPosition among the file's sections).
void readColumn(const ini::IniFile& file, const QString& section, int sectionPosition, GridLayout& layout)
{
    int at = indexOfField(layout.columns, section);
    if (at < 0)
        return;
    const int last = int(layout.columns.size()) - 1;
    const int target = file.readInteger(section, QStringLiteral("INDEX"), sectionPosition);
    if (target != at) {
        const int to = std::clamp(target, 0, last);
        layout.columns.move(at, to);
        at = to;
    }
    GridColumn& column = layout.columns[at];
    column.colour = readColour(file, section, QStringLiteral("COLOR"), QStringLiteral("clWindow"));
    column.visible = file.readBool(section, QStringLiteral("VISIBLE"), true);
    column.width = file.readInteger(section, QStringLiteral("WIDTH"), column.width);
    GridFont font;
    font.name = file.readString(section, QStringLiteral("FONT_NAME"), QStringLiteral("MS Sans Serif"));
    // Without a stored colour the text takes the window text colour: the window
    // colour would make it invisible on the column's background.
    font.colour = readColour(file, section, QStringLiteral("FONT_COLOR"), QStringLiteral("clWindowText"));
    font.size = file.readInteger(section, QStringLiteral("FONT_SIZE"), 8);
    font.style = (styleSet(file, section, QStringLiteral("FONT_BOLD")) ? StyleBold : 0)
        | (styleSet(file, section, QStringLiteral("FONT_ITALIC")) ? StyleItalic : 0)
        | (styleSet(file, section, QStringLiteral("FONT_UNDERLINE")) ? StyleUnderline : 0)
        | (styleSet(file, section, QStringLiteral("FONT_STRIKEOUT")) ? StyleStrikeOut : 0);
    column.font = font;
}

void writeColumn(ini::IniFile& file, int position, const GridColumn& column, const GridFont& defaultFont)
{
    const QString& section = column.fieldName;
    const GridFont font = column.font.value_or(defaultFont);
    file.eraseSection(section);
    file.writeInteger(section, QStringLiteral("INDEX"), position);
    file.writeString(section, QStringLiteral("COLOR"), colourToText(column.colour));
    file.writeBool(section, QStringLiteral("VISIBLE"), column.visible);
    file.writeInteger(section, QStringLiteral("WIDTH"), column.width);
    file.writeString(section, QStringLiteral("FONT_NAME"), font.name);
    file.writeString(section, QStringLiteral("FONT_COLOR"), colourToText(font.colour));
    file.writeInteger(section, QStringLiteral("FONT_SIZE"), font.size);
    file.writeBool(section, QStringLiteral("FONT_BOLD"), (font.style & StyleBold) != 0);
    file.writeBool(section, QStringLiteral("FONT_ITALIC"), (font.style & StyleItalic) != 0);
    file.writeBool(section, QStringLiteral("FONT_UNDERLINE"), (font.style & StyleUnderline) != 0);
    file.writeBool(section, QStringLiteral("FONT_STRIKEOUT"), (font.style & StyleStrikeOut) != 0);
}

// ---- old layout records -------------------------------------------------

// A length-prefixed text with room for 50 signs.
QString shortString(const char* at)
{
    const int length = std::min(int(static_cast<quint8>(at[0])), 50);
    return text::fromCp1254(QByteArray(at + 1, length));
}

quint16 word(const char* at)
{
    return qFromLittleEndian<quint16>(at);
}

qint32 integer(const char* at)
{
    return qFromLittleEndian<qint32>(at);
}

GridFont oldFont(const char* name, int size, quint8 style, qint32 colour)
{
    GridFont font;
    font.name = shortString(name);
    font.size = size;
    font.style = style & (StyleBold | StyleItalic | StyleUnderline | StyleStrikeOut);
    font.colour = colour;
    return font;
}

GridColumn oldColumn(const char* record)
{
    GridColumn column;
    column.titleFont = oldFont(record + 0, word(record + 52), quint8(record[54]), integer(record + 56));
    column.titleColour = integer(record + 60);
    column.titleCaption = shortString(record + 64);
    column.font = oldFont(record + 115, word(record + 166), quint8(record[172]), integer(record + 168));
    column.colour = integer(record + 176);
    column.width = integer(record + 180);
    column.fieldName = shortString(record + 185);
    column.visible = record[184] != 0;
    column.readOnly = record[236] != 0;
    const int style = quint8(record[237]);
    column.buttonStyle = style <= int(ButtonStyle::None) ? ButtonStyle(style) : ButtonStyle::Auto;
    return column;
}

} // namespace

void readLayoutFile(const QString& path, GridLayout& layout) noexcept
{
    try {
        const ini::IniFile file(path);
        const QStringList sections = file.sections();
        for (int i = 0; i < sections.size(); ++i)
            readColumn(file, sections[i], i, layout);
        if (file.sectionExists(kSelfGrid))
            layout.fixedCols = file.readInteger(kSelfGrid, QStringLiteral("FIXEDCOLS"), 0);
    } catch (const ini::IniError&) {
        noteDamagedFile(path, QStringLiteral("okunamadı; varsayılan sütun düzeni kullanılıyor"));
    } catch (...) {
        // A damaged value leaves the columns as far as they were set.
        noteDamagedFile(path, QStringLiteral("bozuk değerinden sonrası okunmadı"));
    }
}

void writeLayoutFile(const QString& path, const GridLayout& layout, const GridFont& defaultFont) noexcept
{
    try {
        ini::IniFile file(path);
        try {
            for (int i = 0; i < layout.columns.size(); ++i)
                if (!layout.columns[i].fieldName.trimmed().isEmpty())
                    writeColumn(file, i, layout.columns[i], defaultFont);
            file.eraseSection(kSelfGrid);
            file.writeInteger(kSelfGrid, QStringLiteral("FIXEDCOLS"), layout.fixedCols);
        } catch (...) {
            // What could be written so far is still saved.
        }
        file.save();
    } catch (...) {
        // Saving a layout is a convenience; a failure must not stop the form.
    }
}

std::optional<GridColumns> readOldLayoutFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    GridColumns columns;
    for (qsizetype at = 0; at + kOldLayoutRecordSize <= bytes.size(); at += kOldLayoutRecordSize)
        columns.append(oldColumn(bytes.constData() + at));
    return columns;
}

QString changeFileExtension(const QString& path, const QString& extension)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot > slash ? path.left(dot) : path) + extension;
}

} // namespace zv::grid
