/*
 * Builds a test database by running the DATA.FDB script lines, joined with CRLF, from the archive
 * in the ZELVANOR_SHARE folder.
 */
#include "tests/app/login/logintestsupport.h"

#include "app/data/schemascript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zv::test {

std::unique_ptr<TestDatabase> schemaDatabase()
{
    // With ZELVANOR_SHARE unset, this is relative to the working directory.
    const QString archive = QDir(qEnvironmentVariable("ZELVANOR_SHARE")).filePath(QStringLiteral("mts.azt"));
    QFile archiveFile(archive);
    const QByteArray archiveBytes = archiveFile.open(QIODevice::ReadOnly) ? archiveFile.readAll() : QByteArray();
    // An unopenable archive arrives here as empty bytes, with no error raised yet.
    return TestDatabase::fromTemplate(QStringLiteral("shipped-data"), archiveBytes, [&](TestDatabase& fresh) {
        QTemporaryDir unpackFolder;
        // The unpack folder is deleted when this callback returns.
        fresh.runScript(app::ScriptBolumuOku(archive, QStringLiteral("DATA.FDB"), unpackFolder.path())
                            .join(QStringLiteral("\r\n")));
    });
}

} // namespace zv::test
