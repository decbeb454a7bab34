#include "platform/fb/error.h"

#include "platform/fb/client.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace zv::fb {

namespace {

QString describe(const QString& context, const QString& text)
{
    return context.isEmpty() ? text : context + QStringLiteral(": ") + text;
}

QString describe(const QString& context, const QString& text, const QString& statement)
{
    const QString message = describe(context, text);
    return statement.isEmpty() ? message : message + QStringLiteral("\nstatement: ") + statement;
}

// The isc_arg_gds codes of a status vector up to its end or its warnings.
std::vector<long> gdsCodes(const ISC_STATUS* status)
{
    std::vector<long> codes;
    const ISC_STATUS* p = status;
    while (*p != isc_arg_end && *p != isc_arg_warning) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(*p));
        // isc_arg_cstring carries a length and a pointer, every other kind one value.
        p += kind == isc_arg_cstring ? 2 : 1;
    }
    return codes;
}

// The first isc_arg_unix value of a status vector, 0 when none.
int unixError(const ISC_STATUS* status)
{
    const ISC_STATUS* p = status;
    while (*p != isc_arg_end) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_unix)
            return static_cast<int>(*p);
        p += kind == isc_arg_cstring ? 2 : 1;
    }
    return 0;
}

QString interpret(const ISC_STATUS* status)
{
    QStringList lines;
    std::array<char, 1024> buffer{};
    const ISC_STATUS* p = status;
    while (client().fb_interpret(buffer.data(), static_cast<unsigned>(buffer.size()), &p) > 0)
        lines << QString::fromLocal8Bit(buffer.data());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

Error::Error(const QString& context, const QString& text)
    : std::runtime_error(describe(context, text).toStdString())
    , m_context(context)
    , m_text(text)
{}

Error::Error(const QString& context, const QString& text, std::vector<long> codes, int sqlCode)
    : std::runtime_error(describe(context, text).toStdString())
    , m_context(context)
    , m_text(text)
    , m_codes(std::move(codes))
    , m_sqlCode(sqlCode)
{}

Error Error::fromStatus(const ISC_STATUS* status, const QString& context)
{
    Error error(context, interpret(status), gdsCodes(status), static_cast<int>(client().isc_sqlcode(status)));
    error.m_osError = unixError(status);
    return error;
}

bool Error::hasCode(long code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

Error::Error(const Error& from, const QString& context, const QString& statement)
    : std::runtime_error(describe(context, from.m_text, statement).toStdString())
    , m_context(context)
    , m_statement(statement)
    , m_text(from.m_text)
    , m_codes(from.m_codes)
    , m_sqlCode(from.m_sqlCode)
    , m_osError(from.m_osError)
{}

QString Error::message() const
{
    return describe(m_context, m_text);
}

Error Error::withContext(const QString& context) const
{
    return Error(*this, context, m_statement);
}

Error Error::withStatement(const QString& statement) const
{
    return Error(*this, m_context, statement);
}

bool failed(const ISC_STATUS* status)
{
    return status[0] == isc_arg_gds && status[1] != 0;
}

void check(const ISC_STATUS* status, const QString& context)
{
    if (failed(status))
        throw Error::fromStatus(status, context);
}

} // namespace zv::fb
