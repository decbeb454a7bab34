#include "services/news/browserf.h"

#include "ui_browserf.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#ifdef ZELVANOR_WEBENGINE
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <unistd.h>

// Qt's own setter of the context every OpenGL context of the process shares
// with (exported by Qt GUI; the application sets it at its start when asked to).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
#endif

namespace zv::news {

namespace {

#ifdef ZELVANOR_WEBENGINE
// The module that holds the browser engine, under the program's prefix.
QString motorModulu()
{
    const QDir prefix(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    return QDir::cleanPath(prefix.absoluteFilePath(QStringLiteral(ZELVANOR_MODULE_DIR "/zelvanor_haber_motoru.so")));
}

using MotorGorunumuUret = QWidget* (*)(QWidget* parent);

// The browser engine draws in OpenGL contexts shared with one the whole
// process shares. The application would make it at its start, but making it
// loads the OpenGL driver, a large part of every start; it is made here, before
// the engine loads, as the application makes it. It lives as long as the
// application.
void paylasilanOpenGlBaglamiKur()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* baglam = new QOpenGLContext(QCoreApplication::instance());
    baglam->setFormat(QSurfaceFormat::defaultFormat());
    baglam->create();
    qt_gl_set_global_share_context(baglam);
    QObject::connect(baglam, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
}

// Loads the engine's module once, on the first news window, and answers its
// maker of page views (null when it cannot be loaded). The module stays loaded.
MotorGorunumuUret motorUreticisi()
{
    static const MotorGorunumuUret uretici = [] {
        // The engine's sandbox cannot run for the root user; it must be told
        // before the engine starts.
        if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        paylasilanOpenGlBaglamiKur();
        QLibrary modul(motorModulu());
        const auto found = reinterpret_cast<MotorGorunumuUret>(modul.resolve("zelvanor_haber_gorunumu"));
        if (!found)
            qWarning("News browser engine not loaded: %s", qPrintable(modul.errorString()));
        return found;
    }();
    return uretici;
}

// The page in the browser engine, without scroll bars.
class MotorGorunumu : public HaberGorunumu
{
public:
    MotorGorunumu(QWidget* parent, MotorGorunumuUret uret)
        : HaberGorunumu(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = uret(this);
        layout->addWidget(m_view);
    }
    void git(const QUrl& adres) override { m_view->setProperty("url", adres); }

private:
    QWidget* m_view;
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
    if (const MotorGorunumuUret uret = motorUreticisi())
        return new MotorGorunumu(parent, uret);
#endif
    return new MasaustuGorunumu(parent);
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
    return QFileInfo::exists(motorModulu());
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
