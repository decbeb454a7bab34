#pragma once

#include "platform/data/editabledataset.h"
#include "platform/data/query.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "tests/support/fbtestdb.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh database with one small table T and an editable data set over it
// whose statements find rows by the key's old value, the way the program's
// record forms are set up.
class DataSetDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.execute(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20) NOT NULL, "
                                  "AMOUNT DOUBLE PRECISION, FLAG SMALLINT)"));
        ds = std::make_unique<zv::data::EditableDataSet>(db.transaction());
        ds->setObjectName(QStringLiteral("T_Ds"));
        ds->selectSql() << QStringLiteral("SELECT * FROM T") << QStringLiteral("ORDER BY ID");
        ds->setInsertSql(QStringLiteral("INSERT INTO T (ID, NAME, AMOUNT, FLAG) VALUES (:ID, :NAME, :AMOUNT, :FLAG)"));
        ds->setModifySql(
            QStringLiteral("UPDATE T SET ID = :ID, NAME = :NAME, AMOUNT = :AMOUNT, FLAG = :FLAG WHERE ID = :OLD_ID"));
        ds->setDeleteSql(QStringLiteral("DELETE FROM T WHERE ID = :OLD_ID"));
        ds->setRefreshSql(QStringLiteral("SELECT * FROM T WHERE ID = :ID"));
    }

    // Rows committed so far, as a separate transaction sees them.
    QVariant committed(const QString& sql)
    {
        zv::fb::Transaction other(db.attachment());
        zv::fb::Statement statement(other, sql);
        statement.execute();
        const QVariant value = statement.fetch() ? statement.value(0) : QVariant();
        statement.close();
        other.commit();
        return value;
    }

    void seed(int rows)
    {
        for (int id = 1; id <= rows; ++id)
            db.execute(QStringLiteral("INSERT INTO T VALUES (%1, 'row %1', %1.5, 0)").arg(id));
    }

    void appendRow(int id, const QString& name)
    {
        ds->append();
        ds->fieldByName(QStringLiteral("ID")).setAsInteger(id);
        ds->fieldByName(QStringLiteral("NAME")).setAsString(name);
        ds->post();
    }

    zv::test::TestDatabase db;
    std::unique_ptr<zv::data::EditableDataSet> ds;
};

// Makes every event of a data set write its name into log.
inline void recordEvents(zv::data::DataSet& ds, QStringList& log)
{
    using zv::data::DataSet;
    const std::pair<DataSet::Event DataSet::*, const char*> events[] = {
        {&DataSet::beforeOpen, "beforeOpen"},       {&DataSet::afterOpen, "afterOpen"},
        {&DataSet::beforeClose, "beforeClose"},     {&DataSet::afterClose, "afterClose"},
        {&DataSet::beforeInsert, "beforeInsert"},   {&DataSet::afterInsert, "afterInsert"},
        {&DataSet::beforeEdit, "beforeEdit"},       {&DataSet::afterEdit, "afterEdit"},
        {&DataSet::beforePost, "beforePost"},       {&DataSet::afterPost, "afterPost"},
        {&DataSet::beforeCancel, "beforeCancel"},   {&DataSet::afterCancel, "afterCancel"},
        {&DataSet::beforeDelete, "beforeDelete"},   {&DataSet::afterDelete, "afterDelete"},
        {&DataSet::beforeScroll, "beforeScroll"},   {&DataSet::afterScroll, "afterScroll"},
        {&DataSet::beforeRefresh, "beforeRefresh"}, {&DataSet::afterRefresh, "afterRefresh"},
        {&DataSet::onNewRecord, "onNewRecord"},
    };
    for (const auto& [member, name] : events) {
        const QString text = QString::fromLatin1(name);
        ds.*member = [&log, text](DataSet&) { log << text; };
    }
}
