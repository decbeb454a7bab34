#include "platform/fb/client.h"
#include "platform/fb/error.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using zv::fb::ClientLibrary;

TEST(ClientLibrary, AMissingFileAnswersNoVersionAndRefusesToLoad)
{
    QTemporaryDir dir;
    ClientLibrary missing(dir.filePath(QStringLiteral("yok/libfbclient.so.2")));
    EXPECT_EQ(missing.version(), QString());
    QString error;
    EXPECT_FALSE(missing.load(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("libfbclient.so.2"))) << error.toStdString();
    EXPECT_THROW(missing.api(), zv::fb::Error);
}

TEST(ClientLibrary, ALibraryWithoutTheClientFunctionsIsRefused)
{
    // zlib is loaded by the program anyway and has none of them.
    ClientLibrary other(QStringLiteral("libz.so.1"));
    EXPECT_EQ(other.version(), QString());
    QString error;
    EXPECT_FALSE(other.load(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("isc_attach_database"))) << error.toStdString();
}

TEST(ClientLibrary, TheInstalledLibraryLoadsWholeAndAnswersItsVersion)
{
    ClientLibrary& standard = ClientLibrary::standard();
    QString error;
    ASSERT_TRUE(standard.load(&error)) << error.toStdString();
    EXPECT_TRUE(standard.version().contains(QStringLiteral("Firebird"))) << standard.version().toStdString();
    const zv::fb::ClientApi& api = standard.api();
    EXPECT_NE(api.isc_attach_database, nullptr);
    EXPECT_NE(api.fb_interpret, nullptr);
}

} // namespace
