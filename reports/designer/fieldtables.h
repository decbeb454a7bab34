#pragma once

#include "platform/data/datasource.h"
#include "platform/data/memtable.h"

#include <QStringList>

#include <functional>

// The in-memory tables the field chooser works on, owned by the designer for
// its run: every field-list entry (RxT), the groups (RxGrup), the data sets
// of the current group (RxTable) and the fields of the current data set
// (RxField). Moving in the groups or data sets refills the lists below them
// while a chooser is open.
namespace zv::reports::designer {

class DataChooserTables
{
public:
    DataChooserTables();

    // Fills RxT and RxGrup from the report service's FieldList lines
    // ("group|group text|data set|data set text|field|field text"), once.
    void fill(const QStringList& fieldList, const std::function<QString(const QString&)>& translate);
    void refreshTables();
    void refreshFields();

    data::MemTable RxT, RxGrup, RxTable, RxField;
    data::DataSource RxGrup_S, RxTable_S, RxField_S;
    bool chooserOpen = false;
    bool showsFields = false;

private:
    bool m_filling = false;
};

// The value of a string field of a data set's current record.
QString currentText(const data::DataSet& table, const char* field);

} // namespace zv::reports::designer
