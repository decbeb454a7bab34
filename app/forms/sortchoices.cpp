#include "app/forms/sortchoices.h"

#include "app/forms/errorhandler.h"
#include "app/program/folders.h"
#include "library/filters/filtrekodu.h"
#include "library/filters/kvlangcombobox.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/data/editabledataset.h"
#include "platform/data/query.h"
#include "platform/fb/sqllexer.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp1254.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>

namespace zv::forms {
namespace {

const QString kYok = QStringLiteral("Yok");

constexpr int kNameRoom = 30;
constexpr int kCodeRoom = 100;
constexpr int kDirectionsAt = 536;

int codeOffset(int level)
{
    return 1 + kNameRoom + level * (1 + kCodeRoom);
}

void putShortString(QByteArray& record, int at, int room, const QString& text)
{
    const QByteArray bytes = text::toCp1254(text).left(room);
    record[at] = char(bytes.size());
    std::copy(bytes.begin(), bytes.end(), record.begin() + at + 1);
}

QString shortString(const QByteArray& record, int at, int room)
{
    const int length = std::min(int(quint8(record[at])), room);
    return text::fromCp1254(record.mid(at + 1, length));
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        // Created empty on first use.
        if (!file.open(QIODevice::WriteOnly))
            throw ini::IniError(path, file.errorString());
        return {};
    }
    if (!file.open(QIODevice::ReadOnly))
        throw ini::IniError(path, file.errorString());
    return file.readAll();
}

// The position of the form's record, or the number of whole records.
int findRecord(const QByteArray& bytes, const QString& formName, bool& found)
{
    const int records = int(bytes.size() / kSortRecordSize);
    for (int i = 0; i < records; ++i) {
        if (decodeSortRecord(bytes.mid(qsizetype(i) * kSortRecordSize, kSortRecordSize)).formAdi == formName) {
            found = true;
            return i;
        }
    }
    found = false;
    return records;
}

TKVRXDBGrid* listGrid(const QList<TKvLangComboBox*>& combos, const data::SqlDataSet& list)
{
    if (combos.isEmpty() || !combos.first())
        return nullptr;
    for (TKVRXDBGrid* grid : combos.first()->window()->findChildren<TKVRXDBGrid*>())
        if (grid->dataSource() && grid->dataSource()->dataSet() == &list)
            return grid;
    return nullptr;
}

// Adds an entry for every grid column that shows the column.
void offerColumn(TKvLangComboBox& combo, const TKVRXDBGrid& grid, const QString& column, const QString& code)
{
    const grid::GridColumns& columns = grid.columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].fieldName == column)
            combo.addEntry(grid.columnTitle(i), code);
}

void copyEntries(const TKvLangComboBox& from, TKvLangComboBox& to)
{
    to.clearEntries();
    for (int i = 0; i < from.count(); ++i)
        to.addEntry(from.itemText(i), from.FieldList().value(i));
}

template <typename T>
T* child(const QWidget& form, const QString& name)
{
    return form.findChild<T*>(name);
}

} // namespace

QByteArray encodeSortRecord(const SiralamaKaydi& record, const QByteArray& base)
{
    QByteArray bytes = base.size() == kSortRecordSize ? base : QByteArray(kSortRecordSize, '\0');
    putShortString(bytes, 0, kNameRoom, record.formAdi);
    for (int level = 0; level < 5; ++level) {
        putShortString(bytes, codeOffset(level), kCodeRoom, record.siraAlani[std::size_t(level)]);
        qToLittleEndian<qint32>(record.siraYonu[std::size_t(level)], bytes.data() + kDirectionsAt + level * 4);
    }
    return bytes;
}

SiralamaKaydi decodeSortRecord(const QByteArray& bytes)
{
    SiralamaKaydi record;
    if (bytes.size() < kSortRecordSize)
        return record;
    record.formAdi = shortString(bytes, 0, kNameRoom);
    for (int level = 0; level < 5; ++level) {
        record.siraAlani[std::size_t(level)] = shortString(bytes, codeOffset(level), kCodeRoom);
        record.siraYonu[std::size_t(level)] = qFromLittleEndian<qint32>(bytes.constData() + kDirectionsAt + level * 4);
    }
    return record;
}

QString siralamaDosyasi()
{
    return QDir(program::IniDizini()).filePath(QStringLiteral("Sort.Ini"));
}

void SiralamaAlanlariDoldur(data::Query& metadata, data::SqlDataSet& list, const QString& table, bool,
                            const QList<TKvLangComboBox*>& combos)
{
    for (TKvLangComboBox* combo : combos) {
        combo->clearEntries();
        combo->addEntry(kYok, kYok);
    }
    if (combos.isEmpty())
        return;
    const TKVRXDBGrid* grid = listGrid(combos, list);
    metadata.close();
    metadata.setSql(QStringList{
        QStringLiteral("SELECT I.RDB$FIELD_NAME,R.RDB$RELATION_NAME FROM RDB$INDICES R,RDB$INDEX_SEGMENTS I"),
        QStringLiteral("WHERE R.RDB$INDEX_NAME=I.RDB$INDEX_NAME"),
        QStringLiteral("AND RDB$RELATION_NAME=") + fb::sqllexer::stringLiteral(table),
    });
    metadata.open();
    for (; !metadata.eof(); metadata.next()) {
        const QString column = metadata.field(0).asString().trimmed();
        const QString code = metadata.field(1).asString().trimmed() + QLatin1Char('.') + column;
        if (grid)
            offerColumn(*combos[0], *grid, column, code);
    }
    metadata.close();
    if (combos.size() < 2)
        return;
    copyEntries(*combos[0], *combos[1]);
    QStringList origins;
    for (const data::Field* field : list.fields())
        if (!field->origin().isEmpty() && !combos[0]->FieldList().contains(field->origin())
            && !origins.contains(field->origin()))
            origins.append(field->origin());
    origins.sort();
    for (const QString& origin : origins) {
        const qsizetype dot = origin.indexOf(QLatin1Char('.'));
        if (grid)
            offerColumn(*combos[1], *grid, origin.mid(dot + 1), origin);
    }
    for (qsizetype i = 2; i < combos.size(); ++i)
        copyEntries(*combos[1], *combos[i]);
}

void SiralamaYukle(const QWidget& form, const QList<TKvLangComboBox*>& combos, const QList<QCheckBox*>& ticks)
{
    const QString path = siralamaDosyasi();
    const QByteArray bytes = readWhole(path);
    if (bytes.size() % kSortRecordSize != 0)
        bozukDosyaGunlugeYaz(path, QStringLiteral("sonundaki yarım kayıt okunmadı"));
    bool found = false;
    const int at = findRecord(bytes, form.objectName(), found);
    if (!found) {
        for (TKvLangComboBox* combo : combos)
            combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        for (QCheckBox* tick : ticks)
            tick->setChecked(false);
        return;
    }
    const SiralamaKaydi record = decodeSortRecord(bytes.mid(qsizetype(at) * kSortRecordSize, kSortRecordSize));
    for (int level = 0; level < 5; ++level) {
        if (level < combos.size())
            combos[level]->setCurrentIndex(combos[level]->indexOfCode(record.siraAlani[std::size_t(level)]));
        if (level < ticks.size())
            ticks[level]->setChecked(record.siraYonu[std::size_t(level)] == 0);
    }
}

void SiralamaKaydet(const QWidget& form, const QList<TKvLangComboBox*>& combos, const QList<QCheckBox*>& ticks)
{
    const QString path = siralamaDosyasi();
    QByteArray bytes = readWhole(path);
    bool found = false;
    const int at = findRecord(bytes, form.objectName(), found);
    SiralamaKaydi record;
    record.formAdi = form.objectName();
    for (int level = 0; level < 5; ++level) {
        record.siraAlani[std::size_t(level)] = level < combos.size() ? SeciliKod(*combos[level]) : QString();
        record.siraYonu[std::size_t(level)] = level < ticks.size() && ticks[level]->isChecked() ? 0 : 1;
    }
    const qsizetype offset = qsizetype(at) * kSortRecordSize;
    // A trailing part of a record is dropped: records always start at whole offsets.
    bytes.truncate(found ? bytes.size() - bytes.size() % kSortRecordSize : offset);
    const QByteArray encoded = encodeSortRecord(record, found ? bytes.mid(offset, kSortRecordSize) : QByteArray());
    if (found)
        bytes.replace(offset, kSortRecordSize, encoded);
    else
        bytes.append(encoded);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ini::IniError(path, file.errorString());
}

QString siralamaMetni(const QWidget& form)
{
    if (!child<TKvLangComboBox>(form, QStringLiteral("ComboSIRA1")))
        return {};
    QString clause;
    for (int level = 1; level <= 5; ++level) {
        const auto* combo = child<TKvLangComboBox>(form, QStringLiteral("ComboSIRA%1").arg(level));
        const auto* tick = child<QCheckBox>(form, QStringLiteral("CheckDESC%1").arg(level));
        if (!combo || combo->currentIndex() <= 0)
            continue;
        clause += QLatin1Char(' ') + SeciliKod(*combo);
        if (tick && tick->isChecked())
            clause += QStringLiteral(" DESC");
        clause += QLatin1Char(',');
    }
    clause.chop(1);
    return clause.trimmed().isEmpty() ? QString() : clause;
}

QStringList* selectLinesOf(data::SqlDataSet& dataSet)
{
    if (auto* query = qobject_cast<data::Query*>(&dataSet))
        return &query->sql();
    if (auto* editable = qobject_cast<data::EditableDataSet*>(&dataSet))
        return &editable->selectSql();
    return nullptr;
}

void SiralamaUygula(const QWidget& form, data::SqlDataSet& dataSet)
{
    const QString clause = siralamaMetni(form);
    QStringList* lines = selectLinesOf(dataSet);
    if (!clause.isEmpty() && lines)
        lines->append(QStringLiteral("ORDER BY ") + clause);
}

} // namespace zv::forms
