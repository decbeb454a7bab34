#pragma once

#include "platform/data/datasource.h"

namespace zv::data {

// The data side of a data-aware widget: its field link and the accessors that
// forms and Designer properties use. A widget derives from its Qt class first
// and from this second, and creates the link as its own child.
class DataAware
{
public:
    explicit DataAware(FieldDataLink* link)
        : m_dataLink(link)
    {}

    DataSource* dataSource() const { return m_dataLink->dataSource(); }
    void setDataSource(DataSource* source) { m_dataLink->setDataSource(source); }
    QString dataField() const { return m_dataLink->fieldName(); }
    void setDataField(const QString& name) { m_dataLink->setFieldName(name); }
    bool dataReadOnly() const { return m_dataLink->readOnly(); }
    void setDataReadOnly(bool readOnly) { m_dataLink->setReadOnly(readOnly); }
    Field* field() const { return m_dataLink->field(); }
    FieldDataLink& dataLink() const { return *m_dataLink; }

private:
    FieldDataLink* m_dataLink;
};

} // namespace zv::data
