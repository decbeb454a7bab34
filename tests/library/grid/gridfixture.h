/*
 * Gives the grid tests a small open table with known values and a data source over it, and turns a
 * grid's columns back into field names. Rows are numbered from 1, and the values follow from that
 * number.
 */
#pragma once

#include "library/grid/kvrxdbgrid.h"
#include "platform/data/memtable.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

// A memory table of five columns (KOD, ADI, TARIH a date, ONAY a flag tagged for
// the check box, TUTAR) with a few rows, and a grid over it.
namespace zv::test {

struct GridTable
{
    data::MemTable table;
    // Keeps the address of `table`, so it is declared after it and is destroyed before it.
    data::DataSource source{&table};

    explicit GridTable(int rows = 3)
    {
        table.addField(QStringLiteral("KOD"), data::FieldType::Integer);
        table.addField(QStringLiteral("ADI"), data::FieldType::String, 30).setDisplayLabel(QStringLiteral("Adı"));
        table.addField(QStringLiteral("TARIH"), data::FieldType::Date);
        table.addField(QStringLiteral("ONAY"), data::FieldType::SmallInt).setTag(TKVRXDBGrid::kCheckBoxTag);
        table.addField(QStringLiteral("TUTAR"), data::FieldType::Float);
        table.open();
        for (int i = 1; i <= rows; ++i) {
            table.append();
            table.fieldByName(QStringLiteral("KOD")).setValue(i);
            table.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Müşteri %1").arg(i));
            // The row number is the day of January 2011, so rows past 31 get an invalid QDate.
            table.fieldByName(QStringLiteral("TARIH")).setValue(QDate(2011, 1, i));
            table.fieldByName(QStringLiteral("ONAY")).setValue(0);
            table.fieldByName(QStringLiteral("TUTAR")).setValue(i * 10.5);
            table.post();
        }
        table.first();
    }
};

inline QStringList fieldOrder(const TKVRXDBGrid& grid)
{
    QStringList names;
    for (const grid::GridColumn& column : grid.columns())
        names.append(column.fieldName);
    return names;
}

// Gives -1 when no column shows the field, so check before using it as an index.
inline int columnOf(const TKVRXDBGrid& grid, const QString& fieldName)
{
    return int(fieldOrder(grid).indexOf(fieldName));
}

} // namespace zv::test
