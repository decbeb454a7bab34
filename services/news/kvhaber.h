#pragma once

#include "services/news/browserf.h"
#include "services/news/haberayar.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
#include <QNetworkReply>

namespace zv::news {

// Posted to the component when a reply brought news to show: the timer starts again.
inline constexpr QEvent::Type WM_HABERZAMANLAYICI = static_cast<QEvent::Type>(QEvent::User + 0x1000);

// The news check. Every few days (the service decides how many) it asks the
// maker's news service, at a random moment within six hours of the start,
// whether there is news for this program; when there is, it opens the news page
// in its window at the moment the service chose. Schedule and last answer live
// in the news state file, so a restart carries on where the last run stopped.
// The host hands over the state file, the service address and the caption of
// the news window.
//
// The request is asynchronous on the interface thread; at most one is made per
// run. When the service cannot be reached nothing visible happens.
class TKvHaber : public QObject
{
    Q_OBJECT

public:
    static constexpr int kZamanlayiciMs = 60000;

    explicit TKvHaber(QString ayarDosyasi, QObject* parent = nullptr);
    ~TKvHaber() override;

    // The address the request is posted to.
    QUrl servisAdresi() const { return m_servis; }
    void setServisAdresi(const QUrl& adres) { m_servis = adres; }
    // The caption of the news window (the main window's).
    QString baslik() const { return m_baslik; }
    void setBaslik(const QString& baslik) { m_baslik = baslik; }

    // Loads the state and keeps the program's code and version for the
    // request; starts the timer when news waits to be shown, or when a check is
    // due (then a connection is scheduled first).
    void HaberBaslat(const QString& programKodu, const QString& programSurumu);
    // Whether the state holds a news page that can be opened.
    bool HaberVarMi();
    // Opens the news page in a news window when the state holds one; answers
    // the window (nullptr when none was opened).
    TBrowserF* HaberGoster();

    // One tick of the timer (switches it off first).
    void zamanlayiciTik();
    QTimer& zamanlayici() { return m_zamanlayici; }
    const HaberAyar& ayar() const { return m_ayar; }
    QString ayarDosyasi() const { return m_ayarDosyasi; }
    bool istekSuruyor() const { return m_cevap != nullptr; }

signals:
    // A request ended; `gecerli` tells whether its reply counted.
    void istekBitti(bool gecerli);

protected:
    bool event(QEvent* event) override;

private:
    void ayarYukle();
    void ayarKaydet();
    void baglantiPlanla();
    void istekGonder();
    void cevapGeldi();

    QString m_ayarDosyasi;
    QUrl m_servis;
    QString m_baslik;
    QString m_programKodu;
    QString m_programSurumu;
    HaberAyar m_ayar;
    QTimer m_zamanlayici;
    QNetworkAccessManager* m_ag;
    QPointer<QNetworkReply> m_cevap;
    bool m_istekYapildi = false;
};

} // namespace zv::news
