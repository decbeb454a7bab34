/*
 * Checks the password change dialog by what counts afterwards: the message, the stored form and
 * whether a login takes the new password and refuses the old one. The cases cover an ordinary
 * person, the administrator on the embedded engine, a user on a Firebird server, and a commit that
 * the database refuses. The dialog compares the old password with the one in the session, so the
 * session must be filled before a change is tried and emptied afterwards. The last part covers the
 * small prompt that asks for the session's password again.
 */
#include "app/data/servermode.h"
#include "app/login/loginserver.h"
#include "app/mainwindow/anaf.h"
#include "app/people/k_miniloginf.h"
#include "app/people/k_sifredegf.h"
#include "platform/fb/attachment.h"
#include "platform/fb/error.h"
#include "platform/text/cp1254.h"

#include "tests/app/people/peoplefixture.h"
#include "tests/support/fbtestdb.h"
#include "tests/support/scoped.h"

#include <QDir>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QPushButton>

namespace zv::people {
namespace {

// Logs in person 7 and opens the dialog before each test. Tests may still change the session
// afterwards, because the dialog goes by its state at the time of the click.
class SifreDegistirme : public test::PersonelTesti
{
protected:
    void SetUp() override
    {
        PersonelTesti::SetUp();
        kisiEkle(7, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("eski1"));
        session::oturum().SysdbaMi = false;
        session::oturum().KullaniciAdi = QStringLiteral("ayse");
        session::oturum().KullaniciSifresi = QStringLiteral("eski1");
        session::oturum().ServerPersonelBlKodu = 7;
        form = std::make_unique<TK_SifreDegF>();
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        // The base class resets the user between tests but not this password, so it is cleared
        // here.
        session::oturum().KullaniciSifresi.clear();
        PersonelTesti::TearDown();
    }
    QLineEdit* kutu(const char* ad) const { return form->findChild<QLineEdit*>(QLatin1String(ad)); }
    // Runs one whole attempt. click() calls the handler directly, so message, focus and result can
    // be checked as soon as this returns.
    void doldur(const QString& eski, const QString& yeni, const QString& tekrar)
    {
        kutu("EditESKI")->setText(eski);
        kutu("EditYENI")->setText(yeni);
        kutu("EditTEKRAR")->setText(tekrar);
        form->findChild<QPushButton*>(QStringLiteral("ButtonDEGISTIR"))->click();
    }

    static bool kabul(const QString& cevap)
    {
        // Fields in the answer are separated by the two characters "^M". An empty error field is
        // therefore followed at once by the next separator, and an answer with an error text does
        // not match. BLKODU=7 ties the answer to the person from SetUp.
        return cevap.contains(QStringLiteral("^MSERVER_ERROR=^M")) && cevap.contains(QStringLiteral("BLKODU=7"));
    }

    std::unique_ptr<TK_SifreDegF> form;
};

TEST_F(SifreDegistirme, ChecksComeInOrderAndPointAtTheirBox)
{
    struct Durum
    {
        const char* eski;
        const char* yeni;
        const char* tekrar;
        const char* mesaj;
        const char* kutu;
    };
    // Each row passes the checks of the rows above and fails the next one. The third row shows
    // that an empty repetition is reported as missing, not as a mismatch; the fourth differs only
    // in case, so "x" and "X" do not match.
    const Durum durumlar[] = {
        {"", "x", "x", "Eski şifreyi girmelisiniz.", "EditESKI"},
        {"eski1", "", "x", "Yeni şifreyi girmelisiniz.", "EditYENI"},
        {"eski1", "x", "", "Şifre Tekrarını girmelisiniz.", "EditTEKRAR"},
        {"eski1", "x", "X", "Girdiğiniz yeni şifreler uyumsuz.", "EditTEKRAR"},
        // The login password is compared exactly.
        {"ESKI1", "x", "x", "Girdiğiniz eski şifre uyumsuz.", "EditESKI"},
    };
    for (const Durum& d : durumlar) {
        doldur(QString::fromUtf8(d.eski), QString::fromUtf8(d.yeni), QString::fromUtf8(d.tekrar));
        EXPECT_EQ(sonMesaj(), QString::fromUtf8(d.mesaj)) << d.mesaj;
        EXPECT_EQ(form->focusWidget(), kutu(d.kutu)) << d.mesaj;
        // A dialog's result starts at 0, which is also the value of Rejected, so this says that
        // the attempt was not accepted.
        EXPECT_EQ(form->result(), 0) << d.mesaj;
    }
    // Read once after all five attempts: none of them may have touched the stored password.
    EXPECT_EQ(deger(QStringLiteral("SELECT USERPWD FROM PERSONEL WHERE BLPERKODU=7")).toString(),
              app::SifreEncode(QStringLiteral("eski1")));
}

TEST_F(SifreDegistirme, NewPasswordWithAQuoteLogsInOverTcpAndTheOldOneIsRefused)
{
    // Shows that the login works before the change, so the refusal at the end can be put down to
    // the change.
    ASSERT_TRUE(kabul(giris(QStringLiteral("AYSE"), QStringLiteral("eski1"))));
    // The quote would end a string literal early if the password were pasted into an SQL text.
    doldur(QStringLiteral("eski1"), QStringLiteral("a'b"), QStringLiteral("a'b"));
    EXPECT_EQ(sonMesaj(), QStringLiteral("Kullanıcı şifreniz değiştirildi."));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(kabul(giris(QStringLiteral("ayse"), QStringLiteral("a'b"))));
    EXPECT_FALSE(kabul(giris(QStringLiteral("ayse"), QStringLiteral("eski1"))));
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
}

// A password the stored form cannot hold is refused on "Yeni Şifre" and not
// stored: the old password still logs in and an empty one never does.
TEST_F(SifreDegistirme, ANewPasswordThatCannotBeStoredIsRefusedAndTheOldOneStays)
{
    // Cyrillic letters, a mix of storable and Japanese ones, and a lowered "İ", which becomes an
    // "i" followed by a combining dot that code page 1254 does not have.
    for (const QString& yeni :
         {QStringLiteral("пароль1"), QStringLiteral("şifre日本"), QStringLiteral("İzmir").toLower()}) {
        doldur(QStringLiteral("eski1"), yeni, yeni);
        // The message text marks its line breaks with "^M", while the box shows real ones.
        EXPECT_EQ(sonMesaj(), app::SaklanamayanSifreMetni().replace(QStringLiteral("^M"), QStringLiteral("\n")))
            << yeni.toStdString();
        EXPECT_EQ(form->focusWidget(), kutu("EditYENI"));
        EXPECT_EQ(form->result(), 0);
    }
    // None of the three attempts may leave a trace, not even the part of "şifre日本" that could be
    // stored.
    EXPECT_EQ(deger(QStringLiteral("SELECT USERPWD FROM PERSONEL WHERE BLPERKODU=7")).toString(),
              app::SifreEncode(QStringLiteral("eski1")));
    EXPECT_TRUE(kabul(giris(QStringLiteral("AYSE"), QStringLiteral("eski1"))));
    EXPECT_FALSE(kabul(giris(QStringLiteral("AYSE"), QString())));
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
}

TEST_F(SifreDegistirme, EncipheredZeroByteIsStoredWhole)
{
    // A letter whose enciphered byte is 0 at the first place of the key.
    QString sifir;
    // Searches for the letter instead of fixing it: each byte from 1 to 255 is turned into a
    // CP1254 character, put before "xy" and enciphered, until the result begins with a zero
    // character. Byte 0 is left out, as it would be a zero in the password itself.
    for (int b = 1; b < 256 && sifir.isEmpty(); ++b) {
        const QString harf = text::fromCp1254(QByteArray(1, char(b)));
        if (app::SifreEncode(harf + QStringLiteral("xy")).startsWith(QChar(0)))
            sifir = harf + QStringLiteral("xy");
    }
    // Without such a letter the rest would prove nothing.
    ASSERT_FALSE(sifir.isEmpty());
    doldur(QStringLiteral("eski1"), sifir, sifir);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // A value cut at its first zero would come back empty here.
    EXPECT_EQ(deger(QStringLiteral("SELECT USERPWD FROM PERSONEL WHERE BLPERKODU=7")).toString(),
              app::SifreEncode(sifir));
    EXPECT_TRUE(kabul(giris(QStringLiteral("AYSE"), sifir)));
}

TEST_F(SifreDegistirme, AdministratorOnTheEmbeddedEngineGetsANewVerifier)
{
    // Replaces the person from SetUp although the dialog is already open; the message for
    // administrators below shows that the click used the new values.
    session::oturum().SysdbaMi = true;
    session::oturum().KullaniciAdi = QStringLiteral("SYSDBA");
    session::oturum().KullaniciSifresi = QStringLiteral("masterkey");
    // A precondition of this test: on the embedded engine there is no server user to alter, so the
    // verifier in the database is what must change.
    ASSERT_TRUE(app::gomuluMotor(dm().Ana_DB.params.database));
    doldur(QStringLiteral("masterkey"), QStringLiteral("yeni'1"), QStringLiteral("yeni'1"));
    EXPECT_EQ(sonMesaj(), QStringLiteral("Yetkili şifreniz değiştirildi."));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Each check has a transaction of its own and ends it, so it sees what the dialog has
    // committed.
    const auto kontrol = [](const QString& sifre) {
        fb::Transaction tr(dm().Ana_DB.attachment());
        const app::YoneticiSifresi cevap = app::yoneticiSifresiKontrol(tr, sifre);
        tr.commit();
        return cevap;
    };
    EXPECT_EQ(kontrol(QStringLiteral("yeni'1")), app::YoneticiSifresi::Dogru);
    EXPECT_EQ(kontrol(QStringLiteral("masterkey")), app::YoneticiSifresi::Yanlis);
    fb::Transaction tr(dm().Ana_DB.attachment());
    // The suite shares this database, so the administrator's former password is put back for the
    // tests that follow.
    app::yoneticiDogrulayiciYaz(tr, QStringLiteral("masterkey"));
    tr.commit();
}

// The database refuses the commit of the new password (its own commit trigger,
// while the session asks for it): the change goes back out of the shared main
// transaction, the failure reaches the user and the dialog stays open. A later
// commit of that transaction, by any other save, stores nothing of it.
TEST_F(SifreDegistirme, ARefusedCommitLeavesNoNewPasswordForALaterCommit)
{
    // Switches the refusal on or off through a context variable of the connection. It outlives the
    // transaction that sets it, and NULL removes it again.
    const auto onayRed = [](bool red) {
        fb::Transaction tr(dm().Ana_DB.attachment());
        fb::Statement s(tr,
                        QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'SIFRE_ONAY_RED', %1) "
                                       "FROM RDB$DATABASE")
                            .arg(red ? QStringLiteral("'1'") : QStringLiteral("NULL")));
        s.execute();
        (void)s.fetch();
        s.close();
        // Must be a rollback. The variable is already set, so a commit here would fire the trigger
        // and be refused itself.
        tr.rollback();
    };
    modul->execute(QStringLiteral("CREATE EXCEPTION SIFRE_ONAY_YOK 'commit refused'"));
    // Fires at each commit, but raises only while the variable is '1', so commits with the flag
    // off pass as usual.
    modul->execute(QStringLiteral("CREATE TRIGGER SIFRE_ONAY_DENETIMI ON TRANSACTION COMMIT AS BEGIN "
                                  "IF (RDB$GET_CONTEXT('USER_SESSION', 'SIFRE_ONAY_RED') = '1') THEN "
                                  "EXCEPTION SIFRE_ONAY_YOK; END"));
    // The order counts: with the flag still on, the commits of the two DROP statements would be
    // refused, and the exception cannot be dropped while the trigger refers to it.
    const auto kaldir = qScopeGuard([&onayRed] {
        onayRed(false);
        modul->execute(QStringLiteral("DROP TRIGGER SIFRE_ONAY_DENETIMI"));
        modul->execute(QStringLiteral("DROP EXCEPTION SIFRE_ONAY_YOK"));
    });

    onayRed(true);
    doldur(QStringLiteral("eski1"), QStringLiteral("yeni2"), QStringLiteral("yeni2"));
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_NE(sonMesaj(), QStringLiteral("Kullanıcı şifreniz değiştirildi."));
    // Exactly one error, and it is the one raised by the trigger, so the attempt did get as far as
    // the commit.
    ASSERT_EQ(hatalar.size(), 1);
    EXPECT_TRUE(hatalar.first().contains(QLatin1String("SIFRE_ONAY_YOK"))) << hatalar.first().toStdString();

    // With the refusal lifted, a commit of the main transaction would now store a change that was
    // still pending in it. The column must hold "eski1" all the same.
    onayRed(false);
    if (dm().Ana_Tr.active())
        dm().Ana_Tr.commit();
    EXPECT_EQ(deger(QStringLiteral("SELECT USERPWD FROM PERSONEL WHERE BLPERKODU=7")).toString(),
              app::SifreEncode(QStringLiteral("eski1")));
    EXPECT_TRUE(kabul(giris(QStringLiteral("AYSE"), QStringLiteral("eski1"))));
}

// Through a real Firebird server: the server's own user management takes the
// new password at once and refuses the old one, and the verifier in DATA.FDB
// follows. The change is made for a throw-away user logged in as the
// administrator would be (the connection's own user, with the database's
// administrator role), so the server's SYSDBA password is never touched.
TEST(SifreDegistirmeSunucuda, TheServerTakesTheNewPasswordAndRefusesTheOldOne)
{
    // Needs a server named in the environment and is skipped without one. It does not use the
    // fixture above, so it builds its own database, module and session values.
    const std::optional<zv::test::FbServer> sunucu = zv::test::fbServerFromEnvironment();
    if (!sunucu)
        GTEST_SKIP() << "ZELVANOR_FB_SERVER / ZELVANOR_FB_PASSWORD not set";
    // A small DATA.FDB on the server: what the connection's own steps read and
    // the administrator password's verifier.
    QTemporaryDir klasor;
    fb::ConnectParams yonetici;
    yonetici.database = sunucu->databaseAt(QDir(klasor.path()).filePath(QStringLiteral("DATA.FDB")));
    yonetici.password = sunucu->password;
    {
        // The inner block closes the creating connection before the test goes on to use the
        // database.
        fb::Attachment yeni;
        yeni.create(yonetici);
        for (const char* ddl :
             {"CREATE TABLE ZV_YONETICI (BLKODU DOUBLE PRECISION NOT NULL PRIMARY KEY, TUZ VARCHAR(64), "
              "TEKRAR INTEGER, OZET VARCHAR(128))",
              "CREATE TABLE OZELALANGRUP (BLKODU DOUBLE PRECISION NOT NULL, BASLIK VARCHAR(25), AKTIF VARCHAR(1), "
              "MODUL VARCHAR(30), SIRALAMA INTEGER)",
              "CREATE TABLE OZELALANTANIM (BLKODU DOUBLE PRECISION NOT NULL, BLGRUPKODU DOUBLE PRECISION, "
              "BASLIK VARCHAR(25), AKTIF VARCHAR(1), SIRALAMA INTEGER, VERITIPI INTEGER, UZUNLUK INTEGER, "
              "SECENEKLER BLOB SUB_TYPE TEXT, FILTRELEMEAKTIF VARCHAR(1))"})
            yeni.executeImmediate(QString::fromLatin1(ddl));
    }
    app::test::SessionState durum;
    app::TD_Genel modul;

    // The process number keeps runs at the same time on one server from taking each other's user.
    const QString kullanici = QStringLiteral("ZV_SIFRE_%1").arg(QCoreApplication::applicationPid());
    {
        fb::Attachment baglanti(yonetici);
        baglanti.executeImmediate(QStringLiteral("CREATE USER %1 PASSWORD 'eski1'").arg(kullanici));
        baglanti.executeImmediate(QStringLiteral("GRANT RDB$ADMIN TO USER %1").arg(kullanici));
        fb::Transaction tr(baglanti);
        // The verifier starts with the same password as the server user, so both sides agree
        // before the change.
        app::yoneticiDogrulayiciYaz(tr, QStringLiteral("eski1"));
        tr.commit();
    }
    // The user lives on the server, not in the temporary folder, so it has to be dropped even when
    // an assertion ends the test early. Exceptions are caught because a guard runs in a
    // destructor, where one getting out would end the program.
    const auto kullaniciyiSil = qScopeGuard([&yonetici, &kullanici] {
        try {
            fb::Attachment(yonetici).executeImmediate(QStringLiteral("DROP USER %1").arg(kullanici));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the throw-away user stays on the server: " << e.what();
        }
    });
    // Declared after modul, so it ends before the module that it points to is destroyed.
    const zv::test::ScopedValue modulu(app::D_Genel, &modul);
    const auto sifreyiUnut = qScopeGuard([] { session::oturum().KullaniciSifresi.clear(); });

    fb::ConnectParams kendi = yonetici;
    kendi.user = kullanici;
    kendi.password = QStringLiteral("eski1");
    modul.Ana_DB.params = kendi;
    // The role is named for this connection only. The copy in kendi stays without it, and the two
    // login attempts at the end need nothing but the name and password.
    modul.Ana_DB.params.role = QStringLiteral("RDB$ADMIN");
    modul.Ana_DB.open();
    // The connected user is not SYSDBA, but this flag is what sends the dialog down the
    // administrator's path.
    session::oturum().SysdbaMi = true;
    session::oturum().KullaniciSifresi = QStringLiteral("eski1");
    // The fixture's SetUp does not run here, so the message type is set by hand to the same value.
    session::oturum().MesajTipi = 1;

    app::test::MessageBoxRecorder kutular;
    {
        TK_SifreDegF form;
        form.show();
        form.findChild<QLineEdit*>(QStringLiteral("EditESKI"))->setText(QStringLiteral("eski1"));
        form.findChild<QLineEdit*>(QStringLiteral("EditYENI"))->setText(QStringLiteral("ye'ni2"));
        form.findChild<QLineEdit*>(QStringLiteral("EditTEKRAR"))->setText(QStringLiteral("ye'ni2"));
        form.findChild<QPushButton*>(QStringLiteral("ButtonDEGISTIR"))->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // Fatal, because last() must not be called on an empty list.
    ASSERT_FALSE(kutular.boxes.isEmpty());
    EXPECT_EQ(kutular.boxes.last().text, QStringLiteral("Yetkili şifreniz değiştirildi."));
    modul.Ana_DB.close();

    kendi.password = QStringLiteral("ye'ni2");
    // Opening a connection is the test of the password: the server itself must take the new one,
    // and below refuse the old one.
    EXPECT_NO_THROW(fb::Attachment{kendi});
    kendi.password = QStringLiteral("eski1");
    EXPECT_THROW(fb::Attachment{kendi}, fb::Error);
    fb::Attachment baglanti(yonetici);
    fb::Transaction tr(baglanti);
    // The second half of the change: the verifier in the database must agree with the server's own
    // user.
    EXPECT_EQ(app::yoneticiSifresiKontrol(tr, QStringLiteral("ye'ni2")), app::YoneticiSifresi::Dogru);
    EXPECT_EQ(app::yoneticiSifresiKontrol(tr, QStringLiteral("eski1")), app::YoneticiSifresi::Yanlis);
    tr.commit();
}

// ---- the tray prompt

class TrayParolasi : public test::PersonelTesti
{};

TEST_F(TrayParolasi, WrongAnswersAreToldUntilTheRightOneOrCancel)
{
    mainwindow::TAnaF ana;
    session::oturum().KullaniciSifresi = QStringLiteral("Gizli");
    QStringList gorulen;
    // Answers the prompts in turn: a text confirmed with a space, or (empty) "Vazgeç".
    std::function<void(QStringList)> cevapla = [&](QStringList cevaplar) {
        // The step works on its own copy of the answers, takes the first and leaves the rest to
        // the next prompt. It is queued before MiniLoginSor is called, since that call blocks
        // until the prompts are done.
        modalda([&, cevaplar](QWidget* w) mutable {
            auto* istem = qobject_cast<TK_MiniLoginF*>(w);
            ASSERT_NE(istem, nullptr);
            gorulen << istem->windowTitle();
            const QString metin = cevaplar.takeFirst();
            // The next step is queued before this prompt is answered. Passing w makes the wait
            // skip this prompt while it closes; otherwise the second answer could go to the first
            // window.
            if (!cevaplar.isEmpty())
                modalda([&, cevaplar](QWidget*) { cevapla(cevaplar); }, w);
            if (metin.isEmpty()) {
                istem->findChild<QPushButton*>(QStringLiteral("ButtonVAZGEC"))->click();
                return;
            }
            auto* kutu = istem->findChild<QLineEdit*>(QStringLiteral("EditSIFRE"));
            tuslar(kutu, metin);
            // The space confirms the text typed before it, so it is sent as a key press of its own
            // and is not part of the answer.
            QKeyEvent bosluk(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(kutu, &bosluk);
        });
    };
    // The case counts: "gizli" is wrong and is told, then the right one.
    cevapla({QStringLiteral("gizli"), QStringLiteral("Gizli")});
    EXPECT_TRUE(ana.MiniLoginSor());
    // One title per prompt: the wrong answer led to a second prompt, the right one ended the
    // series.
    EXPECT_EQ(gorulen, (QStringList{"Login", "Login"}));
    EXPECT_EQ(sonMesaj(), QStringLiteral("Şifrenizi Yanlış Girdiniz !"));

    // A wrong answer and then the empty one, which clicks cancel: the call must return false
    // instead of asking a third time.
    cevapla({QStringLiteral("yanlis"), QString()});
    EXPECT_FALSE(ana.MiniLoginSor());
    session::oturum().KullaniciSifresi.clear();
}

} // namespace
} // namespace zv::people
