#include "platform/data/datasource.h"

#include "platform/core/guard.h"

#include <QScopedValueRollback>

namespace zv::data {

DataSource::DataSource(QObject* parent)
    : QObject(parent)
{}

DataSource::DataSource(DataSet* dataSet, QObject* parent)
    : QObject(parent)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->m_dataSources.removeAll(this);
}

void DataSource::setDataSet(DataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet) {
        m_dataSet->m_dataSources.removeAll(this);
        disconnect(m_dataSet, nullptr, this, nullptr);
    }
    m_dataSet = dataSet;
    if (m_dataSet) {
        m_dataSet->m_dataSources.append(this);
        connectDataSet();
    }
    emit reset();
}

void DataSource::connectDataSet()
{
    DataSet* ds = m_dataSet;
    // Each notification passes on only while this source is enabled.
    auto relay = [this](auto signal) {
        return [this, signal](auto... args) {
            if (m_enabled)
                (this->*signal)(args...);
        };
    };
    connect(ds, &DataSet::dataSetReset, this, relay(&DataSource::reset));
    connect(ds, &DataSet::stateChanged, this, relay(&DataSource::stateChanged));
    connect(ds, &DataSet::recordChanged, this, relay(&DataSource::recordChanged));
    connect(ds, &DataSet::rowChanged, this, relay(&DataSource::rowChanged));
    connect(ds, &DataSet::currentRowChanged, this, relay(&DataSource::currentRowChanged));
    connect(ds, &DataSet::rowsInserted, this, relay(&DataSource::rowsInserted));
    connect(ds, &DataSet::rowsRemoved, this, relay(&DataSource::rowsRemoved));
    connect(ds, &DataSet::layoutChanged, this, relay(&DataSource::layoutChanged));
    connect(ds, &QObject::destroyed, this, [this] { emit reset(); });
}

void DataSource::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit reset();
}

void DataSource::updateRecord()
{
    if (!m_enabled)
        return;
    const QList<FieldDataLink*> links = m_links;
    for (FieldDataLink* link : links)
        link->updateRecord();
}

// ---- FieldDataLink -----------------------------------------------------------

FieldDataLink::FieldDataLink(QObject* parent)
    : QObject(parent)
{}

FieldDataLink::~FieldDataLink()
{
    if (m_source)
        m_source->m_links.removeAll(this);
}

void FieldDataLink::setDataSource(DataSource* source)
{
    if (m_source == source)
        return;
    if (m_source) {
        m_source->m_links.removeAll(this);
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    if (m_source) {
        m_source->m_links.append(this);
        connect(m_source, &DataSource::reset, this, &FieldDataLink::showAnew);
        connect(m_source, &DataSource::currentRowChanged, this, &FieldDataLink::showAnew);
        connect(m_source, &DataSource::recordChanged, this, &FieldDataLink::recordChanged);
        connect(m_source, &DataSource::stateChanged, this, &FieldDataLink::editingChanged);
        connect(m_source, &QObject::destroyed, this, &FieldDataLink::showAnew);
    }
    showAnew();
}

void FieldDataLink::setFieldName(const QString& name)
{
    if (m_fieldName == name)
        return;
    m_fieldName = name;
    showAnew();
}

void FieldDataLink::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    emit editingChanged();
}

Field* FieldDataLink::field() const
{
    return active() && !m_fieldName.isEmpty() ? m_source->dataSet()->findField(m_fieldName) : nullptr;
}

bool FieldDataLink::editing() const
{
    return active() && m_source->dataSet()->editing();
}

bool FieldDataLink::canModify() const
{
    const Field* f = field();
    return !m_readOnly && f && !f->readOnly() && !f->calculated() && f->dataSet().canModify();
}

bool FieldDataLink::edit()
{
    if (!canModify())
        return false;
    DataSet* dataSet = m_source->dataSet();
    if (!dataSet->editing() && m_source->autoEdit())
        dataSet->edit();
    return dataSet->editing();
}

void FieldDataLink::updateRecord()
{
    if (!m_modified)
        return;
    if (field() && onUpdateData)
        onUpdateData();
    m_modified = false;
}

void FieldDataLink::recordChanged(Field* changed)
{
    if (!changed || changed == field())
        showAnew();
}

void FieldDataLink::showAnew()
{
    // The control shows the field again: what it held typed is gone already
    // while it redraws, so nothing reads its half-shown text as typed input.
    m_modified = false;
    emit dataChanged();
    emit editingChanged();
}

bool beginUserEdit(FieldDataLink& link, bool& entering)
{
    if (link.editing())
        return link.canModify();
    bool editable = false;
    QScopedValueRollback<bool> ignoring(entering, true);
    zv::guarded([&] { editable = link.edit(); });
    return editable;
}

} // namespace zv::data
