#include "app/forms/listfill.h"

#include "platform/data/query.h"

#include <QComboBox>

namespace zv::forms {
namespace {

QString statementOf(const ListeSorgusu& query)
{
    QString sql = QStringLiteral("SELECT ") + query.column;
    if (!query.column2.isEmpty())
        sql += u',' + query.column2;
    sql += QStringLiteral(" FROM ") + query.table + QStringLiteral(" WHERE 1=1");
    if (!query.condition.isEmpty())
        sql += QStringLiteral(" AND ") + query.condition;
    if (!query.grouping.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + query.grouping;
    if (!query.order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + query.order;
    return sql;
}

} // namespace

void ListeDoldur(zv::fb::Transaction& transaction, const ListeSorgusu& query, QStringList* list, QStringList* list2,
                 bool clear)
{
    if (clear) {
        if (list)
            list->clear();
        if (list2)
            list2->clear();
    }
    const std::unique_ptr<zv::data::Query> rows = YeniSorgu(statementOf(query), transaction, true);
    const bool first = list && !query.column.isEmpty();
    const bool second = list2 && !query.column2.isEmpty();
    for (; !rows->eof(); rows->next()) {
        if (first)
            list->append(rows->field(0).asString());
        if (second)
            list2->append(rows->field(1).asString());
    }
}

void KullaniciComboDoldur(const QList<QComboBox*>& combos, zv::data::Query& personelQuery)
{
    personelQuery.close();
    personelQuery.setSql(QStringLiteral("SELECT USERNAME FROM PERSONEL"));
    personelQuery.open();
    QStringList names;
    for (; !personelQuery.eof(); personelQuery.next())
        names << personelQuery.field(0).asString();
    personelQuery.close();
    for (QComboBox* combo : combos) {
        combo->clear();
        combo->addItems({QStringLiteral(" "), QStringLiteral("SYSDBA")});
        combo->addItems(names);
    }
}

std::unique_ptr<zv::data::Query> YeniSorgu(const QString& sql, zv::fb::Transaction& transaction, bool open)
{
    auto query = std::make_unique<zv::data::Query>(transaction);
    query->setSql(sql);
    if (open)
        query->open();
    return query;
}

} // namespace zv::forms
