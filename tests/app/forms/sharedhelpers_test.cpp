#include "app/forms/developer.h"
#include "app/forms/helpers.h"
#include "app/forms/launch.h"
#include "app/forms/listfill.h"
#include "app/session/loginstate.h"
#include "library/controls/kvspeedbutton.h"
#include "platform/data/field.h"
#include "platform/data/memtable.h"
#include "tests/app/data/datamodulefixture.h"
#include "tests/app/forms/formstest.h"
#include "tests/support/urlcatcher.h"
#include "tests/support/filebytes.h"
#include "tests/support/scoped.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTimer>
#include <QDeadlineTimer>
#include <QFile>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using zv::forms::test::ScopedEnv;
using zv::test::UrlCatcher;

namespace {

QString operator""_q(const char* text, std::size_t size)
{
    return QString::fromUtf8(text, qsizetype(size));
}

TEST(SmallHelpersTest, AmpersandSilRemovesOnlyTheFirstAmpersand)
{
    const std::pair<QString, QString> cases[] = {
        {"Kaydet"_q, "Kaydet"_q}, {"&Kaydet"_q, "Kaydet"_q},
        {"A&&B"_q, "A&B"_q},      {"&Dosya && &Yazdır"_q, "Dosya && &Yazdır"_q},
        {QString(), QString()},
    };
    for (const auto& [caption, expected] : cases)
        EXPECT_EQ(zv::forms::AmpersandSil(caption), expected) << caption.toStdString();
}

TEST(SmallHelpersTest, SonrakiSekmeCyclesFromTheLastPageToTheFirst)
{
    QWidget form;
    auto* pages = new QTabWidget(&form);
    auto* edits = new QWidget;
    auto* edit = new QWidget(edits);
    pages->addTab(edits, "Bir"_q);
    pages->addTab(new QWidget, "İki"_q);
    pages->addTab(new QWidget, "Üç"_q);

    zv::forms::SonrakiSekme(edit);
    EXPECT_EQ(pages->currentIndex(), 1);
    zv::forms::SonrakiSekme(pages);
    EXPECT_EQ(pages->currentIndex(), 2);
    zv::forms::SonrakiSekme(edit);
    EXPECT_EQ(pages->currentIndex(), 0);

    // A control outside any page control changes nothing.
    auto* outside = new QWidget(&form);
    zv::forms::SonrakiSekme(outside);
    EXPECT_EQ(pages->currentIndex(), 0);
}

TEST(SmallHelpersTest, ZeroNumbersAreClearedOnlyWhileEditing)
{
    zv::data::MemTable table;
    table.addField("TUTAR"_q, zv::data::FieldType::Float);
    table.addField("ADET"_q, zv::data::FieldType::Integer);
    table.addField("ACIKLAMA"_q, zv::data::FieldType::String, 10);
    table.open();
    table.append();
    table.fieldByName("TUTAR"_q).setAsFloat(0);
    table.fieldByName("ADET"_q).setAsInteger(3);
    table.fieldByName("ACIKLAMA"_q).setAsString("0"_q);

    EXPECT_TRUE(zv::forms::SifirAlanlariBosalt(table));
    EXPECT_TRUE(table.fieldByName("TUTAR"_q).isNull());
    EXPECT_EQ(table.fieldByName("ADET"_q).asInteger(), 3);
    EXPECT_EQ(table.fieldByName("ACIKLAMA"_q).asString(), "0"_q);
    EXPECT_FALSE(zv::forms::SifirAlanlariBosalt(table));

    table.fieldByName("ADET"_q).setAsInteger(0);
    table.post();
    EXPECT_FALSE(zv::forms::SifirAlanlariBosalt(table));
    EXPECT_FALSE(table.fieldByName("ADET"_q).isNull());
}

TEST(SmallHelpersTest, DefaultDesignIsTheRestOfTheFirstDefLine)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("slot.ini"_q);
    EXPECT_EQ(zv::forms::VarsayilanRaporOku(path), "default"_q);
    zv::test::writeFileBytes(path, "[Ayar]\r\nKopya=1\r\n");
    EXPECT_EQ(zv::forms::VarsayilanRaporOku(path), "default"_q);
    zv::test::writeFileBytes(path, "[Ayar]\r\n[def]Makbuz A5.krd\r\n[def]ikinci.krd\r\n");
    EXPECT_EQ(zv::forms::VarsayilanRaporOku(path), "Makbuz A5.krd"_q);
}

TEST(SmallHelpersTest, ServerNameIsRemovedFromAClientsPath)
{
    const zv::test::ScopedValue host(zv::session::oturum().ServerHost, "sunucu"_q);
    EXPECT_EQ(zv::forms::SunucuAdiniSil("sunucu:/srv/zelvanor/Data/"_q), "/srv/zelvanor/Data/"_q);
    EXPECT_EQ(zv::forms::SunucuAdiniSil("/yerel/Data/"_q), "/yerel/Data/"_q);
    zv::session::oturum().ServerHost.clear();
    EXPECT_EQ(zv::forms::SunucuAdiniSil("sunucu:/srv/"_q), "sunucu:/srv/"_q);
}

TEST(SmallHelpersTest, MenuTreeHasARootForEachVisiblePageOfTheMenu)
{
    QMenuBar bar;
    for (const char* title : {"&Tahsilat", "&Gizli", "Ay&arlar", "&Yardım"}) {
        QMenu* menu = bar.addMenu(QString::fromUtf8(title));
        menu->menuAction()->setProperty("Tag", QString::fromUtf8(title) == "&Yardım"_q ? 0 : 2);
    }
    bar.actions().at(1)->setVisible(false);
    QTreeWidget tree;
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{"eski"_q}));
    zv::forms::AnaMenuAgaciDoldur(bar, tree);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Tahsilat"_q);
    EXPECT_EQ(tree.topLevelItem(1)->text(0), "Ayarlar"_q);
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
}

TEST(HelpTest, AMissingHelpFileOpensTheMakersPage)
{
    UrlCatcher catcher("http"_q);
    QTemporaryDir folder;
    EXPECT_FALSE(zv::forms::YardimAc(folder.filePath("Yardim.Chm"_q), "TK_IslemF"_q, {"TK_IslemF=islem.htm"_q}));
    EXPECT_EQ(catcher.opened, QList<QUrl>({QUrl("http://www.korvedan.com.tr/programlar/prg.php?id=ZLV7"_q)}));
}

// Stand-ins for the desktop's tools: xdg-mime names the viewer written in the
// file "viewer" (none when it is empty), xdg-open notes the file it was given.
class DesktopTools
{
public:
    DesktopTools()
    {
        writeScript("xdg-mime"_q,
                    "#!/bin/sh\n"
                    "[ \"$2\" = filetype ] && { echo application/vnd.ms-htmlhelp; exit 0; }\n"
                    "cat \"$(dirname \"$0\")/viewer\"\n");
        writeScript("xdg-open"_q,
                    "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                    "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n");
        setViewer({});
    }
    void setViewer(const QByteArray& entry) { zv::test::writeFileBytes(m_dir.filePath("viewer"_q), entry); }
    QString opened() const
    {
        const QString marker = m_dir.filePath("opened"_q);
        const QDeadlineTimer deadline(5000);
        while (!QFile::exists(marker) && !deadline.hasExpired())
            QThread::msleep(20);
        return QString::fromUtf8(zv::test::readFileBytes(marker));
    }
    QString path() const { return m_dir.path(); }

private:
    void writeScript(const QString& name, const QByteArray& text)
    {
        const QString file = m_dir.filePath(name);
        zv::test::writeFileBytes(file, text);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir m_dir;
};

TEST(HelpTest, AnExistingHelpFileOpensInTheDesktopsViewerForItsType)
{
    QTemporaryDir folder;
    const QString help = folder.filePath("Yardim.Chm"_q);
    zv::test::writeFileBytes(help, "ITSF");
    DesktopTools tools;
    ScopedEnv path("PATH", (tools.path() + ":/usr/bin:/bin"_q).toUtf8());
    zv::forms::test::MessageBoxRecorder boxes;

    // No viewer for the type: said plainly.
    EXPECT_FALSE(zv::forms::YardimAc(help, "TK_IslemF"_q, {"TK_IslemF=islem.htm"_q}));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes.front().text,
              "Yardım dosyası (Yardim.Chm) açılamadı: bu bilgisayarda bu türdeki "
              "dosyaları gösterecek bir program tanımlı değil."_q);

    // With a viewer, the main window's call (it always names a topic) opens the file.
    tools.setViewer("xchm.desktop\n");
    EXPECT_TRUE(zv::forms::YardimAc(help, "TK_IslemF"_q, {"TK_IslemF=islem.htm"_q}));
    EXPECT_EQ(tools.opened(), help);
    EXPECT_EQ(boxes.boxes.size(), 1);

    // Without the desktop's tools there is no viewer either.
    QTemporaryDir empty;
    ScopedEnv bare("PATH", empty.path().toUtf8());
    EXPECT_FALSE(zv::forms::YardimAc(help, {}, {}));
    EXPECT_EQ(boxes.boxes.size(), 2);
}

TEST(PictureTest, ALargePictureIsShrunkToFitKeepingItsProportions)
{
    // Four times as wide as high, far larger than the work area, with a blue
    // strip at its right edge that clipping would lose.
    QImage picture(8000, 2000, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = picture.width() - 400; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    QImage shown;
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        shown = window->grab().toImage();
        window->close();
    });
    zv::forms::ResimGoster(QPixmap::fromImage(picture), nullptr);
    ASSERT_FALSE(shown.isNull());
    const int w = shown.width();
    const int h = shown.height();
    const int pictureHeight = w / 4;
    ASSERT_GT(h, pictureHeight + 20) << "the window is no wider than it is high";
    const auto colour = [&](int x, int y) { return QColor(shown.pixel(x, y)); };
    EXPECT_EQ(colour(w / 2, h / 2), QColor(Qt::red));
    EXPECT_EQ(colour(w - 3, h / 2), QColor(Qt::blue)) << "the right edge of the picture is shown";
    EXPECT_EQ(colour(w / 10, h / 2), QColor(Qt::red)) << "the left edge of the picture is shown";
    // Above and below the shrunk picture is the window's own background.
    EXPECT_NE(colour(w / 2, (h - pictureHeight) / 2 - 5), QColor(Qt::red));
    EXPECT_NE(colour(w / 2, (h + pictureHeight) / 2 + 5), QColor(Qt::red));
}

TEST(AutostartTest, TheSessionStartsTheProgramThroughItsEntry)
{
    QTemporaryDir config;
    ScopedEnv env("XDG_CONFIG_HOME", config.path().toUtf8());
    zv::forms::BaslangicaEkle("KORVEDAN Zelvanor"_q, "/opt/zel vanor/zelvanor"_q, false);
    const QString entry = config.path() + "/autostart/zelvanor.desktop"_q;
    EXPECT_EQ(zv::forms::autostartDosyasi(false), entry);
    EXPECT_EQ(zv::test::readFileBytes(entry),
              QByteArray("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=KORVEDAN Zelvanor\n"
                         "Exec=\"/opt/zel vanor/zelvanor\"\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=true\n"));

    // The once entry removes itself before it starts the program.
    zv::forms::BaslangicaEkle("KORVEDAN Zelvanor"_q, "/opt/zelvanor"_q, true);
    const QByteArray once = zv::test::readFileBytes(config.path() + "/autostart/zelvanor-once.desktop"_q);
    EXPECT_TRUE(once.contains("Exec=/bin/sh -c \"rm -f -- '"));
    EXPECT_TRUE(once.contains("zelvanor-once.desktop'; exec '/opt/zelvanor'\"\n"));
}

TEST(DeveloperModeTest, NeedsTheComputersNameAndTheMarkerFile)
{
    QTemporaryDir folder;
    const QString marker = folder.filePath("programci_dil_dosyasi.txt"_q);
    EXPECT_FALSE(zv::forms::ProgramciModu("ofis-zozudoz3"_q, marker));
    zv::test::writeFileBytes(marker, "");
    EXPECT_TRUE(zv::forms::ProgramciModu("ofis-zozudoz3"_q, marker));
    EXPECT_TRUE(zv::forms::ProgramciModu("ZOZUDOZ3"_q, marker));
    EXPECT_FALSE(zv::forms::ProgramciModu("ofis-pc"_q, marker));

    ScopedEnv home("ZELVANOR_HOME", folder.path().toUtf8());
    EXPECT_EQ(zv::forms::programciDosyasi(), folder.path() + "/programci_dil_dosyasi.txt"_q);
}

TEST(DeveloperModeTest, TheSqlButtonComesOnlyInDeveloperModeAndOnlyOnce)
{
    QWidget form;
    form.setObjectName("F_IslemListeF"_q);
    auto* layout = new QVBoxLayout(&form);
    auto* statusBar = new QStatusBar(&form);
    layout->addWidget(statusBar);
    zv::ImageList images;

    EXPECT_EQ(zv::forms::SqlDugmesiEkle(false, statusBar, &images, nullptr), nullptr);
    EXPECT_TRUE(form.findChildren<zv::TKvSpeedButton*>().isEmpty());

    zv::TKvSpeedButton* button = zv::forms::SqlDugmesiEkle(true, statusBar, &images, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), "BtnSql_F_IslemListeF"_q);
    EXPECT_EQ(button->toolTip(), "SQL Kod Göster"_q);
    EXPECT_EQ(button->size(), QSize(22, 22));
    EXPECT_EQ(button->imageIndex(), 16);
    EXPECT_EQ(zv::forms::SqlDugmesiEkle(true, statusBar, &images, nullptr), button);
    EXPECT_EQ(form.findChildren<zv::TKvSpeedButton*>().size(), 1);
}

// ------------------------------------------------------------------ lists from the database

class ListFillTest : public ::testing::Test
{
protected:
    zv::app::test::ConnectedModule module;

    void SetUp() override
    {
        module.execute("CREATE TABLE LISTE_DENEME (AD VARCHAR(20), GRUP VARCHAR(10))"_q);
        module.execute("INSERT INTO LISTE_DENEME VALUES ('Can', 'B')"_q);
        module.execute("INSERT INTO LISTE_DENEME VALUES ('Ayşe', 'A')"_q);
        module.execute("INSERT INTO LISTE_DENEME VALUES ('Ece', 'A')"_q);
    }
};

TEST_F(ListFillTest, ListsTakeTheColumnsOfTheRowsAsAsked)
{
    zv::fb::Transaction& transaction = module.dm().Ana_Tr;
    QStringList names{"eski"_q};
    QStringList groups{"eski"_q};

    // Without condition, grouping and order: every row.
    zv::forms::ListeDoldur(transaction, {"LISTE_DENEME"_q, "AD"_q, {}, {}, {}, {}}, &names);
    names.sort();
    EXPECT_EQ(names, QStringList({"Ayşe"_q, "Can"_q, "Ece"_q}));

    zv::forms::ListeDoldur(transaction, {"LISTE_DENEME"_q, "AD"_q, "GRUP"_q, "GRUP='A'"_q, {}, "AD DESC"_q}, &names,
                           &groups);
    EXPECT_EQ(names, QStringList({"Ece"_q, "Ayşe"_q}));
    EXPECT_EQ(groups, QStringList({"A"_q, "A"_q}));

    // Without clearing the rows are appended; a grouping gives one row per group.
    zv::forms::ListeDoldur(transaction, {"LISTE_DENEME"_q, "GRUP"_q, {}, {}, "GRUP"_q, "GRUP"_q}, &groups, nullptr,
                           false);
    EXPECT_EQ(groups, QStringList({"A"_q, "A"_q, "A"_q, "B"_q}));
}

TEST_F(ListFillTest, UserFiltersListBlankSysdbaAndEveryUser)
{
    module.execute("INSERT INTO PERSONEL (BLPERKODU, USERNAME) VALUES (1, 'ahmet')"_q);
    module.execute("INSERT INTO PERSONEL (BLPERKODU, USERNAME) VALUES (2, 'zeynep')"_q);
    QComboBox saved;
    QComboBox changed;
    changed.addItem("eski"_q);
    zv::forms::KullaniciComboDoldur({&saved, &changed}, module.dm().Personel_Q);
    for (const QComboBox* combo : {&saved, &changed}) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        ASSERT_EQ(items.size(), 4);
        EXPECT_EQ(items.mid(0, 2), QStringList({" "_q, "SYSDBA"_q}));
        EXPECT_EQ(QSet<QString>(items.begin() + 2, items.end()), QSet<QString>({"ahmet"_q, "zeynep"_q}));
    }
}

} // namespace
