#include "app/lists/backgroundrun.h"

#include "platform/fb/cancel.h"
#include "platform/fb/error.h"

namespace zv::lists {

namespace {

// How often a stop is asked again: a request that came just before the engine
// started the statement finds nothing to stop.
constexpr int kIptalAraligiMs = 20;

// What a run stopped between two steps throws, as the engine's stop would.
void durduysaBitir(const std::atomic<bool>& iptal)
{
    if (iptal)
        throw fb::Error(QStringLiteral("search"), QStringLiteral("the search was abandoned"));
}

} // namespace

ArkaPlanCalismasi::ArkaPlanCalismasi(const fb::ConnectParams& baglanti, QObject* parent)
    : QObject(parent)
    , m_baglanti(baglanti)
    , m_tr(m_db, fb::TransactionOptions{.readOnly = true})
    , m_liste(m_tr)
{
    m_yineIste.setInterval(kIptalAraligiMs);
    connect(&m_yineIste, &QTimer::timeout, this, [this] {
        if (m_iptal && m_bagli && m_is.running())
            fb::cancelOperation(m_db);
    });
    connect(&m_is, &WorkerRun::finished, this, [this](std::exception_ptr error) {
        m_yineIste.stop();
        if (std::exchange(m_birakilacak, false))
            birak();
        emit bitti(error);
    });
}

ArkaPlanCalismasi::~ArkaPlanCalismasi()
{
    iptalEt();
}

bool ArkaPlanCalismasi::calistir(const QString& listeSql, const QString& sayimSql, int ondenSatir)
{
    if (m_is.running())
        return false;
    m_iptal = false;
    m_onde.clear();
    m_sayi = 0;
    m_liste.close();
    return m_is.start(
        [this, listeSql, sayimSql, ondenSatir](const WorkerRun::Reporter&) { isiYap(listeSql, sayimSql, ondenSatir); });
}

void ArkaPlanCalismasi::isiYap(const QString& listeSql, const QString& sayimSql, int ondenSatir)
{
    if (!m_db.connected()) {
        durduysaBitir(m_iptal);
        m_db.attach(m_baglanti);
        m_bagli = true;
    }
    // A stop asked for the run before this one can have come as that run
    // ended: it is no stop of this run. One asked for this run is in m_iptal.
    fb::dropLeftoverCancel(m_db);
    try {
        // A transaction per run: each search sees what was committed before it.
        if (m_tr.active())
            m_tr.commit();
        durduysaBitir(m_iptal);
        m_liste.prepare(listeSql, fb::ParamStyle::Positional);
        m_liste.execute();
        for (int n = 0; n < ondenSatir && m_liste.fetch(); ++n) {
            QVector<QVariant> satir;
            satir.reserve(m_liste.columnCount());
            for (int c = 0; c < m_liste.columnCount(); ++c)
                satir.append(m_liste.value(c));
            m_onde.push_back(std::move(satir));
        }
        durduysaBitir(m_iptal);
        fb::Statement sayim(m_tr, sayimSql, fb::ParamStyle::Positional);
        sayim.execute();
        m_sayi = sayim.fetch() ? sayim.value(0).toInt() : 0;
        sayim.close();
    } catch (...) {
        m_liste.close();
        m_tr.rollbackQuietly();
        throw;
    }
}

void ArkaPlanCalismasi::birak()
{
    if (m_is.running()) {
        m_birakilacak = true;
        iptalEt();
        return;
    }
    m_liste.close();
    m_tr.rollbackQuietly();
    m_bagli = false;
    m_db = fb::Attachment();
}

void ArkaPlanCalismasi::iptalEt()
{
    if (!m_is.running())
        return;
    m_iptal = true;
    if (m_bagli)
        fb::cancelOperation(m_db);
    m_yineIste.start();
}

void ArkaPlanSorgusu::executeSelect(fb::Statement&)
{
    m_onde = m_calisma.ondekiSatirlar();
    m_siradaki = 0;
}

void ArkaPlanSorgusu::closeSource()
{
    m_onde.clear();
    m_siradaki = 0;
    data::Query::closeSource();
}

bool ArkaPlanSorgusu::fetchRow(data::Values& values)
{
    if (m_siradaki < m_onde.size()) {
        const QVector<QVariant>& satir = m_onde[m_siradaki++];
        for (int c = 0; c < satir.size(); ++c)
            storeColumn(values, c, satir[c]);
        return true;
    }
    fb::Statement& liste = m_calisma.liste();
    if (m_calisma.suruyor() || !liste.fetch())
        return false;
    for (int c = 0; c < liste.columnCount(); ++c)
        storeColumn(values, c, liste.value(c));
    return true;
}

data::DataSet::Fetched ArkaPlanSorgusu::fetchRecord(data::PackedRecordWriter& packed, data::Values& values)
{
    // Every row as values: the data set's own statement holds no rows.
    return data::DataSet::fetchRecord(packed, values);
}

} // namespace zv::lists
