#include "services/news/browserf.h"

#include "ui_browserf.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#ifdef ZELVANOR_WEBENGINE
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <unistd.h>
#endif

namespace zv::news {

namespace {

#ifdef ZELVANOR_WEBENGINE
// The page in the browser engine, without scroll bars.
class MotorGorunumu : public HaberGorunumu
{
public:
    explicit MotorGorunumu(QWidget* parent)
        : HaberGorunumu(parent)
    {
        // The engine's sandbox cannot run for the root user; it must be told
        // before its first page.
        if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new QWebEngineView(this);
        m_view->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        layout->addWidget(m_view);
    }
    void git(const QUrl& adres) override { m_view->setUrl(adres); }

private:
    QWebEngineView* m_view;
};
#endif

// Without a browser engine the desktop's browser shows the page.
class MasaustuGorunumu : public HaberGorunumu
{
public:
    explicit MasaustuGorunumu(QWidget* parent)
        : HaberGorunumu(parent)
    {
        auto* layout = new QVBoxLayout(this);
        m_label = new QLabel(this);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setWordWrap(true);
        layout->addWidget(m_label);
    }
    void git(const QUrl& adres) override
    {
        const bool opened = QDesktopServices::openUrl(adres);
        m_label->setText(opened ? QStringLiteral("Haber sayfası tarayıcınızda açıldı.")
                                : QStringLiteral("Haber sayfası açılamadı: %1").arg(adres.toString()));
    }

private:
    QLabel* m_label;
};

HaberGorunumuUretici& kurulanUretici()
{
    static HaberGorunumuUretici uretici;
    return uretici;
}

HaberGorunumu* gorunumUret(QWidget* parent)
{
    if (const auto& uretici = kurulanUretici())
        return uretici(parent);
#ifdef ZELVANOR_WEBENGINE
    return new MotorGorunumu(parent);
#else
    return new MasaustuGorunumu(parent);
#endif
}

} // namespace

HaberGorunumuUretici setHaberGorunumuUretici(HaberGorunumuUretici uretici)
{
    HaberGorunumuUretici previous = std::move(kurulanUretici());
    kurulanUretici() = std::move(uretici);
    return previous;
}

bool tarayiciMotoruVar()
{
#ifdef ZELVANOR_WEBENGINE
    return true;
#else
    return false;
#endif
}

TBrowserF::TBrowserF(const QUrl& adres, const QSize& istemciBoyutu, const QString& baslik)
    : QWidget(nullptr, Qt::Window)
    , ui(std::make_unique<Ui::TBrowserF>())
    , m_adres(adres)
    , m_boyut(istemciBoyutu)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(baslik);
    m_gorunum = gorunumUret(this);
    ui->Yerlesim->addWidget(m_gorunum);
    // Ctrl+N would open another browser window: it does nothing here.
    auto* yeniPencere = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    yeniPencere->setContext(Qt::WindowShortcut);
    m_gecikme.setSingleShot(true);
    m_gecikme.setInterval(kGecikmeMs);
    connect(&m_gecikme, &QTimer::timeout, this, [this] { m_gorunum->git(m_adres); });
}

TBrowserF::~TBrowserF() = default;

void TBrowserF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_yerlesti)
        return;
    m_yerlesti = true;
    resize(m_boyut);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    m_gecikme.start();
}

} // namespace zv::news
