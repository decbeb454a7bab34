#include "app/startup/tsplashf.h"

#include "ui_tsplashf.h"

#include "app/program/commandline.h"
#include "library/controls/kvanimate.h"
#include "library/general/kvgenel.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

namespace zv::startup {

namespace {

constexpr int kGenislik = 500;
constexpr int kYukseklik = 310;
const QString kProgramAdi = QStringLiteral("Zelvanor");
const QString kYazitipi = QStringLiteral("Tahoma");

// The text layers: row from the top, text, opacity, font size.
struct Katman
{
    int satir;
    QString metin;
    int opaklik;
    int boy;
};

void ortala(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

} // namespace

TSplashF::TSplashF(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TSplashF>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // The white around the picture's rounded panel is not painted: the window's
    // white is its see-through colour.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kGenislik, kYukseklik);

    m_resim = arkaPlan();
    const Katman katmanlar[] = {
        {50, kProgramAdi, 30, 100}, {110, kProgramAdi, 170, 36}, {260, surumMetni(kSurum), 140, 12}};
    for (const Katman& katman : katmanlar)
        general::YaziKatmaniEkle(m_resim, katman.satir, katman.metin, kYazitipi, katman.boy, katman.opaklik);
    ui->ImageSplash->setPixmap(QPixmap::fromImage(m_resim));

    KvAnimate1 = new TKvAnimate(this);
    KvAnimate1->setObjectName(QStringLiteral("KvAnimate1"));
    KvAnimate1->setStartStep(5);
    KvAnimate1->setStopStep(5);
    KvAnimate1->setActive(true);
    ortala(*this);
}

TSplashF::~TSplashF() = default;

QString TSplashF::surumMetni(const QString& version)
{
    if (version.count(QLatin1Char('.')) != 3)
        return version;
    return version.left(version.size() - 3) + QStringLiteral(" (Beta-") + version.right(2) + QLatin1Char(')');
}

QImage TSplashF::arkaPlan()
{
    QImage image(kGenislik, kYukseklik, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, kYukseklik);
    gradient.setColorAt(0.0, QColor(0x1F, 0x4E, 0x8C));
    gradient.setColorAt(1.0, QColor(0x0B, 0x23, 0x45));
    QPainterPath panel;
    panel.addRoundedRect(QRectF(1, 1, kGenislik - 2, kYukseklik - 2), 24, 24);
    painter.fillPath(panel, gradient);
    return image;
}

bool splashGosterilsin(const QStringList& arguments)
{
    return !program::resimsizAcilis(arguments);
}

} // namespace zv::startup
