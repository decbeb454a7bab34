/*
 * Drives the personnel card, the department form and the person search through their widgets,
 * against a test database. The card tests type into the boxes and use buttons, keys or actions,
 * then check three things: the state of the shared dataset in dm(), the row that was stored, and
 * the last message shown. That dataset does not belong to the card, so an unfinished edit must be
 * cancelled before the next test. Each card test opens the card itself, after adding the persons
 * it needs. The search tests open their dialog in SetUp() and read its answer from the session,
 * where 0 means that nobody was chosen.
 */
#include "app/people/a_personelaramaf.h"
#include "app/people/k_personelf.h"
#include "app/people/k_personelgrupf.h"
#include "app/people/k_personelyetkif.h"

#include "library/controls/bididbnavigator.h"

#include "tests/app/people/peoplefixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

namespace zv::people {
namespace {

class PersonelKarti : public test::PersonelTesti
{
protected:
    // Not part of SetUp(), because the card shows the persons that exist when it opens and some
    // tests have to add theirs first.
    void ac()
    {
        kart = new TK_PersonelF;
        // The global pointer is set by hand, since the card is made here directly and not through
        // the main window.
        K_PersonelF = kart;
        kart->show();
        kart->WMDefaultAyarYukle();
        test::settle();
    }
    void TearDown() override
    {
        // The pointer is null when a test never opened the card or the card has already been
        // deleted.
        if (kart) {
            kart->setAttribute(Qt::WA_DeleteOnClose, false);
            // The dataset outlives the card, so a record left in insert or edit state is given up
            // here and does not reach the next test.
            if (dm().Personel_Ds.editing())
                dm().Personel_Ds.cancel();
            delete kart.data();
        }
        PersonelTesti::TearDown();
    }
    // On a missing child the failure names it and null is returned, which the callers do not
    // check.
    template <class T>
    T* bul(const char* ad) const
    {
        T* w = kart->findChild<T*>(QLatin1String(ad));
        EXPECT_NE(w, nullptr) << ad;
        return w;
    }
    // Presses a navigator button and lets pending events run, so the dataset state can be checked
    // right after the call.
    void dugme(NavigateBtn hangi)
    {
        bul<TBiDiDBNavigator>("BiDiDBNavigator1")->button(hangi)->click();
        test::settle();
    }

    QPointer<TK_PersonelF> kart;
};

TEST_F(PersonelKarti, NewPersonNeedsAPasswordWhichIsStoredLowerCaseAndEnciphered)
{
    ac();
    dugme(NavigateBtn::Insert);
    ASSERT_EQ(dm().Personel_Ds.state(), data::DataSetState::Insert);
    tuslar(bul<QLineEdit>("EditADI"), QStringLiteral("Ali"));
    tuslar(bul<QLineEdit>("EditSOYADI"), QStringLiteral("Veli"));
    // The user name takes capitals A-Z, digits and "_": "ş" becomes "S", "."
    // and "-" go.
    tuslar(bul<QLineEdit>("EditUSERNAME"), QStringLiteral("a.ş-b_1"));
    EXPECT_EQ(bul<QLineEdit>("EditUSERNAME")->text(), QStringLiteral("ASB_1"));
    // Saving without a password must be refused with the record still in insert state, so that
    // nothing typed so far is lost.
    dugme(NavigateBtn::Post);
    EXPECT_EQ(sonMesaj(), QStringLiteral("Personel kullanıcı parolasını girmelisiniz."));
    EXPECT_EQ(dm().Personel_Ds.state(), data::DataSetState::Insert);

    tuslar(bul<QLineEdit>("EditSIFRE"), QStringLiteral("ABC"));
    // The box turns the text to lower case while it is typed, so the user sees the form that will
    // be stored.
    EXPECT_EQ(bul<QLineEdit>("EditSIFRE")->text(), QStringLiteral("abc"));
    dugme(NavigateBtn::Post);
    ASSERT_EQ(dm().Personel_Ds.state(), data::DataSetState::Browse) << sonMesaj().toStdString();
    // The stored value is the encoded form of the lower case text, neither the plain text nor an
    // encoding of "ABC".
    EXPECT_EQ(deger(QStringLiteral("SELECT USERPWD FROM PERSONEL WHERE USERNAME='ASB_1'")).toString(),
              app::SifreEncode(QStringLiteral("abc")));
    // Two columns joined into one text: "10" is status 1, active, and driving 0, no, the values a
    // new person gets untouched. No condition is needed because this is the only row.
    EXPECT_EQ(deger(QStringLiteral("SELECT DURUMU || ARAC_KULLANMA FROM PERSONEL")).toString(), QStringLiteral("10"));
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
}

// Passwords typed on the card as a user types them, then real logins through
// the login service: each person gets in with the password as it was typed on
// the card (the card keeps it in Turkish lower case), with no other and never
// with an empty one; a password the stored form cannot hold is refused on the
// card and nothing is stored; a row without a password opens for nobody.
TEST_F(PersonelKarti, PasswordsSetOnTheCardLogInAsTypedAndNeverEmpty)
{
    struct Kisi
    {
        const char* kullanici;
        QString sifre;
        QString kutuda; // what the password box shows; empty: refused
    };
    const Kisi kisiler[] = {
        {"IZMIR", QStringLiteral("İzmir35"), QStringLiteral("izmir35")},
        {"KIRIL", QStringLiteral("Пароль1"), QString()},
        {"CICEK", QStringLiteral("Çiçek42"), QStringLiteral("çiçek42")},
        {"ISIK", QStringLiteral("IŞIK7"), QStringLiteral("ışık7")},
    };
    ac();
    // Every person is entered on the same open card, so each round must end in browse state, saved
    // or cancelled, before the next Insert.
    for (const Kisi& k : kisiler) {
        SCOPED_TRACE(k.kullanici);
        dugme(NavigateBtn::Insert);
        tuslar(bul<QLineEdit>("EditADI"), QStringLiteral("Ad"));
        tuslar(bul<QLineEdit>("EditSOYADI"), QStringLiteral("Soyad"));
        tuslar(bul<QLineEdit>("EditUSERNAME"), QString::fromLatin1(k.kullanici));
        tuslar(bul<QLineEdit>("EditSIFRE"), k.sifre);
        dugme(NavigateBtn::Post);
        if (k.kutuda.isEmpty()) {
            // The message text marks its line breaks with "^M", while the box shows real ones;
            // they are replaced before comparing.
            EXPECT_EQ(sonMesaj(), app::SaklanamayanSifreMetni().replace(QStringLiteral("^M"), QStringLiteral("\n")));
            EXPECT_EQ(dm().Personel_Ds.state(), data::DataSetState::Insert);
            // The refused record is still being inserted and has to be cancelled, or the next
            // round would start on top of it.
            dugme(NavigateBtn::Cancel);
            continue;
        }
        EXPECT_EQ(bul<QLineEdit>("EditSIFRE")->text(), k.kutuda);
        ASSERT_EQ(dm().Personel_Ds.state(), data::DataSetState::Browse) << sonMesaj().toStdString();
    }
    // The refusal must also hold in the table: no row with this user name, not even one lacking a
    // password.
    EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM PERSONEL WHERE USERNAME='KIRIL'")).toInt(), 0);
    // Rows of an earlier version without a password.
    modul->execute(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) "
                                  "VALUES (91, 'BOS', NULL, 'A', 'B', 1)"));
    // The second way a row can be without a password: the first has NULL in the column, this one
    // an empty text.
    modul->execute(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) "
                                  "VALUES (92, 'BOSMETIN', '', 'A', 'B', 1)"));

    // Tells whether a login succeeded, judged by how the service's reply begins; any other reply
    // counts as refused.
    const auto girdi = [](const char* kullanici, const QString& sifre) {
        return giris(QString::fromLatin1(kullanici), sifre).startsWith(QStringLiteral("SERVER_PASSWORD=masterkey^M"));
    };
    for (const Kisi& k : kisiler) {
        SCOPED_TRACE(k.kullanici);
        // The password is given as typed, capitals included, so the login has to lower its case by
        // the same Turkish rules as the card. For the refused person the login must fail.
        EXPECT_EQ(girdi(k.kullanici, k.sifre), !k.kutuda.isEmpty()) << "as typed on the card";
        EXPECT_FALSE(girdi(k.kullanici, QString())) << "empty password";
        // Each person is tried with the passwords of the other three, the refused one among them;
        // comparing addresses leaves out the person's own entry.
        for (const Kisi& baska : kisiler)
            if (&baska != &k)
                EXPECT_FALSE(girdi(k.kullanici, baska.sifre)) << "password of " << baska.kullanici;
    }
    EXPECT_TRUE(girdi("CICEK", QStringLiteral("çiçek42"))) << "as the card shows it";
    // Each of the two rows is tried with an empty password, which must not count as equal to the
    // missing one, and with an arbitrary one.
    for (const char* bos : {"BOS", "BOSMETIN"})
        for (const QString& sifre : {QString(), QStringLiteral("x")})
            EXPECT_FALSE(girdi(bos, sifre)) << bos;
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
}

// The record keys the navigator's hints name work on the card: Ctrl+F2 starts
// a person, Alt+F2 saves, F3 gives up.
TEST_F(PersonelKarti, TheRecordKeysStartSaveAndCancelAPerson)
{
    ac();
    // Qt reports a focus widget only within the active window, and the key helper below asks for
    // it.
    QApplication::setActiveWindow(kart);
    const auto tus = [this](Qt::Key key, Qt::KeyboardModifiers kipler) {
        QWidget* odak = QApplication::focusWidget();
        // The key goes to the focused widget if it lies on the card, as it would for a user;
        // otherwise the name box takes it, so focus elsewhere cannot swallow it.
        QTest::keyClick(odak && kart->isAncestorOf(odak) ? odak : bul<QLineEdit>("EditADI"), key, kipler);
        test::settle();
    };
    tus(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(dm().Personel_Ds.state(), data::DataSetState::Insert);
    tuslar(bul<QLineEdit>("EditADI"), QStringLiteral("Ali"));
    tuslar(bul<QLineEdit>("EditSOYADI"), QStringLiteral("Veli"));
    tuslar(bul<QLineEdit>("EditUSERNAME"), QStringLiteral("ALI"));
    tuslar(bul<QLineEdit>("EditSIFRE"), QStringLiteral("abc"));
    // Saves from whichever box has the focus; the password box was typed into last.
    tus(Qt::Key_F2, Qt::AltModifier);
    ASSERT_EQ(dm().Personel_Ds.state(), data::DataSetState::Browse) << sonMesaj().toStdString();
    EXPECT_EQ(deger(QStringLiteral("SELECT ADI FROM PERSONEL WHERE USERNAME='ALI'")).toString(), QStringLiteral("Ali"));

    tus(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(dm().Personel_Ds.state(), data::DataSetState::Insert);
    tus(Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(dm().Personel_Ds.state(), data::DataSetState::Browse);
    // Giving up the new person brings the card back to the one saved before, not to empty boxes.
    EXPECT_EQ(bul<QLineEdit>("EditADI")->text(), QStringLiteral("Ali"));
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
}

// The password box is filled by code at each move, and this must not be mistaken for typing, or
// merely leafing through persons would open records for editing.
TEST_F(PersonelKarti, MovingFillsThePasswordBoxWithoutEditingTheRecord)
{
    kisiEkle(1, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("bir"));
    kisiEkle(2, QStringLiteral("CAN"), QStringLiteral("Can"), QStringLiteral("Kaya"), QStringLiteral("iki"));
    ac();
    // The box shows the password in readable form, so it is decoded from the stored value when the
    // record is shown.
    EXPECT_EQ(bul<QLineEdit>("EditSIFRE")->text(), QStringLiteral("bir"));
    bul<QAction>("DataSetNext1")->trigger();
    EXPECT_EQ(bul<QLineEdit>("EditADI")->text(), QStringLiteral("Can"));
    EXPECT_EQ(bul<QLineEdit>("EditSIFRE")->text(), QStringLiteral("iki"));
    EXPECT_EQ(dm().Personel_Ds.state(), data::DataSetState::Browse);
    // A typed change of the password is a change of the record.
    tuslar(bul<QLineEdit>("EditSIFRE"), QStringLiteral("X"));
    EXPECT_EQ(dm().Personel_Ds.state(), data::DataSetState::Edit);
}

// No person has been added, so there is no record whose rights could be edited; a message comes
// and no editor.
TEST_F(PersonelKarti, RightsOfAnEmptyCardAreRefused)
{
    ac();
    bul<QAction>("Yetkilendirme")->trigger();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Öncelikle kayıt giriniz."));
    EXPECT_TRUE(K_PersonelYetkiF.isNull());
}

// The rights editor works on a stored person, so a card with unsaved typing asks first. Both
// answers are tried in turn on the same edited record.
TEST_F(PersonelKarti, RightsEditorOffersTheEditedRecordForSavingFirst)
{
    kisiEkle(1, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("bir"));
    kisiEkle(2, QStringLiteral("CAN"), QStringLiteral("Can"), QStringLiteral("Kaya"), QStringLiteral("iki"));
    ac();
    // Typing adds to the end of the text already there: "Ayşe" becomes "Ayşex".
    tuslar(bul<QLineEdit>("EditADI"), QStringLiteral("x"));
    ASSERT_EQ(dm().Personel_Ds.state(), data::DataSetState::Edit);
    // Cancel: the editor does not open and the typing stays.
    kutular.answers = {QMessageBox::Cancel};
    bul<QAction>("Yetkilendirme")->trigger();
    // Exactly one question was asked, and declining it brought no further message.
    EXPECT_EQ(kutular.boxes.size(), 1);
    EXPECT_TRUE(K_PersonelYetkiF.isNull());
    EXPECT_EQ(dm().Personel_Ds.state(), data::DataSetState::Edit);
    EXPECT_EQ(bul<QLineEdit>("EditADI")->text(), QStringLiteral("Ayşex"));
    // Yes: saved, then the editor opens on this person.
    kutular.answers = {QMessageBox::Yes};
    // Declared before the handler, which writes to it by reference while trigger() is still
    // running.
    QString baslik;
    modalda([&baslik](QWidget* w) {
        baslik = w->findChild<QLabel*>(QStringLiteral("LabelYETKI_CAPTION"))->text();
        static_cast<QDialog*>(w)->reject();
    });
    bul<QAction>("Yetkilendirme")->trigger();
    // The changed name must be in the table as well as in the editor's caption, which shows that
    // saving came before opening.
    EXPECT_EQ(deger(QStringLiteral("SELECT ADI FROM PERSONEL WHERE BLPERKODU=1")).toString(), QStringLiteral("Ayşex"));
    EXPECT_EQ(baslik, QStringLiteral("<Ayşex Yılmaz> adlı kullanıcının"));
}

// The card stays open all the while and must learn of the new department when the other form
// closes, without being reopened.
TEST_F(PersonelKarti, ClosingTheDepartmentsRefillsTheCardsCombo)
{
    ac();
    auto* bolumler = new TK_PersonelGrupF;
    bolumler->show();
    test::settle();
    dm().PersonelGrup_Ds.append();
    dm().PersonelGrup_Ds.fieldByName(QStringLiteral("DEPARTMAN")).setValue(QStringLiteral("Muhasebe"));
    dm().PersonelGrup_Ds.post();
    // Only the name was set above, so a key greater than 0 was given to the row on the way to
    // being saved.
    EXPECT_GT(dm().PersonelGrup_Ds.fieldByName(QStringLiteral("BLKODU")).asFloat(), 0);
    bolumler->close();
    test::settle();
    auto* combo = bul<QComboBox>("ComboDEPARTMAN");
    EXPECT_GE(combo->findText(QStringLiteral("Muhasebe")), 0);
}

// The department box takes no more than its column holds, so a long text
// typed into it is cut there and the person is saved without an error.
TEST_F(PersonelKarti, ALongDepartmentIsCutToItsColumn)
{
    ac();
    dugme(NavigateBtn::Insert);
    tuslar(bul<QLineEdit>("EditADI"), QStringLiteral("Ali"));
    tuslar(bul<QLineEdit>("EditSOYADI"), QStringLiteral("Veli"));
    tuslar(bul<QLineEdit>("EditUSERNAME"), QStringLiteral("ALI"));
    tuslar(bul<QLineEdit>("EditSIFRE"), QStringLiteral("abc"));
    auto* combo = bul<QComboBox>("ComboDEPARTMAN");
    // The text goes to the combo's inner line edit, since that is where the typing and the length
    // limit take place.
    tuslar(combo->lineEdit(), QString(300, u'D'));
    // Of 300 letters 50 stay, and they are already cut before saving, so the database never gets
    // to see the long text.
    EXPECT_EQ(combo->currentText(), QString(50, u'D'));
    dugme(NavigateBtn::Post);
    ASSERT_EQ(dm().Personel_Ds.state(), data::DataSetState::Browse)
        << sonMesaj().toStdString() << hatalar.join(u'\n').toStdString();
    EXPECT_EQ(deger(QStringLiteral("SELECT DEPARTMAN FROM PERSONEL WHERE USERNAME='ALI'")).toString(),
              QString(50, u'D'));
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
}

TEST_F(PersonelKarti, EmptyDepartmentNameIsRefused)
{
    TK_PersonelGrupF bolumler;
    // The form lives on the stack, so Qt must never delete it by itself when it is closed.
    bolumler.setAttribute(Qt::WA_DeleteOnClose, false);
    bolumler.show();
    test::settle();
    dm().PersonelGrup_Ds.append();
    // Two blanks, not an empty text: a name made only of spaces has to be refused too.
    dm().PersonelGrup_Ds.fieldByName(QStringLiteral("DEPARTMAN")).setValue(QStringLiteral("  "));
    // The refusal leaves post() as an error; guarded() turns it into the message checked next and
    // keeps it from ending the test.
    zv::guarded([] { dm().PersonelGrup_Ds.post(); });
    EXPECT_EQ(sonMesaj(), QStringLiteral("Personel Departman Adını Giriniz !"));
    // The row stays open so the user could correct it; it is then cancelled, because the dataset
    // in dm() outlives this form.
    EXPECT_TRUE(dm().PersonelGrup_Ds.editing());
    dm().PersonelGrup_Ds.cancel();
}

// ---- the search

class PersonelArama : public test::PersonelTesti
{
protected:
    void SetUp() override
    {
        PersonelTesti::SetUp();
        kisiEkle(1, QStringLiteral("ONEIL"), QStringLiteral("O'Neil"), QStringLiteral("Kaya"), QStringLiteral("a"));
        kisiEkle(2, QStringLiteral("AYSE"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("b"));
        // The trailing 0 makes Ayhan passive, which gives the active-only box something to leave
        // out.
        kisiEkle(3, QStringLiteral("AYHAN"), QStringLiteral("Ayhan"), QStringLiteral("Kara"), QStringLiteral("c"), {},
                 0);
        // Created after the rows are in, since the dialog lists the persons as soon as it opens.
        arama = std::make_unique<TA_PersonelAramaF>();
        arama->show();
        test::settle();
    }
    void TearDown() override
    {
        // The dialog is freed before the base fixture ends, while the database its query works on
        // is still there.
        arama.reset();
        PersonelTesti::TearDown();
    }
    void enter()
    {
        auto* kutu = arama->findChild<QLineEdit*>(QStringLiteral("EditARAMA"));
        QKeyEvent tus(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // Sent straight to the box, so the result does not depend on which widget has the focus.
        QApplication::sendEvent(kutu, &tus);
    }
    std::unique_ptr<TA_PersonelAramaF> arama;
};

TEST_F(PersonelArama, TheSavedGridLayoutComesBackAndTheDesignedOneToo)
{
    auto* grid = arama->findChild<TKVRXDBGrid*>(QStringLiteral("Grid1"));
    ASSERT_NE(grid, nullptr);
    const auto temizle = test::gridYerlesimleriSilinir(*grid);
    const int tasarim = grid->columns()[0].width;
    grid::GridColumns kolonlar = grid->columns();
    kolonlar[0].width = tasarim + 40;
    grid->setColumns(kolonlar);
    test::gridMenusu(*grid, "abloYerleiminiKaydet2");

    // The new dialog is built before the assignment frees the old one. The layout is still found,
    // because the menu command saved it at once and not on closing.
    arama = std::make_unique<TA_PersonelAramaF>();
    arama->show();
    test::settle();
    // The old grid went with the old dialog, so it is looked up in the new one.
    grid = arama->findChild<TKVRXDBGrid*>(QStringLiteral("Grid1"));
    EXPECT_EQ(grid->columns()[0].width, tasarim + 40);
    test::gridMenusu(*grid, "OrjinalTabloYerleiminiYkle1");
    EXPECT_EQ(grid->columns()[0].width, tasarim);
}

TEST_F(PersonelArama, TypedQuotesAreSearchedForAndOneMatchAnswersAtOnce)
{
    // Everybody is listed before anything is searched, the passive person included.
    EXPECT_EQ(arama->Personel_Q().recordCount(), 3);
    tuslar(arama->findChild<QLineEdit*>(QStringLiteral("EditARAMA")), QStringLiteral("o'n"));
    enter();
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
    // Only O'Neil matches "o'n", so Enter accepts the dialog without a further choice and leaves
    // his key, 1, in the session.
    EXPECT_EQ(arama->result(), QDialog::Accepted);
    EXPECT_EQ(session::oturum().AramaSonucKodu, 1);
}

TEST_F(PersonelArama, SeveralMatchesKeepTheDialogOpenAndActiveOnlyNarrows)
{
    tuslar(arama->findChild<QLineEdit*>(QStringLiteral("EditARAMA")), QStringLiteral("ay"));
    enter();
    EXPECT_TRUE(arama->isVisible());
    // Ayşe and Ayhan match. O'Neil does not, although his surname Kaya has "ay" inside it.
    EXPECT_EQ(arama->Personel_Q().recordCount(), 2);
    EXPECT_EQ(session::oturum().AramaSonucKodu, 0);
    arama->findChild<QCheckBox*>(QStringLiteral("CheckAKTIF"))->setChecked(true);
    arama->Ara();
    // Ayhan is passive and drops out, leaving Ayşe.
    EXPECT_EQ(arama->Personel_Q().recordCount(), 1);
    arama->findChild<QPushButton*>(QStringLiteral("ButtonVAZGEC"))->click();
    // Cancelling leaves 0 even though a single person was listed at the end.
    EXPECT_EQ(session::oturum().AramaSonucKodu, 0);
}

} // namespace
} // namespace zv::people
