#include "tests/app/login/logintestsupport.h"

#include "app/data/schemascript.h"

#include <QDir>
#include <QTemporaryDir>

namespace zv::test {

std::unique_ptr<TestDatabase> schemaDatabase()
{
    auto db = std::make_unique<TestDatabase>();
    const QString archive = QDir(qEnvironmentVariable("ZELVANOR_SHARE")).filePath(QStringLiteral("mts.azt"));
    QTemporaryDir unpackFolder;
    db->runScript(
        app::ScriptBolumuOku(archive, QStringLiteral("DATA.FDB"), unpackFolder.path()).join(QStringLiteral("\r\n")));
    return db;
}

} // namespace zv::test
