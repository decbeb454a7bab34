#include "tests/support/freshdatabases.h"

#include "app/data/d_genel.h"
#include "app/program/folders.h"
#include "app/program/shippedfiles.h"
#include "app/session/loginstate.h"
#include "tests/support/closedport.h"
#include "tests/support/filetemplate.h"

#include <QFile>

namespace zv::test {

namespace {

const QStringList kFiles{QStringLiteral("DATA.FDB"), QStringLiteral("DOSYA.FDB")};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the databases are made from: the schema archives the data module reads
// (the home's, and the shipped one it falls back on) and the login state.
QByteArray templateKey()
{
    const session::Oturum& state = session::oturum();
    return fileBytes(program::ProgramDizini() + QStringLiteral("mts.azt")) + '\0'
        + fileBytes(program::shippedFile(QStringLiteral("mts.azt"))) + '\0' + state.VeritabaniSifresi.toUtf8() + '\0'
        + state.VeritabaniCharset.toUtf8();
}

// Makes the databases in the folder as the data module makes them at a start.
void makeDatabases(const QString& folder)
{
    QString& path = session::oturum().VeritabaniYolu;
    const QString before = path;
    path = folder + QLatin1Char('/');
    try {
        app::TD_Genel maker;
        maker.ServerModuHazirla(closedPort());
    } catch (...) {
        path = before;
        throw;
    }
    path = before;
}

} // namespace

void copyFreshDatabases(const QString& dataFolder)
{
    copyFromTemplate(QStringLiteral("databases"), kFiles, templateKey(), dataFolder, makeDatabases,
                     TemplateScope::Build);
}

} // namespace zv::test
