#include "app/lists/stoppablerun.h"

#include "platform/fb/cancel.h"
#include "platform/fb/error.h"

#include <chrono>

namespace zv::lists {

namespace {

// How often a stop is asked again while the stopped work goes on.
constexpr std::chrono::milliseconds kIstemeAraligi(20);

} // namespace

DurdurulabilirIs::DurdurulabilirIs(fb::Attachment& db, QObject* parent)
    : QObject(parent)
    , m_db(db)
{
    m_yineIste.setInterval(kIstemeAraligi);
    connect(&m_yineIste, &QTimer::timeout, this, [this] { iste(); });
    connect(&m_is, &WorkerRun::finished, this, [this](std::exception_ptr hata) {
        m_yineIste.stop();
        emit bitti(hata);
    });
}

DurdurulabilirIs::~DurdurulabilirIs()
{
    // The event loop does not turn here: asked until the work has returned.
    if (!m_is.running())
        return;
    m_durdur = true;
    do
        iste();
    while (!m_is.waitForWork(kIstemeAraligi));
}

bool DurdurulabilirIs::baslat(const fb::ConnectParams& baglanti, std::function<void()> is)
{
    if (m_is.running())
        return false;
    // Made with other parameters (another login since): it goes first.
    if (m_db.connected() && m_db.params() != baglanti)
        baglantiyiBirak();
    m_durdur = false;
    return m_is.start([this, baglanti, is = std::move(is)](const WorkerRun::Reporter&) {
        if (!m_db.connected()) {
            durdurulduysaBitir();
            m_db.attach(baglanti);
            m_bagli = true;
        }
        // A stop asked for the run before this one can have come as that run
        // ended: it is no stop of this run. One asked for this run is in
        // m_durdur.
        fb::dropLeftoverCancel(m_db);
        is();
    });
}

void DurdurulabilirIs::durdur()
{
    if (!m_is.running())
        return;
    m_durdur = true;
    iste();
    m_yineIste.start();
}

void DurdurulabilirIs::durdurulduysaBitir() const
{
    if (m_durdur)
        throw fb::Error(QStringLiteral("worker"), QStringLiteral("the work was abandoned"));
}

void DurdurulabilirIs::baglantiyiBirak()
{
    if (m_db.connected())
        fb::dropLeftoverCancel(m_db);
    m_db = fb::Attachment();
    m_bagli = false;
}

void DurdurulabilirIs::iste()
{
    if (m_bagli && m_is.running())
        fb::cancelOperation(m_db);
}

} // namespace zv::lists
