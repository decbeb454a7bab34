/*
 * Tests the main window TAnaF and a few helpers around it: caption text, menu rights, start-up,
 * log-off, hiding, closing and the server clock. Most tests run on a fixture that connects fresh
 * databases and replaces the window's outside steps with hooks that append a word to a list. A
 * test sets session values, settings or answers for message boxes, triggers the window, lets
 * pending events run with settle(), and then compares the recorded steps and box texts. The
 * session object and the data module pointer are global, so tests set what they depend on before
 * they trigger anything.
 */
#include "app/mainwindow/anaf.h"

#include "app/forms/messages.h"
#include "app/forms/storedfiles.h"
#include "app/program/caption.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"
#include "app/shell/k_mesajf.h"
#include "app/shell/kvjvtabmenu.h"
#include "library/controls/kvwinbutton.h"
#include "platform/core/guard.h"
#include "platform/desktop/wincolor.h"
#include "platform/fb/generator.h"
#include "platform/image/jpeg.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/balloonhint.h"
#include "tests/app/data/datamodulefixture.h"
#include "tests/app/mainwindow/freshstartfixture.h"
#include "tests/app/shell/childform.h"
#include "tests/support/filebytes.h"
#include "tests/support/scoped.h"

#include <QApplication>
#include <QLabel>
#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QSystemTrayIcon>
#include <QtTest/QTest>

#include <cstdlib>
#include <deque>

namespace {

using zv::app::test::ConnectedModule;
using zv::app::test::MessageBoxRecorder;
using zv::forms::test::settle;
using zv::mainwindow::TAnaF;

// Closes the SQL string literal it stands in, appends a carriage return and a line feed with
// Firebird's ASCII_CHAR, and opens a new literal. 'A + kCrLf + B' thus becomes 'A' ||
// ASCII_CHAR(13) || ASCII_CHAR(10) || 'B'. The text around it must therefore supply the first and
// last quote.
const QString kCrLf = QStringLiteral("' || ASCII_CHAR(13) || ASCII_CHAR(10) || '");

// A child window that keeps its unsaved work: it refuses to close.
class RefusingForm : public QWidget
{
protected:
    // An ignored close event makes close() return false, and the QMdiSubWindow around the form
    // then ignores its own close as well. Tests that are done with such a form have to delete the
    // sub window, since closing it cannot work.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// The main window over a data module connected to fresh databases, with the
// steps of later parts recorded instead of run.
class MainWindowTest : public ::testing::Test
{
public:
    MainWindowTest()
    {
        // The global pointer is set before the window is built, so code reached through the window
        // finds the connected module from its first moment. This is why the window is created in
        // the body and not in an initialiser.
        zv::app::D_Genel = &module.dm();
        window = std::make_unique<TAnaF>();
        // A bare program name means that no switch such as "-G" or "-sp" is in force; tests that
        // need one call setArguments again.
        window->setArguments({QStringLiteral("zelvanor")});
        // This is a reference to the window's own hook table, so each assignment takes effect at
        // once. The lambdas capture the fixture, and a test may replace one of them again for its
        // own needs.
        auto& hooks = window->kancalar();
        hooks.programiSonlandir = [this] { steps << QStringLiteral("end"); };
        hooks.girisYap = [this] {
            steps << QStringLiteral("login");
            // The member is read at the time of the call, so a test can still change the result
            // after the fixture has been built.
            return loginSucceeds;
        };
        hooks.yedekKontrol = [this] { steps << QStringLiteral("backup"); };
        hooks.geriYukle = [this] { steps << QStringLiteral("restore"); };
        hooks.sirketBilgileriGir = [this] {
            steps << QStringLiteral("company form");
            // Unless the test asks for it, the row stays missing after the form, and the
            // continuation has to notice that and ask again.
            if (companyFormFills)
                setCompany();
        };
        hooks.varsayilanIslemTurleriEkle = [this] {
            // No types are written to the database here. The announcement of the default types, as
            // a box or a balloon, is what the tests look for after this step.
            steps << QStringLiteral("default types");
            return true;
        };
    }
    ~MainWindowTest() override
    {
        // The window goes first, while the module and the global pointer are still valid. Left to
        // the member destructors, it would be destroyed after the pointer had been cleared.
        // Clearing the pointer afterwards keeps it from dangling once the module is gone.
        window.reset();
        zv::app::D_Genel = nullptr;
    }

    void setCompany()
    {
        // Matching on BLKODU makes the call repeatable: with no row 1 it inserts one, otherwise it
        // updates that row. The start-up treats the company data as entered once this row is
        // there.
        module.execute(QStringLiteral("UPDATE OR INSERT INTO AYAR (BLKODU, KISAADI, TICARIUNVANI) "
                                      "VALUES (1, 'KISA', 'UNVAN') MATCHING (BLKODU)"));
    }

    // The company logo row of DOSYA.FDB, FILEDATA as given.
    void storeLogo(const QString& name, const QByteArray& fileData)
    {
        // The row is written in a transaction of its own and committed, because the window reads
        // it in another transaction, which cannot see uncommitted work. It is a plain insert with
        // a fixed key, meant for one call in a test.
        zv::fb::Transaction transaction(module.dm().Dosya_DB.attachment());
        zv::fb::Statement insert(transaction,
                                 QStringLiteral("INSERT INTO DOSYA (BLKODU, BAGKODU, DOSYAADI, FILEDATA) "
                                                "VALUES (1, 'FIRMALOGO', :NAME, :DATA)"));
        insert.setParam(QStringLiteral("NAME"), name);
        insert.setParam(QStringLiteral("DATA"), fileData);
        insert.execute();
        transaction.commit();
    }

    QMdiSubWindow* addChild(QWidget* form, const QString& name)
    {
        // The name goes on the form and not on the sub window around it, so lookups must go
        // through widget()->objectName().
        form->setObjectName(name);
        QMdiSubWindow* sub = window->mdiArea()->addSubWindow(form);
        // A successful close then destroys the sub window together with its form. Tests hold it in
        // a QPointer and read a null pointer as "closed", after settle() has let the deferred
        // deletion happen.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        return sub;
    }

    // Shows the window as after the start-up, so that no continuation runs.
    void showStarted()
    {
        // The flag has to be cleared before show(), because activating the window while it is set
        // starts the continuation with its login.
        window->BaslangicBekliyor = false;
        window->show();
        // Being the active window matters for later checks too: QMdiArea::activeSubWindow() gives
        // null while the area's window is not active.
        QApplication::setActiveWindow(window.get());
        settle();
    }

    void startUp()
    {
        // Posts the start-up message directly, so the continuation can run without the window
        // being shown. The event queue takes ownership of the new event. Since settle() processes
        // the queue before returning, callers can compare steps and boxes straight away. With
        // BaslangicBekliyor false the message has no effect.
        QCoreApplication::postEvent(window.get(), new QEvent(zv::mainwindow::WM_APPSTATUP));
        settle();
    }

    QStringList boxTexts() const
    {
        // The texts come in the order in which the boxes appeared. The recorder keeps collecting
        // during a test, so a test with several rounds must clear it between them.
        QStringList texts;
        for (const auto& box : boxes.boxes)
            texts << box.text;
        return texts;
    }

    // Declared before the window, so it is constructed earlier and destroyed later than everything
    // that uses the databases.
    ConnectedModule module;
    MessageBoxRecorder boxes;
    std::unique_ptr<TAnaF> window;
    // Holds one word for each hook call, in call order. Comparing the whole list shows both that
    // the expected steps ran and that no other recorded step ran.
    QStringList steps;
    bool loginSucceeds = true;
    bool companyFormFills = false;
};

// ------------------------------------------------------------------ caption

TEST(Caption, VersionTextsGiveTheCaption)
{
    const std::pair<const char*, const char*> cases[] = {
        {"s1.02.01", "KORVEDAN Zelvanor s1.02.01"},
        {"s1.02.01.07", "KORVEDAN Zelvanor s1.02.01 (Beta-07)"},
        {"s1.02.01.7", "KORVEDAN Zelvanor s1.02.01"},
        {"s1.02.01.123", "KORVEDAN Zelvanor s1.02.01"},
    };
    for (const auto& [version, caption] : cases)
        EXPECT_EQ(zv::program::baslikMetni(QString::fromLatin1(version)), QString::fromLatin1(caption)) << version;
}

TEST_F(MainWindowTest, TheCaptionIsTheTitleOfTheWindowTheApplicationAndTheTray)
{
    window->BaslikAyarla();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KORVEDAN Zelvanor s1.02.01"));
    // The exact text is checked once on the window; the application title and the tray hint are
    // then compared with it, so a new version text needs changing in one place of this test.
    EXPECT_EQ(zv::widgets::applicationTitle(), window->windowTitle());
    EXPECT_EQ(window->RxTrayIcon1()->toolTip(), window->windowTitle());
}

// ------------------------------------------------------------------ rights and menus

TEST_F(MainWindowTest, MenusFollowTheRightsOfTheUser)
{
    // Rights are stored as one text with a right on each line. The row for key 5 becomes
    // TAHSILATMENU, CR LF, ISLEMLISTESI, CR LF and an empty end, so reading it must also cope with
    // the trailing line break. A right's name can differ from its menu item's: TAHSILATMENU shows
    // the item Tahsilat.
    module.execute(QStringLiteral("INSERT INTO PERSONEL_YETKI (BLKODU, BLPERSONELKODU, YETKILER) VALUES (1, 5, "
                                  "'TAHSILATMENU")
                   + kCrLf + QStringLiteral("ISLEMLISTESI") + kCrLf + QStringLiteral("')"));
    const QStringList guarded = {
        QStringLiteral("Tahsilat"),     QStringLiteral("IslemMenusu"),  QStringLiteral("YeniIslem"),
        QStringLiteral("IslemListesi"), QStringLiteral("IslemAnalizi"), QStringLiteral("OdmTahAnalizi"),
        QStringLiteral("IslemTurleri"), QStringLiteral("Hesaplar1"),    QStringLiteral("Yetkili1")};
    struct User
    {
        const char* name;
        double key;
        QStringList visible;
    };
    // The user without a rights row comes right after one with rights.
    const User users[] = {
        {"ALI", 5, {QStringLiteral("Tahsilat"), QStringLiteral("IslemListesi")}},
        {"VELI", 6, {}},
        {"SYSDBA", 0, guarded},
    };
    for (const User& user : users) {
        SCOPED_TRACE(user.name);
        zv::session::oturum().KullaniciAdi = QString::fromLatin1(user.name);
        zv::session::oturum().SysdbaMi = zv::session::oturum().KullaniciAdi == QLatin1String("SYSDBA");
        zv::session::oturum().ServerPersonelBlKodu = user.key;
        // The session's list has to be refreshed before the menus are set: MenuDurumAyarla takes
        // no arguments and works from the session as it stands.
        window->YetkileriAl(zv::session::oturum().KullaniciYetkileri);
        window->MenuDurumAyarla();
        // Goes through every guarded item and not just the expected ones, so an item shown without
        // its right fails the test as well.
        for (const QString& item : guarded)
            EXPECT_EQ(window->menuItem(item)->isVisible(), user.visible.contains(item)) << item.toStdString();
    }
    EXPECT_EQ(window->menuItem(QStringLiteral("IslemListesi"))->text(), QStringLiteral("İşlem Listesi"));
    EXPECT_EQ(window->menuItem(QStringLiteral("YeniIslem"))->text(), QStringLiteral("İşlem Kayıt"));
}

TEST_F(MainWindowTest, CollectionItemsOpenTheirRecordWindows)
{
    setCompany();
    // The scoped value puts the earlier flag back when the test ends, even if an ASSERT leaves it
    // early.
    const zv::test::ScopedValue sysdba(zv::session::oturum().SysdbaMi, true);
    showStarted();
    const std::pair<const char*, const char*> items[] = {
        {"IslemMenusu", "K_IslemMenuF"},
        {"YeniIslem", "K_IslemF"},
        {"IslemTurleri", "K_IslemTurF"},
        {"Hesaplar1", "K_HesapF"},
    };
    for (const auto& [item, form] : items) {
        QAction* action = window->menuItem(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        EXPECT_TRUE(action->isEnabled()) << item;
        action->trigger();
        settle();
        // activeSubWindow() shows that the new window was opened and also brought to the front. It
        // is checked for null first, because the next line dereferences it.
        QMdiSubWindow* active = window->mdiArea()->activeSubWindow();
        ASSERT_NE(active, nullptr) << item;
        EXPECT_EQ(active->widget()->objectName(), QString::fromLatin1(form)) << item;
    }
    // A transaction window that shows no record yet is brought forward for
    // "İşlem Kayıt" again, like the accounts window for "Hesaplar".
    window->menuItem(QStringLiteral("YeniIslem"))->trigger();
    settle();
    EXPECT_EQ(window->mdiArea()->activeSubWindow()->widget()->objectName(), QStringLiteral("K_IslemF"));
    window->menuItem(QStringLiteral("Hesaplar1"))->trigger();
    settle();
    // The four items opened four windows. Triggering two of them again reused the existing ones,
    // so the count is still 4 and not 6.
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 4);
}

TEST_F(MainWindowTest, TheDatabaseMenuShowsOnlyInServerMode)
{
    for (const bool server : {true, false}) {
        zv::session::oturum().ServerModu = server;
        window->MenuDurumAyarla();
        EXPECT_EQ(window->menuItem(QStringLiteral("VeritabaniIslemleri1"))->isVisible(), server);
    }
    // The mode lives in the global session, so it is put back to server mode after the loop has
    // ended on false.
    zv::session::oturum().ServerModu = true;
}

TEST_F(MainWindowTest, AccountAddressesListAccountsWithAWebAddressInAscendingOrder)
{
    QMenu* menu = window->menu(QStringLiteral("HesapAdresleri"));
    // Replaces the whole content of HESAP, refills the menu and returns its items as
    // "text=tooltip", with the web address in the tooltip. The reading transaction begins after
    // the statements have run, so it can see their rows. The menu is reused between calls, which
    // is how items left from an earlier fill would be noticed.
    const auto fill = [&](const QStringList& statements) {
        module.execute(QStringLiteral("DELETE FROM HESAP"));
        for (const QString& sql : statements)
            module.execute(sql);
        zv::fb::Transaction transaction(module.dm().Ana_DB.attachment());
        window->HesapAdresleriDoldur(transaction);
        QStringList items;
        for (const QAction* item : menu->actions())
            items << item->text() + u'=' + item->toolTip();
        return items;
    };
    // Zeta is inserted before Alfa, so the result Alfa, Zeta proves sorting by name and not by
    // key. The other three rows must be left out: a NULL address, an address of blanks and a name
    // of blanks.
    const QStringList accounts = {
        QStringLiteral("INSERT INTO HESAP (BLKODU, TANIM, WEB_URL) VALUES (1, 'Zeta', 'http://z')"),
        QStringLiteral("INSERT INTO HESAP (BLKODU, TANIM, WEB_URL) VALUES (2, 'Alfa', 'http://a')"),
        QStringLiteral("INSERT INTO HESAP (BLKODU, TANIM, WEB_URL) VALUES (3, 'Bos', NULL)"),
        QStringLiteral("INSERT INTO HESAP (BLKODU, TANIM, WEB_URL) VALUES (4, 'Bosluk', '   ')"),
        QStringLiteral("INSERT INTO HESAP (BLKODU, TANIM, WEB_URL) VALUES (5, '  ', 'http://x')"),
    };
    EXPECT_EQ(fill(accounts), (QStringList{QStringLiteral("Alfa=http://a"), QStringLiteral("Zeta=http://z")}));
    EXPECT_TRUE(menu->menuAction()->isVisible());
    // The one account here has a NULL address, so the table is not empty but the menu is. A menu
    // without items also hides its own entry.
    EXPECT_EQ(fill({accounts.at(2)}), QStringList()) << "the earlier items are gone";
    EXPECT_FALSE(menu->menuAction()->isVisible());
    EXPECT_EQ(fill({}), QStringList());
    EXPECT_FALSE(menu->menuAction()->isVisible());
}

TEST_F(MainWindowTest, ColourSettingsFallBackToTheWindowsOwnColours)
{
    zv::TKVFormHeader header;
    zv::TKvWinButton button;
    // The settings hold Windows colour values, with red in the lowest byte: $000000FF is red,
    // 65280 is 0x00FF00 and so green, and $00FF0000 is blue. Hexadecimal with a dollar sign and
    // plain decimal are both accepted.
    window->FSAyar.setStoredValue(u"FORMHEADER_STARTCOLOR", QStringLiteral("$000000FF"));
    window->FSAyar.setStoredValue(u"FORMHEADER_ENDCOLOR", QStringLiteral("65280"));
    window->FSAyar.setStoredValue(u"FORMHEADER_FONTCOLOR", QStringLiteral("clWhite"));
    window->FSAyar.setStoredValue(u"BUTON_ENDCOLOR", QStringLiteral("clBlue"));
    window->FSAyar.setStoredValue(u"BUTON_OVERCOLOR", QStringLiteral("$00FF0000"));
    window->AssignFormHeader(header);
    window->AssignKvWinButton(button);
    EXPECT_EQ(header.startColor(), QColor(255, 0, 0));
    EXPECT_EQ(header.endColor(), QColor(0, 255, 0));
    EXPECT_EQ(header.titleFontColor(), QColor(Qt::white));
    // Although clBlue is stored for the end colour, the expected value is 15507575, the same one
    // as for color(), for which this test stores nothing.
    EXPECT_EQ(button.gradEndCl(), zv::desktop::fromWinColor(15507575));
    EXPECT_EQ(button.color(), zv::desktop::fromWinColor(15507575));
    EXPECT_EQ(button.overCol(), QColor(0, 0, 255));
    EXPECT_EQ(button.fontColor(), QColor(Qt::black));
    EXPECT_EQ(button.gradient(), zv::TKvWinButton::grTopToBottom);
}

// ------------------------------------------------------------------ start-up continuation

TEST_F(MainWindowTest, GivingUpAtTheLoginEndsTheProgramThere)
{
    loginSucceeds = false;
    // With the company row present, a question about missing company data cannot be the reason for
    // a box. The empty box list therefore shows that giving up at the login asks nothing at all.
    setCompany();
    startUp();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("login"), QStringLiteral("end")}));
    EXPECT_TRUE(boxes.boxes.isEmpty());
    // The message window is created further along in the continuation, so a null pointer shows
    // that it stopped before that point.
    EXPECT_EQ(window->K_MesajF(), nullptr);
}

// The program's own ending after "Vazgeç", run in a child process since it ends
// the event loop: the main window's close question must not come (a "No" to it
// would leave the program running on closed databases), and nothing waits.
TEST(MainWindowEnd, GivingUpAtTheLoginEndsTheProgramWithoutTheCloseQuestion)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The block runs in the child process and reports through its exit code. It gives 0 if the
    // event loop returned 0, no box appeared and BaslangicBekliyor was still set, 1 if one of
    // these failed, and 2 if the timer fired after 20 seconds because the program kept running.
    // The hook that ends the program is left alone here, so the window's real ending is what gets
    // tested. std::_Exit leaves without running destructors.
    EXPECT_EXIT(
        {
            zv::app::test::TestHome home;
            MessageBoxRecorder boxes;
            boxes.answers = {QMessageBox::Cancel}; // would refuse a close
            TAnaF window;
            window.setArguments({QStringLiteral("zelvanor")});
            window.kancalar().girisYap = [] { return false; };
            QTimer::singleShot(20000, [] { std::_Exit(2); });
            window.show();
            QCoreApplication::postEvent(&window, new QEvent(zv::mainwindow::WM_APPSTATUP));
            const int code = QApplication::exec();
            std::_Exit(code == 0 && boxes.boxes.isEmpty() && window.BaslangicBekliyor ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MainWindowTest, TheContinuationRunsOnceToTheDefaultTransactionTypes)
{
    setCompany();
    zv::session::oturum().ServerModu = true;
    // With the value 1, messages come as boxes, which the recorder can collect; with 0 they come
    // as balloons.
    zv::session::oturum().MesajTipi = 1;
    window->FSAyar.setStoredValue(u"BASLANGIC", QStringLiteral("0"));
    // Here the continuation is started by showing and activating the window, the normal way, and
    // not by posting the message with startUp().
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    settle();
    // On failure the message lists the steps reached so far, which tells where the continuation
    // stopped.
    ASSERT_FALSE(window->BaslangicBekliyor) << steps.join(u',').toStdString();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("login"), QStringLiteral("backup"), QStringLiteral("default types")}));
    EXPECT_EQ(boxTexts(),
              QStringList{QStringLiteral("Varsayılan işlem türleri bedelsiz olarak oluşturuldu. Lütfen "
                                         "değişikliklerinizi yapın !..")});
    // At the end of the start-up the message window exists but stays hidden until there is
    // something to show.
    ASSERT_NE(window->K_MesajF(), nullptr);
    EXPECT_FALSE(window->K_MesajF()->isVisible());
    EXPECT_FALSE(window->TimerGizle().isActive());

    // Further activations and a stray message run nothing again.
    steps.clear();
    // BaslangicBekliyor is false by now, and that is what makes both the posted message and the
    // new activation do nothing.
    startUp();
    window->hide();
    window->show();
    QApplication::setActiveWindow(window.get());
    settle();
    EXPECT_TRUE(steps.isEmpty());
}

TEST_F(MainWindowTest, TheCompanyLogoIsLoadedFromTheStoredFiles)
{
    setCompany();
    // The sides differ, so a picture with width and height swapped would be noticed. The test
    // compares the size and not the pixels, because JPEG does not keep colours exactly.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Stored as the settings form stores a logo: a JPEG, as one zlib stream.
    storeLogo(QStringLiteral("logo.jpg"), zv::forms::zlibSikistir(zv::image::encodeJpeg(picture)));
    startUp();
    const auto* logo = window->findChild<QLabel*>(QStringLiteral("ImageFIRMA_LOGO"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pixmap().size(), QSize(4, 3));
    EXPECT_FALSE(logo->isVisible());
}

TEST_F(MainWindowTest, ADamagedStoredLogoLeavesThePictureEmptyAndTheStartUpGoesOn)
{
    setCompany();
    // The bytes cannot be decompressed as zlib, so loading fails before any picture is decoded.
    // The label must then stay without a picture, and the existence of the message window serves
    // as the sign that the continuation still reached its end.
    storeLogo(QStringLiteral("logo.jpg"), QByteArrayLiteral("not a zlib stream"));
    startUp();
    const auto* logo = window->findChild<QLabel*>(QStringLiteral("ImageFIRMA_LOGO"));
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->pixmap().isNull());
    EXPECT_NE(window->K_MesajF(), nullptr) << "the continuation did not reach its end";
}

TEST_F(MainWindowTest, MissingCompanyDataStopsTheStartUp)
{
    struct Case
    {
        const char* what;
        bool sysdba;
        bool formFills;
        // The answers are used up one for each box, in order, so their number has to match the
        // boxes that the case leads to.
        std::deque<QMessageBox::StandardButton> answers;
        QStringList steps;
        QStringList texts;
    };
    const QString askAdmin = QStringLiteral("Programı kullanmaya devam etmek için şirket bilgilerini girmelisiniz.");
    const QString question = QStringLiteral(
        "Şirket bilgileri girilmedi. Girmek istiyor musunuz. Girilmediği taktirde program kapatılacaktır.");
    const QString closeQuestion = QStringLiteral("Programı kapatmak istediğinizden emin misiniz ?");
    // Take the administrator who declines. Ok confirms the notice, the form opens and stays empty,
    // Yes to the question opens it again, No leads to the close question, and Cancel keeps the
    // window. That makes four answers for four texts, with "company form" recorded twice. An
    // ordinary user gets no form at all, just the notice and the close question. Cancel at the end
    // of both cases matters because the next case uses the same window.
    const std::vector<Case> cases = {
        {"a user is sent to the administrator",
         false,
         false,
         {QMessageBox::Ok, QMessageBox::Cancel},
         {QStringLiteral("login")},
         {QStringLiteral("Programa yetkili personel tarafından firma bilgilerinin girilmesi gerekiyor.\nSistem "
                         "yöneticinize başvurunuz."),
          closeQuestion}},
        {"the administrator declines to enter them",
         true,
         false,
         {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
         {QStringLiteral("login"), QStringLiteral("company form"), QStringLiteral("company form")},
         {askAdmin, question, question, closeQuestion}},
        {"the administrator enters them",
         true,
         true,
         {},
         {QStringLiteral("login"), QStringLiteral("company form"), QStringLiteral("backup"),
          QStringLiteral("default types")},
         {askAdmin}},
    };
    zv::session::oturum().MesajTipi = 1;
    zv::session::oturum().ServerModu = true;
    window->FSAyar.setStoredValue(u"BASLANGIC", QStringLiteral("0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the row that an earlier case may have entered, so that each case begins with
        // missing data.
        module.execute(QStringLiteral("DELETE FROM AYAR"));
        zv::session::oturum().SysdbaMi = c.sysdba;
        companyFormFills = c.formFills;
        steps.clear();
        boxes.boxes.clear();
        boxes.answers = c.answers;
        // Sets the start-up going again for each case, since a case that finishes clears the flag
        // and later messages would be ignored.
        window->BaslangicBekliyor = true;
        startUp();
        EXPECT_EQ(steps, c.steps);
        QStringList texts = boxTexts();
        // When the data is entered, the start-up runs on and also announces the default types.
        // That text has its own test, so here just the first box is compared.
        if (c.formFills)
            texts = texts.mid(0, 1);
        EXPECT_EQ(texts, c.texts);
        // The flag stays set when the start-up stopped early and is cleared when it ran through.
        EXPECT_EQ(window->BaslangicBekliyor, !c.formFills);
    }
}

TEST_F(MainWindowTest, RestoreModeEndsTheProgramAfterTheLogin)
{
    setCompany();
    struct Case
    {
        const char* argument;
        bool server;
        QStringList steps;
    };
    // The switch is recognised in either case of the letter. The restore itself runs in server
    // mode, while a client goes from the login straight to the end. In both cases neither the
    // backup check nor the default types follow.
    const Case cases[] = {
        {"-G", true, {QStringLiteral("login"), QStringLiteral("restore"), QStringLiteral("end")}},
        {"-g", false, {QStringLiteral("login"), QStringLiteral("end")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        steps.clear();
        zv::session::oturum().ServerModu = c.server;
        window->BaslangicBekliyor = true;
        window->setArguments({QStringLiteral("zelvanor"), QString::fromLatin1(c.argument)});
        startUp();
        EXPECT_EQ(steps, c.steps);
    }
    zv::session::oturum().ServerModu = true;
}

// ------------------------------------------------------------------ log-off, hiding, closing

TEST_F(MainWindowTest, ARefusingChildWindowAbandonsTheLogOff)
{
    showStarted();
    QPointer<QMdiSubWindow> plain = addChild(new QWidget, QStringLiteral("F_IslemF"));
    QPointer<QMdiSubWindow> refusing = addChild(new RefusingForm, QStringLiteral("K_IslemF"));
    QPointer<QMdiSubWindow> after = addChild(new QWidget, QStringLiteral("K_HesapF"));
    // The last window is made the active one on purpose. When the refusing window is current
    // afterwards, the log-off must have brought it forward.
    window->mdiArea()->setActiveSubWindow(after);

    // The windows are closed in the order they were added: the plain one goes, the refusing one
    // stops the run, and the third is not reached. The login would come after the last window, so
    // no step may be recorded.
    window->OturumuKapat1Click();
    settle();
    EXPECT_TRUE(steps.isEmpty()) << "no new login while a window keeps its work";
    EXPECT_TRUE(plain.isNull());
    ASSERT_FALSE(refusing.isNull());
    EXPECT_EQ(window->mdiArea()->currentSubWindow(), refusing.data());
    EXPECT_FALSE(after.isNull()) << "the run stops at the refusing window";

    // Deleting the sub window avoids its refusal, and with nothing left to object the second
    // log-off gets as far as the login.
    delete refusing.data();
    window->OturumuKapat1Click();
    settle();
    EXPECT_EQ(steps, QStringList{QStringLiteral("login")});
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
}

// While the login dialog of a log-off is open nobody is logged in: the caption
// button names nobody, not the user who logged off.
TEST_F(MainWindowTest, ALogOffTakesTheUsersNameOffTheCaptionButton)
{
    showStarted();
    window->JvCaptionButton1()->setText(QStringLiteral("Kullanıcı : Ayşe Yılmaz"));
    QString shownAtLogin;
    // Replaces the fixture's hook to read the button while the login is in progress. The check
    // after the click needs no settle(), because the log-off calls the hook before it returns.
    window->kancalar().girisYap = [&] {
        shownAtLogin = window->JvCaptionButton1()->text();
        return true;
    };
    window->OturumuKapat1Click();
    EXPECT_EQ(shownAtLogin, QStringLiteral("Kullanıcı : "));
}

TEST_F(MainWindowTest, HidingWithoutATrayMinimisesAfterClosingTheChildren)
{
    // The test depends on a desktop without a tray, so it stops here with a clear message if there
    // is one. Without a tray icon to click, minimising keeps the window reachable.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the offscreen desktop has no tray";
    showStarted();
    QPointer<QMdiSubWindow> child = addChild(new QWidget, QStringLiteral("F_IslemF"));
    QPointer<QMdiSubWindow> bar = addChild(new QWidget, QStringLiteral("K_KisayolCubuguF"));
    window->GizleClick();
    settle();
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(bar.isNull());
    EXPECT_TRUE(window->isMinimized());
    EXPECT_FALSE(window->isHidden()) << "a hidden window could not be reached again";
}

TEST_F(MainWindowTest, TheDefaultTypesBalloonPointsAtTheBulkChangeButton)
{
    setCompany();
    zv::session::oturum().ServerModu = true;
    zv::session::oturum().MesajTipi = 0; // balloons
    window->FSAyar.setStoredValue(u"BASLANGIC", QStringLiteral("0"));
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    settle();
    ASSERT_FALSE(window->BaslangicBekliyor);
    QWidget* form = nullptr;
    // The continuation opened this form itself, so it is looked up by name among the sub windows.
    // A sub window can be without a widget, hence the check before the name is read.
    for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QStringLiteral("K_IslemTurF"))
            form = sub->widget();
    ASSERT_NE(form, nullptr) << "the transaction-type form did not open";
    const auto* bar = form->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    auto* action = form->findChild<QAction*>(QStringLiteral("TopluDegisiklik"));
    ASSERT_TRUE(bar && action);
    const zv::widgets::BalloonHint* hint = zv::forms::currentBalloonHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(),
              QStringLiteral("Varsayılan işlem türleri bedelsiz olarak oluşturuldu. Lütfen "
                             "değişikliklerinizi yapın !.."));
    // The anchor must be the tool button that the bar created for the action, since an action has
    // no place on the screen of its own.
    EXPECT_EQ(hint->anchor(), bar->widgetForAction(action));
    // The hint is reached through a free function and not through the window, so the test takes it
    // down itself before its anchor is destroyed with the form.
    zv::forms::hideBalloonHint();
}

TEST_F(MainWindowTest, HidingStopsAtAChildWindowThatRefusesToClose)
{
    showStarted();
    QPointer<QMdiSubWindow> refusing = addChild(new RefusingForm, QStringLiteral("K_IslemF"));
    // Hiding closes the child windows first and minimises afterwards. One refusal therefore leaves
    // the main window as it was, with the refusing child in front.
    window->GizleClick();
    settle();
    ASSERT_FALSE(refusing.isNull());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->mdiArea()->currentSubWindow(), refusing.data());
    delete refusing.data();
}

TEST_F(MainWindowTest, TheTrayPasswordPromptAnswersForTheLoginPassword)
{
    zv::session::oturum().KullaniciSifresi = QStringLiteral("gizli");
    std::deque<std::optional<QString>> typed;
    QList<bool> wrongFlags;
    // Starts as true, so the later check for false holds only if the prompt ran and the inner call
    // returned false.
    bool nested = true;
    // The argument tells the prompt whether the previous entry was wrong, and an empty result
    // means that the user cancelled. The inner MiniLoginSor() call stands for a second click while
    // the prompt is open; it has to return without prompting, or it would call this hook again.
    window->kancalar().sifreSor = [&](bool wrong) {
        wrongFlags << wrong;
        nested = window->MiniLoginSor();
        const std::optional<QString> text = typed.front();
        typed.pop_front();
        return text;
    };
    // "GIZLI" is wrong because letter case counts, so the prompt comes again with the flag true
    // and then accepts "gizli". This gives the flags false, true. One entry is consumed for each
    // prompt, so a list must be long enough for its run.
    typed = {QStringLiteral("GIZLI"), QStringLiteral("gizli")};
    EXPECT_TRUE(window->MiniLoginSor());
    EXPECT_EQ(wrongFlags, (QList<bool>{false, true}));
    EXPECT_FALSE(nested) << "a second prompt while one is open answers false";

    // A wrong entry followed by a cancel ends the loop with false.
    typed = {QStringLiteral("yanlis"), std::nullopt};
    EXPECT_FALSE(window->MiniLoginSor());
}

TEST_F(MainWindowTest, ClosingAsksAndThenDisconnects)
{
    showStarted();
    // Cancel must leave everything as it was: close() returns false and the connection stays open,
    // which the second half of the test needs.
    boxes.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(module.dm().Ana_DB.connected());
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes.front().caption, QStringLiteral("Soru"));
    EXPECT_EQ(boxes.boxes.front().buttons, QMessageBox::Ok | QMessageBox::Cancel);

    // Some rights are put into the session first, so that finding the list empty after the close
    // proves it was cleared.
    zv::session::oturum().KullaniciYetkileri = QStringList{QStringLiteral("ISLEMLISTESI")};
    boxes.answers = {QMessageBox::Ok};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(module.dm().Ana_DB.connected());
    EXPECT_FALSE(module.dm().Dosya_DB.connected());
    EXPECT_TRUE(zv::session::oturum().KullaniciYetkileri.isEmpty());
}

TEST_F(MainWindowTest, ClosingStopsAtAChildThatKeepsItsWorkAndEndsTheOthersTransactions)
{
    setCompany();
    const zv::test::ScopedValue sysdba(zv::session::oturum().SysdbaMi, true);
    showStarted();
    // An accounts window keeps its own transaction active on Ana_DB.
    window->menuItem(QStringLiteral("Hesaplar1"))->trigger();
    settle();
    // Added after the accounts window, so the closing run comes to the accounts window first and
    // then stops here. The user had already answered Ok, and still the databases must stay
    // connected, because a window with unsaved work remains open.
    QPointer<QMdiSubWindow> refusing = addChild(new RefusingForm, QStringLiteral("F_Test"));

    boxes.answers = {QMessageBox::Ok};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(module.dm().Ana_DB.connected());
    ASSERT_FALSE(refusing.isNull());
    EXPECT_EQ(window->mdiArea()->currentSubWindow(), refusing.data());

    delete refusing.data();
    boxes.answers = {QMessageBox::Ok};
    // Firebird refuses to detach while a transaction is active on the attachment. That the
    // databases are disconnected therefore shows that the transaction of the accounts window had
    // ended before.
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(module.dm().Ana_DB.connected());
    EXPECT_FALSE(module.dm().Dosya_DB.connected());
}

// Ends every other attachment to the two databases, as a server that went away
// or an administrator who shut them down does: their next call fails with
// "connection shutdown".
void dropOtherAttachments(const QString& folder)
{
    // The file name is appended directly, so the folder must end with a separator. Each file gets
    // a short-lived attachment of its own. Deleting rows from MON$ATTACHMENTS makes Firebird end
    // those connections, and the condition spares the one that runs the statement.
    for (const QString& file : {QStringLiteral("DATA.FDB"), QStringLiteral("DOSYA.FDB")}) {
        zv::fb::ConnectParams params;
        params.database = folder + file;
        params.password = QString::fromLatin1(ConnectedModule::kPassword);
        zv::fb::Attachment admin(params);
        admin.executeImmediate(QStringLiteral("DELETE FROM MON$ATTACHMENTS "
                                              "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
    }
}

TEST_F(MainWindowTest, ALostConnectionAsksToCloseOnce)
{
    showStarted();
    // As after the start-up, which reads the company logo from DOSYA.FDB.
    zv::fb::singleValue(module.dm().Dosya_Tr, QStringLiteral("SELECT COUNT(*) FROM DOSYA"));
    ASSERT_TRUE(module.dm().Dosya_Tr.active());
    dropOtherAttachments(module.home.dataFolder());
    // There are more answers than expected boxes, so a repeated question would be answered and
    // then appear as a surplus text in the comparison.
    boxes.answers = {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    // The failing query runs inside guarded(), which handles the error instead of letting it reach
    // the test. One notice about the lost connection and one close question must follow.
    zv::guarded([this] {
        zv::fb::Transaction transaction(module.dm().Ana_DB.attachment());
        zv::fb::singleValue(transaction, QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE"));
    });
    settle();
    settle();
    EXPECT_EQ(boxTexts(),
              QStringList({QStringLiteral("Veritabanı ile bağlantı kurulamadı!.."),
                           QStringLiteral("Programı kapatmak istediğinizden emin misiniz ?")}));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(module.dm().Ana_DB.connected());
    EXPECT_FALSE(module.dm().Dosya_DB.connected());
}

TEST_F(MainWindowTest, ClosingAfterAnUnnoticedLostConnectionAsksOnce)
{
    showStarted();
    zv::fb::singleValue(module.dm().Dosya_Tr, QStringLiteral("SELECT COUNT(*) FROM DOSYA"));
    dropOtherAttachments(module.home.dataFolder());
    boxes.answers = {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    // This time nothing has used the connection since it was dropped, so closing is the first to
    // meet the error. The user sees the usual question and no second box.
    window->close();
    settle();
    EXPECT_EQ(boxTexts(), QStringList({QStringLiteral("Programı kapatmak istediğinizden emin misiniz ?")}));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(module.dm().Dosya_DB.connected());
    // The error that was not shown must still be found in the log, by the word "shutdown" from
    // Firebird's message.
    const QString log =
        QString::fromUtf8(zv::test::readFileBytes(zv::program::IniDizini() + QStringLiteral("Hata.Ini")));
    EXPECT_TRUE(log.contains(QStringLiteral("shutdown"))) << log.toStdString();
}

TEST_F(MainWindowTest, TabsGoWithTheirWindowsAtALogOff)
{
    showStarted();
    zv::shell::TKvJvTabMenu* bar = window->KvJVTabMENU();
    bar->SetActive(true);
    // Both forms are added twice: to the MDI area as windows and to the tab bar as tabs. The bar
    // must drop its tab when the window closes.
    for (const QString& title : {QStringLiteral("Birinci"), QStringLiteral("İkinci")}) {
        QWidget* form = zv::shell::test::childForm(QStringLiteral("F_") + title, title, true);
        addChild(form, form->objectName());
        bar->FormEkle(form);
    }
    ASSERT_EQ(bar->count(), 2);

    // The login runs before the closed windows are deleted: the bar must be
    // empty already.
    int tabsAtLogin = -1;
    bool barShownAtLogin = true;
    window->kancalar().girisYap = [&] {
        tabsAtLogin = bar->count();
        barShownAtLogin = bar->isVisibleTo(window.get());
        return true;
    };
    window->OturumuKapat1Click();
    EXPECT_EQ(tabsAtLogin, 0);
    EXPECT_FALSE(barShownAtLogin);
    settle();
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());

    // A window that refuses to close keeps its tab; the one closed before it
    // loses its own.
    QWidget* kept = zv::shell::test::childForm(QStringLiteral("F_Kapanan"), QStringLiteral("Kapanan"), true);
    addChild(kept, kept->objectName());
    bar->FormEkle(kept);
    // This form does not come from childForm, so it gets its titled header KVFormHeader1 by hand
    // before its tab is added.
    auto* refusing = new RefusingForm;
    auto* header = new zv::TKVFormHeader(refusing);
    header->setObjectName(QStringLiteral("KVFormHeader1"));
    header->setTitle(QStringLiteral("Reddeden"));
    addChild(refusing, QStringLiteral("F_Red"));
    bar->FormEkle(refusing);
    ASSERT_EQ(bar->count(), 2);
    // The non-null result says that a window refused to close. The window before it has already
    // lost its tab, which leaves one tab, and formAt(0) confirms whose it is.
    EXPECT_NE(window->ChildFormClose(true), nullptr);
    EXPECT_EQ(bar->count(), 1);
    EXPECT_EQ(bar->formAt(0), refusing);
    // The parent is the QMdiSubWindow that addSubWindow put around the form; deleting it takes the
    // form along.
    delete refusing->parentWidget();
}

TEST(DatabaseRoute, TheTextNamesTheWayTheServerOpenedItsFiles)
{
    const QString single =
        QStringLiteral("Veritabanı: Tek bilgisayar (Firebird sunucusu bulunamadı; diğer bilgisayarlar bağlanamaz)");
    const QString server = QStringLiteral("Veritabanı: Firebird sunucusu (diğer bilgisayarlar bağlanabilir)");
    const struct
    {
        bool serverMode;
        const char* name;
        // In server mode the form of the database name decides. A bare path means the file was
        // opened directly, and a host in front, with or without a port, means it went through the
        // server. In client mode, or with an empty name, there is no text.
        QString text;
    } cases[] = {
        {true, "/srv/Data/DATA.FDB", single},
        {true, "localhost/3050:/srv/Data/DATA.FDB", server},
        {true, "localhost:/srv/Data/DATA.FDB", server},
        {false, "192.168.1.5:/srv/Data/DATA.FDB", QString()},
        {true, "", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zv::app::veritabaniYoluMetni(c.serverMode, QString::fromLatin1(c.name)), c.text) << c.name;
}

TEST_F(MainWindowTest, TheServerShowsHowItOpenedTheDatabasesAfterTheLogin)
{
    showStarted();
    zv::session::oturum().ServerModu = true;
    // The log-off includes a new login, and after that login the label is brought up to date for
    // the current mode.
    window->OturumuKapat1Click();
    auto* label = window->findChild<QLabel*>(QStringLiteral("LabelVeritabaniYolu"));
    ASSERT_NE(label, nullptr);
    // The fixture opened the files with the embedded engine.
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("Veritabanı: Tek bilgisayar"))) << label->text().toStdString();
    // isVisibleTo() asks whether the label itself is set to show inside the window, whether or not
    // the window is on the screen.
    EXPECT_TRUE(label->isVisibleTo(window.get()));

    // A client shows nothing there.
    zv::session::oturum().ServerModu = false;
    window->OturumuKapat1Click();
    zv::session::oturum().ServerModu = true;
    EXPECT_FALSE(label->isVisibleTo(window.get()));
}

// ------------------------------------------------------------------ creation and server clock

TEST(MainWindowCreation, EmptiesTempAndTakesTheInstallersLanguageOnce)
{
    zv::app::test::TestHome home;
    const QString temp = zv::program::TempDizini();
    // The files are prepared before the window exists, since its constructor does the clearing.
    // They lie at two depths, and the nested one is made read-only, so the clearing has to go into
    // subfolders and get past that attribute. Files are removed, but the folders stay.
    QDir().mkpath(temp + QStringLiteral("alt/ic"));
    zv::test::writeFileBytes(temp + QStringLiteral("a.tmp"), "x");
    zv::test::writeFileBytes(temp + QStringLiteral("alt/ic/b.tmp"), "y");
    QFile::setPermissions(temp + QStringLiteral("alt/ic/b.tmp"), QFile::ReadOwner);
    // The line break after the number must not end up in the stored setting, which is compared
    // with a plain "3".
    zv::test::writeFileBytes(home.path() + QStringLiteral("Language"), "3\r\n");

    TAnaF window;
    EXPECT_FALSE(QFile::exists(temp + QStringLiteral("a.tmp")));
    EXPECT_FALSE(QFile::exists(temp + QStringLiteral("alt/ic/b.tmp")));
    EXPECT_TRUE(QDir(temp + QStringLiteral("alt/ic")).exists());
    EXPECT_EQ(window.FSAyar.getStoredValue(u"PROGDIL"), QStringLiteral("3"));
    // Removing the file is what makes the language count once: a later start finds nothing to take
    // over and keeps the user's own setting.
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("Language")));
    EXPECT_TRUE(
        zv::test::readFileBytes(zv::program::IniDizini() + QStringLiteral("ayar.ini")).contains("PROGDIL=3\r\n"));
}

TEST(MainWindowCreation, TheBackgroundPictureStandsCentredUnlessTheFirstParameterIsMinusSp)
{
    zv::app::test::TestHome home;
    TAnaF window;
    // Showing the window with the flag still set would start the continuation and its login.
    window.BaslangicBekliyor = false; // no login here
    window.resize(900, 700);
    window.show();
    settle();
    zv::mainwindow::TArkaPlanResmi* picture = window.Image1();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->objectName(), QStringLiteral("Image1"));

    const struct
    {
        QStringList arguments;
        bool shown;
    } cases[] = {
        {{QStringLiteral("zelvanor")}, true},
        {{QStringLiteral("zelvanor"), QStringLiteral("-sp")}, false},
        {{QStringLiteral("zelvanor"), QStringLiteral("-Sp")}, false},
        {{QStringLiteral("zelvanor"), QStringLiteral("-s"), QStringLiteral("-sp")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        window.setArguments(c.arguments);
        EXPECT_EQ(!picture->resim().isNull(), c.shown);
        // Grabs what the area really paints, because a loaded picture alone does not prove that it
        // is drawn.
        const QImage area = window.mdiArea()->viewport()->grab().toImage();
        ASSERT_FALSE(area.isNull());
        // Something other than white is drawn exactly when the picture is there.
        bool drawn = false;
        // Looks at every second pixel in both directions and stops at the first one that is not
        // white, which is enough for a picture of this kind and keeps the scan short.
        for (int y = 0; y < area.height() && !drawn; y += 2)
            for (int x = 0; x < area.width() && !drawn; x += 2)
                drawn = area.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_EQ(drawn, c.shown);
    }

    // Centred; shrunk with its proportions kept in a smaller area, never enlarged.
    window.setArguments({QStringLiteral("zelvanor")});
    const QSize size = picture->resim().size();
    // This area is larger than the picture, so the picture keeps its size and the spare space is
    // halved on each side.
    EXPECT_EQ(picture->resimAlani(QSize(2000, 1000)),
              QRect(QPoint((2000 - size.width()) / 2, (1000 - size.height()) / 2), size));
    // With half the picture's width available, the height halves too. The picture then touches the
    // left edge and stays centred vertically around 500. The tolerance of 1 allows for rounding to
    // whole pixels.
    const QRect small = picture->resimAlani(QSize(size.width() / 2, 1000));
    EXPECT_EQ(small.width(), size.width() / 2);
    EXPECT_NEAR(small.height(), size.height() / 2, 1);
    EXPECT_EQ(small.left(), 0);
    EXPECT_NEAR(small.center().y(), 500, 1);
    // A default QSize is invalid, and the result must then be an empty rectangle.
    EXPECT_TRUE(picture->resimAlani(QSize()).isEmpty());
}

TEST(ServerClock, AdvancesByTheTicksAndRereadsTheServerAfterAWrap)
{
    const QDateTime start(QDate(2024, 3, 1), QTime(10, 0));
    const QDateTime fromServer(QDate(2024, 3, 2), QTime(8, 30));
    struct Case
    {
        const char* what;
        quint32 last;
        quint32 now;
        QDateTime expected;
    };
    // The clock adds the difference of two 32-bit tick counts in milliseconds. From 0xFFFFF000 to
    // 0xFFFFFFFF that is 0xFFF, or 4095 ms. When the new count is smaller, as with 50 after
    // 0xFFFFFF00, the counter has wrapped and the time is read from the server. An unchanged count
    // is treated the same way.
    const Case cases[] = {
        {"one second", 1000, 2000, start.addMSecs(1000)},
        {"near the top of the counter", 0xFFFFF000u, 0xFFFFFFFFu, start.addMSecs(0xFFF)},
        {"wrapped", 0xFFFFFF00u, 50, fromServer},
        {"no tick since the last step", 500, 500, fromServer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zv::mainwindow::SunucuSaati clock;
        quint32 tick = c.last;
        // The lambda refers to the local variable, so baslat() takes c.last as its starting tick
        // and adim() sees c.now. The step is called directly, and the test does not have to wait
        // for the timer.
        clock.setTickKaynagi([&] { return tick; });
        clock.setSunucuZamani([&] { return fromServer; });
        zv::session::oturum().SunucuTarihSaati = start;
        clock.baslat();
        EXPECT_TRUE(clock.timer().isActive());
        tick = c.now;
        clock.adim();
        EXPECT_EQ(zv::session::oturum().SunucuTarihSaati, c.expected);
        // The last tick is updated in each case, also after a reread, so the next step counts from
        // the right place.
        EXPECT_EQ(clock.sonTickCount(), c.now);
    }
}

} // namespace

namespace {

// The whole start-up of a fresh installation with "-s": the login dialog
// confirms itself, creates both databases and starts the login service; the
// continuation asks for the company data and finishes.
TEST(StartUp, AFreshServerInstallationStartsWithDashS)
{
    zv::app::test::SessionState state;
    zv::app::test::TestHome home;
    MessageBoxRecorder boxes;
    // Declared before the window, like the scoped pointer below it. On leaving the test the window
    // is destroyed first, then the pointer is put back, and the module goes after that.
    zv::app::TD_Genel dataModule;
    const zv::test::ScopedValue dataModuleSet(zv::app::D_Genel, &dataModule);

    TAnaF window;
    window.setArguments({QStringLiteral("zelvanor"), QStringLiteral("-s")});
    QStringList steps;
    // Prepares the window for an unattended run, lets its recorded steps go into the list, and
    // returns the port on which the login service is expected to listen.
    const quint16 loginPort = zv::app::test::prepareFreshStart(window, dataModule, steps);

    window.show();
    QApplication::setActiveWindow(&window);
    // The wait also ends as soon as a step is recorded, so a start-up that takes a wrong turn
    // shows up in the comparison below and does not use up the full 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.BaslangicBekliyor || !steps.isEmpty(); }, 30000))
        << "the start-up did not finish";
    EXPECT_EQ(steps, QStringList{QStringLiteral("company form")});
    EXPECT_TRUE(QFile::exists(home.dataFolder() + QStringLiteral("DATA.FDB")));
    EXPECT_TRUE(QFile::exists(home.dataFolder() + QStringLiteral("DOSYA.FDB")));
    EXPECT_TRUE(dataModule.Ana_DB.connected());
    EXPECT_TRUE(window.WSocketServer1().isListening());
    EXPECT_EQ(window.WSocketServer1().port(), loginPort);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("KORVEDAN Zelvanor s1.02.01"));
    EXPECT_EQ(window.JvCaptionButton1()->text(), QStringLiteral("Kullanıcı : Yetkili"));
    EXPECT_TRUE(window.TimerGENEL().isActive());
    EXPECT_TRUE(window.sunucuSaati().timer().isActive());
    // The first user of a new installation must see every item that depends on a right, so the
    // window's own table is used here and new entries are covered automatically.
    for (const zv::mainwindow::MenuYetkisi& item : zv::mainwindow::kMenuYetkileri)
        EXPECT_TRUE(window.menuItem(QString::fromLatin1(item.item))->isVisible()) << item.item;
    ASSERT_FALSE(boxes.boxes.isEmpty());
    // Checks the first box alone, since entering the company data lets the start-up go on and show
    // others.
    EXPECT_EQ(boxes.boxes.front().text,
              QStringLiteral("Programı kullanmaya devam etmek için şirket bilgilerini girmelisiniz."));

    boxes.answers = {QMessageBox::Ok};
    // Closing has to stop the login service as well as disconnect the databases.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.WSocketServer1().isListening());
    EXPECT_FALSE(dataModule.Ana_DB.connected());
}

} // namespace
