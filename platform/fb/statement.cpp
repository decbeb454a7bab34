/*
 * Runs SQL against the engine through its client calls and turns rows into QVariant values.
 * Preparing rewrites named parameters to "?", allocates a handle, has the engine describe inputs
 * and outputs, and sets up the row buffers. Executing converts the stored parameter values into
 * message buffers and then either opens a cursor or leaves one row waiting, which fetching makes
 * the current row for the value readers. Handle, descriptors, buffers and cursor flags live
 * together in one Impl, whose descriptors point into its own vectors. The cursor is tied to a
 * transaction generation, so an ended transaction is noticed before the engine is asked for more
 * rows.
 */
#include "platform/fb/statement.h"

#include "platform/fb/client.h"

#include "platform/fb/attachment.h"
#include "platform/fb/blob.h"
#include "platform/fb/cancel.h"
#include "platform/fb/error.h"
#include "platform/fb/sqllexer.h"
#include "platform/fb/transaction.h"

#include <QDateTime>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace zv::fb {

namespace {

constexpr unsigned short kDialect = 3;
// Days between the Julian day count and the engine's day 0 (17 November 1858).
constexpr qint64 kJulianDayOfDayZero = 2400001;
// The engine keeps times in units of 1/10000 second.
constexpr int kTimeUnitsPerMsec = 10;

// An XSQLDA with room for a given number of variables, suitably aligned.
class Sqlda
{
public:
    // Room for one variable is enough for a first describe: the engine reports the real number in
    // sqld even when it exceeds sqln, and prepare() then enlarges the area.
    explicit Sqlda(short count = 1) { resize(count); }

    // Replaces the whole area with zeroes, so earlier descriptions are lost and pointers from
    // get() or var() become invalid. After a resize the engine has to describe the statement
    // again.
    void resize(short count)
    {
        const std::size_t bytes = XSQLDA_LENGTH(count);
        // Rounds up to whole max_align_t units, since the vector's element type is what provides
        // the alignment.
        m_storage.assign((bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t), std::max_align_t{});
        get()->version = SQLDA_VERSION1;
        get()->sqln = count;
    }
    XSQLDA* get() { return reinterpret_cast<XSQLDA*>(m_storage.data()); }
    const XSQLDA* get() const { return reinterpret_cast<const XSQLDA*>(m_storage.data()); }
    XSQLVAR& var(int index) { return get()->sqlvar[index]; }
    const XSQLVAR& var(int index) const { return get()->sqlvar[index]; }
    // The number of variables the engine found, not the room available; it can be larger than sqln
    // until the area is resized and described again.
    short count() const { return get()->sqld; }

private:
    std::vector<std::max_align_t> m_storage;
};

// The data buffer of one variable, aligned for any scalar the engine sends.
using Buffer = std::vector<std::max_align_t>;

// Returns room for at least the given bytes, rounded up to whole units: with 16-byte units, 17
// bytes take two. One unit is the minimum, so the pointer is usable even for zero bytes. A later
// call on the same buffer may move the storage, so sqldata has to be set again from the result.
char* bufferFor(Buffer& buffer, std::size_t bytes)
{
    buffer.resize(std::max<std::size_t>(1, (bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)));
    return reinterpret_cast<char*>(buffer.data());
}

// How a parameter was described at prepare, before binding changed its type.
struct ParamType
{
    short type = 0; // without the null bit
    short scale = 0;
    short subType = 0;
    short length = 0;
};

// The lowest bit of sqltype only says that the variable may be NULL. Clearing it lets the type be
// compared with the SQL_ constants: 449, a nullable SQL_VARYING, becomes 448.
int baseType(const XSQLVAR& var)
{
    return var.sqltype & ~1;
}

// The name fields of an XSQLVAR come with a separate length and are not relied on to end in a zero
// byte, so the length is passed on explicitly.
QString nameOf(const Attachment& attachment, const char* text, short length)
{
    return attachment.decode(QByteArray(text, length));
}

// Looks at the start of the text with comments removed and in upper case. The pattern is anchored,
// so the same words further inside an ordinary statement do not count.
bool isPsqlStatement(const QString& sql)
{
    static const QRegularExpression psql(QStringLiteral(
        "^(EXECUTE BLOCK|((CREATE( OR ALTER)?|ALTER|RECREATE) (PROCEDURE|TRIGGER|FUNCTION|PACKAGE)))\\b"));
    return psql.match(sqllexer::withoutComments(sql.left(200)).toUpper()).hasMatch();
}

// A QVariant can be valid and still hold a null QString or an invalid date, so the contained value
// is examined too. An empty but non-null string is not NULL and is sent as a text of length zero.
bool isNullValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    default:
        return false;
    }
}

// Types that bindInteger() can send as a 64-bit integer without going through text. Bool is among
// them, so true reaches a numeric parameter as 1.
bool isIntegral(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A number typed as text: "12.5" or, as people here write it, "12,5".
std::optional<QString> numberText(const QString& text)
{
    // A comma is taken as the decimal sign only when there is no point. "1,234" therefore means
    // 1.234, while "1,234.5" keeps its comma, fails to parse and gives nullopt.
    QString normal = text.trimmed();
    if (!normal.contains(QLatin1Char('.')))
        normal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    normal.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return normal;
}

// The fewest digits that read back as the same double, so 0.1 gives "0.1" and not a long run of
// binary rounding digits.
QString shortestText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Example: 1 January 2000 is Julian day 2451545 and becomes 51544. The date has to be valid;
// execute() sends invalid ones as NULL before they get here.
ISC_DATE encodeDate(const QDate& date)
{
    return static_cast<ISC_DATE>(date.toJulianDay() - kJulianDayOfDayZero);
}

// Example: 00:00:01.500 is 1500 ms and becomes 15000 units.
ISC_TIME encodeTime(const QTime& time)
{
    return static_cast<ISC_TIME>(time.msecsSinceStartOfDay()) * kTimeUnitsPerMsec;
}

QDate decodeDate(ISC_DATE date)
{
    return QDate::fromJulianDay(date + kJulianDayOfDayZero);
}

// The integer division drops the digit below a millisecond: 15009 units give 1500 ms.
QTime decodeTime(ISC_TIME time)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(time / kTimeUnitsPerMsec));
}

// Copies the bytes instead of casting the pointer, which keeps clear of alignment and aliasing
// rules for data in a raw buffer. T has to be trivially copyable; the same goes for write().
template <typename T>
T read(const char* data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

template <typename T>
void write(char* data, const T& value)
{
    std::memcpy(data, &value, sizeof value);
}

// The scale is zero or a negative power of ten: 1234 with scale -2 is 1234 / 100 = 12.34.
double scaled(qint64 value, short scale)
{
    return scale == 0 ? static_cast<double>(value) : static_cast<double>(value) / std::pow(10.0, -scale);
}

// The value of a numeric result with its scale applied.
QVariant integerValue(qint64 value, short scale, bool wide)
{
    // A scaled value becomes a double whatever its storage width; the wide flag only matters for
    // whole numbers, where it selects qlonglong over int.
    if (scale != 0)
        return scaled(value, scale);
    return wide ? QVariant(static_cast<qlonglong>(value)) : QVariant(static_cast<int>(value));
}

// Reads one entry of an info reply, starting just after its item byte: a two-byte length, lowest
// byte first, then a value of that many bytes. The bytes 04 00 03 00 00 00 give 3.
int infoValue(const char* item)
{
    const auto length = static_cast<short>(client().isc_vax_integer(item, 2));
    return static_cast<int>(client().isc_vax_integer(item + 2, length));
}

} // namespace

// Everything that belongs to one prepared handle, replaced as a whole by the next prepare(). The
// descriptors hold raw pointers into the data and null vectors beside them, so outData and outNull
// must keep their size once prepare() has linked them.
struct Statement::Impl
{
    // Zero means that nothing is prepared; prepared() and free() both rely on that.
    isc_stmt_handle handle = 0;
    Sqlda in;
    Sqlda out;
    std::vector<Buffer> inData;
    // One indicator per parameter, -1 for NULL and 0 for a value. outNull uses the same convention
    // for columns.
    std::vector<short> inNull;
    // Binding overwrites the types in the input descriptor, so the described ones are kept here
    // for the next execute().
    std::vector<ParamType> paramTypes;
    std::vector<QVariant> params;
    QStringList paramNames;
    std::vector<Buffer> outData;
    std::vector<short> outNull;
    std::vector<Column> columns;
    int type = 0;
    bool cursorOpen = false;
    // The transaction's generation when the cursor was opened. A different number later means that
    // the cursor's transaction has ended.
    std::uint64_t cursorGeneration = 0;
    bool pendingRow = false; // EXECUTE PROCEDURE / RETURNING: one row waits for fetch()
    // Set by fetch() when the output buffers hold a current row; value() throws and isNull()
    // returns true without it.
    bool hasRow = false;

    // Drops the handle, which also closes a cursor on it. The status is ignored because destructor
    // and move assignment call this and must not throw. The handle is zeroed afterwards, so a
    // second call does nothing.
    void free() noexcept
    {
        if (handle == 0)
            return;
        ISC_STATUS_ARRAY status{};
        client().isc_dsql_free_statement(status, &handle, DSQL_drop);
        handle = 0;
    }
};

// Walks the text once and copies it, replacing each name by a marker. "X = :ID AND Y = ?" gives "X
// = ? AND Y = ?" with the entries "ID" and an empty one. A name used twice gets two entries, which
// setParam() by name fills together.
ParsedSql parseNamedParams(const QString& sql)
{
    ParsedSql parsed;
    parsed.sql.reserve(sql.size());
    qsizetype pos = 0;
    while (pos < sql.size()) {
        const qsizetype start = pos;
        // The lexer moves pos past a whole literal, quoted name or comment, and that stretch is
        // copied unchanged. A "?" or ":NAME" inside it is therefore not taken for a parameter.
        if (sqllexer::skipQuotedOrComment(sql, pos) != sqllexer::Skip::None) {
            parsed.sql += QStringView(sql).mid(start, pos - start);
            continue;
        }
        const QChar ch = sql.at(pos);
        // An existing marker gets an empty name and is then copied by the common code below. A
        // colon counts as a parameter only before a letter or underscore and not directly after a
        // name character, so other uses of the colon stay in the text.
        if (ch == QLatin1Char('?')) {
            parsed.params << QString();
        } else if (ch == QLatin1Char(':') && pos + 1 < sql.size()
                   && (sql.at(pos + 1).isLetter() || sql.at(pos + 1) == QLatin1Char('_'))
                   && (pos == 0 || !sqllexer::isNameChar(sql.at(pos - 1)))) {
            qsizetype end = pos + 1;
            while (end < sql.size() && sqllexer::isNameChar(sql.at(end)))
                ++end;
            parsed.params << sql.mid(pos + 1, end - pos - 1);
            parsed.sql += QLatin1Char('?');
            pos = end;
            continue;
        }
        parsed.sql += ch;
        ++pos;
    }
    return parsed;
}

Statement::Statement(Transaction& transaction)
    : m_transaction(&transaction)
    , m_impl(std::make_unique<Impl>())
{}

// Delegates first, so the object counts as constructed when prepare() runs. If prepare() throws,
// the destructor still runs and releases what had been allocated.
Statement::Statement(Transaction& transaction, const QString& sql, ParamStyle style)
    : Statement(transaction)
{
    prepare(sql, style);
}

// A moved-from statement has no Impl and nothing to release. With a cursor open the transaction is
// still called here, so it has to outlive the statement.
Statement::~Statement()
{
    if (m_impl) {
        forgetCursor();
        m_impl->free();
    }
}

void Statement::forgetCursor() noexcept
{
    Impl& d = *m_impl;
    if (!d.cursorOpen)
        return;
    // Cleared before the transaction is told, so that a repeated call cannot take the same cursor
    // off its count twice.
    d.cursorOpen = false;
    m_transaction->cursorClosed(d.cursorGeneration);
}

// Leaves the source without an Impl. Until it is assigned to again it may be destroyed or asked
// for prepared(), but methods that dereference m_impl must not be called on it.
Statement::Statement(Statement&& other) noexcept = default;

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        if (m_impl) {
            // The cursor has to be reported to the old transaction, so this comes before
            // m_transaction is replaced.
            forgetCursor();
            m_impl->free();
        }
        m_transaction = other.m_transaction;
        m_impl = std::move(other.m_impl);
        m_sql = std::move(other.m_sql);
        m_preparedSql = std::move(other.m_preparedSql);
    }
    return *this;
}

// Releases the previous statement, then allocates, prepares and describes the new one and builds
// columns and parameter slots from the descriptions. No parameter value is converted here; that
// waits for execute(). The handler around the body adds the statement text to errors, as in most
// methods that throw.
void Statement::prepare(const QString& sql, ParamStyle style)
try {
    forgetCursor();
    Impl& d = *m_impl;
    d.free();
    d = Impl();
    // Stored before the first call that can fail, because rethrowNamed() takes the text for the
    // error from here.
    m_sql = sql;
    m_preparedSql = sql;
    m_connectionId = m_transaction->attachment().connectionId();
    if (style == ParamStyle::Named && !isPsqlStatement(sql)) {
        ParsedSql parsed = parseNamedParams(sql);
        m_preparedSql = std::move(parsed.sql);
        d.paramNames = std::move(parsed.params);
    }

    Attachment& attachment = m_transaction->attachment();
    // The engine prepares within a transaction, so its handle has to exist before the prepare call
    // below.
    m_transaction->ensureStarted();
    const QString context = QStringLiteral("prepare");
    ISC_STATUS_ARRAY status{};
    client().isc_dsql_allocate_statement(status, attachment.handle(), &d.handle);
    check(status, context);

    const QByteArray text = attachment.encode(m_preparedSql);
    client().isc_dsql_prepare(status, m_transaction->handle(), &d.handle, static_cast<unsigned short>(0),
                              text.constData(), kDialect, d.out.get());
    // The handle was allocated before the prepare failed. Dropping it makes prepared() report
    // false instead of offering a handle with no statement behind it.
    if (failed(status)) {
        const Error error = Error::fromStatus(status, context);
        d.free();
        throw error;
    }
    // The first descriptor has room for one column. With three columns sqld is 3 and sqln is 1, so
    // the area grows to three and is described a second time.
    if (d.out.count() > d.out.get()->sqln) {
        d.out.resize(d.out.count());
        client().isc_dsql_describe(status, &d.handle, kDialect, d.out.get());
        check(status, context);
    }
    // The prepare call describes only the output columns; the parameters need this separate
    // request, with the same second round when there is more than one.
    client().isc_dsql_describe_bind(status, &d.handle, kDialect, d.in.get());
    check(status, context);
    if (d.in.count() > d.in.get()->sqln) {
        d.in.resize(d.in.count());
        client().isc_dsql_describe_bind(status, &d.handle, kDialect, d.in.get());
        check(status, context);
    }

    // The engine classifies the statement itself, and execute() chooses between cursor, single row
    // and no row by this type together with the column count.
    const std::array<char, 1> item{isc_info_sql_stmt_type};
    std::array<char, 16> info{};
    client().isc_dsql_sql_info(status, &d.handle, static_cast<short>(item.size()), item.data(),
                               static_cast<short>(info.size()), info.data());
    check(status, context);
    if (info[0] == isc_info_sql_stmt_type)
        d.type = infoValue(info.data() + 1);

    const int outCount = d.out.count();
    d.outData.resize(outCount);
    d.outNull.assign(outCount, 0);
    d.columns.reserve(outCount);
    for (int i = 0; i < outCount; ++i) {
        XSQLVAR& var = d.out.var(i);
        // The length of a VARCHAR does not include the two-byte count stored before the text, so a
        // sqllen of 10 needs 12 bytes.
        const std::size_t bytes = var.sqllen + (baseType(var) == SQL_VARYING ? sizeof(short) : 0);
        var.sqldata = bufferFor(d.outData[i], bytes);
        // These pointers stay in place for every later fetch, which overwrites the same buffers
        // row after row.
        var.sqlind = &d.outNull[i];
        Column column;
        column.name = nameOf(attachment, var.aliasname, var.aliasname_length);
        column.alias = column.name;
        column.fieldName = nameOf(attachment, var.sqlname, var.sqlname_length);
        column.relation = nameOf(attachment, var.relname, var.relname_length);
        column.sqlType = baseType(var);
        column.subType = var.sqlsubtype;
        column.scale = var.sqlscale;
        column.length = var.sqllen;
        column.nullable = (var.sqltype & 1) != 0;
        d.columns.push_back(std::move(column));
    }

    const int inCount = d.in.count();
    // Positional and PSQL texts arrive here with an empty list and get unnamed entries too.
    // Afterwards there is exactly one name per parameter, and setParam() by name indexes the list
    // on that basis.
    if (d.paramNames.size() != inCount) {
        // The engine counts the markers; a name list that does not match (text
        // that a statement kind reads differently) is not used.
        d.paramNames = QStringList();
        for (int i = 0; i < inCount; ++i)
            d.paramNames << QString();
    }
    d.params.assign(inCount, QVariant());
    d.inData.resize(inCount);
    d.inNull.assign(inCount, 0);
    d.paramTypes.resize(inCount);
    for (int i = 0; i < inCount; ++i) {
        const XSQLVAR& var = d.in.var(i);
        d.paramTypes[i] = ParamType{static_cast<short>(baseType(var)), var.sqlscale, var.sqlsubtype, var.sqllen};
    }
} catch (const Error& error) {
    rethrowNamed(error);
}

bool Statement::prepared() const
{
    return m_impl && m_impl->handle != 0;
}

int Statement::paramCount() const
{
    return static_cast<int>(m_impl->params.size());
}

QStringList Statement::paramNames() const
{
    return m_impl->paramNames;
}

// Only stores the value. A value that does not suit the parameter is noticed when execute() binds
// it.
void Statement::setParam(int index, const QVariant& value)
try {
    if (index < 0 || index >= paramCount())
        throw Error(QStringLiteral("parameter %1").arg(index),
                    QStringLiteral("the statement has %1 parameters").arg(paramCount()));
    m_impl->params[index] = value;
} catch (const Error& error) {
    rethrowNamed(error);
}

// Goes through all parameters instead of stopping at the first match, since every occurrence of a
// name has its own marker and slot.
void Statement::setParam(const QString& name, const QVariant& value)
try {
    bool found = false;
    for (int i = 0; i < paramCount(); ++i) {
        if (m_impl->paramNames[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_impl->params[i] = value;
            found = true;
        }
    }
    if (!found)
        throw Error(QStringLiteral("parameter ") + name, QStringLiteral("the statement has no parameter of that name"));
} catch (const Error& error) {
    rethrowNamed(error);
}

bool Statement::hasParam(const QString& name) const
{
    // Positional parameters carry an empty name, so without the first test an empty argument would
    // match them.
    return !name.isEmpty() && m_impl->paramNames.contains(name, Qt::CaseInsensitive);
}

// An index out of range raises std::out_of_range from the vector, not an Error as setParam() does.
const QVariant& Statement::param(int index) const
{
    return m_impl->params.at(index);
}

// The slots remain, and each one goes to the engine as NULL until it is set again.
void Statement::clearParams()
{
    for (QVariant& value : m_impl->params)
        value = QVariant();
}

namespace {

// Puts one parameter value into its XSQLVAR, choosing the type that carries it
// to the engine without loss; the engine converts it to the column's type and
// reports values that do not fit.
class Binder
{
public:
    Binder(Transaction& transaction, XSQLVAR& var, Buffer& buffer, const ParamType& type)
        : m_transaction(transaction)
        , m_var(var)
        , m_buffer(buffer)
        , m_type(type)
    {}

    // Expects a value that is not NULL, as execute() deals with those itself. The described type
    // chooses the route, and the type of the QVariant then decides how the value is sent, which
    // may differ from the description.
    void bind(const QVariant& value)
    {
        switch (m_type.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            bindInteger(value);
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            bindFloating(value);
            break;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TIMESTAMP:
            bindDateTime(value);
            break;
        case SQL_BLOB:
            bindBlob(value);
            break;
        case SQL_BOOLEAN:
            setType(SQL_BOOLEAN, 0, sizeof(FB_BOOLEAN));
            write(m_var.sqldata, static_cast<FB_BOOLEAN>(value.toBool() ? FB_TRUE : FB_FALSE));
            break;
        case SQL_ARRAY:
            throw Error(QStringLiteral("execute"), QStringLiteral("ARRAY parameters are not supported"));
        default:
            // Text columns keep their described character set. Other types, such as the marker in
            // "? IS NULL", are sent as text with subtype 0.
            bindText(textBytes(value), m_type.type == SQL_TEXT || m_type.type == SQL_VARYING ? m_type.subType : 0);
            break;
        }
    }

private:
    // The null bit is set so that the engine looks at the indicator, which execute() has set to 0
    // for a value. The buffer is sized here, so sqldata may be written only after this call.
    void setType(int type, short scale, std::size_t bytes)
    {
        m_var.sqltype = static_cast<short>(type | 1);
        m_var.sqlscale = scale;
        m_var.sqllen = static_cast<short>(bytes);
        m_var.sqldata = bufferFor(m_buffer, bytes);
    }

    void bindText(const QByteArray& bytes, short subType)
    {
        // With the two-byte count in front, 32765 bytes make 32767, the largest number a short can
        // hold.
        if (bytes.size() > 32765)
            throw Error(QStringLiteral("execute"), QStringLiteral("a text parameter is longer than 32765 bytes"));
        setType(SQL_VARYING, 0, bytes.size() + sizeof(short));
        // setType() has stored the buffer size, but the engine expects the length of the text
        // alone. For "abc" the buffer takes 5 bytes and sqllen is 3.
        m_var.sqllen = static_cast<short>(bytes.size());
        m_var.sqlsubtype = subType;
        write(m_var.sqldata, static_cast<short>(bytes.size()));
        std::memcpy(m_var.sqldata + sizeof(short), bytes.constData(), bytes.size());
    }

    void bindInt64(qint64 value, short scale)
    {
        setType(SQL_INT64, scale, sizeof(ISC_INT64));
        write(m_var.sqldata, static_cast<ISC_INT64>(value));
    }

    void bindDouble(double value)
    {
        setType(SQL_DOUBLE, 0, sizeof(double));
        write(m_var.sqldata, value);
    }

    void bindInteger(const QVariant& value)
    {
        if (isIntegral(value)) {
            // The whole number is sent with scale 0 even to a NUMERIC parameter; the engine
            // adjusts it to the column's scale.
            bindInt64(value.toLongLong(), 0);
            return;
        }
        // A fraction goes as its shortest decimal text, so that 1.005 is rounded
        // as the decimal 1.005 and not as the binary number just below it.
        const std::optional<QString> text = value.typeId() == QMetaType::QString
            ? numberText(value.toString())
            : std::optional<QString>(shortestText(value.toDouble()));
        // Text that does not parse as a number is passed on as it is, so that the engine reports
        // the conversion error.
        bindText(text ? text->toLatin1() : textBytes(value), 0);
    }

    void bindFloating(const QVariant& value)
    {
        if (value.typeId() != QMetaType::QString) {
            bindDouble(value.toDouble());
            return;
        }
        const std::optional<QString> text = numberText(value.toString());
        if (text)
            bindDouble(text->toDouble());
        else
            bindText(textBytes(value), 0);
    }

    void bindDateTime(const QVariant& value)
    {
        switch (value.typeId()) {
        case QMetaType::QDate:
            // A date without a time means midnight when the parameter is a TIMESTAMP.
            bindDateTime(value.toDate(), QTime(0, 0));
            break;
        case QMetaType::QTime:
            // A time alone has no date to complete a DATE or TIMESTAMP, so it goes as text and the
            // engine decides what to make of it.
            if (m_type.type != SQL_TYPE_TIME)
                bindText(textBytes(value), 0);
            else
                bindDateTime(QDate(), value.toTime());
            break;
        case QMetaType::QDateTime: {
            const QDateTime dateTime = value.toDateTime();
            bindDateTime(dateTime.date(), dateTime.time());
            break;
        }
        default:
            // Text goes to the engine, which reads every date literal it knows.
            bindText(textBytes(value), 0);
        }
    }

    // Sends only the part that the parameter can hold: a QDateTime bound to a DATE loses its time,
    // and one bound to a TIME loses its date. The last case is TIMESTAMP, the only other type
    // routed here.
    void bindDateTime(const QDate& date, const QTime& time)
    {
        switch (m_type.type) {
        case SQL_TYPE_DATE:
            setType(SQL_TYPE_DATE, 0, sizeof(ISC_DATE));
            write(m_var.sqldata, encodeDate(date));
            break;
        case SQL_TYPE_TIME:
            setType(SQL_TYPE_TIME, 0, sizeof(ISC_TIME));
            write(m_var.sqldata, encodeTime(time));
            break;
        default:
            setType(SQL_TIMESTAMP, 0, sizeof(ISC_TIMESTAMP));
            write(m_var.sqldata, ISC_TIMESTAMP{encodeDate(date), encodeTime(time)});
            break;
        }
    }

    // The contents are written as a new blob in the same transaction first, and the message
    // carries just its id. Each execute() with a value here therefore writes another blob, even
    // when the value has not changed.
    void bindBlob(const QVariant& value)
    {
        const ISC_QUAD id = writeBlob(m_transaction, textBytes(value));
        setType(SQL_BLOB, 0, sizeof(ISC_QUAD));
        m_var.sqlsubtype = m_type.subType;
        write(m_var.sqldata, id);
    }

    // Numbers, dates and times use fixed formats of plain ASCII, independent of the locale. A
    // QByteArray passes unchanged, while other values become strings in the connection's character
    // set.
    QByteArray textBytes(const QVariant& value) const
    {
        switch (value.typeId()) {
        case QMetaType::QByteArray:
            return value.toByteArray();
        case QMetaType::Double:
        case QMetaType::Float:
            return shortestText(value.toDouble()).toLatin1();
        case QMetaType::QDate:
            return value.toDate().toString(Qt::ISODate).toLatin1();
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
        default:
            return m_transaction.attachment().encode(value.toString());
        }
    }

    Transaction& m_transaction;
    XSQLVAR& m_var;
    Buffer& m_buffer;
    // The type described at prepare. It has to be read from here, since m_var already carries
    // whatever the previous binding left in it.
    const ParamType& m_type;
};

} // namespace

// Closes the previous result, fills the input message and then takes one of three routes: a SELECT
// opens a cursor, another statement with columns receives its single row at once, and the rest
// simply run. Parameters and handle are kept, so it can be called again with new values.
void Statement::execute()
try {
    Impl& d = *m_impl;
    const QString context = QStringLiteral("execute");
    if (!prepared())
        throw Error(context, QStringLiteral("the statement is not prepared"));
    close();
    // The handle can outlive the transaction it was prepared in, so after a commit or rollback a
    // new one may have to be started here, before blobs are written and the statement runs.
    m_transaction->ensureStarted();

    for (int i = 0; i < paramCount(); ++i) {
        XSQLVAR& var = d.in.var(i);
        var.sqlind = &d.inNull[i];
        const ParamType& type = d.paramTypes[i];
        if (isNullValue(d.params[i])) {
            // NULL goes with the described type, or as text for "? IS NULL".
            var.sqltype = static_cast<short>((type.type == SQL_NULL ? SQL_VARYING : type.type) | 1);
            var.sqlscale = type.scale;
            var.sqlsubtype = type.subType;
            var.sqllen = type.length;
            const auto bytes = static_cast<std::size_t>(std::max<short>(type.length, 0)) + sizeof(short);
            // A NULL gets a real buffer as well, so sqldata does not keep pointing at storage from
            // an earlier binding.
            var.sqldata = bufferFor(d.inData[i], bytes);
            d.inNull[i] = -1;
            continue;
        }
        d.inNull[i] = 0;
        Binder(*m_transaction, var, d.inData[i], type).bind(d.params[i]);
    }

    XSQLDA* in = paramCount() > 0 ? d.in.get() : nullptr;
    ISC_STATUS_ARRAY status{};
    if (isSelect()) {
        client().isc_dsql_execute(status, m_transaction->handle(), &d.handle, kDialect, in);
        check(status, context);
        d.cursorOpen = true;
        // Remembered so that fetch() and close() can tell this cursor's transaction from a later
        // one started on the same object.
        d.cursorGeneration = m_transaction->generation();
        m_transaction->cursorOpened();
    } else if (columnCount() > 0) {
        // The row is written straight into the output buffers by this call. There is no cursor to
        // read from, so fetch() just hands the row over once.
        client().isc_dsql_execute2(status, m_transaction->handle(), &d.handle, kDialect, in, d.out.get());
        check(status, context);
        d.pendingRow = true;
    } else {
        client().isc_dsql_execute(status, m_transaction->handle(), &d.handle, kDialect, in);
        check(status, context);
    }
} catch (const Error& error) {
    rethrowNamed(error);
}

// Delivers a waiting single row first, otherwise reads the next row from the cursor into the
// shared output buffers. Without either it returns false, also before any execute().
bool Statement::fetch()
try {
    Impl& d = *m_impl;
    if (d.pendingRow) {
        d.pendingRow = false;
        d.hasRow = true;
        return true;
    }
    d.hasRow = false;
    if (!d.cursorOpen)
        return false;
    if (!m_transaction->active() || m_transaction->generation() != d.cursorGeneration) {
        // Clearing the flag makes the error appear once; a further fetch() returns false.
        d.cursorOpen = false;
        throw Error(QStringLiteral("fetch"), QStringLiteral("the cursor was closed when its transaction ended"));
    }
    ISC_STATUS_ARRAY status{};
    const ISC_STATUS result = client().isc_dsql_fetch(status, &d.handle, kDialect, d.out.get());
    // 100 is the client's code for the end of the cursor, not an error, so it is tested before
    // check() sees the status.
    if (result == 100) {
        close();
        return false;
    }
    check(status, QStringLiteral("fetch"));
    d.hasRow = true;
    return true;
} catch (const Error& error) {
    rethrowNamed(error);
}

// Can be called at any time after construction, since without an open cursor it only discards the
// current or waiting row.
void Statement::close()
try {
    Impl& d = *m_impl;
    d.pendingRow = false;
    d.hasRow = false;
    if (!d.cursorOpen)
        return;
    // Done before the engine call, so the count is right even if that call fails. The generation
    // number is left in place for the comparison that follows.
    forgetCursor();
    // A commit or rollback has closed the cursor already.
    if (!m_transaction->active() || m_transaction->generation() != d.cursorGeneration)
        return;
    // Also when a stop request meant for a statement reaches the close first.
    ISC_STATUS_ARRAY status{};
    // DSQL_close ends the cursor but keeps the statement prepared, unlike the DSQL_drop in
    // Impl::free().
    cleanUpCall(m_transaction->attachment(), status,
                [&d](ISC_STATUS* s) { client().isc_dsql_free_statement(s, &d.handle, DSQL_close); });
    check(status, QStringLiteral("close cursor"));
} catch (const Error& error) {
    rethrowNamed(error);
}

bool Statement::cursorOpen() const
{
    // Tells what this object last recorded. After a commit or rollback it can still be true until
    // fetch() or close() notices the new generation.
    return m_impl->cursorOpen;
}

int Statement::columnCount() const
{
    return static_cast<int>(m_impl->columns.size());
}

const std::vector<Column>& Statement::columns() const
{
    return m_impl->columns;
}

// When several columns share a name, the first one is returned, and value() by name reads that
// one.
int Statement::columnIndex(const QString& name) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (m_impl->columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Also true without a current row or for a column out of range, which lets textBytes() use it as
// its only check.
bool Statement::isNull(int column) const
{
    if (!m_impl->hasRow || column < 0 || column >= columnCount())
        return true;
    return m_impl->outNull[column] == -1;
}

QByteArrayView Statement::textBytes(int column) const
{
    if (isNull(column))
        return {};
    const XSQLVAR& var = m_impl->out.var(column);
    const char* data = var.sqldata;
    switch (baseType(var)) {
    case SQL_TEXT:
        // CHAR has a fixed length, so the view covers the whole field with its padding blanks.
        // VARCHAR below takes its length from the count in front of the text.
        return {data, qsizetype(var.sqllen)};
    case SQL_VARYING:
        return {data + sizeof(short), qsizetype(read<short>(data))};
    default:
        return {};
    }
}

bool Statement::textIsUtf8() const
{
    return m_transaction->attachment().isUtf8();
}

QVariant Statement::value(const QString& name)
try {
    const int index = columnIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("column ") + name, QStringLiteral("the statement has no column of that name"));
    return value(index);
} catch (const Error& error) {
    rethrowNamed(error);
}

// Converts from the buffers on every call and keeps no result, so asking twice for a BLOB reads it
// twice. Unlike isNull(), it throws for a missing row or a wrong index, so an invalid QVariant
// from here means NULL.
QVariant Statement::value(int column)
try {
    Impl& d = *m_impl;
    if (column < 0 || column >= columnCount())
        throw Error(QStringLiteral("column %1").arg(column),
                    QStringLiteral("the statement has %1 columns").arg(columnCount()));
    if (!d.hasRow)
        throw Error(QStringLiteral("column %1").arg(column), QStringLiteral("there is no current row"));
    if (d.outNull[column] == -1)
        return {};

    const XSQLVAR& var = d.out.var(column);
    const char* data = var.sqldata;
    const Attachment& attachment = m_transaction->attachment();
    switch (baseType(var)) {
    // The texts are decoded from the message buffer itself, without a copy.
    case SQL_TEXT:
    case SQL_VARYING: {
        const QByteArrayView bytes = textBytes(column);
        return attachment.decode(QByteArray::fromRawData(bytes.data(), bytes.size()));
    }
    case SQL_SHORT:
        return integerValue(read<short>(data), var.sqlscale, false);
    case SQL_LONG:
        return integerValue(read<ISC_LONG>(data), var.sqlscale, false);
    case SQL_INT64:
        return integerValue(read<ISC_INT64>(data), var.sqlscale, true);
    case SQL_FLOAT:
        return static_cast<double>(read<float>(data));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return read<double>(data);
    case SQL_TYPE_DATE:
        return decodeDate(read<ISC_DATE>(data));
    case SQL_TYPE_TIME:
        return decodeTime(read<ISC_TIME>(data));
    case SQL_TIMESTAMP: {
        const auto stamp = read<ISC_TIMESTAMP>(data);
        return QDateTime(decodeDate(stamp.timestamp_date), decodeTime(stamp.timestamp_time));
    }
    case SQL_BOOLEAN:
        return read<FB_BOOLEAN>(data) != FB_FALSE;
    case SQL_BLOB: {
        // The row holds only the blob's id; the contents are read in the statement's transaction,
        // which must still be usable at this point.
        const QByteArray bytes = readBlob(*m_transaction, read<ISC_QUAD>(data));
        return var.sqlsubtype == isc_blob_text ? QVariant(attachment.decode(bytes)) : QVariant(bytes);
    }
    default:
        throw Error(QStringLiteral("column ") + d.columns[column].name,
                    QStringLiteral("values of SQL type %1 are not supported").arg(baseType(var)));
    }
} catch (const Error& error) {
    rethrowNamed(error);
}

int Statement::statementType() const
{
    return m_impl->type;
}

// Covers SELECT ... FOR UPDATE too, as both kinds return their rows through a cursor.
bool Statement::isSelect() const
{
    return m_impl->type == isc_info_sql_stmt_select || m_impl->type == isc_info_sql_stmt_select_for_upd;
}

// Asks the engine for its record counters and adds up inserts, updates and deletes. The count of
// rows selected is left out of the sum.
long long Statement::rowsAffected()
try {
    Impl& d = *m_impl;
    if (!prepared())
        return 0;
    const std::array<char, 1> item{isc_info_sql_records};
    std::array<char, 64> info{};
    ISC_STATUS_ARRAY status{};
    client().isc_dsql_sql_info(status, &d.handle, static_cast<short>(item.size()), item.data(),
                               static_cast<short>(info.size()), info.data());
    check(status, QStringLiteral("rows affected"));
    if (info[0] != isc_info_sql_records)
        return 0;
    long long total = 0;
    // Skips the item byte and the two-byte length of the whole reply; the individual counters
    // follow.
    const char* p = info.data() + 3;
    while (*p != isc_info_end && p < info.data() + info.size() - 3) {
        const char kind = *p;
        const int count = infoValue(p + 1);
        if (kind == isc_info_req_insert_count || kind == isc_info_req_update_count || kind == isc_info_req_delete_count)
            total += count;
        // A counter is a kind byte, a two-byte length and the value, so one with a four-byte value
        // moves p on by 7.
        p += 3 + client().isc_vax_integer(p + 1, 2);
    }
    return total;
} catch (const Error& error) {
    rethrowNamed(error);
}

QString Statement::plan()
{
    Impl& d = *m_impl;
    if (!prepared())
        return {};
    const std::array<char, 1> item{isc_info_sql_get_plan};
    std::vector<char> info(1024);
    for (;;) {
        ISC_STATUS_ARRAY status{};
        client().isc_dsql_sql_info(status, &d.handle, static_cast<short>(item.size()), item.data(),
                                   static_cast<short>(info.size()), info.data());
        check(status, QStringLiteral("plan"));
        if (info[0] != isc_info_truncated || info.size() >= 32768)
            break;
        info.resize(info.size() * 2);
    }
    if (info[0] != isc_info_sql_get_plan)
        return {};
    // The plan text follows a three-byte header, so a reply of 1024 bytes has room for at most
    // 1021 bytes of it. Other lengths give an empty plan.
    const int length = client().isc_vax_integer(info.data() + 1, 2);
    if (length <= 0 || length > int(info.size()) - 3)
        return {};
    return QString::fromLatin1(info.data() + 3, length).trimmed();
}

} // namespace zv::fb

namespace zv::fb {

// Keeps a statement already named in the error, so passing through nested methods, such as value()
// by name calling value() by index, does not replace it.
void Statement::rethrowNamed(const Error& error) const
{
    if (!error.statement().isEmpty())
        throw error;
    throw error.withStatement(sqllexer::summary(m_sql));
}

bool Statement::onCurrentConnection() const
{
    // Zero is the initial value and means that prepare() has not yet recorded a connection.
    return m_connectionId != 0 && m_connectionId == m_transaction->attachment().connectionId();
}

} // namespace zv::fb
