#include "app/lists/backgroundrun.h"

#include "platform/fb/cancel.h"
#include "platform/fb/statement.h"

#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <thread>

namespace zv::lists {

namespace {

// How often a stop is asked again: a request that came just before the engine
// started the statement finds nothing to stop.
constexpr int kIptalAraligiMs = 20;

} // namespace

void ArkaPlanCalismasi::calistir(const std::function<void()>& is)
{
    m_suruyor = true;
    m_iptal = false;
    std::exception_ptr hata;
    QEventLoop dongu;
    QTimer yineIste;
    QObject::connect(&yineIste, &QTimer::timeout, &dongu, [this] {
        if (m_iptal)
            fb::cancelOperation(m_db);
    });
    yineIste.start(kIptalAraligiMs);
    std::thread isci([&] {
        try {
            is();
        } catch (...) {
            hata = std::current_exception();
        }
        // Queued: served by the loop below, even when it has not started yet.
        QMetaObject::invokeMethod(&dongu, &QEventLoop::quit, Qt::QueuedConnection);
    });
    dongu.exec();
    isci.join();
    m_suruyor = false;
    if (hata)
        std::rethrow_exception(hata);
}

void ArkaPlanCalismasi::iptalEt()
{
    if (!m_suruyor)
        return;
    m_iptal = true;
    fb::cancelOperation(m_db);
}

void ArkaPlanSorgusu::executeSelect(fb::Statement& sorgu)
{
    m_onde.clear();
    m_siradaki = 0;
    m_calisma.calistir([this, &sorgu] {
        sorgu.execute();
        for (int n = 0; n < m_ondenSatir && sorgu.fetch(); ++n) {
            QVector<QVariant> satir;
            satir.reserve(sorgu.columnCount());
            for (int c = 0; c < sorgu.columnCount(); ++c)
                satir.append(sorgu.value(c));
            m_onde.push_back(std::move(satir));
        }
    });
}

void ArkaPlanSorgusu::closeSource()
{
    m_onde.clear();
    m_siradaki = 0;
    data::Query::closeSource();
}

bool ArkaPlanSorgusu::fetchRow(data::Values& values)
{
    if (m_siradaki >= m_onde.size())
        return data::Query::fetchRow(values);
    const QVector<QVariant>& satir = m_onde[m_siradaki++];
    for (int c = 0; c < satir.size(); ++c)
        storeColumn(values, c, satir[c]);
    return true;
}

data::DataSet::Fetched ArkaPlanSorgusu::fetchRecord(data::PackedRecordWriter& packed, data::Values& values)
{
    // The rows fetched ahead are values; the cursor's may go straight into packed.
    if (m_siradaki < m_onde.size())
        return data::DataSet::fetchRecord(packed, values);
    return data::Query::fetchRecord(packed, values);
}

} // namespace zv::lists
