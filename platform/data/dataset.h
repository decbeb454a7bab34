#pragma once

#include "platform/data/dataerror.h"
#include "platform/data/field.h"
#include "platform/data/packedvalues.h"

#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace zv::data {

class DataSource;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// A position in a data set that survives inserts and deletes of other rows. It
// is valid while the row it marks stays in the data set's buffer; reopening the
// data set invalidates it.
class Bookmark
{
public:
    Bookmark() = default;
    bool isNull() const { return m_id == 0; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;

private:
    friend class DataSet;
    explicit Bookmark(quint64 id)
        : m_id(id)
    {}
    quint64 m_id = 0;
};

// The values of one record, one per field (calculated fields included), in
// field order.
using Values = QVector<QVariant>;

// One buffered record: its values and an identity that bookmarks refer to.
// A fetched record is kept packed (values empty) until it is changed; the
// data set unpacks it where it is read or written (rowAt() unpacks). A packed
// record holds the fetched values alone: its calculated fields are worked out
// when it is unpacked, so that fetching a million records runs onCalcFields
// only for the records that are read.
struct Row
{
    quint64 id = 0;
    Values values;
    PackedValues packed = {};
};

// The data-set model that forms stand on: a list of fields, a buffer of records
// with a current record, the states browse, edit and insert, navigation, and the
// before/after events of every operation.
//
// Subclasses supply the records (fetched on demand), the stores of inserted,
// changed and deleted records and the refresh. Exceptions thrown by a
// before-event or by a store stop the operation and propagate; the data set is
// then in the state it was in before.
//
// The Qt signals feed the data sources; none is emitted while controls are
// disabled, and enableControls() ends with one dataSetReset().
class DataSet : public QObject
{
    Q_OBJECT

public:
    using Event = std::function<void(DataSet&)>;

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // Fields. Fields defined before open (addField, addCalculatedField) are kept
    // across close and open with their settings; fields the data set creates from
    // its source at open are dropped again at close. A text field defined
    // beforehand takes the size of its source's text column where that is
    // smaller (or its own size is not given).
    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int index) const;
    QList<Field*> fields() const;
    Field* findField(const QString& name) const;
    // Throws DataError when there is no field of that name.
    Field& fieldByName(const QString& name) const;
    Field& addField(const QString& name, FieldType type, int size = 0);
    Field& addCalculatedField(const QString& name, FieldType type, int size = 0);

    DataSetState state() const { return m_state; }
    bool active() const { return m_state != DataSetState::Inactive; }
    bool editing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    void open();
    void close();
    void setActive(bool active) { active ? open() : close(); }
    // False for a read-only data set: insert, edit and delete throw DataError.
    virtual bool canModify() const { return true; }

    // Navigation. Moving posts or cancels an edit first (post when modified).
    void first();
    void prior();
    void next();
    void last();
    // Moves by distance rows (fetching as needed); answers the rows moved.
    int moveBy(int distance);
    // 1-based number of the current record; 0 when there is none.
    int recNo() const { return m_current + 1; }
    void setRecNo(int recNo);
    // Records in the buffer: for SQL data sets the rows fetched so far.
    int recordCount() const { return int(m_rows.size()); }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_rows.empty(); }
    // 0-based buffer index of the current record, -1 when there is none.
    int currentRow() const { return m_current; }

    // Editing.
    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    void refresh();
    // True once a field was set since the edit or insert began.
    bool modified() const { return m_modified; }
    // Asks the data sources' widgets to write their pending input into the
    // fields; done by post() first. Throws DataError unless editing.
    void updateRecord();
    // Posts when modified, cancels otherwise; nothing while browsing.
    void checkBrowseMode();

    // Finds the first record whose fields (names separated by ";") equal the
    // values (one value, or a QVariantList with one per field) and makes it
    // current; answers false and stays when there is none.
    bool locate(const QString& fieldNames, const QVariant& values, LocateOptions options = {});

    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark& bookmark) const;
    // Throws DataError when the bookmarked record is no longer in the buffer.
    void gotoBookmark(const Bookmark& bookmark);

    // Nesting counter; while it is above zero no signal reaches the data sources.
    void disableControls() { ++m_disableCount; }
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Read access to any buffered record without moving (for grids).
    QVariant valueAt(int row, int fieldIndex) const;
    QString displayTextAt(int row, int fieldIndex) const;
    // Fetches up to count further rows from the source without moving; answers
    // how many came. allFetched() tells whether the source has run dry.
    int fetchMore(int count);
    bool allFetched() const { return m_allFetched; }
    void fetchAll();

    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll;
    Event beforeRefresh, afterRefresh;
    Event onNewRecord, onCalcFields;

signals:
    void stateChanged();
    // A field of the current record changed (field), or the whole record (nullptr).
    void recordChanged(zv::data::Field* field);
    // The stored values of a buffered record changed (after post, cancel, refresh).
    void rowChanged(int row);
    void currentRowChanged(int row);
    void rowsInserted(int first, int count);
    void rowsRemoved(int first, int count);
    // Everything may have changed: records, fields, position.
    void dataSetReset();
    // Field visibility or order changed.
    void layoutChanged();

protected:
    // The source's columns, as a subclass reports them at open.
    struct Column
    {
        QString name;
        FieldType type = FieldType::String;
        int size = 0;
        QString origin;
    };

    // Opens the source and calls bindColumns(); throwing leaves the data set closed.
    virtual void openSource() = 0;
    virtual void closeSource() = 0;
    // Reads the next record of the source into values (empty, with room for
    // every field); false when there is none. Place each column's value with
    // storeColumn(); fields left out are NULL.
    virtual bool fetchRow(Values& values) = 0;
    // What fetchRecord() made of the next record.
    enum class Fetched { None, Packed, Values };
    // Reads the next record either straight into packed (started, every field
    // in field order, calculated fields NULL) or, as fetchRow() does, into
    // values. The default reads it with fetchRow().
    virtual Fetched fetchRecord(PackedRecordWriter& packed, Values& values);
    // Store a new record (at buffer position row), a changed record and the
    // removal of a record. Throwing leaves the data set as it was.
    virtual void storeInsert(int row, const Row& record) = 0;
    virtual void storeUpdate(int row, const Row& oldRecord, const Row& newRecord) = 0;
    virtual void storeDelete(int row, const Row& record) = 0;
    // An edit or insert was cancelled.
    virtual void storeCancel() {}
    // Re-reads the data: the default reopens the source at the same record number.
    virtual void refreshSource();
    // Closes and reopens the source and fetches up to the given record, which
    // becomes current; fields keep their identity when the columns stay.
    void reopenAt(int row);
    // Closes the source without events or signals (destructors, failed opens).
    void shutdown() noexcept;

    // Creates the fields for the source's columns: a field defined beforehand
    // with a column's name takes that column and keeps its settings.
    void bindColumns(const QVector<Column>& columns);
    // Puts a fetched column value into values (in column order), converting it
    // when the field was defined with another type than the column's.
    void storeColumn(Values& values, int column, QVariant value) const;
    // A fetched column value converted to its field's type, as storeColumn()
    // stores it.
    QVariant columnValue(int column, QVariant value) const;
    int fieldIndexOfColumn(int column) const { return m_columnFields.value(column, -1); }
    // The column a field takes its value from; -1 for a calculated field.
    int columnOfField(int fieldIndex) const { return m_fields[std::size_t(fieldIndex)]->m_column; }
    // Whether every field a column fills is of a type a packed record holds,
    // worked out when the source opened: fetchRecord() can then write the
    // columns one by one into a packed record; else no record is packed.
    bool fieldsPack() const { return m_fieldsPack; }
    // A record with a new identity and every value NULL.
    Row newRow();
    // Replaces the buffer (MemTable); the current record becomes the first.
    void resetRows(std::vector<Row> rows, bool allFetched);
    // The buffer; a record in it may be packed (see Row).
    const std::vector<Row>& rows() const { return m_rows; }
    // A buffered record, unpacked for reading and writing its values.
    Row& rowAt(int row);
    // Runs onCalcFields for one record.
    void calculateFields(Values& values);
    // Asks predicate with the fields reading the given record.
    bool testRow(const Values& values, const std::function<bool(const DataSet&)>& predicate) const;
    // Emits through the data sources unless controls are disabled.
    bool notifying() const { return m_disableCount == 0; }
    void checkActive() const;
    // Throws DataError for a data set that cannot be modified.
    void checkCanModify(DataErrorCode code) const;
    QString dataSetName() const;

private:
    friend class Field;
    friend class DataSource;

    QVariant fieldValue(const Field& field) const;
    QVariant fieldOldValue(const Field& field) const;
    void setFieldValue(Field& field, const QVariant& value);
    QString fieldText(const Field& field, bool display, int row) const;

    bool fetchOne();
    // The values of a packed record with its calculated fields worked out.
    Values unpacked(const Row& record) const;
    // The values of a buffered record: its own, or for a packed one a copy
    // unpacked into a cache that holds one record.
    const Values& rowValues(int row) const;
    // The values of a buffered record for a field read: rowValues(), or the
    // record unpacked into copy while a reader is reading the cache.
    const Values& readableValues(int row, Values& copy) const;
    // Whether every field a column fills is of a type a packed record holds.
    bool fieldTypesPack() const;
    void loadSource(int row);
    void discardNewRecord();
    int rowOf(const Bookmark& bookmark) const;
    void moveTo(int row, bool bof, bool eof);
    // Makes a buffered record current with the scroll events around it.
    void scrollTo(int row);
    void setState(DataSetState state);
    void checkRequired() const;
    void beginNewRecord(bool atEnd);
    void recalculateCurrent();
    void dropDynamicFields();
    void renumberFields();
    bool rowMatches(const Values& values, const QList<Field*>& fields, const QVariantList& keys,
                    LocateOptions options) const;
    void emitRowsInserted(int first, int count);

    std::vector<std::unique_ptr<Field>> m_fields;
    // The data sources linked to this data set; each one adds and removes itself.
    QList<DataSource*> m_dataSources;
    QVector<int> m_columnFields;
    std::vector<Row> m_rows;
    Values m_oldValues;
    int m_current = -1;
    int m_returnRow = -1;
    DataSetState m_state = DataSetState::Inactive;
    bool m_bof = true;
    bool m_eof = true;
    bool m_allFetched = true;
    bool m_modified = false;
    int m_disableCount = 0;
    quint64 m_nextId = 1;
    // While set, field reads (and, for calculated fields, writes) go to this
    // record instead of the current one: calculating, filtering, grid reads.
    mutable Values* m_calcValues = nullptr;
    mutable const Values* m_readValues = nullptr;
    // The record rowValues() unpacked last (by its identity) and its values.
    mutable quint64 m_unpackedId = 0;
    mutable Values m_unpacked;
    // fieldTypesPack() as of the last open.
    bool m_fieldsPack = false;
    // The record being fetched, before it is packed into the buffer.
    Values m_fetching;
    // The blocks of the packed records, freed when the buffer is.
    PackedArena m_arena;
    PackedRecordWriter m_writer;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

} // namespace zv::data
