#pragma once

#include "app/lists/stoppablerun.h"

#include "platform/data/query.h"
#include "platform/fb/attachment.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <exception>
#include <vector>

namespace zv::lists {

// The search's work on a worker (WorkerRun) with an attachment of the search's
// own, so that a key typed during a long statement shows at once and may
// abandon it, and the interface's connection never serves the search. A run
// executes the list's statement, fetches its first rows ahead and counts the
// rows in one read-only transaction; the rows after the first ones are fetched
// later from the same cursor, on the interface thread, as a grid asks for them.
//
// The attachment, the transaction and the cursor are used by one thread at a
// time: the worker while a run is under way, the interface thread (the rows
// after the first ones) while none is. The attachment is made by the first run
// and kept for the next ones; it goes when this object goes, or by birak().
class ArkaPlanCalismasi : public QObject
{
    Q_OBJECT

public:
    explicit ArkaPlanCalismasi(const fb::ConnectParams& baglanti, QObject* parent = nullptr);
    // Stops a running work and waits for it to return.
    ~ArkaPlanCalismasi() override;

    // Starts a run of the list's statement (its first `ondenSatir` rows fetched
    // ahead) and the count's; false while a run is under way. The cursor of the
    // previous run is closed first: nothing may fetch from it any more.
    bool calistir(const QString& listeSql, const QString& sayimSql, int ondenSatir);
    // A run is under way.
    bool suruyor() const { return m_is.suruyor(); }
    // Asks the running work to stop; asked again until it has stopped, which
    // then ends with the engine's isc_cancelled error (or before its next step).
    void iptalEt();
    // The last run was asked to stop.
    bool iptalEdildi() const { return m_is.durduruldu(); }
    // Closes the cursor, ends the transaction and lets the attachment go (a
    // running work is asked to stop, and they go once it has ended): the
    // database is being closed, for a restore or a maintenance that needs it
    // free. The next run attaches anew.
    void birak();

    // What the last run gave, read on the interface thread after it ended: the
    // rows fetched ahead (taken over by the caller), the count, and the
    // transaction and cursor whose further rows follow those.
    std::vector<QVector<QVariant>> ondekiSatirlar() { return std::move(m_onde); }
    int sayi() const { return m_sayi; }
    fb::Transaction& transaction() { return m_tr; }
    fb::Statement& liste() { return m_liste; }

signals:
    // The run has ended: error is null when it succeeded.
    void bitti(std::exception_ptr error);

private:
    void isiYap(const QString& listeSql, const QString& sayimSql, int ondenSatir);

    const fb::ConnectParams m_baglanti;
    fb::Attachment m_db;
    fb::Transaction m_tr;
    fb::Statement m_liste;
    std::vector<QVector<QVariant>> m_onde;
    int m_sayi = 0;
    bool m_birakilacak = false;
    // Last: destroyed first, it stops a running work and waits for it.
    DurdurulabilirIs m_is;
};

// A query over the rows of the search's run: the rows fetched ahead first, then
// those of the run's cursor, as a grid asks for them. Opened after the run has
// ended; its own statement (the same text, prepared on the run's transaction)
// only describes the columns.
class ArkaPlanSorgusu : public data::Query
{
    Q_OBJECT

public:
    ArkaPlanSorgusu(ArkaPlanCalismasi& calisma, QObject* parent)
        : data::Query(calisma.transaction(), parent)
        , m_calisma(calisma)
    {}

protected:
    // Takes over the rows the run fetched ahead; executes nothing.
    void executeSelect(fb::Statement& sorgu) override;
    // The rows fetched ahead first, then the run's cursor's.
    bool fetchRow(data::Values& values) override;
    Fetched fetchRecord(data::PackedRecordWriter& packed, data::Values& values) override;
    // Closing frees the rows fetched ahead that were not served.
    void closeSource() override;

private:
    ArkaPlanCalismasi& m_calisma;
    std::vector<QVector<QVariant>> m_onde;
    std::size_t m_siradaki = 0;
};

} // namespace zv::lists
