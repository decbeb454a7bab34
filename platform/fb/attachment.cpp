#include "platform/fb/attachment.h"

#include "platform/fb/client.h"

#include <atomic>

#include "platform/core/terminationsignals.h"
#include "platform/fb/error.h"
#include "platform/fb/generator.h"
#include "platform/fb/paramblock.h"
#include "platform/fb/sqllexer.h"
#include "platform/fb/transaction.h"
#include "platform/text/cp1254.h"

#include <QFile>

#include <array>
#include <utility>

namespace zv::fb {

namespace {

constexpr unsigned short kDialect = 3;

} // namespace

QString clientVersion()
{
    return ClientLibrary::standard().version();
}

Attachment::~Attachment()
{
    if (m_handle == 0)
        return;
    ISC_STATUS_ARRAY status{};
    client().isc_detach_database(status, &m_handle);
}

Attachment::Attachment(Attachment&& other) noexcept
    : m_handle(std::exchange(other.m_handle, 0))
    , m_connectionId(std::exchange(other.m_connectionId, 0))
    , m_activeTransactions(other.m_activeTransactions)
    , m_params(std::move(other.m_params))
    , m_utf8(other.m_utf8)
{}

Attachment& Attachment::operator=(Attachment&& other) noexcept
{
    if (this != &other) {
        std::swap(m_handle, other.m_handle);
        std::swap(m_connectionId, other.m_connectionId);
        std::swap(m_activeTransactions, other.m_activeTransactions);
        std::swap(m_params, other.m_params);
        std::swap(m_utf8, other.m_utf8);
    }
    return *this;
}

void Attachment::attach(const ConnectParams& params)
{
    const QString context = QStringLiteral("attach ") + params.database;
    if (connected())
        throw Error(context, QStringLiteral("the attachment is connected already"));

    ParamBlock dpb(isc_dpb_version1);
    dpb.text(isc_dpb_user_name, params.user.toUtf8());
    dpb.text(isc_dpb_password, params.password.toUtf8());
    if (!params.lcCtype.isEmpty())
        dpb.text(isc_dpb_lc_ctype, params.lcCtype.toLatin1());
    if (!params.role.isEmpty())
        dpb.text(isc_dpb_sql_role_name, params.role.toUtf8());

    const QByteArray path = QFile::encodeName(params.database);
    ISC_STATUS_ARRAY status{};
    client().isc_attach_database(status, static_cast<short>(path.size()), path.constData(), &m_handle, dpb.size(),
                                 dpb.data());
    // The client library installs its own SIGTERM and SIGINT handlers on its first
    // connection; they would shut its engine down under the program.
    TerminationSignals::reclaim();
    check(status, context);
    static std::atomic<quint64> lastConnectionId{0};
    m_connectionId = ++lastConnectionId;
    m_params = params;
    m_utf8 = params.lcCtype.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

void Attachment::detach()
{
    if (!connected())
        return;
    const QString context = QStringLiteral("detach ") + m_params.database;
    if (*m_activeTransactions > 0)
        throw Error(context, QStringLiteral("%1 transaction(s) still active").arg(*m_activeTransactions));
    // A connection that the engine fails to detach (a lost one) is unusable
    // all the same: forget it, so that attach() can connect anew.
    ISC_STATUS_ARRAY status{};
    client().isc_detach_database(status, &m_handle);
    m_handle = 0;
    check(status, context);
}

void Attachment::createDatabase(const ConnectParams& params, int pageSize, const QString& defaultCharset)
{
    const QString context = QStringLiteral("create ") + params.database;
    if (!sqllexer::isPlainIdentifier(defaultCharset))
        throw Error(context, QStringLiteral("invalid character set name: ") + defaultCharset);

    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE %4 DEFAULT CHARACTER SET %5")
                            .arg(sqllexer::stringLiteral(params.database), sqllexer::stringLiteral(params.user),
                                 sqllexer::stringLiteral(params.password))
                            .arg(pageSize)
                            .arg(defaultCharset);
    const QByteArray bytes = QFile::encodeName(sql);
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    ISC_STATUS_ARRAY status{};
    client().isc_dsql_execute_immediate(status, &db, &tr, 0, bytes.constData(), kDialect, nullptr);
    TerminationSignals::reclaim();
    check(status, context);
    client().isc_detach_database(status, &db);
    check(status, context);
}

void Attachment::create(const ConnectParams& params, int pageSize, const QString& defaultCharset)
{
    createDatabase(params, pageSize, defaultCharset);
    attach(params);
}

void Attachment::dropDatabase()
{
    const QString context = QStringLiteral("drop ") + m_params.database;
    if (!connected())
        throw Error(context, QStringLiteral("the attachment is not connected"));
    if (*m_activeTransactions > 0)
        throw Error(context, QStringLiteral("%1 transaction(s) still active").arg(*m_activeTransactions));
    ISC_STATUS_ARRAY status{};
    client().isc_drop_database(status, &m_handle);
    check(status, context);
    m_handle = 0;
}

QString Attachment::serverVersion()
{
    Transaction transaction(*this, {TransactionOptions::Isolation::ReadCommitted, true, false, true});
    const QString version =
        singleValue(transaction, QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"))
            .toString();
    transaction.commit();
    return version;
}

void Attachment::executeImmediate(const QString& sql)
{
    Transaction transaction(*this);
    transaction.start();
    const QByteArray bytes = encode(sql);
    ISC_STATUS_ARRAY status{};
    client().isc_dsql_execute_immediate(status, &m_handle, transaction.handle(), static_cast<unsigned short>(0),
                                        bytes.constData(), kDialect, nullptr);
    if (failed(status))
        throw Error::fromStatus(status, QStringLiteral("execute")).withStatement(sqllexer::summary(sql));
    transaction.commit();
}

QString Attachment::decode(const QByteArray& bytes) const
{
    return m_utf8 ? QString::fromUtf8(bytes) : text::fromCp1254(bytes);
}

QByteArray Attachment::encode(const QString& text) const
{
    return m_utf8 ? text.toUtf8() : text::toCp1254(text);
}

} // namespace zv::fb
