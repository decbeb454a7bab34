/*
 * Gives each test a database file of its own without creating one from nothing each time. An empty
 * database is made once as a template and copied into the object's temporary folder;
 * fromTemplate() adds a second layer, where make() fills such a copy and the result becomes a
 * template itself. Both constructors end by attaching to the copied file. The free functions help
 * tests that use a real server or need to know who else is attached.
 */
#include "tests/support/fbtestdb.h"

#include "platform/fb/script.h"
#include "platform/fb/statement.h"
#include "tests/support/filetemplate.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace zv::test {

namespace {

// Creating and attaching both take their parameters from here, so the password cannot differ
// between them; what is not set keeps the ConnectParams defaults.
fb::ConnectParams paramsFor(const QString& path)
{
    fb::ConnectParams params;
    params.database = path;
    params.password = QString::fromLatin1(TestDatabase::kPassword);
    return params;
}

// The empty database every TestDatabase starts as: created once per build,
// copied for each.
const QString kEmpty = QStringLiteral("EMPTY.FDB");

// Detaching releases the file before the template code renames its folder and copies from it.
void makeEmpty(const QString& folder)
{
    fb::Attachment attachment;
    attachment.create(paramsFor(QDir(folder).filePath(kEmpty)));
    attachment.detach();
}

} // namespace

// Members are destroyed in reverse order: transaction, attachment, then the folder with the file.
// The transaction can be tied to the attachment before that is attached because it starts on first
// use.
TestDatabase::TestDatabase(const QString& fileName)
    : m_path(m_dir.filePath(fileName))
    , m_transaction(m_attachment)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the test database");
    // The key is hashed into the template's folder name, so a change of page size, character set
    // or password must also be made in it, or the old file is reused.
    copyFromTemplate(QStringLiteral("fb-empty"), {kEmpty}, QByteArray("4096 WIN1254 ") + kPassword, m_dir.path(),
                     makeEmpty, TemplateScope::Build);
    // A database that is to be called EMPTY.FDB already has its name, and renaming a file onto
    // itself would fail.
    if (m_path != m_dir.filePath(kEmpty) && !QFile::rename(m_dir.filePath(kEmpty), m_path))
        throw std::runtime_error("cannot name the test database");
    m_attachment.attach(paramsFor(m_path));
}

std::unique_ptr<TestDatabase> TestDatabase::fromTemplate(const QString& name, const QByteArray& key,
                                                         const std::function<void(TestDatabase&)>& make,
                                                         const QString& fileName)
{
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<TestDatabase>(new TestDatabase(Copied{}, fileName, name, key, make));
}

TestDatabase::TestDatabase(Copied, const QString& fileName, const QString& name, const QByteArray& key,
                           const std::function<void(TestDatabase&)>& make)
    : m_path(m_dir.filePath(fileName))
    , m_transaction(m_attachment)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the test database");
    // The lambda runs only when the template is missing. The file name is not part of the
    // template's folder name, so one name and key must go with one file name.
    copyFromTemplate(QStringLiteral("fb-") + name, {fileName}, key, m_dir.path(), [&](const QString& folder) {
        // Made in a database of its own, then moved into the template's folder
        // once detached.
        TestDatabase fresh(fileName);
        make(fresh);
        // Drops whatever make() left uncommitted, while the attachment is still there to do it.
        fresh.m_transaction.rollbackQuietly();
        fresh.m_attachment.detach();
        // The move must come before fresh goes out of scope, since its temporary folder is deleted
        // with it.
        if (!QFile::rename(fresh.path(), QDir(folder).filePath(fileName)))
            throw std::runtime_error("cannot move the made database into the template");
    });
    m_attachment.attach(paramsFor(m_path));
}

void TestDatabase::execute(const QString& sql)
{
    m_attachment.executeImmediate(sql);
}

void TestDatabase::runScript(const QString& script)
{
    // Without fb:: the call would find this member instead.
    fb::runScript(m_attachment, m_transaction, script);
    m_transaction.commit();
}

std::optional<FbServer> fbServerFromEnvironment()
{
    const QString server = qEnvironmentVariable("ZELVANOR_FB_SERVER");
    const QString password = qEnvironmentVariable("ZELVANOR_FB_PASSWORD");
    if (server.isEmpty() || password.isEmpty())
        return std::nullopt;
    return FbServer{server, password};
}

void openFolderToServer(const QString& path)
{
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

QStringList otherAttachments(fb::Attachment& through)
{
    // Firebird fixes what the MON$ tables show at a transaction's first look, so a new transaction
    // is needed for each current answer.
    fb::Transaction tr(through);
    fb::Statement query(tr,
                        QStringLiteral("SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG=0 "
                                       "AND MON$ATTACHMENT_ID<>CURRENT_CONNECTION"));
    query.execute();
    QStringList out;
    while (query.fetch())
        out << query.value(0).toString();
    query.close();
    tr.commit();
    return out;
}

QStringList attachmentsTo(const fb::ConnectParams& database)
{
    // This attachment leaves itself out of the list, but one the test still holds is counted.
    fb::Attachment asking(database);
    const QStringList out = otherAttachments(asking);
    asking.detach();
    return out;
}

} // namespace zv::test
