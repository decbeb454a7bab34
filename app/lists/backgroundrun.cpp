#include "app/lists/backgroundrun.h"

#include "platform/data/dataerror.h"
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

void ArkaPlanSorgusu::ondekileriBirak()
{
    m_onde.clear();
    m_siradaki = 0;
    m_son = false;
}

void ArkaPlanSorgusu::openSource()
{
    if (selectText().isEmpty())
        throw data::DataError(QStringLiteral("%1: no SQL statement").arg(dataSetName()));
    fb::Statement& sorgu = selectText().statement(checkedTransaction());
    const QStringList adlar = sorgu.paramNames();
    for (int i = 0; i < adlar.size(); ++i) {
        const QVariant* deger = paramValue(adlar[i]);
        sorgu.setParam(i, deger ? *deger : QVariant());
    }
    ondekileriBirak();
    m_calisma.calistir([this, &sorgu] {
        sorgu.execute();
        for (int n = 0; n < m_ondenSatir; ++n) {
            if (!sorgu.fetch()) {
                m_son = true;
                break;
            }
            QVector<QVariant> satir;
            satir.reserve(sorgu.columnCount());
            for (int c = 0; c < sorgu.columnCount(); ++c)
                satir.append(sorgu.value(c));
            m_onde.push_back(std::move(satir));
        }
    });
    m_imlec = &sorgu;
    QVector<Column> kolonlar;
    kolonlar.reserve(sorgu.columnCount());
    for (const fb::Column& kolon : sorgu.columns())
        kolonlar.append(columnOf(kolon));
    bindColumns(kolonlar);
}

void ArkaPlanSorgusu::closeSource()
{
    ondekileriBirak();
    if (m_imlec) {
        fb::Statement* imlec = m_imlec;
        m_imlec = nullptr;
        imlec->close();
    }
}

bool ArkaPlanSorgusu::fetchRow(data::Values& values)
{
    if (!m_imlec)
        return false;
    if (m_siradaki < m_onde.size()) {
        const QVector<QVariant>& satir = m_onde[m_siradaki++];
        for (int c = 0; c < satir.size(); ++c)
            storeColumn(values, c, satir[c]);
        return true;
    }
    if (m_son || !m_imlec->fetch())
        return false;
    for (int c = 0; c < m_imlec->columnCount(); ++c)
        storeColumn(values, c, m_imlec->value(c));
    return true;
}

} // namespace zv::lists
