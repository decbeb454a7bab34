#include "app/forms/errorhandler.h"

#include "app/forms/messages.h"
#include "app/program/folders.h"
#include "platform/data/field.h"
#include "platform/data/memtable.h"
#include "platform/data/query.h"
#include "platform/fb/error.h"
#include "platform/widgets/balloonhint.h"
#include "tests/app/data/datamodulefixture.h"
#include "tests/support/fbtestdb.h"
#include "tests/support/filebytes.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <functional>

namespace {

using zv::app::test::ConnectedModule;
using zv::app::test::MessageBoxRecorder;
using zv::forms::AppEvents1Exception;
using zv::forms::HataIsleyiciBaglami;

std::exception_ptr caught(const std::function<void()>& failing)
{
    try {
        failing();
    } catch (...) {
        return std::current_exception();
    }
    ADD_FAILURE() << "the operation did not fail";
    return {};
}

// The texts as the box shows them.
const QString kDeadlockText = QStringLiteral(
    "Problem  :\n   İşlem yapmaya çalıştığınız kayıt başka bir\nkullanıcı tarafından kullanılmaktadır.\n\n"
    "Çözüm  :\n   Diğer kullanıcı işlemini bitirdikten sonra yeniden deneyiniz...\n\n"
    "NOT : Düzenleme işlemine başlamadan önce mutlaka,\n\"Kaydı Yenile (Refresh)\" butonuna basınız...");

QString uniqueText(const QString& table, const QString& field)
{
    return QStringLiteral("Problem  :\n   Bu veri değeri daha önce kaydedilmiş.\nVeri Tablosu : ") + table
        + QStringLiteral("\nVeri Alanı  : ") + field
        + QStringLiteral("\n\nÇözüm  :\n   Veri değerini değiştirerek yeniden kaydediniz...");
}

// The program around the handler: a real database module, a log in its
// settings folder, and a record of the follow-up actions taken.
class HandlerTest : public ::testing::Test
{
public:
    HandlerTest()
    {
        context.kayitDosyasi = logFile();
        context.girisDialogu = [this] { return loginOpen ? &loginDialog : nullptr; };
        context.anaDb = [this] { return &module.dm().Ana_DB.attachment(); };
        context.anaDbBaglantiKes = [this] { actions << QStringLiteral("disconnect"); };
        context.anaDbZorlaKapat = [this] { actions << QStringLiteral("drop"); };
        context.anaPencereKapat = [this] { actions << QStringLiteral("close window"); };
        context.mesajTipi = [] { return 2; };

        auto* tabs = new QTabWidget(&loginDialog);
        tabs->addTab(new QWidget, QStringLiteral("Kullanıcı Bilgileri"));
        auto* serverPage = new QWidget;
        serverBox = new QCheckBox(QStringLiteral("Program Server Olarak Çalışacak"), serverPage);
        serverBox->setObjectName(QStringLiteral("CheckBoxServer"));
        tabs->addTab(serverPage, QStringLiteral("Server Bilgileri"));
        (new QVBoxLayout(&loginDialog))->addWidget(tabs);
        loginDialog.show();
    }

    QString logFile() const { return zv::program::IniDizini() + QStringLiteral("Hata.Ini"); }

    void handle(std::exception_ptr error) { AppEvents1Exception(error, context); }

    // The error of inserting a row whose key is taken.
    std::exception_ptr duplicateInsert(const QString& first, const QString& second)
    {
        module.execute(first);
        return caught([&] { module.execute(second); });
    }

    ConnectedModule module;
    MessageBoxRecorder boxes;
    HataIsleyiciBaglami context;
    QWidget loginDialog;
    QCheckBox* serverBox = nullptr;
    bool loginOpen = false;
    QStringList actions;
};

struct ErrorCase
{
    const char* what;
    std::function<std::exception_ptr(HandlerTest&)> error;
    bool loginOpen;
    QString expected;  // the box's text; empty: no box
    bool exact = true; // else the text begins with `expected`
    QStringList actions = {};
};

QString missingFile()
{
    return QDir::tempPath() + QStringLiteral("/zv-no-such-folder/DATA.FDB");
}

std::exception_ptr attachError(const QString& database)
{
    return caught([&] {
        zv::fb::ConnectParams params;
        params.database = database;
        params.password = QStringLiteral("masterkey");
        zv::fb::Attachment attachment(params);
    });
}

std::exception_ptr textError(const char* text)
{
    return std::make_exception_ptr(std::runtime_error(text));
}

// The error of changing a read-only data set over a table with one row.
std::exception_ptr readOnlyQuery(HandlerTest& t, const std::function<void(zv::data::Query&)>& change)
{
    t.module.execute(
        QStringLiteral("UPDATE OR INSERT INTO HESAP (BLKODU, TIP, TANIM) VALUES (98, 1, 'KASA') MATCHING (BLKODU)"));
    return caught([&] {
        zv::data::Query query(t.module.dm().Ana_Tr);
        query.setSql(QStringLiteral("SELECT * FROM HESAP"));
        query.open();
        change(query);
    });
}

TEST_F(HandlerTest, EachErrorGetsTheMessageOfItsKind)
{
    const QString network = QStringLiteral("Problem  :\n   Server bilgisayar ile bağlantı kurulumadı...");
    const std::vector<ErrorCase> cases = {
        {"primary key of ISLEMTUR",
         [](HandlerTest& t) {
             return t.duplicateInsert(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU) VALUES (7)"),
                                      QStringLiteral("INSERT INTO ISLEMTUR (BLKODU) VALUES (7)"));
         },
         false, uniqueText(QStringLiteral("ISLEMTUR"), QStringLiteral("BLKODU"))},
        {"duplicate user name: the short text, not the unique-key one",
         [](HandlerTest& t) {
             return t.duplicateInsert(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME) VALUES (1, 'ALI')"),
                                      QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME) VALUES (2, 'ALI')"));
         },
         false, QStringLiteral("Bu kullanıcı adı daha önce kaydedilmiş.")},
        {"a missing database file names the file",
         [](HandlerTest&) { return attachError(missingFile()); },
         false,
         QStringLiteral("Problem  :\n   Veritabanı dosyasına bağlanılamadı.\n   \"") + missingFile()
             + QStringLiteral("\"\n\nÇözüm  :\n   Yolun doğruluğunu kontrol edip yeniden deneyiniz.."),
         true,
         {QStringLiteral("disconnect")}},
        {"no server at the address, outside the login: connection dropped, window closed",
         [](HandlerTest&) {
             return attachError(QStringLiteral("localhost/%1:/x/DATA.FDB").arg(zv::app::test::closedPort()));
         },
         false,
         network,
         false,
         {QStringLiteral("drop"), QStringLiteral("close window")}},
        {"no server at the address, inside the login: only disconnected",
         [](HandlerTest&) {
             return attachError(QStringLiteral("localhost/%1:/x/DATA.FDB").arg(zv::app::test::closedPort()));
         },
         true,
         network,
         false,
         {QStringLiteral("disconnect")}},
        {"no right to read a table",
         [](HandlerTest& t) {
             return caught([&] {
                 zv::fb::ConnectParams params = t.module.dm().Ana_DB.params;
                 params.user = QStringLiteral("ALI");
                 zv::fb::Attachment other(params);
                 zv::fb::Transaction transaction(other);
                 zv::fb::Statement(transaction, QStringLiteral("SELECT * FROM ISLEM")).execute();
             });
         },
         false, QStringLiteral("Bu bölümü kullanmak için yetkiniz yok!..")},
        {"no right to read, inside the login",
         [](HandlerTest&) { return textError("no permission for read/select access to TABLE X"); }, true,
         QStringLiteral("Programı kullanmak için yetkiniz yok!..")},
        {"lost connection",
         [](HandlerTest&) {
             return std::make_exception_ptr(zv::fb::Error(
                 QStringLiteral("execute"), QStringLiteral("connection shutdown"), {isc_att_shutdown}, -902));
         },
         false,
         QStringLiteral("Veritabanı ile bağlantı kurulamadı!.."),
         true,
         {QStringLiteral("drop"), QStringLiteral("close window")}},
        {"inserting into a read-only data set",
         [](HandlerTest& t) { return readOnlyQuery(t, [](zv::data::Query& q) { q.append(); }); }, false,
         QStringLiteral("Kayıt eklemek için yetkiniz yok.")},
        {"editing a read-only data set",
         [](HandlerTest& t) { return readOnlyQuery(t, [](zv::data::Query& q) { q.edit(); }); }, false,
         QStringLiteral("Kayıt düzenleme için yetkiniz yok.")},
        {"deleting from a read-only data set",
         [](HandlerTest& t) { return readOnlyQuery(t, [](zv::data::Query& q) { q.remove(); }); }, false,
         QStringLiteral("Kayıt silmek için yetkiniz yok.")},
        {"variant text inside the login",
         [](HandlerTest&) { return textError("Could not convert variant of type (Null)"); }, true,
         QStringLiteral("Hatalı Kullanıcı Adı veya Parolası!.")},
        {"variant text outside the login is an ordinary error",
         [](HandlerTest&) { return textError("Could not convert variant of type (Null)"); }, false,
         QStringLiteral("Programda bir hatayla karşılaşıldı!..\nCould not convert variant of type (Null)")},
        {"no internet", [](HandlerTest&) { return textError("Connect timed out."); }, false,
         QStringLiteral("Aktif Bir Internet Baglantisi Bulunamadi...")},
        {"a second server outside the login is only logged",
         [](HandlerTest&) { return textError("The bound address is already in use"); }, false, QString()},
        {"system resources", [](HandlerTest&) { return textError("Out of system resources"); }, false,
         QStringLiteral("Programda bir hatayla karşılaşıldı!..\nOut of system resources")},
        {"a text longer than its column",
         [](HandlerTest& t) {
             return caught([&] {
                 zv::fb::Transaction transaction(t.module.dm().Ana_DB.attachment());
                 zv::fb::Statement(transaction,
                                   QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM) VALUES (99, 1, '")
                                       + QString(60, u'A') + QStringLiteral("')"))
                     .execute();
             });
         },
         false,
         QStringLiteral("Problem  :\n   Girilen metin, alanın alabileceğinden uzun.\n\nÇözüm  :\n   Metni kısaltıp "
                        "yeniden kaydediniz.\n\n"),
         false},
        {"a full disk, with the engine's words below",
         [](HandlerTest&) {
             return std::make_exception_ptr(zv::fb::Error(
                 QStringLiteral("execute"),
                 QStringLiteral("I/O error during \"write\" operation for file \"/x/DATA.FDB\"\nError while trying "
                                "to write to file\nNo space left on device"),
                 {isc_io_error}, -902));
         },
         false,
         QStringLiteral("Problem  :\n   Diskte yer kalmadı; kayıt diske yazılamadı."),
         false,
         {QStringLiteral("disconnect")}},
        {"no permission to write",
         [](HandlerTest&) { return textError("Error while trying to open file\nPermission denied"); }, false,
         QStringLiteral("Problem  :\n   Dosyaya yazma izni yok."), false},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.boxes.clear();
        actions.clear();
        loginOpen = c.loginOpen;
        handle(c.error(*this));
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(boxes.boxes.isEmpty());
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1);
            if (c.exact)
                EXPECT_EQ(boxes.boxes.front().text, c.expected);
            else
                EXPECT_TRUE(boxes.boxes.front().text.startsWith(c.expected)) << boxes.boxes.front().text.toStdString();
        }
        EXPECT_EQ(actions, c.actions);
    }
}

TEST_F(HandlerTest, ASecondServerInsideTheLoginIsShownOnItsServerBox)
{
    loginOpen = true;
    handle(textError("The bound address is already in use"));
    zv::widgets::BalloonHint* hint = zv::forms::currentBalloonHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->anchor(), serverBox);
    EXPECT_EQ(hint->text(),
              QStringLiteral("Aynı Bilgisayar Üzerinde Aynı Program 2.kez Server Olarak çalıştırılamaz "
                             "!..\nGiriş servisinin portu bu bilgisayarda başka bir program "
                             "tarafından kullanılıyor."));
    EXPECT_TRUE(serverBox->isVisible()) << "the server page is brought forward";
    zv::forms::hideBalloonHint();
}

TEST_F(HandlerTest, AValueOfTheWrongTypeIsShownOnTheActiveControl)
{
    auto* edit = new QLineEdit(&loginDialog);
    loginDialog.layout()->addWidget(edit);
    loginDialog.activateWindow();
    QApplication::setActiveWindow(&loginDialog);
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 2000));
    zv::data::MemTable table;
    table.addField(QStringLiteral("ADET"), zv::data::FieldType::Integer);
    table.open();
    table.append();
    handle(caught([&] { table.fieldByName(QStringLiteral("ADET")).setAsString(QStringLiteral("on iki")); }));
    zv::widgets::BalloonHint* hint = zv::forms::currentBalloonHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("Lütfen alana uygun tipte veri girin !"));
    EXPECT_EQ(hint->anchor(), edit);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    zv::forms::hideBalloonHint();
}

TEST_F(HandlerTest, ADeadlockLosesNothingOfTheWinner)
{
    module.execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI) VALUES (1, 'A')"));
    module.execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI) VALUES (2, 'B')"));

    zv::fb::Transaction winner(module.dm().Ana_DB.attachment());
    zv::fb::Statement(winner, QStringLiteral("UPDATE ISLEMTUR SET ISLEM_TANIMI='KAZANAN' WHERE BLKODU IN (1, 2)"))
        .execute();

    zv::fb::Attachment otherUser(module.dm().Ana_DB.params);
    zv::fb::Transaction loser(otherUser);
    handle(caught([&] {
        zv::fb::Statement(loser, QStringLiteral("UPDATE ISLEMTUR SET ISLEM_TANIMI='KAYBEDEN' WHERE BLKODU=1"))
            .execute();
    }));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes.front().text, kDeadlockText);
    EXPECT_TRUE(actions.isEmpty());

    loser.rollback();
    winner.commit();
    EXPECT_EQ(module.column(QStringLiteral("SELECT ISLEM_TANIMI FROM ISLEMTUR ORDER BY BLKODU")),
              (QStringList{QStringLiteral("KAZANAN"), QStringLiteral("KAZANAN")}));
}

QStringList logLines(const QString& path)
{
    QStringList lines = QString::fromLatin1(zv::test::readFileBytes(path)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.last(), QString()) << "every line ends with CR LF";
    lines.removeLast();
    return lines;
}

TEST_F(HandlerTest, TheLogKeepsTheNewest751Lines)
{
    QByteArray full;
    for (int i = 1; i <= 751; ++i)
        full += "01.01.2024 10:00 - eski hata " + QByteArray::number(i) + "\r\n";
    zv::test::writeFileBytes(logFile(), full);

    handle(textError("yeni hata\nikinci satiri"));

    const QStringList lines = logLines(logFile());
    ASSERT_EQ(lines.size(), 751);
    EXPECT_EQ(lines.first(), QStringLiteral("01.01.2024 10:00 - eski hata 2"));
    EXPECT_EQ(lines.at(749), QStringLiteral("01.01.2024 10:00 - eski hata 751"));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" - yeni hata ikinci satiri"))) << lines.last().toStdString();
    EXPECT_EQ(boxes.boxes.size(), 1);
}

TEST_F(HandlerTest, TheLogStampsLinesInTheProgramsDateFormWhateverTheLocale)
{
    const zv::data::DisplayFormats onceki = zv::data::displayFormats();
    zv::data::DisplayFormats turkce = onceki;
    turkce.dateTime = QStringLiteral("dd.MM.yyyy hh:mm:ss");
    zv::data::setDisplayFormats(turkce);
    const QLocale yerel;
    QLocale::setDefault(QLocale::c());

    handle(textError("damgali hata"));

    QLocale::setDefault(yerel);
    zv::data::setDisplayFormats(onceki);
    const QStringList lines = logLines(logFile());
    ASSERT_FALSE(lines.isEmpty());
    static const QRegularExpression damga(
        QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d - damgali hata$"));
    EXPECT_TRUE(damga.match(lines.last()).hasMatch()) << lines.last().toStdString();
}

TEST_F(HandlerTest, TheLogIsCappedBySizeKeepingTheNewestLines)
{
    using zv::forms::kHataKaydiEnCokBayt;
    const auto size = [this] { return QFileInfo(logFile()).size(); };
    // One line of 8 MB: read from its end only, and dropped.
    zv::test::writeFileBytes(logFile(), QByteArray(8 * 1024 * 1024, 'x') + "\r\n");
    QElapsedTimer clock;
    clock.start();
    zv::forms::hataKaydet(logFile(), QStringLiteral("yeni hata"));
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_EQ(logLines(logFile()), QStringList{QStringLiteral("yeni hata")});

    // 700 lines of 1 KB: the newest whole lines that fit stay.
    QByteArray full;
    for (int i = 1; i <= 700; ++i)
        full += QByteArray::number(i) + ' ' + QByteArray(1000, '\xfe') + "\r\n";
    zv::test::writeFileBytes(logFile(), full);
    zv::forms::hataKaydet(logFile(), QStringLiteral("son hata"));
    EXPECT_LE(size(), kHataKaydiEnCokBayt);
    EXPECT_GT(size(), kHataKaydiEnCokBayt - 1100);
    const QStringList lines = logLines(logFile());
    EXPECT_EQ(lines.last(), QStringLiteral("son hata"));
    EXPECT_TRUE(lines.at(lines.size() - 2).startsWith(QStringLiteral("700 ")));
    EXPECT_TRUE(lines.first().startsWith(QString::number(701 - (lines.size() - 1)) + QLatin1Char(' ')))
        << lines.first().left(10).toStdString();

    // One message longer than the file may hold is cut.
    zv::forms::hataKaydet(logFile(), QString(2 * kHataKaydiEnCokBayt, u'a'));
    EXPECT_LE(size(), kHataKaydiEnCokBayt);
    EXPECT_EQ(logLines(logFile()).last(), QString(zv::forms::kHataSatiriEnCokKarakter, u'a'));
}

TEST_F(HandlerTest, ALogThatCannotBeWrittenStillShowsTheMessage)
{
    ASSERT_TRUE(QDir().mkpath(logFile())) << "a folder where the log file should be";
    handle(textError("Connect timed out."));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes.front().text, QStringLiteral("Aktif Bir Internet Baglantisi Bulunamadi..."));
}

TEST(UniqueKeyText, AConstraintWithItsOwnNameNamesNoTableOrField)
{
    EXPECT_EQ(zv::forms::UNIQUEMesajBul(
                  QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_X\" on table \"X\""), nullptr),
              QStringLiteral("Problem  :^M   Bu veri değeri daha önce kaydedilmiş.\nVeri Tablosu : \nVeri Alanı  : "
                             "\n\nÇözüm  :^M   Veri değerini değiştirerek yeniden kaydediniz..."));
}

TEST(FileErrorText, TheFileNameIsFoundInEitherWording)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("I/O error during \"open\" operation for file \"/d/DATA.FDB\"\n-Error while trying to open "
                        "file"),
         QStringLiteral("/d/DATA.FDB")},
        {QStringLiteral("I/O error for file \"C:\\D\\DATA.FDB\"\r\nError while trying to open file"),
         QStringLiteral("C:\\D\\DATA.FDB")},
        {QStringLiteral("I/O error without a name"), QString()},
    };
    for (const auto& [message, name] : cases)
        EXPECT_EQ(zv::forms::dosyaAdiBul(message), name) << message.toStdString();
}

TEST(LoginErrors, AWrongPasswordOnTheServerGetsTheInvalidUserText)
{
    const auto server = zv::test::fbServerFromEnvironment();
    if (!server)
        GTEST_SKIP() << "ZELVANOR_FB_SERVER is not set";
    const std::exception_ptr error = caught([&] {
        zv::fb::ConnectParams params;
        params.database = server->databaseAt(QStringLiteral("/nonexistent/DATA.FDB"));
        params.password = server->password + QStringLiteral("x");
        zv::fb::Attachment attachment(params);
    });
    const zv::forms::HataBilgisi info = zv::forms::hataBilgisi(error);
    EXPECT_EQ(zv::forms::hataTuruBul(info, true), zv::forms::HataTuru::GecersizKullanici) << info.mesaj.toStdString();
}

} // namespace

namespace {

// A server installation that started before the Firebird server holds its files
// with the embedded engine; a client attaching through the server then fails.
// The message names that cause and its remedy, not a wrong path.
TEST_F(HandlerTest, AFileHeldByTheEmbeddedEngineTellsTheClientToStartTheServer)
{
    const auto server = zv::test::fbServerFromEnvironment();
    if (!server)
        GTEST_SKIP() << "ZELVANOR_FB_SERVER is not set";
    zv::test::TestDatabase heldEmbedded;
    const std::exception_ptr error = caught([&] {
        zv::fb::ConnectParams params = heldEmbedded.params();
        params.database = server->databaseAt(heldEmbedded.path());
        params.password = server->password;
        zv::fb::Attachment client(params);
    });
    loginOpen = true;
    handle(error);
    ASSERT_EQ(boxes.boxes.size(), 1);
    const QString text = boxes.boxes.front().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "Problem  :\n   Server bilgisayardaki program veritabanını Firebird sunucusu olmadan\n   (tek bilgisayar "
        "olarak) açmış; diğer bilgisayarlar bu yüzden\n   veritabanına bağlanamıyor.\n\nÇözüm  :\n   Server "
        "bilgisayarda Firebird sunucusunu başlatınız, ardından\n   Server olarak çalışan programı yeniden "
        "başlatınız.")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Yolun doğruluğunu")));
    EXPECT_EQ(actions, QStringList({QStringLiteral("disconnect")}));
    // The engine's own words stay in the log as they were.
    EXPECT_TRUE(logLines(logFile()).last().contains(QStringLiteral("incompatible with current")));
}

} // namespace

namespace {

// A failed statement is logged with what it did; the user's box shows the
// engine's message as before, without the statement.
TEST_F(HandlerTest, TheLogNamesTheFailedStatement)
{
    handle(caught([&] {
        zv::fb::Transaction transaction(module.dm().Ana_DB.attachment());
        zv::fb::Statement(transaction, QStringLiteral("UPDATE HESAP SET TANIM = 'already in use' WHERE YOK_ALAN = 1"))
            .execute();
    }));
    ASSERT_EQ(boxes.boxes.size(), 1) << "the statement's words do not make it an error to be only logged";
    const QString text = boxes.boxes.front().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Programda bir hatayla karşılaşıldı!..\nprepare: ")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("UPDATE HESAP"))) << text.toStdString();
    const QString line = logLines(logFile()).last();
    EXPECT_TRUE(line.contains(QStringLiteral(" - prepare: "))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(" (Komut: UPDATE HESAP)"))) << line.toStdString();
}

} // namespace

namespace {

// A DATA.FDB that is no database (overwritten), was cut short (a copy broken
// off, a full disk) or has a page of garbage (a disk fault) stops the start: the box says the file is damaged, names it
// and offers the restore mode, with the engine's own words below.
TEST_F(HandlerTest, ADamagedDatabaseFileIsNamedAndTheRestoreModeOffered)
{
    zv::test::TestDatabase whole;
    const struct
    {
        const char* name;
        QByteArray bytes;
    } damages[] = {
        {"overwritten", QByteArray(64 * 1024, 'Z')},
        {"cut short", zv::test::readFileBytes(whole.path()).left(64 * 1024)},
        {"a system page of random bytes that looks encrypted",
         zv::test::withRandomSystemPage(zv::test::readFileBytes(whole.path()), true)},
        {"a system page of random bytes", zv::test::withRandomSystemPage(zv::test::readFileBytes(whole.path()), false)},
    };
    // Opened by this program's engine, and through the Firebird server when
    // one is there: the box names the file without the server part.
    const auto server = zv::test::fbServerFromEnvironment();
    QTemporaryDir folder;
    for (const auto& damage : damages)
        for (const bool throughServer : {false, true}) {
            if (throughServer && !server)
                continue;
            SCOPED_TRACE(std::string(damage.name) + (throughServer ? " through the server" : ""));
            const QString path = folder.filePath(QStringLiteral("%1/DATA.FDB").arg(QLatin1String(damage.name)));
            zv::test::writeFileBytes(path, damage.bytes);
            boxes.boxes.clear();
            loginOpen = true;
            handle(caught([&] {
                zv::fb::ConnectParams params = whole.params();
                params.database = throughServer ? server->databaseAt(path) : path;
                if (throughServer)
                    params.password = server->password;
                zv::fb::Attachment attachment(params);
            }));
            ASSERT_EQ(boxes.boxes.size(), 1);
            const QString text = boxes.boxes.front().text;
            EXPECT_TRUE(
                text.startsWith(QStringLiteral("Problem  :\n   Veritabanı dosyası bozuk:\n   \"") + path
                                + QStringLiteral("\"\n\nÇözüm  :\n   Programı geri yükleme modunda (\"-g\" "
                                                 "parametresiyle) başlatıp\n   son yedeği geri yükleyiniz.\n\n")))
                << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Yolun doğruluğunu"))) << text.toStdString();
        }
}

// A folder where DATA.FDB belongs gets its own problem and remedy, not the
// generic "check the path" one, and is not called damaged: no restore would
// put a file in its place.
TEST_F(HandlerTest, AFolderInPlaceOfTheDatabaseFileIsNamedAsSuch)
{
    zv::test::TestDatabase whole;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("DATA.FDB"));
    ASSERT_TRUE(QDir().mkpath(path));
    loginOpen = true;
    const std::exception_ptr error = caught([&] {
        zv::fb::ConnectParams params = whole.params();
        params.database = path;
        zv::fb::Attachment attachment(params);
    });
    EXPECT_FALSE(zv::forms::bozukVeritabani(zv::forms::hataBilgisi(error)));
    handle(error);
    ASSERT_EQ(boxes.boxes.size(), 1);
    const QString text = boxes.boxes.front().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Problem  :\n   Veritabanı dosyasının yerinde bir klasör var:\n   \"")
                                + path + QStringLiteral("\"\n\nÇözüm  :\n   Bu klasörün adını değiştirip")))
        << text.toStdString();
}

} // namespace
