#include "services/about/aboutf.h"

#include "ui_aboutf.h"

#include "library/general/desktopopen.h"
#include "platform/desktop/opener.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>
#include <QUrl>

namespace zv::about {
namespace {

const QString kEkipLinki = QStringLiteral("<a href=\"#ekip\">%1</a>");

const QStringList kEkip = {
    QStringLiteral("----- Proje Yönetimi -----"),
    QStringLiteral("Selim Karaoğlan"),
    QStringLiteral("----- Yazılım Geliştirme -----"),
    QStringLiteral("Deniz Aksoylu"),
    QStringLiteral("Burcu Tepeli"),
    QStringLiteral("Okan Çağlayan"),
    QStringLiteral("----- Ar-Ge -----"),
    QStringLiteral("Eda Gürsoy"),
    QStringLiteral("----- Kalite Kontrol -----"),
    QStringLiteral("Mert Şahinler"),
    QStringLiteral("Zeynep Ilgaz"),
};

void addShadow(QWidget* label)
{
    auto* shadow = new QGraphicsDropShadowEffect(label);
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(3);
    shadow->setColor(QColor(0, 0, 0, 160));
    label->setGraphicsEffect(shadow);
}

} // namespace

TAboutF::TAboutF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TAboutF>())
    , m_timer(new QTimer(this))
    , m_ekip(kEkip)
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    addShadow(ui->LabelTitle);
    addShadow(ui->LabelVersion);
    ui->PanelTeam->setVisible(false);
    QSizePolicy tamamYeri = ui->BtnTamam->sizePolicy();
    tamamYeri.setRetainSizeWhenHidden(true);
    ui->BtnTamam->setSizePolicy(tamamYeri);

    m_fade = new QGraphicsOpacityEffect(ui->LabelTeam);
    ui->LabelTeam->setGraphicsEffect(m_fade);
    m_fadeIn = new QPropertyAnimation(m_fade, "opacity", this);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);
    m_fadeIn->setDuration(kSatirAraligiMs / 2);

    m_timer->setObjectName(QStringLiteral("TimerEkip"));
    m_timer->setInterval(kSatirAraligiMs);
    connect(m_timer, &QTimer::timeout, this, &TAboutF::sonrakiSatir);
    connect(ui->LabelEkip, &QLabel::linkActivated, this, &TAboutF::ekipTikla);
    for (QLabel* link : {ui->LabelWeb1, ui->LabelWeb2, ui->LabelDestek3})
        connect(link, &QLabel::linkActivated, this, &TAboutF::linkAc);
    connect(ui->BtnTamam, &QPushButton::clicked, this, &QDialog::accept);
    addAction(ui->Kapat);
    connect(ui->Kapat, &QAction::triggered, this, &QDialog::reject);
}

TAboutF::~TAboutF() = default;

void TAboutF::setTitle(const QString& title)
{
    ui->LabelTitle->setText(title);
}

void TAboutF::setVersion(const QString& version)
{
    ui->LabelVersion->setText(version);
}

void TAboutF::setUyariMetni(const QString& text)
{
    if (!text.isEmpty())
        ui->PanelUyari->setText(text);
}

bool TAboutF::ekipGosteriliyor() const
{
    return !ui->PanelTeam->isHidden();
}

void TAboutF::ekipTikla()
{
    const bool start = !ekipGosteriliyor();
    // The box keeps the size it opened with while the staff panel takes the
    // logo's place and "Tamam" steps aside; it must not jump on the screen.
    if (layout()->sizeConstraint() == QLayout::SetFixedSize) {
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
        setFixedSize(size());
    }
    ui->ImageLogo->setVisible(!start);
    ui->BtnTamam->setVisible(!start);
    ui->PanelTeam->setVisible(start);
    ui->LabelEkip->setText(kEkipLinki.arg(start ? QStringLiteral("Gizle") : QStringLiteral("Yazılım Ekibi")));
    m_line = -1;
    ui->LabelTeam->clear();
    if (start) {
        sonrakiSatir();
        m_timer->start();
    } else {
        m_timer->stop();
        m_fadeIn->stop();
    }
}

void TAboutF::sonrakiSatir()
{
    if (m_line + 1 >= m_ekip.size()) {
        m_timer->stop();
        return;
    }
    ++m_line;
    ui->LabelTeam->setText(m_ekip.at(m_line));
    m_fadeIn->stop();
    m_fadeIn->start();
    if (m_line + 1 >= m_ekip.size())
        m_timer->stop();
}

void TAboutF::linkAc(const QString& link)
{
    // An address nothing opens is said, as the menus say it.
    general::AcildiMi(desktop::openAddress(QUrl(link)), link, this);
}

} // namespace zv::about
