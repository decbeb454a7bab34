#pragma once

#include "platform/data/query.h"

#include <QVariant>
#include <QVector>

#include <functional>
#include <vector>

namespace zv::fb {
class Attachment;
class Statement;
} // namespace zv::fb

namespace zv::lists {

// Runs a piece of database work on a thread of its own while the interface
// thread keeps serving its events, so that a key typed during a long statement
// shows at once and may abandon it: iptalEt() asks the engine to stop the work,
// which then ends with the engine's isc_cancelled error.
class ArkaPlanCalismasi
{
public:
    explicit ArkaPlanCalismasi(fb::Attachment& db)
        : m_db(db)
    {}
    ArkaPlanCalismasi(const ArkaPlanCalismasi&) = delete;
    ArkaPlanCalismasi& operator=(const ArkaPlanCalismasi&) = delete;

    // Runs the work and returns when it has ended, passing on what it threw.
    // The events served meanwhile must not start another run.
    void calistir(const std::function<void()>& is);
    // A run is under way (an event handler is called from inside calistir()).
    bool suruyor() const { return m_suruyor; }
    // Asks the running work to stop; asked again until it has stopped.
    void iptalEt();
    // The last run was asked to stop.
    bool iptalEdildi() const { return m_iptal; }

private:
    fb::Attachment& m_db;
    bool m_suruyor = false;
    bool m_iptal = false;
};

// A query whose opening (the statement's execution and the first rows) runs
// through a background run, so that it can be abandoned; the rows after those
// are fetched as a grid asks for them, as by any query.
class ArkaPlanSorgusu : public data::Query
{
    Q_OBJECT

public:
    ArkaPlanSorgusu(fb::Transaction& transaction, ArkaPlanCalismasi& calisma, int ondenSatir, QObject* parent)
        : data::Query(transaction, parent)
        , m_calisma(calisma)
        , m_ondenSatir(ondenSatir)
    {}

protected:
    // Executes and fetches the first rows through the background run.
    void executeSelect(fb::Statement& sorgu) override;
    // The rows fetched ahead first, then the cursor's.
    bool fetchRow(data::Values& values) override;
    Fetched fetchRecord(data::PackedRecordWriter& packed, data::Values& values) override;
    // Closing frees the rows fetched ahead that were not served.
    void closeSource() override;

private:
    ArkaPlanCalismasi& m_calisma;
    const int m_ondenSatir;
    // The rows fetched with the opening, served first.
    std::vector<QVector<QVariant>> m_onde;
    std::size_t m_siradaki = 0;
};

} // namespace zv::lists
