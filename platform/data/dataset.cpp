#include "platform/data/dataset.h"

#include "platform/data/dataerror.h"
#include "platform/data/datasource.h"

#include <algorithm>

namespace zv::data {

namespace {

// Restores a variable when the scope ends, also on an exception.
template <typename T>
class Restore
{
public:
    Restore(T& target, T value)
        : m_target(target)
        , m_saved(target)
    {
        m_target = value;
    }
    ~Restore() { m_target = m_saved; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& m_target;
    T m_saved;
};

void fire(const DataSet::Event& event, DataSet& dataSet)
{
    if (event)
        event(dataSet);
}

bool isTextual(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo;
}

} // namespace

DataSet::DataSet(QObject* parent)
    : QObject(parent)
{}

DataSet::~DataSet() = default;

// ---- fields ---------------------------------------------------------------

Field& DataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DataError(QStringLiteral("%1: field index %2 out of range").arg(dataSetName()).arg(index));
    return *m_fields[std::size_t(index)];
}

QList<Field*> DataSet::fields() const
{
    QList<Field*> result;
    result.reserve(fieldCount());
    for (const auto& field : m_fields)
        result.append(field.get());
    return result;
}

Field* DataSet::findField(const QString& name) const
{
    // Names that differ in length never match (case folding keeps each
    // character one): most fields are passed over without comparing letters.
    for (const auto& field : m_fields)
        if (field->name().size() == name.size() && field->name().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

Field& DataSet::fieldByName(const QString& name) const
{
    Field* field = findField(name);
    if (!field)
        throw DataError(QStringLiteral("%1: Field '%2' not found").arg(dataSetName(), name));
    return *field;
}

Field& DataSet::addField(const QString& name, FieldType type, int size)
{
    if (active())
        throw DataError(QStringLiteral("%1: cannot add field '%2' to an open dataset").arg(dataSetName(), name));
    if (findField(name))
        throw DataError(QStringLiteral("%1: duplicate field name '%2'").arg(dataSetName(), name));
    m_fields.push_back(std::make_unique<Field>(*this, name, type, size, false));
    renumberFields();
    return *m_fields.back();
}

Field& DataSet::addCalculatedField(const QString& name, FieldType type, int size)
{
    Field& field = addField(name, type, size);
    field.m_calculated = true;
    return field;
}

void DataSet::renumberFields()
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->m_index = int(i);
}

void DataSet::dropDynamicFields()
{
    std::erase_if(m_fields, [](const auto& field) { return field->m_dynamic; });
    for (const auto& field : m_fields)
        field->m_column = -1;
    m_columnFields.clear();
    renumberFields();
}

void DataSet::bindColumns(const QVector<Column>& columns)
{
    // Fields defined beforehand (or kept from an earlier open) take the columns
    // of their name; every other column gets a field of its own, named uniquely.
    const std::size_t existing = m_fields.size();
    for (const auto& field : m_fields)
        field->m_column = -1;
    const auto named = [this](const QString& name, Qt::CaseSensitivity cs) -> Field* {
        for (const auto& field : m_fields)
            if (field->name().compare(name, cs) == 0)
                return field.get();
        return nullptr;
    };
    for (int c = 0; c < columns.size(); ++c) {
        const Column& column = columns[c];
        Field* field = existing > 0 ? named(column.name, Qt::CaseInsensitive) : nullptr;
        if (field && !field->m_calculated && field->m_column < 0) {
            field->m_column = c;
            if (field->m_origin.isEmpty())
                field->m_origin = column.origin;
            // A text field holds no more than its column: a size declared
            // beyond it would let a bound edit take a text the database refuses.
            if (field->m_type == FieldType::String && column.type == FieldType::String && column.size > 0
                && (field->m_size <= 0 || field->m_size > column.size))
                field->m_size = column.size;
            continue;
        }
        QString name = column.name;
        for (int n = 1; named(name, Qt::CaseInsensitive); ++n)
            name = column.name + QLatin1Char('_') + QString::number(n);
        auto created = std::make_unique<Field>(*this, name, column.type, column.size, false);
        created->m_dynamic = true;
        created->m_column = c;
        created->m_origin = column.origin;
        m_fields.push_back(std::move(created));
    }
    // A column that went away takes its field created at an earlier open along.
    std::erase_if(m_fields, [](const auto& field) { return field->m_dynamic && field->m_column < 0; });
    renumberFields();
    for (const auto& field : m_fields)
        if (!field->m_calculated && field->m_column < 0)
            throw DataError(QStringLiteral("%1: Field '%2' not found").arg(dataSetName(), field->name()));
    m_columnFields = QVector<int>(columns.size(), -1);
    for (const auto& field : m_fields)
        if (field->m_column >= 0)
            m_columnFields[field->m_column] = field->m_index;
}

void DataSet::storeColumn(Values& values, int column, QVariant value) const
{
    const int index = fieldIndexOfColumn(column);
    if (index < 0)
        return;
    value = columnValue(column, std::move(value));
    // Columns usually map to the fields in order: appending saves building
    // every value twice.
    if (index == values.size())
        values.append(std::move(value));
    else {
        if (index > values.size())
            values.resize(fieldCount());
        values[index] = std::move(value);
    }
}

QVariant DataSet::columnValue(int column, QVariant value) const
{
    const int index = fieldIndexOfColumn(column);
    if (index < 0)
        return value;
    const Field& field = *m_fields[std::size_t(index)];
    if (value.isValid() && value.metaType() != metaTypeOf(field.dataType()))
        return convertValue(field.dataType(), value, field.name());
    return value;
}

// ---- field values ------------------------------------------------------------

QVariant DataSet::fieldValue(const Field& field) const
{
    const Values* values = m_calcValues ? m_calcValues : m_readValues;
    if (!values && m_current >= 0)
        values = &rowValues(m_current);
    if (!values || field.m_index >= values->size())
        return {};
    return values->at(field.m_index);
}

QVariant DataSet::fieldOldValue(const Field& field) const
{
    if (m_state == DataSetState::Insert)
        return {};
    if (m_state == DataSetState::Edit && field.m_index < m_oldValues.size())
        return m_oldValues.at(field.m_index);
    return fieldValue(field);
}

void DataSet::setFieldValue(Field& field, const QVariant& value)
{
    if (m_calcValues) {
        if (!field.m_calculated)
            throw DataError(
                QStringLiteral("%1: field '%2' cannot be modified while calculating").arg(dataSetName(), field.name()));
        (*m_calcValues)[field.m_index] = convertValue(field.dataType(), value, field.name());
        return;
    }
    checkActive();
    if (!editing())
        throw DataError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(dataSetName()));
    if (field.readOnly())
        throw DataError(QStringLiteral("%1: Field '%2' cannot be modified").arg(dataSetName(), field.name()));
    const QVariant converted = convertValue(field.dataType(), value, field.name());
    if (field.onValidate)
        field.onValidate(field, converted);
    rowAt(m_current).values[field.m_index] = converted;
    if (!field.m_calculated)
        m_modified = true;
    if (notifying())
        emit recordChanged(&field);
    if (!field.m_calculated && onCalcFields) {
        recalculateCurrent();
        if (notifying())
            for (const auto& other : m_fields)
                if (other->m_calculated)
                    emit recordChanged(other.get());
    }
    if (field.onChange)
        field.onChange(field);
}

QString DataSet::fieldText(const Field& field, bool display, int row) const
{
    Values copy;
    Restore<const Values*> reading(m_readValues, &readableValues(row, copy));
    return field.textOf(display);
}

QVariant DataSet::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= recordCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    const Row& record = m_rows[std::size_t(row)];
    if (record.packed.isEmpty())
        return record.values.value(fieldIndex);
    if (record.id == m_unpackedId)
        return m_unpacked.value(fieldIndex);
    if (onCalcFields && m_fields[std::size_t(fieldIndex)]->m_calculated) {
        Values copy;
        return readableValues(row, copy).value(fieldIndex);
    }
    return record.packed.at(fieldIndex);
}

const Values& DataSet::readableValues(int row, Values& copy) const
{
    // A reader (a text hook, a calculation) that asks for another record while
    // the cache serves the one it reads gets that record in a copy of its own:
    // filling the cache would change the values under the first reader.
    const Row& record = m_rows[std::size_t(row)];
    if (m_readValues == &m_unpacked && !record.packed.isEmpty() && record.id != m_unpackedId) {
        copy = unpacked(record);
        return copy;
    }
    return rowValues(row);
}

Values DataSet::unpacked(const Row& record) const
{
    Values values = record.packed.unpack();
    // Working out calculated fields changes no stored value: the data set is
    // const for its readers.
    const_cast<DataSet*>(this)->calculateFields(values);
    return values;
}

const Values& DataSet::rowValues(int row) const
{
    const Row& record = m_rows[std::size_t(row)];
    if (record.packed.isEmpty())
        return record.values;
    if (m_unpackedId != record.id) {
        // Unpacked aside first: onCalcFields may read another record.
        Values values = unpacked(record);
        m_unpacked = std::move(values);
        m_unpackedId = record.id;
    }
    return m_unpacked;
}

Row& DataSet::rowAt(int row)
{
    Row& record = m_rows[std::size_t(row)];
    if (!record.packed.isEmpty()) {
        // The record read last is in the cache already (a shared copy: a
        // reader of the cache keeps its values).
        record.values = record.id == m_unpackedId ? m_unpacked : unpacked(record);
        record.packed.clear();
    }
    return record;
}

QString DataSet::displayTextAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= recordCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    return fieldText(*m_fields[std::size_t(fieldIndex)], true, row);
}

void DataSet::calculateFields(Values& values)
{
    if (!onCalcFields)
        return;
    bool any = false;
    for (const auto& field : m_fields)
        if (field->m_calculated) {
            values[field->m_index] = QVariant();
            any = true;
        }
    if (!any)
        return;
    Restore<Values*> calculating(m_calcValues, &values);
    onCalcFields(*this);
}

void DataSet::recalculateCurrent()
{
    if (m_current >= 0)
        calculateFields(rowAt(m_current).values);
}

bool DataSet::testRow(const Values& values, const std::function<bool(const DataSet&)>& predicate) const
{
    Restore<const Values*> reading(m_readValues, &values);
    return predicate(*this);
}

// ---- buffer ------------------------------------------------------------------

Row DataSet::newRow()
{
    return Row{m_nextId++, Values(fieldCount())};
}

bool DataSet::fetchOne()
{
    if (m_allFetched)
        return false;
    // The record is written straight into a packed block when the source can,
    // else read into values kept for fetching and packed from there; the
    // blocks lie in the arena's chunks (see Row).
    m_fetching.clear();
    m_fetching.reserve(fieldCount());
    m_writer.start();
    const Fetched fetched = fetchRecord(m_writer, m_fetching);
    if (fetched == Fetched::None) {
        m_allFetched = true;
        return false;
    }
    Row row{m_nextId++, {}};
    if (fetched == Fetched::Packed)
        m_writer.finish(row.packed, &m_arena);
    else {
        m_fetching.resize(fieldCount());
        if (!row.packed.pack(m_fetching, m_writer, &m_arena)) {
            calculateFields(m_fetching);
            row.values = m_fetching;
        }
    }
    m_rows.push_back(std::move(row));
    return true;
}

DataSet::Fetched DataSet::fetchRecord(PackedRecordWriter&, Values& values)
{
    return fetchRow(values) ? Fetched::Values : Fetched::None;
}

bool DataSet::fieldTypesPack() const
{
    for (const auto& field : m_fields) {
        if (field->m_calculated)
            continue;
        switch (field->dataType()) {
        case FieldType::DateTime:
        case FieldType::Memo:
        case FieldType::Blob:
            return false;
        default:
            break;
        }
    }
    return true;
}

void DataSet::emitRowsInserted(int first, int count)
{
    if (count > 0 && notifying())
        emit rowsInserted(first, count);
}

int DataSet::fetchMore(int count)
{
    if (!active())
        return 0;
    const int first = recordCount();
    int fetched = 0;
    while (fetched < count && fetchOne())
        ++fetched;
    emitRowsInserted(first, fetched);
    return fetched;
}

void DataSet::fetchAll()
{
    if (!active())
        return;
    const int first = recordCount();
    while (fetchOne()) {
    }
    emitRowsInserted(first, recordCount() - first);
}

void DataSet::resetRows(std::vector<Row> rows, bool allFetched)
{
    m_rows = std::move(rows);
    m_allFetched = allFetched;
    for (Row& row : m_rows)
        calculateFields(row.values);
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
}

void DataSet::moveTo(int row, bool bof, bool eof)
{
    // The flags are set before anyone hears of the move, and a move that only
    // reaches the beginning or the end is reported too: navigators enable their
    // buttons from these flags.
    const bool changed = m_current != row || m_bof != bof || m_eof != eof;
    m_current = row;
    m_bof = bof;
    m_eof = eof;
    if (changed && notifying())
        emit currentRowChanged(row);
}

void DataSet::setState(DataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (notifying())
        emit stateChanged();
}

void DataSet::checkActive() const
{
    if (!active())
        throw DataError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(dataSetName()));
}

void DataSet::checkCanModify(DataErrorCode code) const
{
    if (canModify())
        return;
    const QString text = code == DataErrorCode::InsertReadOnly
        ? QStringLiteral("%1: Cannot insert into a read-only dataset")
        : code == DataErrorCode::DeleteReadOnly ? QStringLiteral("%1: Cannot delete from a read-only dataset")
                                                : QStringLiteral("%1: Cannot modify a read-only dataset");
    throw DataError(text.arg(dataSetName()), code);
}

void DataSet::checkRequired() const
{
    for (const auto& field : m_fields)
        if (field->required() && !field->m_calculated && field->isNull())
            throw DataError(QStringLiteral("%1: Field '%2' must have a value").arg(dataSetName(), field->name()));
}

QString DataSet::dataSetName() const
{
    return objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName();
}

// ---- open and close ----------------------------------------------------------

void DataSet::open()
{
    if (active())
        return;
    fire(beforeOpen, *this);
    try {
        loadSource(0);
    } catch (...) {
        shutdown();
        throw;
    }
    m_state = DataSetState::Browse;
    if (notifying()) {
        emit stateChanged();
        emit dataSetReset();
    }
    fire(afterOpen, *this);
    if (!isEmpty())
        fire(afterScroll, *this);
}

void DataSet::loadSource(int row)
{
    m_rows.clear();
    m_arena.clear();
    m_unpackedId = 0;
    m_oldValues.clear();
    m_current = -1;
    m_modified = false;
    m_allFetched = false;
    m_rows.reserve(64);
    openSource();
    m_fieldsPack = fieldTypesPack();
    while (recordCount() <= row && fetchOne()) {
    }
    m_current = isEmpty() ? -1 : std::min(row, recordCount() - 1);
    m_bof = m_current <= 0;
    m_eof = isEmpty();
}

void DataSet::shutdown() noexcept
{
    try {
        closeSource();
    } catch (...) {
        // Closing a source that failed half-way has nothing more to report.
    }
    m_rows.clear();
    m_arena.clear();
    m_unpackedId = 0;
    m_oldValues.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_modified = false;
    m_allFetched = true;
    dropDynamicFields();
    m_state = DataSetState::Inactive;
}

void DataSet::close()
{
    if (!active())
        return;
    fire(beforeClose, *this);
    shutdown();
    if (notifying()) {
        emit stateChanged();
        emit dataSetReset();
    }
    fire(afterClose, *this);
}

// ---- navigation --------------------------------------------------------------

void DataSet::first()
{
    checkActive();
    checkBrowseMode();
    fire(beforeScroll, *this);
    moveTo(isEmpty() ? -1 : 0, true, isEmpty());
    fire(afterScroll, *this);
}

void DataSet::last()
{
    checkActive();
    checkBrowseMode();
    fire(beforeScroll, *this);
    fetchAll();
    moveTo(recordCount() - 1, isEmpty(), true);
    fire(afterScroll, *this);
}

void DataSet::prior()
{
    moveBy(-1);
}

void DataSet::next()
{
    moveBy(1);
}

void DataSet::setRecNo(int recNo)
{
    checkActive();
    moveBy(recNo - this->recNo());
}

int DataSet::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    fire(beforeScroll, *this);
    if (distance == 0 || (distance > 0 && m_eof) || (distance < 0 && m_bof))
        return 0;
    int target = m_current + distance;
    bool bof = false;
    bool eof = false;
    if (distance > 0) {
        const int first = recordCount();
        while (target >= recordCount() && fetchOne()) {
        }
        emitRowsInserted(first, recordCount() - first);
        eof = target >= recordCount();
        target = std::min(target, recordCount() - 1);
    } else {
        bof = target < 0;
        target = std::max(target, 0);
    }
    const int moved = target - m_current;
    moveTo(target, bof, eof);
    fire(afterScroll, *this);
    return moved;
}

// ---- editing -----------------------------------------------------------------

void DataSet::insert()
{
    beginNewRecord(false);
}

void DataSet::append()
{
    beginNewRecord(true);
}

void DataSet::beginNewRecord(bool atEnd)
{
    checkActive();
    checkBrowseMode();
    checkCanModify(DataErrorCode::InsertReadOnly);
    fire(beforeInsert, *this);
    fire(beforeScroll, *this);
    if (atEnd)
        fetchAll();
    const int position = atEnd || m_current < 0 ? recordCount() : m_current;
    m_returnRow = m_current;
    m_rows.insert(m_rows.begin() + position, newRow());
    m_current = position;
    m_oldValues.clear();
    m_bof = m_eof = false;
    m_state = DataSetState::Insert;
    if (notifying()) {
        emit rowsInserted(position, 1);
        emit stateChanged();
        emit currentRowChanged(position);
    }
    try {
        fire(onNewRecord, *this);
    } catch (...) {
        discardNewRecord();
        throw;
    }
    recalculateCurrent();
    m_modified = false;
    if (notifying())
        emit recordChanged(nullptr);
    fire(afterInsert, *this);
    fire(afterScroll, *this);
}

void DataSet::discardNewRecord()
{
    const int position = m_current;
    m_rows.erase(m_rows.begin() + position);
    m_current = isEmpty() ? -1 : std::clamp(m_returnRow, 0, recordCount() - 1);
    m_modified = false;
    m_state = DataSetState::Browse;
    m_eof = isEmpty();
    m_bof = m_current <= 0;
    if (notifying()) {
        emit rowsRemoved(position, 1);
        emit stateChanged();
        emit currentRowChanged(m_current);
        emit recordChanged(nullptr);
    }
}

void DataSet::edit()
{
    checkActive();
    if (editing())
        return;
    if (isEmpty()) {
        insert();
        return;
    }
    checkCanModify(DataErrorCode::EditReadOnly);
    fire(beforeEdit, *this);
    m_oldValues = rowAt(m_current).values;
    m_modified = false;
    setState(DataSetState::Edit);
    if (notifying())
        emit recordChanged(nullptr);
    fire(afterEdit, *this);
}

void DataSet::updateRecord()
{
    if (!editing())
        throw DataError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(dataSetName()));
    if (!notifying())
        return;
    const QList<DataSource*> sources = m_dataSources;
    for (DataSource* source : sources)
        source->updateRecord();
}

void DataSet::post()
{
    checkActive();
    updateRecord();
    fire(beforePost, *this);
    checkRequired();
    Row& record = rowAt(m_current);
    if (m_state == DataSetState::Insert)
        storeInsert(m_current, record);
    else
        storeUpdate(m_current, Row{record.id, m_oldValues}, record);
    m_oldValues.clear();
    m_modified = false;
    recalculateCurrent();
    setState(DataSetState::Browse);
    if (notifying()) {
        emit rowChanged(m_current);
        emit recordChanged(nullptr);
    }
    fire(afterPost, *this);
}

void DataSet::cancel()
{
    if (!editing())
        return;
    fire(beforeCancel, *this);
    if (m_state == DataSetState::Insert) {
        discardNewRecord();
    } else {
        rowAt(m_current).values = m_oldValues;
        m_oldValues.clear();
        m_modified = false;
        setState(DataSetState::Browse);
        if (notifying()) {
            emit rowChanged(m_current);
            emit recordChanged(nullptr);
        }
    }
    storeCancel();
    fire(afterCancel, *this);
}

void DataSet::checkBrowseMode()
{
    checkActive();
    if (!editing())
        return;
    updateRecord();
    if (m_modified)
        post();
    else
        cancel();
}

void DataSet::remove()
{
    checkActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (isEmpty())
        throw DataError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(dataSetName()));
    checkCanModify(DataErrorCode::DeleteReadOnly);
    fire(beforeDelete, *this);
    fire(beforeScroll, *this);
    const int position = m_current;
    Row record = rowAt(position);
    if (m_state == DataSetState::Edit)
        record.values = m_oldValues;
    storeDelete(position, record);
    m_rows.erase(m_rows.begin() + position);
    m_oldValues.clear();
    m_modified = false;
    setState(DataSetState::Browse);
    if (notifying())
        emit rowsRemoved(position, 1);
    if (position >= recordCount() && fetchOne())
        emitRowsInserted(recordCount() - 1, 1);
    m_current = isEmpty() ? -1 : std::min(position, recordCount() - 1);
    m_eof = isEmpty();
    m_bof = m_current <= 0;
    if (notifying()) {
        emit currentRowChanged(m_current);
        emit recordChanged(nullptr);
    }
    fire(afterDelete, *this);
    fire(afterScroll, *this);
}

void DataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    fire(beforeRefresh, *this);
    refreshSource();
    fire(afterRefresh, *this);
}

void DataSet::refreshSource()
{
    reopenAt(m_current);
}

void DataSet::reopenAt(int row)
{
    try {
        closeSource();
        loadSource(std::max(row, 0));
    } catch (...) {
        shutdown();
        if (notifying()) {
            emit stateChanged();
            emit dataSetReset();
        }
        throw;
    }
    if (notifying())
        emit dataSetReset();
}

// ---- locate and bookmarks ----------------------------------------------------

bool DataSet::rowMatches(const Values& values, const QList<Field*>& fields, const QVariantList& keys,
                         LocateOptions options) const
{
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant& value = values.at(fields[i]->index());
        const QVariant& key = keys.at(i);
        if (!key.isValid() || !value.isValid()) {
            if (key.isValid() != value.isValid())
                return false;
            continue;
        }
        if (isTextual(fields[i]->dataType())) {
            const QString text = value.toString();
            const QString wanted = key.toString();
            const bool same = options.testFlag(LocateOption::PartialKey) ? text.startsWith(wanted, cs)
                                                                         : text.compare(wanted, cs) == 0;
            if (!same)
                return false;
        } else if (value != key) {
            return false;
        }
    }
    return true;
}

bool DataSet::locate(const QString& fieldNames, const QVariant& values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    QList<Field*> fields;
    for (const QString& name : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields.append(&fieldByName(name.trimmed()));
    QVariantList keys =
        fields.size() == 1 && values.typeId() != QMetaType::QVariantList ? QVariantList{values} : values.toList();
    if (fields.isEmpty() || keys.size() != fields.size())
        throw DataError(QStringLiteral("%1: locate needs one value per field").arg(dataSetName()));
    for (int i = 0; i < keys.size(); ++i)
        keys[i] = convertValue(fields[i]->dataType(), keys[i], fields[i]->name());

    const int fetchedBefore = recordCount();
    int found = -1;
    for (int row = 0; found < 0; ++row) {
        if (row >= recordCount() && !fetchOne())
            break;
        if (rowMatches(rowValues(row), fields, keys, options))
            found = row;
    }
    emitRowsInserted(fetchedBefore, recordCount() - fetchedBefore);
    if (found < 0)
        return false;
    scrollTo(found);
    return true;
}

void DataSet::scrollTo(int row)
{
    fire(beforeScroll, *this);
    moveTo(row, false, false);
    fire(afterScroll, *this);
}

int DataSet::rowOf(const Bookmark& bookmark) const
{
    if (bookmark.isNull())
        return -1;
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& row) { return row.id == bookmark.m_id; });
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

Bookmark DataSet::bookmark() const
{
    return m_current < 0 ? Bookmark() : Bookmark(m_rows[std::size_t(m_current)].id);
}

bool DataSet::bookmarkValid(const Bookmark& bookmark) const
{
    return rowOf(bookmark) >= 0;
}

void DataSet::gotoBookmark(const Bookmark& bookmark)
{
    checkActive();
    checkBrowseMode();
    const int row = rowOf(bookmark);
    if (row < 0)
        throw DataError(QStringLiteral("%1: Record not found").arg(dataSetName()));
    scrollTo(row);
}

void DataSet::enableControls()
{
    if (m_disableCount > 0 && --m_disableCount == 0)
        emit dataSetReset();
}

} // namespace zv::data
