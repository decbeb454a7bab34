#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace Ui {
class TSurumKontrolF;
}

namespace zv::version {

// The window of one version check. Shown, it covers itself with "Lütfen
// Bekleyiniz...", asks the version service 100 ms later (asynchronously, on the
// interface thread) and shows the running and the current version, with
// "Güncelle" when a newer one exists. A failed request closes it with
// istekBasarisiz() set; telling the user is the caller's. Closing it writes the
// automatic-check settings file anew.
class TSurumKontrolF : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kBeklemeMs = 100;
    static constexpr int kZamanAsimiMs = 30000;

    explicit TSurumKontrolF(QWidget* parent = nullptr);
    ~TSurumKontrolF() override;

    QString ProgName;
    QString ProgKod;
    QString ProgVers;
    QString LCompany;
    QString DwnlAdres;
    QString WebServicePage;
    // guncellemeayar.ini; without it the settings are neither read nor written.
    QString AyarDosyasi;
    // How long the request may take before it counts as failed.
    int zamanAsimiMs = kZamanAsimiMs;

    void setPicture(const QPixmap& picture);
    void setOtomatikKontrolGorunur(bool visible);

    // The request failed; the window closed itself.
    bool istekBasarisiz() const { return m_failed; }
    // A newer version exists (valid once kontrolBitti was emitted).
    bool guncellemeVar() const { return m_updateAvailable; }

    // "Güncelle": the download address when it is a web address, else the
    // maker's update page, opened by the desktop.
    void Guncelle();

    void done(int result) override;

signals:
    // The answer was shown (or the request failed).
    void kontrolBitti();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void kontrolEt();
    void cevapGeldi(QNetworkReply* reply);
    void ayarlariYukle();
    void ayarlariKaydet();

    std::unique_ptr<Ui::TSurumKontrolF> ui;
    QNetworkAccessManager* m_network;
    QTimer* m_timer;
    QPointer<QNetworkReply> m_reply;
    QString m_running;
    bool m_failed = false;
    bool m_updateAvailable = false;
    bool m_started = false;
};

} // namespace zv::version
