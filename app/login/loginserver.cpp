#include "app/login/loginserver.h"

#include "app/data/passwordcipher.h"
#include "app/data/servermode.h"
#include "app/forms/errorhandler.h"
#include "app/login/loginprotocol.h"
#include "platform/fb/attachment.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/text/cp1254.h"
#include "platform/text/turkish.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace zv::login {
namespace {

const QByteArray kBanner = QByteArrayLiteral("   \r\n");
const QString kAdministrator = QStringLiteral("SYSDBA");
// PERSONEL.USERNAME is VARCHAR(20): a longer name matches no row.
constexpr qsizetype kUserNameLength = 20;
// What the socket layer buffers of one connection before TCP makes the client wait.
constexpr qint64 kReadBufferSize = 16 * 1024;
// What the system buffers of replies to one connection; a reply is a few hundred
// bytes, so a client that reads nothing reaches the unsent limit soon.
constexpr int kSendBufferSize = 32 * 1024;

// The person fields of a reply; all empty for a failed check.
struct Person
{
    QString adi, soyadi, blKodu, grup, dahili, email, cinsiyet;
};

QString textOf(fb::Statement& statement, const char* column)
{
    const QVariant value = statement.value(QString::fromLatin1(column));
    return value.isValid() ? value.toString() : QString();
}

bool holdsNul(const QString& text)
{
    return text.contains(QChar(0));
}

// Whether the typed password opens a stored one. A row without a password (or
// one that cannot be deciphered) opens for nobody. The personnel card stores
// what is typed in Turkish lower case, while the login sends it as typed: the
// typed password matches as it is, or in Turkish lower case, so "Çiçek42" set
// on the card logs in as "Çiçek42". A stored password with capitals (set by the
// password change form) still matches only as it is.
bool passwordMatches(const QString& stored, const QString& typed)
{
    const QString password = stored.isEmpty() ? QString() : app::SifreDecode(stored);
    if (password.isEmpty() || typed.isEmpty())
        return false;
    return password == typed || password == text::turkishLower(typed);
}

// The active personnel row of the user name (compared in Turkish upper case
// with the collation) whose deciphered password equals the given one. The
// name goes to the engine as a parameter.
std::optional<Person> checkPersonnel(fb::Transaction& transaction, const QString& userName, const QString& password,
                                     const QString& collate)
{
    if (!login::isPlainDatabaseName(collate) || userName.size() > kUserNameLength)
        return std::nullopt;
    fb::Statement query(transaction,
                        QStringLiteral("SELECT * FROM PERSONEL WHERE DURUMU=1 AND UPPER(USERNAME) = "
                                       "UPPER(CAST(? AS VARCHAR(%1)) COLLATE %2)")
                            .arg(kUserNameLength)
                            .arg(collate),
                        fb::ParamStyle::Positional);
    query.setParam(0, userName);
    query.execute();
    if (!query.fetch())
        return std::nullopt;
    if (!passwordMatches(textOf(query, "USERPWD"), password))
        return std::nullopt;
    return Person{textOf(query, "ADI"),       textOf(query, "SOYADI"),   textOf(query, "BLPERKODU"),
                  textOf(query, "DEPARTMAN"), textOf(query, "DAHILINO"), textOf(query, "E_MAIL"),
                  textOf(query, "CINSIYET")};
}

QString adminPassword(fb::Transaction& transaction)
{
    fb::Statement query(transaction, QStringLiteral("SELECT * FROM AYAR"), fb::ParamStyle::Positional);
    query.execute();
    return query.fetch() ? textOf(query, "ADMINPASSWORD") : QString();
}

// Appends received bytes to the waiting ones with line editing: a backspace
// removes the character before it in the line being built (never one of a line
// already ended) and is itself dropped.
void appendEdited(QByteArray& pending, const QByteArray& received)
{
    for (const char byte : received) {
        if (byte != '\b') {
            pending.append(byte);
            continue;
        }
        const qsizetype lastEnd = pending.lastIndexOf(login::kLineEnd);
        const qsizetype lineStart = lastEnd < 0 ? 0 : lastEnd + qsizetype(sizeof(login::kLineEnd) - 1);
        if (pending.size() > lineStart)
            pending.chop(1);
    }
}

} // namespace

LoginServerError::LoginServerError(QAbstractSocket::SocketError code, const QString& text)
    : std::runtime_error(text.toStdString())
    , m_code(code)
{}

// One client connection: its unfinished line, its line timer, its turn in
// the event loop and a refusal held back. A child of the socket, so it goes
// with it.
class LoginServer::Connection : public QObject
{
public:
    Connection(LoginServer& service, QTcpSocket* socket, QString peer)
        : QObject(socket)
        , m_service(service)
        , m_socket(socket)
        , m_peer(std::move(peer))
        , m_limits(service.m_limits)
    {
        m_service.connectionOpened(*this);
        m_socket->setReadBufferSize(kReadBufferSize);
        m_socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSendBufferSize);
        m_lineTimer.setSingleShot(true);
        connect(&m_lineTimer, &QTimer::timeout, this, &Connection::drop);
        m_heldTimer.setSingleShot(true);
        connect(&m_heldTimer, &QTimer::timeout, this, &Connection::sendHeld);
        connect(m_socket, &QTcpSocket::readyRead, this, [this] {
            if (!m_turnPending)
                serve();
        });
        connect(m_socket, &QTcpSocket::disconnected, m_socket, &QObject::deleteLater);
        // A failing connection is closed; the listening socket stays open.
        connect(m_socket, &QTcpSocket::errorOccurred, this, &Connection::drop);
        m_lineTimer.start(m_limits.lineTimeout);
        m_socket->write(kBanner);
    }

    ~Connection() override { release(); }

    const QString& peer() const { return m_peer; }

    // Closes the connection; its place is free at once, though the socket goes
    // only when the event loop deletes it.
    void drop()
    {
        m_lineTimer.stop();
        m_heldTimer.stop();
        m_pending.clear();
        release();
        m_socket->abort();
        m_socket->deleteLater();
    }

private:
    // Answers the complete lines waiting, at most linesPerTurn of them; the rest
    // wait for a later turn so that other connections are served between. While
    // a refusal is held back nothing else is read or answered.
    void serve()
    {
        m_turnPending = false;
        int answered = 0;
        while (!m_heldTimer.isActive() && m_socket->state() == QAbstractSocket::ConnectedState) {
            const qsizetype end = m_pending.indexOf(login::kLineEnd);
            if (end < 0) {
                if (m_socket->bytesAvailable() <= 0)
                    break;
                appendEdited(m_pending, m_socket->readAll());
                continue;
            }
            if (answered == m_limits.linesPerTurn) {
                m_turnPending = true;
                QMetaObject::invokeMethod(this, &Connection::serve, Qt::QueuedConnection);
                return;
            }
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 2);
            ++answered;
            answer(line);
            if (m_socket->bytesToWrite() > m_limits.unsentLimit) {
                drop();
                return;
            }
        }
        // Lines that wait behind a held-back refusal are complete ones: the
        // limit is for a line that does not end.
        if (!m_heldTimer.isActive() && m_pending.size() > kLineLimit)
            drop();
    }

    void release()
    {
        if (m_released)
            return;
        m_released = true;
        m_service.connectionClosed(*this);
    }

    void answer(const QByteArray& line)
    {
        Reply reply;
        try {
            reply = m_service.respond(login::withoutLineEnd(text::fromCp1254(line)));
        } catch (...) {
            // The client hears at once why it cannot log in, instead of taking
            // a closed connection for a server that is not running.
            const std::exception_ptr error = std::current_exception();
            m_service.logError(forms::hataBilgisi(error).kayitMetni());
            reply.line = m_service.errorReply(m_service.errorReason(error));
        }
        if (reply.line.isEmpty())
            return;
        const std::chrono::milliseconds delay =
            reply.refused ? m_service.refusalDelay(m_peer) : std::chrono::milliseconds(0);
        if (delay.count() > 0) {
            // A guesser's connection holds no place meanwhile.
            m_held = reply.line;
            m_heldTimer.start(delay);
            m_service.becameIdle(*this);
            return;
        }
        send(reply.line);
    }

    void send(const QByteArray& reply)
    {
        m_socket->write(reply);
        m_lineTimer.start(m_limits.lineTimeout);
        m_service.requestAnswered(*this);
    }

    void sendHeld()
    {
        send(std::exchange(m_held, {}));
        serve();
    }

    LoginServer& m_service;
    QTcpSocket* m_socket;
    const QString m_peer;
    const LoginServerLimits m_limits;
    QByteArray m_pending;
    QByteArray m_held;
    QTimer m_lineTimer;
    QTimer m_heldTimer;
    bool m_turnPending = false;
    bool m_released = false;
};

LoginServer::LoginServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoginServer::acceptConnections);
}

LoginServer::~LoginServer()
{
    // The connections leave the counts while this object is still whole.
    delete m_server;
}

void LoginServer::listen(quint16 port)
{
    close();
    if (m_server->listen(QHostAddress::Any, port))
        return;
    // Qt words its texts in the user's language; a taken port is told apart
    // by these words whatever the language.
    const QAbstractSocket::SocketError code = m_server->serverError();
    const QString text = code == QAbstractSocket::AddressInUseError
        ? QStringLiteral("Port %1 is already in use (%2)").arg(port).arg(m_server->errorString())
        : m_server->errorString();
    throw LoginServerError(code, text);
}

void LoginServer::close()
{
    m_server->close();
    for (QTcpSocket* client : m_server->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly)) {
        client->abort();
        client->deleteLater();
    }
}

bool LoginServer::isListening() const
{
    return m_server->isListening();
}

quint16 LoginServer::port() const
{
    return m_server->serverPort();
}

bool LoginServer::admits(const QString& peer)
{
    if (m_connectionsOfPeer.value(peer) >= m_limits.connectionsPerPeer)
        return false;
    return m_connectionCount < m_limits.connectionsInTotal || makeRoom();
}

// A flood of connections that send no request (from many addresses, or one
// client reconnecting) must not lock out a computer that logs in: the oldest
// idle one of the address holding the most connections gives up its place.
bool LoginServer::makeRoom()
{
    if (m_idle.isEmpty())
        return false;
    // The place comes from the address that holds the most: a flood of many
    // connections gives up its own before a computer with one loses its.
    int most = 0;
    for (const Connection* idle : std::as_const(m_idle))
        most = std::max(most, m_connectionsOfPeer.value(idle->peer()));
    const auto oldest = std::find_if(m_idle.cbegin(), m_idle.cend(), [&](const Connection* idle) {
        return m_connectionsOfPeer.value(idle->peer()) == most;
    });
    (*oldest)->drop();
    return m_connectionCount < m_limits.connectionsInTotal;
}

void LoginServer::acceptConnections()
{
    while (QTcpSocket* client = m_server->nextPendingConnection()) {
        // An IPv4 computer reaches the dual-stack socket as "::ffff:a.b.c.d";
        // it is counted and named by its own address.
        bool ipv4 = false;
        const quint32 v4 = client->peerAddress().toIPv4Address(&ipv4);
        const QString peer = ipv4 ? QHostAddress(v4).toString() : client->peerAddress().toString();
        if (!admits(peer)) {
            client->abort();
            client->deleteLater();
            continue;
        }
        new Connection(*this, client, peer);
    }
}

void LoginServer::connectionOpened(Connection& connection)
{
    ++m_connectionCount;
    ++m_connectionsOfPeer[connection.peer()];
    m_idle.append(&connection);
}

void LoginServer::becameIdle(Connection& connection)
{
    if (!m_idle.contains(&connection))
        m_idle.append(&connection);
}

void LoginServer::requestAnswered(Connection& connection)
{
    m_idle.removeOne(&connection);
}

void LoginServer::connectionClosed(Connection& connection)
{
    m_idle.removeOne(&connection);
    --m_connectionCount;
    if (--m_connectionsOfPeer[connection.peer()] <= 0)
        m_connectionsOfPeer.remove(connection.peer());
}

void LoginServer::logError(const QString& message) const
{
    if (m_errorLog.isEmpty())
        qWarning("Login service: %s", qPrintable(message));
    else
        forms::hataGunlugeYaz(m_errorLog, message);
}

QByteArray LoginServer::errorReply(const QString& reason) const
{
    return login::buildLine({
        {QStringLiteral("SERVER_PASSWORD"), QString()},
        {QStringLiteral("SERVER_COLLATE"), m_settings.collate},
        {QStringLiteral("SERVER_DBPATH"), m_settings.dbPath},
        {QStringLiteral("SERVER_CHARSET"), m_settings.charset},
        {QStringLiteral("SERVER_KULLANICIADI"), QString()},
        {QStringLiteral("SERVER_KULLANICISOYADI"), QString()},
        {QStringLiteral("SERVER_PERSONELBLKODU"), QString()},
        {QStringLiteral("SERVER_PERSONELGRUP"), QString()},
        {QStringLiteral("SERVER_PERSONELDAHILI"), QString()},
        {QStringLiteral("SERVER_PERSONELEMAIL"), QString()},
        {QStringLiteral("SERVER_PERSONELCINSIYET"), QString()},
        {QStringLiteral("SERVER_ERROR"), reason},
        {QStringLiteral("SERVER_ADMINPASSWORD"), QString()},
        {QStringLiteral("SERVER_SURUM"), m_settings.version},
    });
}

std::chrono::milliseconds LoginServer::refusalDelay(const QString& peer)
{
    using namespace std::chrono;
    const steady_clock::time_point now = steady_clock::now();
    forgetOldRefusals(now);
    Refusals& refusals = m_refusals[peer];
    if (refusals.count > 0 && now - refusals.last > m_limits.forgetRefusalsAfter)
        refusals = {};
    ++refusals.count;
    refusals.last = now;
    const int late = refusals.count - m_limits.freeRefusals;
    if (late <= 0)
        return milliseconds(0);
    if (late == 1)
        logError(QStringLiteral("Giriş servisi: %1 adresinden art arda %2 hatalı giriş denemesi; bu adresin "
                                "sonraki hatalı girişleri geciktirilerek yanıtlanıyor.")
                     .arg(peer)
                     .arg(refusals.count));
    milliseconds wait = m_limits.firstRefusalDelay;
    for (int i = 1; i < late && wait < m_limits.longestRefusalDelay; ++i)
        wait *= 2;
    wait = std::min(wait, m_limits.longestRefusalDelay);
    refusals.nextLateAt = std::max(now, refusals.nextLateAt) + wait;
    return duration_cast<milliseconds>(refusals.nextLateAt - now);
}

// Addresses that stopped guessing long ago are let go, so that the table
// stays small whatever addresses the network shows.
void LoginServer::forgetOldRefusals(std::chrono::steady_clock::time_point now)
{
    constexpr qsizetype kKeptAddresses = 4096;
    if (m_refusals.size() < kKeptAddresses)
        return;
    m_refusals.removeIf(
        [&](const QHash<QString, Refusals>::iterator& it) { return now - it->last > m_limits.forgetRefusalsAfter; });
}

QString LoginServer::errorReason(std::exception_ptr error) const
{
    const forms::HataTuru tur = forms::hataTuruBul(forms::hataBilgisi(error), false);
    const bool kopuk = !m_attachment || !m_attachment->connected() || tur == forms::HataTuru::BaglantiKoptu
        || tur == forms::HataTuru::SunucuyaUlasilamadi;
    // The databases were opened through this computer's Firebird server: when
    // its port does not answer any more, that server stopped, and restarting
    // the server program alone would leave the other computers out.
    const QString database = m_attachment ? m_attachment->params().database : QString();
    if (kopuk && app::firebirdSunucusuDurdu(true, database))
        return QStringLiteral(" Server bilgisayarda Firebird sunucusu çalışmıyor (%1 nolu port cevap vermiyor). "
                              "Server bilgisayarda önce Firebird sunucusunu başlatınız, ardından Server olarak "
                              "çalışan programı yeniden başlatıp tekrar deneyiniz.")
            .arg(app::sunucuPortu(database));
    if (kopuk)
        return QStringLiteral(" Server bilgisayardaki programın veritabanı ile bağlantısı kopmuş. Server olarak "
                              "çalışan programı yeniden başlatıp tekrar deneyiniz.");
    return QStringLiteral(" Server bilgisayarda kullanıcı kontrol edilirken bir veritabanı hatası oluştu. "
                          "Ayrıntılar Server bilgisayardaki Hata.Ini dosyasındadır.");
}

QByteArray LoginServer::answer(const QString& line)
{
    return respond(line).line;
}

LoginServer::Reply LoginServer::respond(const QString& line)
{
    if (!line.contains(QLatin1String("USERNAME")))
        return {};
    const login::LineValues request(line);
    const QString userName = request.value(u"USERNAME");
    const QString password = request.value(u"PASSWORD");
    const bool refused = holdsNul(userName) || holdsNul(password);

    if (!m_attachment)
        throw std::logic_error("the login service has no database connection");
    fb::Transaction transaction(*m_attachment);
    std::optional<Person> person;
    if (refused) {
        // Text with a NUL character never reaches a statement.
    } else if (userName == kAdministrator) {
        if (password == m_settings.veritabaniSifresi)
            person = Person{QStringLiteral("Yetkili"), {}, {}, {}, {}, {}, {}};
    } else {
        person = checkPersonnel(transaction, userName, password, m_settings.collate);
    }
    const QString networkAdminPassword = adminPassword(transaction);
    transaction.commit();

    const Person shown = person.value_or(Person{});
    return {login::buildLine({
                {QStringLiteral("SERVER_PASSWORD"), person ? m_settings.veritabaniSifresi : QString()},
                {QStringLiteral("SERVER_COLLATE"), m_settings.collate},
                {QStringLiteral("SERVER_DBPATH"), m_settings.dbPath},
                {QStringLiteral("SERVER_CHARSET"), m_settings.charset},
                {QStringLiteral("SERVER_KULLANICIADI"), shown.adi},
                {QStringLiteral("SERVER_KULLANICISOYADI"), shown.soyadi},
                {QStringLiteral("SERVER_PERSONELBLKODU"), shown.blKodu},
                {QStringLiteral("SERVER_PERSONELGRUP"), shown.grup},
                {QStringLiteral("SERVER_PERSONELDAHILI"), shown.dahili},
                {QStringLiteral("SERVER_PERSONELEMAIL"), shown.email},
                {QStringLiteral("SERVER_PERSONELCINSIYET"), shown.cinsiyet},
                {QStringLiteral("SERVER_ERROR"), person ? QString() : login::kLoginFailedText},
                {QStringLiteral("SERVER_ADMINPASSWORD"), networkAdminPassword},
                {QStringLiteral("SERVER_SURUM"), m_settings.version},
            }),
            !person.has_value()};
}

} // namespace zv::login
