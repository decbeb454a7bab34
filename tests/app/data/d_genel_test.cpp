#include "tests/app/data/datamodulefixture.h"

#include "app/data/passwordcipher.h"
#include "app/data/recordhelpers.h"
#include "app/data/restorecheck.h"
#include "app/data/schemascript.h"
#include "platform/archive/archive.h"
#include "platform/core/abort.h"
#include "platform/fb/error.h"
#include "platform/text/cp1254.h"
#include "tests/support/fbtestdb.h"
#include "services/backup/servisislemleri.h"
#include "services/backup/yarimkalan.h"
#include "tests/support/filebytes.h"

#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <QSet>

#include <csignal>

namespace {

using namespace zv::app;
namespace session = zv::session;
using zv::app::test::ConnectedModule;
using zv::app::test::MessageBoxRecorder;
using zv::app::test::SessionState;
using zv::app::test::TestHome;
using zv::data::DataSetState;

QSet<QString> asSet(const QStringList& list)
{
    return {list.cbegin(), list.cend()};
}

// The names a script section creates, found by a pattern in its text.
QSet<QString> createdBy(const QStringList& script, const QString& pattern)
{
    QSet<QString> names;
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : script) {
        const QRegularExpressionMatch match = re.match(line);
        if (match.hasMatch())
            names.insert(match.captured(1).toUpper());
    }
    return names;
}

QStringList column(zv::fb::Attachment& attachment, const QString& sql)
{
    zv::fb::Transaction transaction(attachment);
    zv::fb::Statement statement(transaction, sql);
    statement.execute();
    QStringList out;
    while (statement.fetch())
        out << statement.value(0).toString().trimmed();
    return out;
}

// ------------------------------------------------------------ database creation

TEST(DatabaseCreation, FreshHomeCreatesBothDatabasesAndTheNextStartOnlyOpensThem)
{
    ConnectedModule first;
    const struct
    {
        DbConnection* connection;
        const char* section;
    } databases[] = {{&first.dm().Ana_DB, "DATA.FDB"}, {&first.dm().Dosya_DB, "DOSYA.FDB"}};
    for (const auto& db : databases) {
        SCOPED_TRACE(db.section);
        const QString section = QString::fromLatin1(db.section);
        EXPECT_EQ(db.connection->params.database, first.home.dataFolder() + section);
        const QStringList script = ScriptBolumuOku(first.home.archive(), section, first.home.path());
        zv::fb::Attachment& attachment = db.connection->attachment();
        EXPECT_EQ(asSet(column(attachment,
                               QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))),
                  createdBy(script, QStringLiteral("^CREATE TABLE (\\w+)")));
        EXPECT_EQ(asSet(column(attachment,
                               QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
                                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))),
                  createdBy(script, QStringLiteral("^CREATE GENERATOR (\\w+)")));
        const QSet<QString> indexes = createdBy(script, QStringLiteral("^CREATE (?:UNIQUE )?INDEX (\\w+)"));
        const QSet<QString> present = asSet(
            column(attachment,
                   QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")));
        EXPECT_TRUE(present.contains(indexes)) << "named indexes missing";
        EXPECT_EQ(column(attachment, QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")),
                  QStringList{QStringLiteral("4096")});
        EXPECT_EQ(column(attachment, QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE")),
                  QStringList{QStringLiteral("WIN1254")});
    }
    EXPECT_FALSE(QFile::exists(first.home.path() + QStringLiteral("mts")));

    // A mark in each database; a second start finds the files and creates nothing.
    first.execute(QStringLiteral("INSERT INTO AYAR (BLKODU, KISAADI) VALUES (1, 'İŞARET')"));
    first.dm().Dosya_DB.attachment().executeImmediate(
        QStringLiteral("INSERT INTO DOSYA (BLKODU, BAGKODU) VALUES (7, 'İŞARET')"));
    first.module.reset();

    TD_Genel second;
    second.ServerModuHazirla(zv::app::test::closedPort());
    second.Ana_DB.open();
    second.Dosya_DB.open();
    EXPECT_EQ(column(second.Ana_DB.attachment(), QStringLiteral("SELECT KISAADI FROM AYAR")),
              QStringList{QStringLiteral("İŞARET")});
    EXPECT_EQ(column(second.Dosya_DB.attachment(), QStringLiteral("SELECT BAGKODU FROM DOSYA")),
              QStringList{QStringLiteral("İŞARET")});
}

TEST(DatabaseCreation, CreationThatFailsOnTheWayLeavesNoFileBehind)
{
    const struct
    {
        const char* what;
        const char* script;
    } cases[] = {
        {"statement error in the middle",
         "######DATA.FDB\r\nCREATE TABLE A (X INTEGER);\r\nCREATE TABLE B (Y NOSUCHTYPE);\r\n"
         "CREATE TABLE C (Z INTEGER);\r\n######DATA.FDB######\r\n"},
        {"section missing", "######DOSYA.FDB\r\nCREATE TABLE A (X INTEGER);\r\n######DOSYA.FDB######\r\n"},
        {"section empty", "######DATA.FDB\r\n\r\n######DATA.FDB######\r\n"},
        {"string never closed", "######DATA.FDB\r\nINSERT INTO A VALUES ('x);\r\n######DATA.FDB######\r\n"},
    };
    SessionState state;
    TestHome home;
    session::oturum().VeritabaniSifresi = QStringLiteral("masterkey");
    TD_Genel dm;
    const QString file = home.dataFolder() + QStringLiteral("DATA.FDB");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(home.archive());
        zv::archive::writeArchive(home.archive(), {{QStringLiteral("mts"), QByteArray(c.script)}});
        EXPECT_ANY_THROW(
            dm.CreateDatabase(file, QStringLiteral("DATA.FDB"), QStringLiteral("PXW_TURK"), QStringLiteral("WIN1254")));
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_FALSE(QFile::exists(yapimAdi(file)));
        EXPECT_FALSE(dm.CreateDatabase_DB.connected());
    }

    // With a sound script the next attempt creates the database.
    QFile::remove(home.archive());
    zv::archive::writeArchive(home.archive(),
                              {{QStringLiteral("mts"),
                                QByteArray("######DATA.FDB\r\nCREATE TABLE A (X INTEGER);\r\n"
                                           "######DATA.FDB######\r\n")}});
    dm.CreateDatabase(file, QStringLiteral("DATA.FDB"), QStringLiteral("PXW_TURK"), QStringLiteral("WIN1254"));
    ASSERT_TRUE(QFile::exists(file));

    // An existing file is refused and left as it is.
    const qint64 size = QFileInfo(file).size();
    EXPECT_ANY_THROW(
        dm.CreateDatabase(file, QStringLiteral("DATA.FDB"), QStringLiteral("PXW_TURK"), QStringLiteral("WIN1254")));
    EXPECT_EQ(QFileInfo(file).size(), size);
}

// The program's first start in a process of its own, in the home of the test.
// The program runs with a lock folder of the engine's own: a program killed
// while it holds the engine's shared locks would otherwise leave every other
// process of the machine that uses the engine waiting on them.
QProcess* startProgram(QProcess& program, const TestHome& home, const QString& command = QString(),
                       const QStringList& prefix = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), home.path() + QStringLiteral("kilit"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    const QStringList arguments{QStringLiteral("masterkey"), QString::number(zv::app::test::closedPort())};
    if (command.isEmpty())
        program.start(QStringLiteral(ZV_SINYAL_KAPANIS), arguments);
    else
        program.start(command, prefix + QStringList{QStringLiteral(ZV_SINYAL_KAPANIS)} + arguments);
    return &program;
}

TEST(DatabaseCreation, AStartKilledWhileCreatingLeavesNoDatabaseThatBlocksTheNextStart)
{
    SessionState state;
    TestHome home;
    const QString data = home.dataFolder() + QStringLiteral("DATA.FDB");
    const QString dosya = home.dataFolder() + QStringLiteral("DOSYA.FDB");
    QProcess program;
    startProgram(program, home);
    // Killed as soon as a database is being made.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFile::exists(yapimAdi(data)) || QFile::exists(yapimAdi(dosya)); }, 30000));
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_FALSE(QFile::exists(dosya));

    session::oturum().VeritabaniSifresi = QStringLiteral("masterkey");
    session::oturum().VeritabaniYolu = home.dataFolder();
    TD_Genel next;
    next.ServerModuHazirla(zv::app::test::closedPort());
    next.Ana_DB.open();
    next.Dosya_DB.open();
    EXPECT_FALSE(column(next.Ana_DB.attachment(), QStringLiteral("SELECT COUNT(*) FROM PERSONEL")).isEmpty());
    EXPECT_FALSE(column(next.Dosya_DB.attachment(), QStringLiteral("SELECT COUNT(*) FROM DOSYA")).isEmpty());
    EXPECT_FALSE(QFile::exists(yapimAdi(data)));
    EXPECT_FALSE(QFile::exists(yapimAdi(dosya)));
}

TEST(DatabaseCreation, AFullDiskIsReportedAsAFullDiskAndLeavesNoHalfMadeFile)
{
    // The data folder is a small file system of its own, in a mount namespace
    // of the program's process only.
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        GTEST_SKIP() << "unshare is not installed";
    SessionState state;
    TestHome home;
    const QString script = QStringLiteral("mount -t tmpfs -o size=1600k tmpfs \"$0\" && exec \"$@\"");
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount -t tmpfs tmpfs \"$0\""), home.dataFolder()});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        GTEST_SKIP() << "no private mounts here: " << probe.readAllStandardError().toStdString();

    QProcess program;
    // Inside the namespace the engine's shared lock folder may also belong to
    // a user that is not mapped: the program's own lock folder serves there too.
    startProgram(program, home, QStringLiteral("unshare"),
                 {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script, home.dataFolder()});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 1);
    const QString error = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(error.contains(QStringLiteral("Veritabanı oluşturulamadı: diskte yeterli boş alan yok.")))
        << error.toStdString();
    // DATA.FDB was made whole; DOSYA.FDB did not fit and left nothing.
    EXPECT_TRUE(error.contains(QStringLiteral("DOSYALAR: DATA.FDB\n"))) << error.toStdString();
}

TEST(DatabaseCreation, ADamagedArchiveInTheHomeGivesWayToTheShippedOneAndIsKept)
{
    SessionState state;
    TestHome home;
    session::oturum().VeritabaniSifresi = QStringLiteral("masterkey");
    const QByteArray damaged = zv::test::readFileBytes(home.archive()).left(100);
    zv::test::writeFileBytes(home.archive(), damaged);
    TD_Genel dm;
    const QString file = home.dataFolder() + QStringLiteral("DOSYA.FDB");
    dm.CreateDatabase(file, QStringLiteral("DOSYA.FDB"), QStringLiteral("PXW_TURK"), QStringLiteral("WIN1254"));
    zv::fb::Attachment attachment(
        {file, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QStringLiteral("WIN1254"), {}});
    EXPECT_EQ(column(attachment, QStringLiteral("SELECT COUNT(*) FROM DOSYA")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(zv::test::readFileBytes(home.archive()), damaged);
}

TEST(DatabaseCreation, ReplacesCollationAndCharsetWordsAndRemovesProcedureSources)
{
    SessionState state;
    TestHome home;
    session::oturum().VeritabaniSifresi = QStringLiteral("masterkey");
    zv::archive::writeArchive(
        home.archive(),
        {{QStringLiteral("mts"),
          QByteArray("######DATA.FDB\r\nCREATE TABLE T (A VARCHAR(10) CHARACTER SET WIN1254 COLLATE PXW_TURK);\r\n"
                     "CREATE TABLE T_WIN1254_X (B INTEGER);\r\nSET TERM ^ ;\r\n"
                     "CREATE PROCEDURE P RETURNS (X INTEGER) AS BEGIN X = 7; SUSPEND; END^\r\n"
                     "SET TERM ; ^\r\n######DATA.FDB######\r\n")}});
    TD_Genel dm;
    const QString file = home.dataFolder() + QStringLiteral("DATA.FDB");
    dm.CreateDatabase(file, QStringLiteral("DATA.FDB"), QStringLiteral("UNICODE"), QStringLiteral("UTF8"));
    zv::fb::ConnectParams params;
    params.database = file;
    params.password = QStringLiteral("masterkey");
    zv::fb::Attachment attachment(params);
    EXPECT_EQ(column(attachment, QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE")),
              QStringList{QStringLiteral("UTF8")});
    EXPECT_EQ(column(attachment,
                     QStringLiteral("SELECT C.RDB$COLLATION_NAME FROM RDB$RELATION_FIELDS RF "
                                    "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                    "JOIN RDB$COLLATIONS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                                    "AND C.RDB$COLLATION_ID = RF.RDB$COLLATION_ID WHERE RF.RDB$RELATION_NAME = 'T'")),
              QStringList{QStringLiteral("UNICODE")});
    EXPECT_EQ(column(attachment,
                     QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                    "WHERE RDB$RELATION_NAME = 'T_UTF8_X'")),
              QStringList{QStringLiteral("1")});
    // The procedure works, but its source text is gone.
    EXPECT_EQ(column(attachment, QStringLiteral("SELECT X FROM P")), QStringList{QStringLiteral("7")});
    EXPECT_EQ(column(attachment,
                     QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'P' "
                                    "AND RDB$PROCEDURE_SOURCE IS NULL")),
              QStringList{QStringLiteral("1")});
}

// ------------------------------------------------------- administrator password

TEST(AdminPassword, VerifierAcceptsTheRightPasswordOnly)
{
    ConnectedModule db;
    zv::fb::Transaction transaction(db.dm().Ana_DB.attachment());
    EXPECT_EQ(yoneticiSifresiKontrol(transaction, QStringLiteral("masterkey")), YoneticiSifresi::Dogru);
    for (const char* wrong : {"masterkez", "MASTERKEY", "", "masterkey "})
        EXPECT_EQ(yoneticiSifresiKontrol(transaction, QString::fromLatin1(wrong)), YoneticiSifresi::Yanlis) << wrong;
    // The verifier is salted: the stored digest is not the bare password's.
    EXPECT_EQ(db.column(QStringLiteral("SELECT COUNT(*) FROM ZV_YONETICI WHERE TUZ <> '' AND TEKRAR >= 10000")),
              QStringList{QStringLiteral("1")});
    transaction.commit();

    // A login on the embedded engine with a wrong password is refused as the
    // server refuses one; the right one passes.
    db.module.reset();
    TD_Genel again;
    session::oturum().VeritabaniSifresi = QStringLiteral("yanlis");
    try {
        again.ServerModuHazirla(zv::app::test::closedPort());
        ADD_FAILURE() << "wrong password accepted";
    } catch (const zv::fb::Error& error) {
        EXPECT_TRUE(error.hasCode(isc_login));
    }
    session::oturum().VeritabaniSifresi = QStringLiteral("masterkey");
    EXPECT_NO_THROW(again.ServerModuHazirla(zv::app::test::closedPort()));

    // A database without the verifier's table has nothing to check against.
    zv::test::TestDatabase plain;
    EXPECT_EQ(yoneticiSifresiKontrol(plain.transaction(), QStringLiteral("x")), YoneticiSifresi::DogrulayiciYok);
}

TEST(ServerRoute, LocalServerIsUsedOnlyWhenItAnswers)
{
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    EXPECT_EQ(ServerModuVeritabaniAdi(QStringLiteral("/ev/Data/DATA.FDB"), listening.serverPort()),
              QStringLiteral("localhost/%1:/ev/Data/DATA.FDB").arg(listening.serverPort()));
    EXPECT_EQ(ServerModuVeritabaniAdi(QStringLiteral("/ev/Data/DATA.FDB"), zv::app::test::closedPort()),
              QStringLiteral("/ev/Data/DATA.FDB"));

    const struct
    {
        const char* name;
        const char* file;
        bool embedded;
    } names[] = {
        {"/ev/Data/DATA.FDB", "/ev/Data/DATA.FDB", true},
        {"localhost/3050:/ev/Data/DATA.FDB", "/ev/Data/DATA.FDB", false},
        {"sunucu:/ev/Data/DATA.FDB", "/ev/Data/DATA.FDB", false},
        {"relative/DATA.FDB", "relative/DATA.FDB", true},
    };
    for (const auto& n : names) {
        EXPECT_EQ(veritabaniDosyasi(QLatin1String(n.name)), QLatin1String(n.file)) << n.name;
        EXPECT_EQ(gomuluMotor(QLatin1String(n.name)), n.embedded) << n.name;
    }
}

TEST(ServerRoute, ThroughTheLocalFirebirdServer)
{
    const std::optional<zv::test::FbServer> server = zv::test::fbServerFromEnvironment();
    if (!server)
        GTEST_SKIP() << "ZELVANOR_FB_SERVER / ZELVANOR_FB_PASSWORD not set";
    const quint16 port = server->port();
    SessionState state;
    TestHome home;
    session::oturum().VeritabaniYolu = home.dataFolder();
    session::oturum().VeritabaniSifresi = server->password;
    {
        TD_Genel dm;
        dm.ServerModuHazirla(port);
        EXPECT_TRUE(dm.Ana_DB.params.database.startsWith(QStringLiteral("localhost/%1:").arg(port)));
        dm.Ana_DB.open();
        dm.Dosya_DB.open();
        EXPECT_EQ(column(dm.Ana_DB.attachment(), QStringLiteral("SELECT COUNT(*) FROM AYAR")),
                  QStringList{QStringLiteral("0")});
    }
    TD_Genel refused;
    session::oturum().VeritabaniSifresi = server->password + QStringLiteral("x");
    EXPECT_THROW(refused.ServerModuHazirla(port), zv::fb::Error);
}

// ---------------------------------------------------------------- settings row

struct MainWindowSpy : AnaPencereKancasi
{
    void AssignFormHeader() override { ++headers; }
    void OzelAlanlariEkle(const OzelAlanIstegi& request) override
    {
        ++customFields;
        last = request;
        if (fail)
            throw std::runtime_error("report field list not ready");
    }
    int headers = 0;
    int customFields = 0;
    bool fail = false;
    OzelAlanIstegi last;
};

struct SettingsFormSpy : ProgramAyarFormuKancasi
{
    void firmaSekmesiniGoster() override { ++companyTab; }
    QWidget* kisaAdiEdit() override { return &shortName; }
    QWidget* ticariUnvaniEdit() override { return &title; }
    void AssignFormHeader() override { ++headers; }
    QLineEdit shortName, title;
    int companyTab = 0;
    int headers = 0;
};

TEST(SettingsRow, NewRowGetsItsDefaultsAndKeyAndNeedsNoNamesWithoutTheSettingsForm)
{
    ConnectedModule db;
    TD_Genel& dm = db.dm();
    MainWindowSpy mainWindow;
    const FormKaydi registration(dm.anaPencere, static_cast<AnaPencereKancasi*>(&mainWindow));
    dm.Ayar_Ds.open();
    EXPECT_EQ(mainWindow.headers, 1) << "header recoloured after open";
    EXPECT_TRUE(dm.FirmaBilgileriEksik());

    dm.Ayar_Ds.append();
    const int headersBeforePost = mainWindow.headers;
    const struct
    {
        const char* field;
        QVariant value;
    } defaults[] = {{"MESAJ_TIPI", QStringLiteral("2")},
                    {"FORMHEADER_STARTCOLOR", 13538147},
                    {"FORMHEADER_ENDCOLOR", 16773093},
                    {"FORMHEADER_FONTCOLOR", 16777215},
                    {"MAKBUZ_OTONO", 1},
                    {"MAKBUZ_NO", 1.0},
                    {"MAKBUZ_BSMKSAYI", 5}};
    for (const auto& d : defaults)
        EXPECT_EQ(dm.Ayar_Ds.fieldByName(QLatin1String(d.field)).value().toString(), d.value.toString()) << d.field;
    dm.Ayar_Ds.post();
    EXPECT_EQ(mainWindow.headers, headersBeforePost + 1) << "header recoloured after post";
    EXPECT_EQ(db.column(QStringLiteral(
                  "SELECT CAST(BLKODU AS INTEGER) || ' ' || MESAJ_TIPI || ' ' || MAKBUZ_BSMKSAYI FROM AYAR")),
              QStringList{QStringLiteral("1 2 5")});
    EXPECT_TRUE(dm.FirmaBilgileriEksik());

    db.execute(QStringLiteral("UPDATE AYAR SET KISAADI = 'Kısa', TICARIUNVANI = 'Ünvan'"));
    EXPECT_FALSE(dm.FirmaBilgileriEksik());
}

TEST(SettingsRow, TheSettingsFormInsistsOnTheCompanyNames)
{
    ConnectedModule db;
    TD_Genel& dm = db.dm();
    SettingsFormSpy form;
    const FormKaydi registration(dm.programAyarFormu, static_cast<ProgramAyarFormuKancasi*>(&form));
    MessageBoxRecorder boxes;
    dm.Ayar_Ds.open();
    dm.Ayar_Ds.append();

    EXPECT_THROW(dm.Ayar_Ds.post(), zv::SilentAbort);
    dm.Ayar_Ds.fieldByName(QStringLiteral("KISAADI")).setValue(QStringLiteral("Kısa"));
    EXPECT_THROW(dm.Ayar_Ds.post(), zv::SilentAbort);
    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Lütfen Firma Kısa adını giriniz!"));
    EXPECT_EQ(boxes.boxes[1].text, QStringLiteral("Lütfen Ticari Ünvanı giriniz!"));
    EXPECT_EQ(form.companyTab, 2);
    EXPECT_EQ(dm.Ayar_Ds.state(), DataSetState::Insert);
    EXPECT_EQ(db.column(QStringLiteral("SELECT COUNT(*) FROM AYAR")), QStringList{QStringLiteral("0")});

    dm.Ayar_Ds.fieldByName(QStringLiteral("TICARIUNVANI")).setValue(QStringLiteral("Ünvan"));
    dm.Ayar_Ds.post();
    EXPECT_EQ(db.column(QStringLiteral("SELECT KISAADI || '/' || TICARIUNVANI FROM AYAR")),
              QStringList{QStringLiteral("Kısa/Ünvan")});

    // A cancelled change is rolled back and recolours the form's header.
    dm.Ayar_Ds.edit();
    dm.Ayar_Ds.fieldByName(QStringLiteral("KISAADI")).setValue(QStringLiteral("Başka"));
    dm.Ayar_Ds.cancel();
    EXPECT_EQ(form.headers, 1);
    EXPECT_EQ(dm.Ayar_Ds.fieldByName(QStringLiteral("KISAADI")).asString(), QStringLiteral("Kısa"));
}

// -------------------------------------------------------------------- personnel

struct PersonnelCardSpy : PersonelKartiKancasi
{
    PersonnelCardSpy(zv::data::DataSet& personnel)
    {
        // The card's own rule: typing a password puts the record into edit,
        // unless the data module is filling the box.
        QObject::connect(&password, &QLineEdit::textChanged, [this, &personnel] {
            if (password.property("tag").toInt() != 1 && !personnel.editing())
                personnel.edit();
        });
    }
    void ilkSekmeyiGoster() override { ++firstTab; }
    QWidget* adiEdit() override { return &name; }
    QWidget* soyadiEdit() override { return &surname; }
    QWidget* kullaniciAdiEdit() override { return &user; }
    QLineEdit* sifreEdit() override { return &password; }
    QLineEdit name, surname, user, password;
    int firstTab = 0;
};

struct RightsFormSpy : YetkiFormuKancasi
{
    void YetkiTreeAktar(const QString& rights) override
    {
        loads << rights;
        tagWhileLoading = tree.property("tag").toInt();
    }
    QWidget* yetkiTree() override { return &tree; }
    QStringList loads;
    QWidget tree;
    int tagWhileLoading = 0;
};

void setPerson(zv::data::DataSet& ds, const char* name, const char* surname, const char* user)
{
    ds.fieldByName(QStringLiteral("ADI")).setValue(QString::fromUtf8(name));
    ds.fieldByName(QStringLiteral("SOYADI")).setValue(QString::fromUtf8(surname));
    ds.fieldByName(QStringLiteral("USERNAME")).setValue(QString::fromUtf8(user));
}

TEST(Personnel, WithoutTheCardKeysComeFromTheGeneratorAndTheCaptionIsCalculated)
{
    ConnectedModule db;
    TD_Genel& dm = db.dm();
    TabloAc(dm.Personel_Ds, QStringLiteral("PERSONEL"), QString(), QString());
    for (const char* user : {"AYSE", "MEHMET"}) {
        dm.Personel_Ds.append();
        EXPECT_EQ(dm.Personel_Ds.fieldByName(QStringLiteral("DURUMU")).asInteger(), 1);
        EXPECT_FALSE(dm.Personel_Ds.fieldByName(QStringLiteral("ARAC_KULLANMA")).isNull());
        EXPECT_EQ(dm.Personel_Ds.fieldByName(QStringLiteral("ARAC_KULLANMA")).asInteger(), 0);
        setPerson(dm.Personel_Ds, "Ayşe", "Işık", user);
        dm.Personel_Ds.post();
    }
    EXPECT_EQ(db.column(QStringLiteral("SELECT BLPERKODU FROM PERSONEL ORDER BY BLPERKODU")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(dm.Personel_Ds.fieldByName(QStringLiteral("YETKI_CAPTION")).asString(),
              QStringLiteral("<Ayşe Işık> adlı kullanıcının"));
}

TEST(Personnel, TheCardChecksItsInputsInOrderAndStoresTheEncipheredPassword)
{
    ConnectedModule db;
    TD_Genel& dm = db.dm();
    PersonnelCardSpy card(dm.Personel_Ds);
    const FormKaydi registration(dm.personelKarti, static_cast<PersonelKartiKancasi*>(&card));
    MessageBoxRecorder boxes;
    TabloAc(dm.Personel_Ds, QStringLiteral("PERSONEL"), QString(), QString());
    dm.Personel_Ds.append();
    EXPECT_EQ(card.firstTab, 1);

    const struct
    {
        const char* name;
        const char* surname;
        const char* user;
        const char* password;
        const char* message;
    } refusals[] = {
        {" ", "Işık", "AYSE", "gizli", "Personel adını giriniz."},
        {"Ayşe", "", "AYSE", "gizli", "Personel soyadını girmelisiniz."},
        {"Ayşe", "Işık", "  ", "gizli", "Personel kullanıcı adını girmelisiniz."},
        {"Ayşe", "Işık", "AYSE", "", "Personel kullanıcı parolasını girmelisiniz."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.message);
        setPerson(dm.Personel_Ds, r.name, r.surname, r.user);
        card.password.setText(QString::fromUtf8(r.password));
        boxes.boxes.clear();
        EXPECT_THROW(dm.Personel_Ds.post(), zv::SilentAbort);
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8(r.message));
        EXPECT_EQ(dm.Personel_Ds.state(), DataSetState::Insert);
    }
    setPerson(dm.Personel_Ds, "Ayşe", "Işık", "AYSE");
    card.password.setText(QStringLiteral("gizli"));
    dm.Personel_Ds.post();
    EXPECT_EQ(db.column(QStringLiteral("SELECT USERPWD FROM PERSONEL")),
              QStringList{zv::app::SifreEncode(QStringLiteral("gizli"))});
}

TEST(Personnel, ScrollingFillsThePasswordBoxAndTheRightsTreeWithoutEditing)
{
    ConnectedModule db;
    TD_Genel& dm = db.dm();
    db.execute(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD) VALUES (1, 'AYSE', '%1')")
                   .arg(zv::app::SifreEncode(QStringLiteral("bir"))));
    db.execute(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD) VALUES (2, 'CEM', '')"));
    db.execute(QStringLiteral("INSERT INTO PERSONEL_YETKI (BLKODU, BLPERSONELKODU, YETKILER) "
                              "VALUES (5, 1, 'ISLEMEKLE' || ASCII_CHAR(13) || ASCII_CHAR(10))"));
    PersonnelCardSpy card(dm.Personel_Ds);
    RightsFormSpy rights;
    const FormKaydi cardRegistration(dm.personelKarti, static_cast<PersonelKartiKancasi*>(&card));
    const FormKaydi rightsRegistration(dm.yetkiFormu, static_cast<YetkiFormuKancasi*>(&rights));

    TabloAc(dm.Personel_Ds, QStringLiteral("PERSONEL"), QString(), QString());
    EXPECT_EQ(card.password.text(), QStringLiteral("bir"));
    EXPECT_EQ(rights.loads.last(), QStringLiteral("ISLEMEKLE\r\n"));
    dm.Personel_Ds.next();
    EXPECT_EQ(card.password.text(), QString());
    EXPECT_EQ(rights.loads.last(), QString());
    EXPECT_EQ(dm.Personel_Ds.state(), DataSetState::Browse);
    EXPECT_EQ(rights.tagWhileLoading, 1);
    EXPECT_EQ(rights.tree.property("tag").toInt(), 0);
    EXPECT_EQ(card.password.property("tag").toInt(), 0);

    // A new person has no rights yet: the tree is cleared.
    rights.loads.clear();
    dm.Personel_Ds.append();
    dm.Personel_Ds.afterScroll(dm.Personel_Ds);
    ASSERT_FALSE(rights.loads.isEmpty());
    for (const QString& load : std::as_const(rights.loads))
        EXPECT_EQ(load, QString());
    dm.Personel_Ds.cancel();

    // Typing into the box is the user's change and does start an edit.
    card.password.setText(QStringLiteral("yeni"));
    EXPECT_EQ(dm.Personel_Ds.state(), DataSetState::Edit);
    dm.Personel_Ds.cancel();
}

TEST(Personnel, DeleteAsksFirstAndNoKeepsTheRow)
{
    ConnectedModule db;
    TD_Genel& dm = db.dm();
    db.execute(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME) VALUES (1, 'AYSE')"));
    TabloAc(dm.Personel_Ds, QStringLiteral("PERSONEL"), QString(), QString());
    MessageBoxRecorder boxes;
    boxes.answers = {QMessageBox::No, QMessageBox::Yes};
    EXPECT_THROW(dm.Personel_Ds.remove(), zv::SilentAbort);
    EXPECT_EQ(db.column(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")), QStringList{QStringLiteral("1")});
    dm.Personel_Ds.remove();
    EXPECT_EQ(db.column(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")), QStringList{QStringLiteral("0")});
    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Bu kaydi silmek istediğinizden emin misiniz?"));
}

TEST(Personnel, AMissingGeneratorStopsThePostInsteadOfStoringKeyMinusOne)
{
    ConnectedModule db;
    TD_Genel& dm = db.dm();
    db.execute(QStringLiteral("DROP GENERATOR PERSONEL_YETKI_GEN"));
    TabloAc(dm.PersonelYetki_Ds, QStringLiteral("PERSONEL_YETKI"), QString(), QString());
    dm.PersonelYetki_Ds.append();
    dm.PersonelYetki_Ds.fieldByName(QStringLiteral("BLPERSONELKODU")).setValue(1.0);
    EXPECT_ANY_THROW(dm.PersonelYetki_Ds.post());
    EXPECT_EQ(db.column(QStringLiteral("SELECT COUNT(*) FROM PERSONEL_YETKI")), QStringList{QStringLiteral("0")});
    EXPECT_FALSE(dm.NewKodu_Tr.active());
}

// --------------------------------------------------------- departments and files

TEST(KeysOnPost, DepartmentsAndStoredFilesDrawTheirKeysAndCommit)
{
    ConnectedModule db;
    TD_Genel& dm = db.dm();
    MessageBoxRecorder boxes;
    TabloAc(dm.PersonelGrup_Ds, QStringLiteral("PERSONEL_DEPARTMAN"), QString(), QString());
    dm.PersonelGrup_Ds.append();
    dm.PersonelGrup_Ds.fieldByName(QStringLiteral("DEPARTMAN")).setValue(QStringLiteral("   "));
    EXPECT_THROW(dm.PersonelGrup_Ds.post(), zv::SilentAbort);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Personel Departman Adını Giriniz !"));
    dm.PersonelGrup_Ds.fieldByName(QStringLiteral("DEPARTMAN")).setValue(QStringLiteral("Kasa"));
    dm.PersonelGrup_Ds.post();

    TabloAc(dm.DosyaKayit_Ds, QStringLiteral("DOSYA"), QString(), QString());
    dm.DosyaKayit_Ds.append();
    dm.DosyaKayit_Ds.fieldByName(QStringLiteral("BAGKODU")).setValue(QStringLiteral("FIRMALOGO"));
    dm.DosyaKayit_Ds.fieldByName(QStringLiteral("FILEDATA")).setValue(QByteArray("\x00\x01\x02", 3));
    dm.DosyaKayit_Ds.post();

    // Committed: another attachment sees both rows under generator keys.
    zv::fb::ConnectParams params = dm.Ana_DB.params;
    zv::fb::Attachment other(params);
    EXPECT_EQ(
        column(other, QStringLiteral("SELECT CAST(BLKODU AS INTEGER) || ' ' || DEPARTMAN FROM PERSONEL_DEPARTMAN")),
        QStringList{QStringLiteral("1 Kasa")});
    params.database = dm.Dosya_DB.params.database;
    zv::fb::Attachment files(params);
    EXPECT_EQ(column(files, QStringLiteral("SELECT CAST(BLKODU AS INTEGER) || ' ' || BAGKODU FROM DOSYA")),
              QStringList{QStringLiteral("1 FIRMALOGO")});
}

// ------------------------------------------------------------------ connections

TEST(Connections, CustomFieldQueriesOpenAfterConnectAndTheirStepNeverFailsIt)
{
    ConnectedModule db;
    TD_Genel& dm = db.dm();
    EXPECT_TRUE(dm.OzelGrup_Q.active());
    EXPECT_TRUE(dm.OzelAlan_Q.active());

    MainWindowSpy mainWindow;
    mainWindow.fail = true;
    const FormKaydi registration(dm.anaPencere, static_cast<AnaPencereKancasi*>(&mainWindow));
    EXPECT_EQ(mainWindow.customFields, 0);

    // Another data module on the same database, with the main window there.
    TD_Genel other;
    other.Ana_DB.params = dm.Ana_DB.params;
    const FormKaydi otherRegistration(other.anaPencere, static_cast<AnaPencereKancasi*>(&mainWindow));
    other.Ana_DB.open();
    EXPECT_TRUE(other.Ana_DB.connected());
    EXPECT_EQ(mainWindow.customFields, 1);
    EXPECT_EQ(mainWindow.last.modul, QStringLiteral("ADRES"));
    EXPECT_EQ(mainWindow.last.grupKodlari, (QStringList{QStringLiteral("GENEL"), QStringLiteral("GENEL")}));
    EXPECT_EQ(mainWindow.last.veriSetleri, (QStringList{QStringLiteral("KAYITLISTE"), QStringLiteral("ETIKET")}));
    EXPECT_EQ(mainWindow.last.grupQ, &other.OzelGrup_Q);
    EXPECT_EQ(mainWindow.last.alanQ, &other.OzelAlan_Q);
}

// A log-off closes the connections and the next login opens them again: the
// data module's data sets must work on the new connection.
TEST(Connections, DataSetsWorkAgainAfterReconnecting)
{
    ConnectedModule db;
    TD_Genel& dm = db.dm();
    dm.Ayar_Ds.open();
    dm.Ana_DB.close();
    EXPECT_FALSE(dm.Ayar_Ds.active());
    EXPECT_FALSE(dm.Ana_Tr.active());
    dm.Ana_DB.open();
    dm.Ayar_Ds.open();
    dm.Ayar_Ds.append();
    dm.Ayar_Ds.post();
    EXPECT_EQ(db.column(QStringLiteral("SELECT COUNT(*) FROM AYAR")), QStringList{QStringLiteral("1")});
}

} // namespace

namespace {

// A restore's swap cut short between its two renames (a kill, a power cut)
// leaves no DATA.FDB; the next start puts a database back under the name
// before it would create an empty one, and tells what it did.
TEST(DatabaseCreation, AStartPutsBackTheDatabaseARestoreLeftMissing)
{
    ConnectedModule first;
    first.execute(QStringLiteral("INSERT INTO AYAR (BLKODU, KISAADI) VALUES (1, 'ONCE')"));
    const zv::backup::ServisBaglantisi baglanti =
        zv::backup::servisBaglantisi({QStringLiteral("user_name=SYSDBA"),
                                      QStringLiteral("password=") + QString::fromLatin1(ConnectedModule::kPassword)},
                                     {});
    const QString calisma = first.home.path() + QStringLiteral("run/");
    ASSERT_TRUE(QDir().mkpath(calisma));
    QList<zv::backup::GeriYuklemeIsi> isler;
    for (const QString& ad : {QStringLiteral("DATA"), QStringLiteral("DOSYA")}) {
        zv::backup::veritabaniYedekle(baglanti, first.home.dataFolder() + ad + QStringLiteral(".FDB"),
                                      calisma + ad + QStringLiteral(".IBK"), {});
        isler.append({calisma + ad + QStringLiteral(".IBK"), first.home.dataFolder() + ad + QStringLiteral(".FDB")});
    }
    first.execute(QStringLiteral("UPDATE AYAR SET KISAADI='SONRA'"));
    first.module.reset();

    // The disk at the moment DATA.FDB had been moved aside; the restore itself
    // is then failed, which moves everything back in this process.
    QTemporaryDir kesilen;
    const auto kesildi = [&](const zv::backup::DosyaDegisimi&) {
        for (const QString& ad : QDir(first.home.dataFolder()).entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(first.home.dataFolder() + ad, kesilen.filePath(ad)));
        throw std::runtime_error("kesildi");
    };
    EXPECT_THROW(zv::backup::guvenliGeriYukle(baglanti, isler, {}, &geriYuklenenVeritabaniniDenetle, kesildi),
                 zv::backup::GeriYuklemeHatasi);
    ASSERT_FALSE(QFile::exists(kesilen.filePath(QStringLiteral("DATA.FDB"))));

    const auto basla = [&](const QString& klasor, QString& mesaj) {
        session::oturum().VeritabaniYolu = klasor;
        TD_Genel dm;
        dm.ServerModuHazirla(zv::app::test::closedPort(),
                             [&](const zv::backup::Toparlama& toparlama) { mesaj = toparlama.mesaj; });
        dm.Ana_DB.open();
        const QStringList ayar = column(dm.Ana_DB.attachment(), QStringLiteral("SELECT KISAADI FROM AYAR"));
        EXPECT_EQ(QDir(klasor).entryList(QDir::Files),
                  QStringList({QStringLiteral("DATA.FDB"), QStringLiteral("DOSYA.FDB")}));
        return ayar;
    };
    QString mesaj;
    // The restore that failed: the old rows, nothing to tell.
    EXPECT_EQ(basla(first.home.dataFolder(), mesaj), QStringList{QStringLiteral("SONRA")});
    EXPECT_TRUE(mesaj.isEmpty());

    // The restore that was cut short after its checks: it is completed.
    QTemporaryDir tamamlanan;
    QTemporaryDir eski; // the same without the mark of the checks (as an earlier version left it)
    for (const QString& ad : QDir(kesilen.path()).entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(kesilen.filePath(ad), tamamlanan.filePath(ad)));
        if (ad != zv::backup::kDenetlendiIsareti)
            ASSERT_TRUE(QFile::copy(kesilen.filePath(ad), eski.filePath(ad)));
    }
    EXPECT_EQ(basla(tamamlanan.path(), mesaj), QStringList{QStringLiteral("ONCE")});
    EXPECT_TRUE(mesaj.startsWith(QStringLiteral("Yarım kalan geri yükleme tamamlandı: DATA.FDB veritabanı ")))
        << mesaj.toStdString();
    // The user is told from when, and the file with the newer work is kept.
    EXPECT_TRUE(mesaj.contains(zv::backup::yedekZamani(isler[0].yedek) + QStringLiteral(" tarihli yedekten")))
        << mesaj.toStdString();
    const QString saklanan = QDir(tamamlanan.path()).filePath(zv::backup::kGeriYuklemeOncesi);
    EXPECT_EQ(QDir(saklanan).entryList(QDir::Files),
              QStringList({QStringLiteral("DATA.FDB"), QStringLiteral("DOSYA.FDB")}));
    EXPECT_EQ(basla(saklanan, mesaj), QStringList{QStringLiteral("SONRA")});
    mesaj.clear();
    mesaj.clear();
    EXPECT_EQ(basla(eski.path(), mesaj), QStringList{QStringLiteral("SONRA")});
    EXPECT_TRUE(mesaj.startsWith(QStringLiteral("DATA.FDB veritabanı dosyası bulunamadı: yarım kalan bir geri "
                                                "yüklemeden önceki dosyası yerine konuldu.")))
        << mesaj.toStdString();
}

// A rebuild of the maintenance form cut short (a kill, a power cut) leaves a
// backup and a restored copy beside a database, often tens of megabytes; the
// next start removes them, with a line each in the error log.
TEST(DatabaseCreation, AStartRemovesWhatACutShortRebuildLeft)
{
    ConnectedModule first;
    first.module.reset();
    const QString klasor = first.home.dataFolder();
    const QStringList artiklar = {klasor + QStringLiteral("DATA.FBK"), klasor + QStringLiteral("DATA.FDB2"),
                                  klasor + QStringLiteral("DOSYA.FBK")};
    for (const QString& artik : artiklar)
        zv::test::writeFileBytes(artik, QByteArray(4096, 'k'));
    session::oturum().VeritabaniYolu = klasor;
    QStringList kayitlar;
    TD_Genel dm;
    dm.ServerModuHazirla(zv::app::test::closedPort(),
                         [&](const zv::backup::Toparlama& toparlama) { kayitlar = toparlama.kayitlar; });
    QStringList beklenen;
    for (const QString& artik : artiklar) {
        EXPECT_FALSE(QFileInfo::exists(artik)) << artik.toStdString();
        beklenen << QStringLiteral("Yarım kalan dosya bakımının artığı silindi: ") + QDir::toNativeSeparators(artik);
    }
    EXPECT_EQ(kayitlar, beklenen);
    dm.Ana_DB.open();
    EXPECT_TRUE(dm.Ana_DB.connected());
}

} // namespace
