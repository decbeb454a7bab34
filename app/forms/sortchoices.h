#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QCheckBox;
class QWidget;

namespace zv {
class TKvLangComboBox;
}
namespace zv::data {
class Query;
class SqlDataSet;
} // namespace zv::data

// The sort choices of the list forms: up to five levels, each a sort combo
// (ComboSIRA1..5, codes TABLE.COLUMN or "Yok") with a descending tick box
// (CheckDESC1..5), kept per form in Sort.Ini of the settings folder.
//
// Sort.Ini is a file of 556-byte records without a header, code page 1254,
// little-endian: the form name as a short string of up to 30 signs (a length
// byte and 30 bytes), five codes as short strings of up to 100 signs, then five
// signed 32-bit directions (0 descending, 1 ascending). A trailing part shorter
// than a record is ignored and overwritten by the next record appended.
namespace zv::forms {

inline constexpr int kSortRecordSize = 556;

struct SiralamaKaydi
{
    QString formAdi;
    std::array<QString, 5> siraAlani;
    std::array<qint32, 5> siraYonu{1, 1, 1, 1, 1};
};

// The record's bytes laid over base (a former record, whose bytes after each
// text stay; zeros when empty). Texts longer than their room are cut.
QByteArray encodeSortRecord(const SiralamaKaydi& record, const QByteArray& base = {});
SiralamaKaydi decodeSortRecord(const QByteArray& bytes);

// Sort.Ini in the settings folder.
QString siralamaDosyasi();

// Fills the sort combos: each starts with "Yok"; the first offers the indexed
// columns of the table that the form's list grid shows, the second the first's
// entries and then every further column of the list query that the grid shows
// (by origin, sorted), the others copy the second. The list grid is the first
// data grid of the first combo's form that shows the list query. The metadata
// query is given the index statement and opened.
void SiralamaAlanlariDoldur(data::Query& metadata, data::SqlDataSet& list, const QString& table, bool unused,
                            const QList<TKvLangComboBox*>& combos);

// Restores the form's choices from Sort.Ini (created empty when missing): each
// combo selects its stored code (none when it no longer offers it), each box is
// ticked for a descending level; without a record "Yok" and no tick. Throws
// zv::ini::IniError when the file cannot be read.
void SiralamaYukle(const QWidget& form, const QList<TKvLangComboBox*>& combos, const QList<QCheckBox*>& ticks);

// Stores the form's choices in its record of Sort.Ini, or appends one. Throws
// zv::ini::IniError when the file cannot be read or written.
void SiralamaKaydet(const QWidget& form, const QList<TKvLangComboBox*>& combos, const QList<QCheckBox*>& ticks);

// The ORDER BY text of the form's ComboSIRA1..5 and CheckDESC1..5 (each chosen
// level " CODE" with " DESC" when ticked, joined by ","); empty when every
// level is "Yok" or the form has no ComboSIRA1.
QString siralamaMetni(const QWidget& form);
// Adds the line "ORDER BY " + siralamaMetni to the list data set's select
// statement when there is anything to order by.
void SiralamaUygula(const QWidget& form, data::SqlDataSet& dataSet);

// The select statement's lines of a query or an editable data set, for the
// helpers that append to it; nullptr for any other data set.
QStringList* selectLinesOf(data::SqlDataSet& dataSet);

} // namespace zv::forms
