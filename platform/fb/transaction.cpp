#include "platform/fb/transaction.h"

#include "platform/fb/client.h"

#include "platform/fb/attachment.h"
#include "platform/fb/cancel.h"
#include "platform/fb/error.h"
#include "platform/fb/paramblock.h"

#include <cstdint>
#include <utility>

namespace zv::fb {

namespace {

ParamBlock transactionParams(const TransactionOptions& options)
{
    ParamBlock tpb(isc_tpb_version3);
    tpb.tag(options.readOnly ? isc_tpb_read : isc_tpb_write);
    switch (options.isolation) {
    case TransactionOptions::Isolation::ReadCommitted:
        tpb.tag(isc_tpb_read_committed).tag(options.recVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version);
        break;
    case TransactionOptions::Isolation::Concurrency:
        tpb.tag(isc_tpb_concurrency);
        break;
    case TransactionOptions::Isolation::Consistency:
        tpb.tag(isc_tpb_consistency);
        break;
    }
    tpb.tag(options.wait ? isc_tpb_wait : isc_tpb_nowait);
    if (options.wait && options.lockTimeoutSeconds > 0) {
        const auto seconds = static_cast<std::uint32_t>(options.lockTimeoutSeconds);
        QByteArray value;
        for (int i = 0; i < 4; ++i)
            value.append(static_cast<char>((seconds >> (8 * i)) & 0xFF));
        tpb.text(isc_tpb_lock_timeout, value);
    }
    return tpb;
}

// Rolls the transaction back, also when a stop request meant for a statement
// reaches the rollback first.
void rollbackTransaction(Attachment& attachment, isc_tr_handle* handle, ISC_STATUS* status)
{
    cleanUpCall(attachment, status, [handle](ISC_STATUS* s) { client().isc_rollback_transaction(s, handle); });
}

} // namespace

Transaction::Transaction(Attachment& attachment, TransactionOptions options)
    : m_attachment(&attachment)
    , m_activeCount(attachment.m_activeTransactions)
    , m_options(options)
{}

Transaction::~Transaction()
{
    if (m_handle == 0)
        return;
    ISC_STATUS_ARRAY status{};
    rollbackTransaction(*m_attachment, &m_handle, status);
    --*m_activeCount;
}

Transaction::Transaction(Transaction&& other) noexcept
    : m_attachment(other.m_attachment)
    , m_activeCount(other.m_activeCount)
    , m_options(other.m_options)
    , m_handle(std::exchange(other.m_handle, 0))
    , m_generation(other.m_generation)
    , m_openCursors(std::exchange(other.m_openCursors, 0))
{}

Transaction& Transaction::operator=(Transaction&& other) noexcept
{
    if (this != &other) {
        std::swap(m_attachment, other.m_attachment);
        std::swap(m_activeCount, other.m_activeCount);
        std::swap(m_options, other.m_options);
        std::swap(m_handle, other.m_handle);
        std::swap(m_generation, other.m_generation);
        std::swap(m_openCursors, other.m_openCursors);
    }
    return *this;
}

void Transaction::start()
{
    if (active())
        throw Error(QStringLiteral("start transaction"), QStringLiteral("the transaction is active already"));
    const ParamBlock tpb = transactionParams(m_options);
    ISC_STATUS_ARRAY status{};
    client().isc_start_transaction(status, &m_handle, 1, m_attachment->handle(),
                                   static_cast<unsigned short>(tpb.size()), tpb.data());
    check(status, QStringLiteral("start transaction"));
    ++m_generation;
    m_openCursors = 0;
    ++*m_activeCount;
}

void Transaction::ensureStarted()
{
    if (!active())
        start();
}

void Transaction::end(bool commit)
{
    if (!active())
        return;
    ISC_STATUS_ARRAY status{};
    if (commit) {
        // A failed commit leaves the transaction active, to be rolled back.
        client().isc_commit_transaction(status, &m_handle);
        check(status, QStringLiteral("commit"));
    } else {
        // A failed rollback (a lost connection) leaves nothing to end later:
        // the engine discards the work of a transaction it cannot finish.
        rollbackTransaction(*m_attachment, &m_handle, status);
    }
    m_handle = 0;
    m_openCursors = 0;
    --*m_activeCount;
    check(status, QStringLiteral("rollback"));
}

void Transaction::rollbackQuietly() noexcept
{
    try {
        rollback();
    } catch (const std::exception& error) {
        qWarning("A rollback failed: %s", error.what());
    } catch (...) {
        qWarning("A rollback failed");
    }
}

void Transaction::commit()
{
    end(true);
}

void Transaction::rollback()
{
    end(false);
}

void Transaction::commitRetaining()
{
    retain(true);
}

void Transaction::rollbackRetaining()
{
    retain(false);
}

void Transaction::retain(bool commit)
{
    if (!active())
        return;
    ISC_STATUS_ARRAY status{};
    if (commit)
        client().isc_commit_retaining(status, &m_handle);
    else
        client().isc_rollback_retaining(status, &m_handle);
    check(status, commit ? QStringLiteral("commit retaining") : QStringLiteral("rollback retaining"));
}

void commitRetainingOrRollback(Transaction& transaction)
{
    try {
        transaction.commitRetaining();
    } catch (...) {
        rollbackRetainingQuietly(transaction);
        throw;
    }
}

void rollbackRetainingQuietly(Transaction& transaction)
{
    try {
        if (transaction.active())
            transaction.rollbackRetaining();
    } catch (...) {
        // A transaction the connection lost is gone with it.
        transaction.rollbackQuietly();
    }
}

} // namespace zv::fb
