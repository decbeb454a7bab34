#include "app/data/servermode.h"

#include "platform/fb/generator.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>

namespace zv::app {

namespace {

constexpr int kTekrar = 100000;
constexpr int kTuzBaytlari = 16;
constexpr int kOzetBaytlari = 32;
constexpr double kDogrulayiciKodu = 1;

// "host:path" or "host/port:path"; a path alone has no server part.
const QRegularExpression& sunucuOneki()
{
    static const QRegularExpression pattern(QStringLiteral("^([^/:]{2,})(/[0-9]+)?:"));
    return pattern;
}

QByteArray ozet(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kOzetBaytlari);
}

// Compares without stopping at the first difference.
bool ayni(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

bool yerelSunucuCevapVeriyor(quint16 port, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    const bool answered = socket.waitForConnected(timeoutMs);
    socket.abort();
    return answered;
}

QString ServerModuVeritabaniAdi(const QString& path, quint16 port, int timeoutMs)
{
    if (!yerelSunucuCevapVeriyor(port, timeoutMs))
        return path;
    return QStringLiteral("localhost/%1:%2").arg(port).arg(path);
}

QString veritabaniDosyasi(const QString& databaseName)
{
    const QRegularExpressionMatch match = sunucuOneki().match(databaseName);
    return match.hasMatch() ? databaseName.mid(match.capturedLength()) : databaseName;
}

quint16 sunucuPortu(const QString& databaseName)
{
    const QRegularExpressionMatch match = sunucuOneki().match(databaseName);
    const QString port = match.captured(2);
    return port.isEmpty() ? kFirebirdPort : quint16(port.mid(1).toUInt());
}

bool gomuluMotor(const QString& databaseName)
{
    return !sunucuOneki().match(databaseName).hasMatch();
}

QString veritabaniYoluMetni(bool serverModu, const QString& databaseName)
{
    if (!serverModu || databaseName.isEmpty())
        return {};
    if (gomuluMotor(databaseName))
        return QStringLiteral("Veritabanı: Tek bilgisayar (Firebird sunucusu bulunamadı; diğer bilgisayarlar "
                              "bağlanamaz)");
    return QStringLiteral("Veritabanı: Firebird sunucusu (diğer bilgisayarlar bağlanabilir)");
}

bool firebirdSunucusuDurdu(bool serverModu, const QString& databaseName)
{
    return serverModu && !databaseName.isEmpty() && !gomuluMotor(databaseName)
        && !yerelSunucuCevapVeriyor(sunucuPortu(databaseName));
}

QString firebirdSunucusuDurduMetni(quint16 port)
{
    return QStringLiteral("Problem  :^M   Bu bilgisayardaki Firebird sunucusu durmuş^M"
                          "   (%1 nolu port cevap vermiyor). Program veritabanına^M"
                          "   ulaşamıyor; diğer bilgisayarlar da giriş yapamaz.^M^M"
                          "Çözüm  :^M   Önce Firebird sunucusunu başlatınız^M"
                          "   (sudo systemctl start firebird3.0), ardından programı^M"
                          "   kapatıp yeniden başlatınız. Firebird sunucusu çalışmadan^M"
                          "   başlatılan program veritabanını tek bilgisayar olarak açar.")
        .arg(port);
}

QString baglantiYokMetni(bool serverModu, bool firebirdDurdu)
{
    if (!serverModu)
        return {};
    if (firebirdDurdu)
        return QStringLiteral("Veritabanı: Bağlantı yok (Firebird sunucusu durdu; diğer bilgisayarlar bağlanamaz)");
    return QStringLiteral("Veritabanı: Bağlantı yok (programı yeniden başlatınız)");
}

void yoneticiDogrulayiciYaz(fb::Transaction& transaction, const QString& password)
{
    QByteArray salt(kTuzBaytlari, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kTuzBaytlari / 4);
    fb::Statement statement(transaction,
                            QStringLiteral("UPDATE OR INSERT INTO ZV_YONETICI (BLKODU, TUZ, TEKRAR, OZET) "
                                           "VALUES (:BLKODU, :TUZ, :TEKRAR, :OZET) MATCHING (BLKODU)"));
    statement.setParam(QStringLiteral("BLKODU"), kDogrulayiciKodu);
    statement.setParam(QStringLiteral("TUZ"), QString::fromLatin1(salt.toHex()));
    statement.setParam(QStringLiteral("TEKRAR"), kTekrar);
    statement.setParam(QStringLiteral("OZET"), QString::fromLatin1(ozet(password, salt, kTekrar).toHex()));
    statement.execute();
}

bool dogrulayiciTablosuVar(fb::Transaction& transaction)
{
    return fb::singleValue(transaction,
                           QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                          "WHERE RDB$RELATION_NAME = 'ZV_YONETICI'"))
               .toInt()
        > 0;
}

YoneticiSifresi yoneticiSifresiKontrol(fb::Transaction& transaction, const QString& password)
{
    if (!dogrulayiciTablosuVar(transaction))
        return YoneticiSifresi::DogrulayiciYok;
    fb::Statement statement(transaction,
                            QStringLiteral("SELECT TUZ, TEKRAR, OZET FROM ZV_YONETICI "
                                           "WHERE BLKODU = :BLKODU"));
    statement.setParam(QStringLiteral("BLKODU"), kDogrulayiciKodu);
    statement.execute();
    if (!statement.fetch())
        return YoneticiSifresi::DogrulayiciYok;
    const QByteArray salt = QByteArray::fromHex(statement.value(0).toString().toLatin1());
    const int iterations = statement.value(1).toInt();
    const QByteArray stored = QByteArray::fromHex(statement.value(2).toString().toLatin1());
    statement.close();
    if (iterations <= 0 || stored.isEmpty())
        return YoneticiSifresi::Yanlis;
    return ayni(ozet(password, salt, iterations), stored) ? YoneticiSifresi::Dogru : YoneticiSifresi::Yanlis;
}

} // namespace zv::app
