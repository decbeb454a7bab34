#pragma once

#include <QString>
#include <QStringList>

#include <Qt>

#include <functional>

class QStatusBar;
class QLabel;

namespace zv::data {
class DataSet;
class Field;
} // namespace zv::data

// The grid exports: their file contents and the files they write. The grid's
// ExceleAktar and HTMLyeAktar walk the rows and use these.
namespace zv::grid {

// One visible column of an export.
struct ExportColumn
{
    QString title;
    data::Field* field = nullptr; // nullptr when the data set lacks the column's field
    Qt::Alignment alignment = Qt::AlignLeft;
};

// How many file numbers the text export tries before it gives up.
inline constexpr int kMaxExportFileNumber = 100;

// A data line of the text export: the cells joined by TAB, every CR together
// with the sign after it turned into one blank and every double quote removed.
QString textExportLine(const QStringList& cells);

// HTML text of a value: "&", "<" and ">" escaped, every blank written "&nbsp".
QString htmlText(const QString& text);
// The head of the HTML export up to its title row, declaring the character set
// exportBytes writes it in, and its end.
QStringList htmlHead(const QList<ExportColumn>& columns, bool azerice);
QString htmlTail();
// One row of the HTML export from the columns' display texts.
QString htmlRow(const QList<ExportColumn>& columns, const QStringList& cells);

// The bytes of an export file: the lines each ended by CR LF, in code page
// 1254, or, for Azeri, with "~" and "!" as their letters in UTF-16 LE after
// the byte-order mark FF FE.
QByteArray exportBytes(const QStringList& lines, bool azerice);

// Writes the bytes whole into the file (replacing it); false when it cannot.
bool writeWhole(const QString& path, const QByteArray& bytes);

// Writes stem + n + ".txt" for the first n from 1 whose file can be written and
// answers its path; throws std::runtime_error when none up to
// kMaxExportFileNumber can.
QString writeNumberedTextFile(const QString& stem, const QByteArray& bytes);

// Writes a workbook of one sheet: the titles in the first row, bold and
// centred; numeric columns take the number format that their display format's
// decimals give, and only their values above 0; the widths fit the texts.
// Rows come from the data set from its current record to its end, through
// perRow after each. Throws std::runtime_error when the file cannot be written.
void writeXlsx(const QString& path, const QList<ExportColumn>& columns, data::DataSet& dataSet,
               const std::function<void()>& perRow);

// The number format of a numeric column for its display format: the decimals
// after the first "." (up to 10 signs, up to a ";"); empty when there are none.
QString xlsxNumberFormat(const QString& displayFormat);

// The panels of a status bar: its QLabel children, in the order they were added.
QList<QLabel*> statusPanels(const QStatusBar& statusBar);

} // namespace zv::grid
