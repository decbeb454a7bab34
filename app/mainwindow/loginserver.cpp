#include "app/mainwindow/loginserver.h"

#include "app/login/loginprotocol.h"
#include "app/mainwindow/passwordcipher.h"
#include "platform/core/guard.h"
#include "platform/fb/attachment.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/text/cp1254.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

namespace zv::mainwindow {
namespace {

const QByteArray kBanner = QByteArrayLiteral("   \r\n");
const QString kAdministrator = QStringLiteral("SYSDBA");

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

QString sqlLiteral(QString text)
{
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The active personnel row of the user name (compared in Turkish upper case
// with the collation) whose deciphered password equals the given one.
std::optional<Person> checkPersonnel(fb::Transaction& transaction, const QString& userName,
                                     const QString& password, const QString& collate)
{
    if (!login::isPlainDatabaseName(collate))
        return std::nullopt;
    fb::Statement query(transaction,
                        QStringLiteral("SELECT * FROM PERSONEL WHERE DURUMU=1 AND UPPER(USERNAME) = UPPER(")
                            + sqlLiteral(userName) + QStringLiteral(" COLLATE ") + collate
                            + QLatin1Char(')'),
                        fb::ParamStyle::Positional);
    query.execute();
    if (!query.fetch())
        return std::nullopt;
    const bool passes = SifreDecode(textOf(query, "USERPWD")) == password;
    if (!passes)
        return std::nullopt;
    return Person{textOf(query, "ADI"),      textOf(query, "SOYADI"),   textOf(query, "BLPERKODU"),
                  textOf(query, "DEPARTMAN"), textOf(query, "DAHILINO"), textOf(query, "E_MAIL"),
                  textOf(query, "CINSIYET")};
}

QString adminPassword(fb::Transaction& transaction)
{
    fb::Statement query(transaction, QStringLiteral("SELECT * FROM AYAR"), fb::ParamStyle::Positional);
    query.execute();
    return query.fetch() ? textOf(query, "ADMINPASSWORD") : QString();
}

} // namespace

LoginServerError::LoginServerError(QAbstractSocket::SocketError code, const QString& text)
    : std::runtime_error(text.toStdString()), m_code(code)
{
}

LoginServer::LoginServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoginServer::acceptConnections);
}

LoginServer::~LoginServer() = default;

void LoginServer::listen(quint16 port)
{
    close();
    if (!m_server->listen(QHostAddress::Any, port))
        throw LoginServerError(m_server->serverError(), m_server->errorString());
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

void LoginServer::acceptConnections()
{
    while (QTcpSocket* client = m_server->nextPendingConnection()) {
        connect(client, &QTcpSocket::readyRead, this, [this, client] { readFrom(client); });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        // A failing connection is closed; the listening socket stays open.
        connect(client, &QTcpSocket::errorOccurred, client, [client] {
            client->abort();
            client->deleteLater();
        });
        client->write(kBanner);
    }
}

void LoginServer::readFrom(QTcpSocket* client)
{
    QByteArray buffer = client->property("pending").toByteArray() + client->readAll();
    for (qsizetype end = buffer.indexOf(login::kLineEnd); end >= 0; end = buffer.indexOf(login::kLineEnd)) {
        const QByteArray line = buffer.left(end);
        buffer.remove(0, end + 2);
        answerLine(client, line);
    }
    if (buffer.size() > kLineLimit) {
        client->setProperty("pending", QByteArray());
        client->abort();
        client->deleteLater();
        return;
    }
    client->setProperty("pending", buffer);
}

void LoginServer::answerLine(QTcpSocket* client, const QByteArray& line)
{
    guarded([&] {
        const QByteArray reply = answer(login::withoutLineEnd(text::fromCp1254(line)));
        if (!reply.isEmpty())
            client->write(reply);
    });
}

QByteArray LoginServer::answer(const QString& line)
{
    if (!line.contains(QLatin1String("USERNAME")))
        return {};
    const login::LineValues request(line);
    const QString userName = request.value(u"USERNAME");
    const QString password = request.value(u"PASSWORD");

    if (!m_attachment)
        throw std::logic_error("the login service has no database connection");
    fb::Transaction transaction(*m_attachment);
    std::optional<Person> person;
    if (userName == kAdministrator) {
        if (password == m_settings.veritabaniSifresi)
            person = Person{QStringLiteral("Yetkili"), {}, {}, {}, {}, {}, {}};
    } else {
        person = checkPersonnel(transaction, userName, password, m_settings.collate);
    }
    const QString networkAdminPassword = adminPassword(transaction);
    transaction.commit();

    const Person shown = person.value_or(Person{});
    return login::buildLine({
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
    });
}

} // namespace zv::mainwindow
