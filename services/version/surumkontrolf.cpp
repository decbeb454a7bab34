#include "services/version/surumkontrolf.h"

#include "ui_surumkontrolf.h"

#include "platform/text/cp1254.h"
#include "services/version/surumbilgisi.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QShowEvent>
#include <QTimer>

namespace zv::version {
namespace {

Q_LOGGING_CATEGORY(lcSurum, "zelvanor.version")

} // namespace

TSurumKontrolF::TSurumKontrolF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TSurumKontrolF>())
    , m_network(new QNetworkAccessManager(this))
    , m_timer(new QTimer(this))
{
    ui->setupUi(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kBeklemeMs);
    connect(m_timer, &QTimer::timeout, this, &TSurumKontrolF::kontrolEt);
    connect(m_network, &QNetworkAccessManager::finished, this, &TSurumKontrolF::cevapGeldi);

    connect(ui->CheckOtomatik, &QCheckBox::toggled, ui->GroupAralik, &QWidget::setVisible);
    connect(ui->TrackAralik, &QSlider::valueChanged, this,
            [this](int value) { ui->LabelAralik->setText(QString::number(value)); });
    connect(ui->BtnGuncelle, &QPushButton::clicked, this, &TSurumKontrolF::Guncelle);
    connect(ui->BtnKapat, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BtnTamam, &QPushButton::clicked, this, &QDialog::accept);
    ui->GroupAralik->setVisible(false);
    ui->PanelGuncelle->setVisible(false);
    ui->PanelTamam->setVisible(false);
    ui->PanelBekle->setVisible(false);
    setOtomatikKontrolGorunur(false);
}

TSurumKontrolF::~TSurumKontrolF()
{
    if (m_reply)
        m_reply->abort();
}

void TSurumKontrolF::setPicture(const QPixmap& picture)
{
    ui->ImageBaslik->setPixmap(picture);
}

void TSurumKontrolF::setOtomatikKontrolGorunur(bool visible)
{
    ui->PageControl1->setTabVisible(ui->PageControl1->indexOf(ui->TabOtomatik), visible);
}

void TSurumKontrolF::ayarlariYukle()
{
    if (const auto ayar = otomatikKontrolOku(AyarDosyasi)) {
        ui->CheckOtomatik->setChecked(ayar->otoKontrol);
        ui->TrackAralik->setValue(ayar->aralik);
    }
    ui->LabelAralik->setText(QString::number(ui->TrackAralik->value()));
}

void TSurumKontrolF::ayarlariKaydet()
{
    if (AyarDosyasi.isEmpty())
        return;
    try {
        otomatikKontrolYaz(AyarDosyasi, {ui->CheckOtomatik->isChecked(), ui->TrackAralik->value()});
    } catch (const std::exception& error) {
        // The window is closing; the settings stay as they were on disk.
        qCWarning(lcSurum) << error.what();
    }
}

void TSurumKontrolF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_started || event->spontaneous())
        return;
    m_started = true;
    ui->PageControl1->setCurrentIndex(0);
    ayarlariYukle();
    adjustSize();
    ui->PanelBekle->setGeometry(rect());
    ui->PanelBekle->raise();
    ui->PanelBekle->setVisible(true);
    m_timer->start();
}

void TSurumKontrolF::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ui->PanelBekle->setGeometry(rect());
}

void TSurumKontrolF::kontrolEt()
{
    m_running = ProgVers.mid(1);
    QNetworkRequest request(QUrl(WebServicePage + QStringLiteral("?prg=") + ProgKod));
    request.setTransferTimeout(zamanAsimiMs);
    m_reply = m_network->get(request);
}

void TSurumKontrolF::cevapGeldi(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcSurum).noquote() << "version request failed:" << reply->errorString();
        m_failed = true;
        emit kontrolBitti();
        reject();
        return;
    }
    const SurumCevabi cevap = surumCevabiOku(text::fromCp1254(reply->readAll()));
    DwnlAdres = cevap.downloadLink;
    m_updateAvailable = surumSayisi(m_running) < surumSayisi(cevap.surum);

    ui->LabelFirma->setText(LCompany);
    ui->LabelProgAdi->setText(ProgName);
    ui->LabelProgKodu->setText(ProgKod);
    ui->LabelSurum->setText(cevap.surum);
    ui->LabelKullanilan->setText(m_running);
    ui->LabelDurum->setText(m_updateAvailable ? QStringLiteral("Güncelleme Yapılmalı.")
                                              : QStringLiteral("Şu anda programın son sürümünü kullanmaktasınız."));
    ui->PanelGuncelle->setVisible(m_updateAvailable);
    ui->PanelTamam->setVisible(!m_updateAvailable);
    ui->PanelBekle->setVisible(false);
    emit kontrolBitti();
}

void TSurumKontrolF::Guncelle()
{
    if (!DwnlAdres.trimmed().isEmpty()) {
        if (const auto url = webAdresi(DwnlAdres)) {
            QDesktopServices::openUrl(*url);
            return;
        }
        // An address of another kind could start a program or open a local
        // file: it is not opened, the maker's page is.
        qCWarning(lcSurum).noquote() << "download address is not a web address:" << DwnlAdres;
    }
    QDesktopServices::openUrl(guncellemeSayfasi(m_running));
}

void TSurumKontrolF::done(int result)
{
    ayarlariKaydet();
    QDialog::done(result);
}

} // namespace zv::version
