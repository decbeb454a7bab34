#pragma once

#include <ibase.h>

#include <cstdint>
#include <memory>

namespace zv::fb {

class Attachment;

struct TransactionOptions
{
    enum class Isolation { ReadCommitted, Concurrency, Consistency };
    Isolation isolation = Isolation::ReadCommitted;
    bool recVersion = true; // read_committed only: read the last committed version
    bool wait = false;      // false: a lock conflict fails at once (nowait)
    // With wait: how many seconds a lock conflict waits for the holder to end
    // before it fails (isc_lock_timeout); 0 waits as long as it takes.
    int lockTimeoutSeconds = 0;
    bool readOnly = false;
};

// One transaction on an Attachment. The defaults are read_committed, rec_version,
// nowait, write. Move-only; the destructor rolls an active transaction back and
// never throws. The Transaction must stay in place while statements use it.
class Transaction
{
public:
    explicit Transaction(Attachment& attachment, TransactionOptions options = {});
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Starts the transaction; throws when it is active already.
    void start();
    // Starts the transaction unless it is active. Statements call this on execute.
    void ensureStarted();
    // Commit and rollback end the transaction and close its cursors; on a
    // transaction that is not active they do nothing. After a failed commit the
    // transaction is still active; after a failed rollback it is not.
    void commit();
    void rollback();
    // Rolls back on a path that is already reporting another failure: an error
    // of the rollback itself is only logged, since a failed rollback has ended
    // the transaction all the same (the engine discards the work of a
    // transaction it cannot finish).
    void rollbackQuietly() noexcept;
    // The retaining forms make the work permanent (or discard it) and keep the
    // transaction and its open cursors usable.
    void commitRetaining();
    void rollbackRetaining();

    bool active() const { return m_handle != 0; }
    isc_tr_handle* handle() { return &m_handle; }
    Attachment& attachment() { return *m_attachment; }
    const TransactionOptions& options() const { return m_options; }

    // Counts the starts of this transaction; a statement uses it to know that a
    // commit or rollback has closed the cursor it opened.
    std::uint64_t generation() const { return m_generation; }

    // The cursors of statements on this transaction that are open and may
    // still fetch: a commit or rollback would close them under whoever reads
    // them. Statements keep the count with cursorOpened() and cursorClosed()
    // (the generation the cursor was opened in; a cursor of an earlier
    // generation is gone already).
    int openCursors() const { return m_openCursors; }
    void cursorOpened() { ++m_openCursors; }
    void cursorClosed(std::uint64_t generation)
    {
        if (generation == m_generation && active() && m_openCursors > 0)
            --m_openCursors;
    }

private:
    void end(bool commit);
    void retain(bool commit);

    Attachment* m_attachment;
    std::shared_ptr<int> m_activeCount; // the attachment's count of active transactions
    TransactionOptions m_options;
    isc_tr_handle m_handle = 0;
    std::uint64_t m_generation = 0;
    int m_openCursors = 0;
};

// Commits the work retaining the transaction; when the commit fails the work is
// rolled back (retaining, or ending the transaction when even that fails) before
// the commit's error is passed on: the work must not stay behind in the
// transaction, where a later commit of anything else would store it unseen.
void commitRetainingOrRollback(Transaction& transaction);

// Rolls the work of an active transaction back retaining, or ends the
// transaction when even that fails; never throws (for a path that is already
// passing an error on).
void rollbackRetainingQuietly(Transaction& transaction);

} // namespace zv::fb
