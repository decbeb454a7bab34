#include "library/general/fbclientcheck.h"
#include "platform/fb/client.h"

#include "platform/fb/attachment.h"
#include "platform/widgets/messagebox.h"
#include "tests/support/messageboxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FirebirdClientCheck, AcceptsTheVersionsTheProgramWorksWith)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {"WI-V2.1.3.18185 Firebird 2.1", true},
        {"WI-V2.5.9.27139 Firebird 2.5", true},
        {"2.5.", true},
        {"LI-V6.3.11.33637 Firebird 3.0", true},
        {"3.0.11.33637", true},
        {"LI-V6.4.0.2496 Firebird 4.0", false},
        {"Firebird 2.1", false},
        {"WI-V2.1.2.18118 Firebird 2.1", false},
        {"WI-V2.5 Firebird", false},
        {"4.0.2", false},
        {"", false},
    };
    for (const auto& [version, accepted] : cases)
        EXPECT_EQ(zv::general::firebirdClientAcceptable(QString::fromLatin1(version)), accepted) << version;
}

TEST(FirebirdClientCheck, MessageNamesTheVersionFound)
{
    EXPECT_EQ(zv::general::firebirdClientMessage(QStringLiteral("WI-V2.1.2.18118")),
              QStringLiteral("Uyumsuz firebird sürümü : \nKullanılan Sürüm : WI-V2.1.2.18118\n"
                             "Gerekli Sürüm : 2.1.3.xxxx veya 2.5.x.xxxx"));
    EXPECT_EQ(zv::general::firebirdClientMessage(QString()),
              QStringLiteral("Uyumsuz firebird sürümü : \nKullanılan Sürüm : \n"
                             "Gerekli Sürüm : 2.1.3.xxxx veya 2.5.x.xxxx"));
}

using ShownMessages = zv::test::MessageBoxRecorder;

TEST(FirebirdClientCheck, UnusableVersionIsToldInAnInformationBoxAndRefused)
{
    QTemporaryDir noteFolder;
    ShownMessages shown;
    EXPECT_FALSE(zv::general::checkFirebirdClient(QStringLiteral("WI-V2.1.2.18118"), noteFolder.path()));
    ASSERT_EQ(shown.boxes.size(), 1);
    EXPECT_EQ(shown.boxes[0].caption, QStringLiteral("Bilgi"));
    EXPECT_EQ(shown.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(shown.boxes[0].text, zv::general::firebirdClientMessage(QStringLiteral("WI-V2.1.2.18118")));
}

TEST(FirebirdClientCheck, AMissingLibraryIsToldWithAnEmptyVersionAndRefused)
{
    QTemporaryDir noteFolder;
    ShownMessages shown;
    zv::fb::ClientLibrary missing(noteFolder.filePath(QStringLiteral("yok/libfbclient.so.2")));
    EXPECT_FALSE(zv::general::FirebirdSurumKontrol(noteFolder.path(), missing));
    ASSERT_EQ(shown.boxes.size(), 1);
    EXPECT_EQ(shown.boxes[0].text, zv::general::firebirdClientMessage(QString()));
}

TEST(FirebirdClientCheck, TheInstalledClientPassesSilently)
{
    ShownMessages shown;
    EXPECT_TRUE(zv::general::FirebirdSurumKontrol(QString())) << zv::fb::clientVersion().toStdString();
    EXPECT_TRUE(shown.boxes.empty());
}

} // namespace

namespace {

TEST(FirebirdClientCheck, DosyaAcRunsAProgramWithItsParameters)
{
    QTemporaryDir folder;
    const QString made = folder.filePath(QStringLiteral("acildi.txt"));
    ASSERT_TRUE(zv::general::DosyaAc(QStringLiteral("/bin/sh"), QStringLiteral("-c \"echo x > '%1'\"").arg(made)));
    for (int i = 0; i < 200 && !QFile::exists(made); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(made));
    EXPECT_FALSE(zv::general::DosyaAc(folder.filePath(QStringLiteral("yok")), QStringLiteral("-x")));
}

TEST(FirebirdClientCheck, ExeDiziniIsTheProgramsFolderWithATrailingSlash)
{
    const QString folder = zv::general::ExeDizini();
    EXPECT_TRUE(folder.endsWith(u'/'));
    EXPECT_EQ(QDir(folder).absolutePath(), QDir(QCoreApplication::applicationDirPath()).absolutePath());
}

} // namespace
