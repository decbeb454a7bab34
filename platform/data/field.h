#pragma once

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>

namespace zv::data {

class DataSet;

enum class FieldType { String, SmallInt, Integer, LargeInt, Float, Boolean, Date, Time, DateTime, Memo, Blob };

// The Qt type a field of this kind holds its values in (QString, int, qlonglong,
// double, bool, QDate, QTime, QDateTime, QByteArray).
QMetaType metaTypeOf(FieldType type);
bool isNumeric(FieldType type);
// Converts a value to the field type's representation. NULL stays NULL, and so
// does an empty text for every type but String and Memo; a value that does not
// convert throws DataError naming fieldName.
QVariant convertValue(FieldType type, const QVariant& value, const QString& fieldName);
// The plain text of a value: numbers without grouping, dates as yyyy-MM-dd,
// times as hh:mm:ss, date-times as both; NULL gives an empty text.
QString plainText(const QVariant& value);

// How dates and times show themselves where no text hook formats them (grids,
// bound edits when not being edited). Such a text is read back too. The
// defaults are the plain forms; a program sets its country's forms at start.
struct DisplayFormats
{
    QString date = QStringLiteral("yyyy-MM-dd");
    QString time = QStringLiteral("hh:mm:ss");
    QString dateTime = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    // How people type numbers into number edits: the decimal point, and the
    // character that groups the thousands (skipped when read).
    QChar decimalPoint = u'.';
    QChar groupSeparator = u',';
};
const DisplayFormats& displayFormats();
void setDisplayFormats(const DisplayFormats& formats);
// The text a value shows in the display formats (plainText for other types).
QString displayString(const QVariant& value);

// One column of a data set's current record. Fields belong to their data set
// (it creates and destroys them); the value functions read and write the data
// set's current record, so a field is only a view on it.
class Field
{
public:
    // Display (display == true) and edit text of a value; set to format money,
    // codes and the like. Without it both are the value's plain text.
    using TextHook = std::function<QString(const Field& field, bool display)>;
    using ChangeHook = std::function<void(Field& field)>;
    // Called with the value about to be stored; throwing rejects it.
    using ValidateHook = std::function<void(const Field& field, const QVariant& newValue)>;

    Field(DataSet& dataSet, const QString& name, FieldType type, int size, bool calculated);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet& dataSet() const { return *m_dataSet; }
    const QString& name() const { return m_name; }
    FieldType dataType() const { return m_type; }
    int size() const { return m_size; }
    bool calculated() const { return m_calculated; }
    // Position in the data set's field list.
    int index() const { return m_index; }

    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString& label) { m_displayLabel = label; }
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    const QString& editFormat() const { return m_editFormat; }
    void setEditFormat(const QString& format) { m_editFormat = format; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    // "TABLE.COLUMN" for a column of a table, empty for an expression or a
    // calculated field.
    const QString& origin() const { return m_origin; }
    void setOrigin(const QString& origin) { m_origin = origin; }

    // The value in the current record; NULL is an invalid QVariant.
    QVariant value() const;
    // Stores a value in the current record (converted to the field's type). The
    // data set must be in edit or insert state; throws DataError otherwise.
    void setValue(const QVariant& value);
    bool isNull() const { return !value().isValid(); }
    void clear() { setValue(QVariant()); }
    // The value as it was before the current edit (NULL while inserting).
    QVariant oldValue() const;

    QString asString() const { return plainText(value()); }
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QTime asTime() const;
    // An empty text stores NULL, whatever the type.
    void setAsString(const QString& text);
    void setAsInteger(int value) { setValue(value); }
    void setAsLargeInt(qint64 value) { setValue(QVariant::fromValue(value)); }
    void setAsFloat(double value) { setValue(value); }
    void setAsBoolean(bool value) { setValue(value); }
    void setAsDate(const QDate& value) { setValue(value); }
    void setAsDateTime(const QDateTime& value) { setValue(value); }
    void setAsTime(const QTime& value) { setValue(value); }

    // The text to show (through getText when set) and the text to edit.
    QString displayText() const { return textOf(true); }
    QString text() const { return textOf(false); }
    void setText(const QString& text) { setAsString(text); }

    TextHook getText;
    ChangeHook onChange;
    ValidateHook onValidate;

private:
    friend class DataSet;
    QString textOf(bool display) const;

    DataSet* m_dataSet;
    QString m_name;
    FieldType m_type;
    int m_size;
    bool m_calculated;
    int m_index = -1;
    QString m_displayLabel;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_origin;
    int m_tag = 0;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_required = false;
    // Set while the data set is open: the column of the source this field reads
    // (-1 for a calculated field).
    int m_column = -1;
    // Created by the data set at open (not defined beforehand): dropped at close.
    bool m_dynamic = false;
};

} // namespace zv::data
