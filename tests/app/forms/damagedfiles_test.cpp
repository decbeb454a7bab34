// The damaged files that the readers of the lower layers pass over reach the
// program's error log: one line each, however often they are read.
#include "app/forms/errorhandler.h"
#include "app/program/folders.h"

#include "formstest.h"
#include "library/grid/kvrxdbgrid.h"
#include "library/translation/filesearch.h"
#include "platform/core/damagedfiles.h"
#include "platform/data/datasource.h"
#include "platform/data/memtable.h"
#include "platform/text/cp1254.h"
#include "reports/service/kvrapor.h"
#include "tests/support/filebytes.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using zv::forms::test::ScopedEnv;
using zv::test::readFileBytes;
using zv::test::writeFileBytes;

QStringList logLines()
{
    return zv::text::fromCp1254(readFileBytes(zv::forms::programHataKaydi()))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

TEST(DamagedFiles, EachIsOneLineOfTheErrorLogAndTheProgramGoesOn)
{
    QTemporaryDir home;
    const ScopedEnv env{"ZELVANOR_HOME", home.path().toUtf8()};
    const zv::DamagedFileLog previous = zv::setDamagedFileLog({});
    const auto restore = qScopeGuard([&previous] { zv::setDamagedFileLog(previous); });
    zv::forms::bozukDosyaGunlugunuKur();

    const QString layout = zv::program::IniDizini() + QStringLiteral("F_IslemF.kgr");
    writeFileBytes(layout, "[KOD]\r\nINDEX=0\r\nCOLOR=mavi\r\n");
    const QString language = zv::program::DataDizini() + QStringLiteral("Language/English.lng");
    ASSERT_TRUE(QDir().mkpath(language));
    const QString design = zv::program::RaporDizini() + QStringLiteral("IslemMakbuzu.krd");
    ASSERT_TRUE(QDir().mkpath(design));

    zv::data::MemTable table;
    table.addField(QStringLiteral("KOD"), zv::data::FieldType::Integer);
    table.open();
    zv::data::DataSource source{&table};
    for (int time = 0; time < 2; ++time) {
        zv::TKVRXDBGrid grid;
        grid.setDataSource(&source);
        grid.YerlesimYukle(zv::program::IniDizini() + QStringLiteral("F_IslemF.ini"));
        zv::translation::TFileSearch translator;
        translator.SetFilename(language);
        EXPECT_EQ(translator.Translate(QStringLiteral("Kaydet"), true), QStringLiteral("Kaydet"));
        zv::reports::TKvRapor service;
        QString file;
        service.RaporDosyasiBul(zv::program::IniDizini() + QStringLiteral("yok.ini"), design, file, false);
    }

    const QStringList log = logLines();
    ASSERT_EQ(log.size(), 3) << log.join(u'\n').toStdString();
    const QString marker = QStringLiteral(" - Bozuk dosya atlandı: ");
    for (const QString& path : {layout, language, design})
        EXPECT_EQ(log.filter(marker + QDir::toNativeSeparators(path) + QStringLiteral(" (")).size(), 1)
            << path.toStdString();
}

} // namespace
