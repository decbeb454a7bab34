#include "app/login/firebirdport.h"

#include "platform/fb/error.h"

#include <QTcpSocket>

namespace zv::login {
namespace {

// How long the probe of a Firebird port waits for an answer; a refusal comes at once.
constexpr int kYoklamaMs = 3000;

} // namespace

bool firebirdPortuReddetti(const fb::Error& error, const QString& host, quint16 port)
{
    // The engine says only that it could not connect, not why.
    if (!error.hasCode(isc_net_connect_err))
        return false;
    QTcpSocket probe;
    probe.connectToHost(host, port);
    if (probe.waitForConnected(kYoklamaMs)) {
        probe.abort();
        return false;
    }
    return probe.error() == QAbstractSocket::ConnectionRefusedError;
}

QString firebirdSunucusuYokMetni(const QString& host, quint16 port)
{
    return QStringLiteral("Problem  :^M   Server bilgisayarda (%1) Firebird sunucusu %2 nolu portta cevap vermiyor.^M"
                          "   Server bilgisayardaki program veritabanını Firebird sunucusu olmadan^M"
                          "   (tek bilgisayar olarak) açmış; diğer bilgisayarlar bu yüzden^M"
                          "   veritabanına bağlanamıyor.^M^M"
                          "Çözüm  :^M   Server bilgisayarda Firebird sunucusunu başlatınız, ardından^M"
                          "   Server olarak çalışan programı yeniden başlatınız.")
        .arg(host)
        .arg(port);
}

} // namespace zv::login
