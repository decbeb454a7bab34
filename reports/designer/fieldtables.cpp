#include "reports/designer/fieldtables.h"

#include "platform/data/field.h"
#include "platform/text/turkish.h"

#include <algorithm>

namespace zv::reports::designer {

namespace {

void addStringFields(data::MemTable& table, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        table.addField(QString::fromLatin1(name), data::FieldType::String, 50);
    table.open();
}

void appendRecord(data::MemTable& table, const QList<QPair<const char*, QString>>& values)
{
    table.append();
    for (const auto& [name, value] : values)
        table.fieldByName(QString::fromLatin1(name)).setValue(value);
    table.post();
}

QString textAt(const data::DataSet& table, int row, const char* field)
{
    const data::Field* f = table.findField(QString::fromLatin1(field));
    return f ? table.valueAt(row, table.fields().indexOf(const_cast<data::Field*>(f))).toString() : QString();
}

// Captions in Turkish alphabetical order, case left aside.
bool lessText(const QString& a, const QString& b)
{
    return text::compareTurkish(a, b) < 0;
}

} // namespace

QString currentText(const data::DataSet& table, const char* field)
{
    if (table.isEmpty() || table.currentRow() < 0)
        return {};
    return table.fieldByName(QString::fromLatin1(field)).value().toString();
}

DataChooserTables::DataChooserTables()
    : RxGrup_S(&RxGrup)
    , RxTable_S(&RxTable)
    , RxField_S(&RxField)
{
    addStringFields(RxT, {"GRUPADIORG", "GRUPADITEXT", "TABLEADIORG", "TABLEADITEXT", "FIELDADIORG", "FIELDADITEXT"});
    addStringFields(RxGrup, {"GRUPADIORG", "GRUPADITEXT"});
    addStringFields(RxTable, {"TABLEADIORG", "TABLEADITEXT"});
    addStringFields(RxField, {"FIELDADIORG", "FIELDADITEXT"});
    RxGrup.afterScroll = [this](data::DataSet&) {
        if (chooserOpen && !m_filling)
            refreshTables();
    };
    RxTable.afterScroll = [this](data::DataSet&) {
        if (chooserOpen && !m_filling && showsFields)
            refreshFields();
    };
}

void DataChooserTables::fill(const QStringList& fieldList, const std::function<QString(const QString&)>& translate)
{
    if (!RxT.isEmpty())
        return;
    m_filling = true;
    const auto tr = [&](const QString& t) { return translate ? translate(t) : t; };
    QList<QPair<QString, QString>> groups;
    for (const QString& line : fieldList) {
        if (line.startsWith(QLatin1String("//")) || line.trimmed().isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char('|'));
        if (parts.size() < 6)
            continue; // not a whole entry
        QStringList groupNames{parts[0]}, groupTexts{parts[1]}, setNames{parts[2]}, setTexts{parts[3]};
        if (parts[0].contains(QLatin1Char(','))) {
            groupNames = parts[0].split(QLatin1Char(','));
            groupTexts = parts[1].split(QLatin1Char(','));
            setNames = parts[2].split(QLatin1Char(','));
            setTexts = parts[3].split(QLatin1Char(','));
            while (groupTexts.size() < groupNames.size())
                groupTexts.append(QString());
            while (setTexts.size() < setNames.size())
                setTexts.append(QString());
        }
        for (int i = 0; i < groupNames.size(); ++i) {
            appendRecord(RxT,
                         {{"GRUPADIORG", groupNames[i]},
                          {"GRUPADITEXT", tr(groupTexts.value(i))},
                          {"TABLEADIORG", setNames.value(i)},
                          {"TABLEADITEXT", tr(setTexts.value(i))},
                          {"FIELDADIORG", parts[4]},
                          {"FIELDADITEXT", tr(parts[5])}});
            const bool known =
                std::any_of(groups.begin(), groups.end(), [&](const auto& g) { return g.first == groupNames[i]; });
            if (!known)
                groups.append({groupNames[i], tr(groupTexts.value(i))});
        }
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return lessText(a.second, b.second); });
    for (const auto& [name, text] : groups)
        appendRecord(RxGrup, {{"GRUPADIORG", name}, {"GRUPADITEXT", text}});
    RxGrup.first();
    m_filling = false;
}

void DataChooserTables::refreshTables()
{
    m_filling = true;
    const QString group = currentText(RxGrup, "GRUPADIORG");
    RxTable.emptyTable();
    QList<QPair<QString, QString>> tables;
    RxT.fetchAll();
    for (int row = 0; row < RxT.recordCount(); ++row) {
        if (textAt(RxT, row, "GRUPADIORG") != group)
            continue;
        const QString name = textAt(RxT, row, "TABLEADIORG");
        if (std::none_of(tables.begin(), tables.end(), [&](const auto& t) { return t.first == name; }))
            tables.append({name, textAt(RxT, row, "TABLEADITEXT")});
    }
    std::stable_sort(tables.begin(), tables.end(),
                     [](const auto& a, const auto& b) { return lessText(a.second, b.second); });
    for (const auto& [name, text] : tables)
        appendRecord(RxTable, {{"TABLEADIORG", name}, {"TABLEADITEXT", text}});
    RxTable.first();
    m_filling = false;
    refreshFields();
}

void DataChooserTables::refreshFields()
{
    m_filling = true;
    const QString group = currentText(RxGrup, "GRUPADIORG");
    const QString table = currentText(RxTable, "TABLEADIORG");
    RxField.emptyTable();
    QList<QPair<QString, QString>> fields;
    for (int row = 0; row < RxT.recordCount(); ++row)
        if (textAt(RxT, row, "GRUPADIORG") == group && textAt(RxT, row, "TABLEADIORG") == table)
            fields.append({textAt(RxT, row, "FIELDADIORG"), textAt(RxT, row, "FIELDADITEXT")});
    std::stable_sort(fields.begin(), fields.end(),
                     [](const auto& a, const auto& b) { return lessText(a.second, b.second); });
    for (const auto& [name, text] : fields)
        appendRecord(RxField, {{"FIELDADIORG", name}, {"FIELDADITEXT", text}});
    RxField.first();
    m_filling = false;
}

} // namespace zv::reports::designer
