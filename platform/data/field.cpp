#include "platform/data/field.h"

#include "platform/data/dataerror.h"
#include "platform/data/dataset.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace zv::data {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("hh:mm:ss");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

DisplayFormats& currentDisplayFormats()
{
    static DisplayFormats formats;
    return formats;
}

[[noreturn]] void conversionError(const QVariant& value, const QString& fieldName, const char* kind)
{
    throw DataError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                        .arg(value.toString(), QLatin1String(kind), fieldName),
                    DataErrorCode::InvalidValue);
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

bool isFloating(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// Numbers typed by people come in the C form first; the application's locale
// (decimal comma in Turkish) is the fallback.
std::optional<double> parseDouble(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok)
        return value;
    const double local = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(local) : std::nullopt;
}

QVariant toWhole(const QVariant& value, const QString& fieldName, qint64 low, qint64 high)
{
    qint64 result = 0;
    if (isText(value)) {
        bool ok = false;
        result = value.toString().trimmed().toLongLong(&ok);
        if (!ok) {
            const auto number = parseDouble(value.toString());
            if (!number || *number != std::floor(*number))
                conversionError(value, fieldName, "integer");
            result = qint64(*number);
        }
    } else if (isFloating(value)) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || number < double(low) || number > double(high))
            conversionError(value, fieldName, "integer");
        result = qRound64(number);
    } else {
        bool ok = false;
        result = value.toLongLong(&ok);
        if (!ok)
            conversionError(value, fieldName, "integer");
    }
    if (result < low || result > high)
        conversionError(value, fieldName, "integer");
    return high > std::numeric_limits<int>::max() ? QVariant::fromValue(result) : QVariant(int(result));
}

QVariant toFloat(const QVariant& value, const QString& fieldName)
{
    if (isText(value)) {
        const auto number = parseDouble(value.toString());
        if (!number)
            conversionError(value, fieldName, "floating point");
        return *number;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        conversionError(value, fieldName, "floating point");
    return number;
}

QVariant toBoolean(const QVariant& value, const QString& fieldName)
{
    if (isText(value)) {
        const QString text = value.toString().trimmed().toLower();
        if (text == u"1" || text == u"true" || text == u"t" || text == u"y")
            return true;
        if (text == u"0" || text == u"false" || text == u"f" || text == u"n")
            return false;
        conversionError(value, fieldName, "boolean");
    }
    if (!value.canConvert<bool>())
        conversionError(value, fieldName, "boolean");
    return value.toBool();
}

QVariant toDate(const QVariant& value, const QString& fieldName)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value;
    QDate date = QDate::fromString(value.toString().trimmed(), kDateFormat);
    if (!date.isValid())
        date = QDate::fromString(value.toString().trimmed(), currentDisplayFormats().date);
    if (!date.isValid())
        date = QLocale().toDate(value.toString().trimmed(), QLocale::ShortFormat);
    if (!date.isValid())
        conversionError(value, fieldName, "date");
    return date;
}

QVariant toTime(const QVariant& value, const QString& fieldName)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().time();
    if (value.typeId() == QMetaType::QTime)
        return value;
    const QString text = value.toString().trimmed();
    QTime time = QTime::fromString(text, kTimeFormat);
    if (!time.isValid())
        time = QTime::fromString(text, QStringLiteral("hh:mm"));
    if (!time.isValid())
        conversionError(value, fieldName, "time");
    return time;
}

QVariant toDateTime(const QVariant& value, const QString& fieldName)
{
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    if (value.typeId() == QMetaType::QDateTime)
        return value;
    const QString text = value.toString().trimmed();
    QDateTime result = QDateTime::fromString(text, kDateTimeFormat);
    if (!result.isValid())
        result = QDateTime::fromString(text, currentDisplayFormats().dateTime);
    if (!result.isValid())
        result = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!result.isValid()) {
        const QDate date = QDate::fromString(text, kDateFormat);
        if (date.isValid())
            result = QDateTime(date, QTime(0, 0));
    }
    if (!result.isValid())
        conversionError(value, fieldName, "date and time");
    return result;
}

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

QMetaType metaTypeOf(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return QMetaType::fromType<QString>();
    case FieldType::SmallInt:
    case FieldType::Integer:
        return QMetaType::fromType<int>();
    case FieldType::LargeInt:
        return QMetaType::fromType<qlonglong>();
    case FieldType::Float:
        return QMetaType::fromType<double>();
    case FieldType::Boolean:
        return QMetaType::fromType<bool>();
    case FieldType::Date:
        return QMetaType::fromType<QDate>();
    case FieldType::Time:
        return QMetaType::fromType<QTime>();
    case FieldType::DateTime:
        return QMetaType::fromType<QDateTime>();
    case FieldType::Blob:
        return QMetaType::fromType<QByteArray>();
    }
    return {};
}

bool isNumeric(FieldType type)
{
    return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::LargeInt
        || type == FieldType::Float;
}

QVariant convertValue(FieldType type, const QVariant& value, const QString& fieldName)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == metaTypeOf(type))
        return value;
    const bool textual = type == FieldType::String || type == FieldType::Memo;
    if (!textual && type != FieldType::Blob && isText(value) && value.toString().trimmed().isEmpty())
        return {};
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return plainText(value);
    case FieldType::SmallInt:
        return toWhole(value, fieldName, -32768, 32767);
    case FieldType::Integer:
        return toWhole(value, fieldName, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    case FieldType::LargeInt:
        return toWhole(value, fieldName, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    case FieldType::Float:
        return toFloat(value, fieldName);
    case FieldType::Boolean:
        return toBoolean(value, fieldName);
    case FieldType::Date:
        return toDate(value, fieldName);
    case FieldType::Time:
        return toTime(value, fieldName);
    case FieldType::DateTime:
        return toDateTime(value, fieldName);
    case FieldType::Blob:
        return value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
    }
    return value;
}

QString plainText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(kDateFormat);
    case QMetaType::QTime:
        return value.toTime().toString(kTimeFormat);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(kDateTimeFormat);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

const DisplayFormats& displayFormats()
{
    return currentDisplayFormats();
}

void setDisplayFormats(const DisplayFormats& formats)
{
    currentDisplayFormats() = formats;
}

QString displayString(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const DisplayFormats& formats = currentDisplayFormats();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(formats.date);
    case QMetaType::QTime:
        return value.toTime().toString(formats.time);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(formats.dateTime);
    default:
        return plainText(value);
    }
}

Field::Field(DataSet& dataSet, const QString& name, FieldType type, int size, bool calculated)
    : m_dataSet(&dataSet)
    , m_name(name)
    , m_type(type)
    , m_size(size)
    , m_calculated(calculated)
{}

void Field::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    if (m_dataSet->notifying())
        emit m_dataSet->layoutChanged();
}

QVariant Field::value() const
{
    return m_dataSet->fieldValue(*this);
}

void Field::setValue(const QVariant& value)
{
    m_dataSet->setFieldValue(*this, value);
}

QVariant Field::oldValue() const
{
    return m_dataSet->fieldOldValue(*this);
}

int Field::asInteger() const
{
    const QVariant v = value();
    return v.isValid() ? convertValue(FieldType::Integer, v, m_name).toInt() : 0;
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    return v.isValid() ? convertValue(FieldType::LargeInt, v, m_name).toLongLong() : 0;
}

double Field::asFloat() const
{
    const QVariant v = value();
    return v.isValid() ? convertValue(FieldType::Float, v, m_name).toDouble() : 0.0;
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    return v.isValid() && convertValue(FieldType::Boolean, v, m_name).toBool();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    return v.isValid() ? convertValue(FieldType::Date, v, m_name).toDate() : QDate();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    return v.isValid() ? convertValue(FieldType::DateTime, v, m_name).toDateTime() : QDateTime();
}

QTime Field::asTime() const
{
    const QVariant v = value();
    return v.isValid() ? convertValue(FieldType::Time, v, m_name).toTime() : QTime();
}

void Field::setAsString(const QString& text)
{
    setValue(text.isEmpty() ? QVariant() : QVariant(text));
}

QString Field::textOf(bool display) const
{
    if (getText)
        return getText(*this, display);
    return display ? displayString(value()) : asString();
}

} // namespace zv::data
