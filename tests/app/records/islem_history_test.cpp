// The customer history and the recent transactions of the transaction form.
#include "tests/app/records/islemtestsupport.h"

#include "app/records/customerhistory.h"
#include "app/data/recordhelpers.h"
#include "platform/fb/sqllexer.h"
#include "tests/support/fbtestdb.h"
#include "library/grid/kvrxdbgrid.h"

#include <QLabel>
#include <QMap>

#include <cstdlib>

namespace zv::records::test {
namespace {

using data::DataSetState;

// Checks how the transaction form offers a customer's earlier installation numbers and how it
// lists and totals the transactions saved in the window. The history tests write earlier rows
// straight into ISLEM, start a record in a form and press Enter in the name box. The lookup then
// answers through the event loop, so a test waits for gecmisAraniyor to turn false before it reads
// the labels, the number box or the field. The recent list is driven by real saves instead and
// compared with the totals shown. The plain tests at the end check the key list and the SQL text
// without a form.
class MusteriGecmisi : public IslemFixture
{
protected:
    // Writes the row past the form, so no form logic or recent list sees it. The text goes into
    // the SQL unquoted, so a name must not hold an apostrophe. The receipt number is built from
    // the key and is as unique as the key: 501 gives E501.
    void eski(int kod, const char* ad, const char* tesisat, const char* tarih, int tur = 1)
    {
        // The key and type are filled in first and the three texts together in one arg call. A
        // name such as "ALİ %50 İNDİRİM" therefore goes in whole; in a chain of single calls its
        // %50 would be taken for a placeholder by the next one.
        db.execute(QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, ADI_SOYADI, TESISAT_NO, TARIH, MAKBUZ_NO) "
                                  "VALUES (%1, %2, '%3', '%4', '%5', 'E%1')")
                       .arg(kod)
                       .arg(tur)
                       .arg(QString::fromUtf8(ad), QString::fromUtf8(tesisat), QString::fromLatin1(tarih)));
    }

    // Gives the numbers in the order of the labels, so comparing the list also checks the sorting.
    // The number is read from the label's property because the visible text holds the customer's
    // name and tabs as well.
    static QStringList etiketler(TK_IslemF& form)
    {
        QStringList metinler;
        for (QLabel* etiket : form.Gecmis.oncekiIslemEtiketleri())
            metinler << etiket->property("tesisatNo").toString();
        return metinler;
    }

    // Enter's lookup runs while the user goes on: its answer is waited for.
    static void adYazEnter(TK_IslemF& form, const QString& ad)
    {
        // Typing alone is not enough for these tests: it is the Return key that starts the lookup.
        // The wait ends as soon as no lookup is running and gives up after 30 seconds, which
        // counts as a failure but lets the test go on.
        yaz(EditADISOYADI(form), ad);
        QTest::keyClick(EditADISOYADI(form), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&form] { return !form.Kayit.gecmisAraniyor(); }, 30000));
    }
};

// The name typed differs from the stored one in case and has a space at its end, yet counts as the
// same name. With exactly one number known for it, the number goes straight into the field and no
// label is needed.
TEST_F(MusteriGecmisi, ASingleEarlierNumberOfTheSameNameFillsItIn)
{
    eski(501, "Ayşe Yılmaz", "T-77", "1.Jan.2024");
    auto form = yeniForm();
    yeniKayit(*form, 1);
    adYazEnter(*form, QStringLiteral("AYŞE YILMAZ "));
    EXPECT_EQ(metin(*form, "TESISAT_NO"), QStringLiteral("T-77"));
    EXPECT_EQ(balonMetni(), QStringLiteral("Kişinin önceki işlemlerinin tesisat numarası kullanıldı."));
    // The balloon must point at the box that was filled, not at the name box where Enter was
    // pressed.
    EXPECT_EQ(balonKontrolu(), DBEditTESISATNO(*form));
    EXPECT_TRUE(etiketler(*form).isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), DBEditTESISATNO(*form)) << "Enter moves on to the installation number";
}

// Filling in takes the whole name: "ayşe" is only part of "Ayşe Yılmaz", so its one number is
// merely offered. Later the whole name is typed, but by then the field holds the user's own
// number, and the label is again all that appears.
TEST_F(MusteriGecmisi, PartOfANameShowsALabelAndATypedNumberIsNeverReplaced)
{
    eski(501, "Ayşe Yılmaz", "T-77", "1.Jan.2024");
    auto form = yeniForm();
    yeniKayit(*form, 1);
    adYazEnter(*form, QStringLiteral("ayşe"));
    // The field is checked for NULL, so even an empty text written by the lookup would fail here.
    EXPECT_TRUE(form->Islem_Ds.fieldByName(QStringLiteral("TESISAT_NO")).isNull());
    EXPECT_EQ(etiketler(*form), QStringList{QStringLiteral("T-77")});

    // Leaving the box brings the typed number into the record before the next lookup, so this
    // covers a number already stored in the field. A number still being typed is covered by the
    // test below.
    yaz(DBEditTESISATNO(*form), QStringLiteral("KENDİ"));
    ayril(DBEditTESISATNO(*form));
    adYazEnter(*form, QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(metin(*form, "TESISAT_NO"), QStringLiteral("KENDİ"));
    EXPECT_EQ(etiketler(*form), QStringList{QStringLiteral("T-77")});

    // A click on the label takes its number.
    QLabel* etiket = form->Gecmis.oncekiIslemEtiketleri().value(0);
    ASSERT_NE(etiket, nullptr);
    QTest::mouseClick(etiket, Qt::LeftButton);
    EXPECT_EQ(metin(*form, "TESISAT_NO"), QStringLiteral("T-77"));
}

// Enter in the name box looks the history up while the window goes on taking
// keys: the answer shows once it comes, unless the user has moved on to another
// name meanwhile or begun to type the number; Enter again on the same name looks
// nothing up.
TEST_F(MusteriGecmisi, EnterLooksUpWhileTheUserGoesOnAndALateAnswerIsDropped)
{
    eski(501, "Ayşe Yılmaz", "T-77", "1.Jan.2024");
    eski(502, "Ali Veli", "V-1", "1.Jan.2024");
    eski(503, "Ali Veli", "V-2", "2.Jan.2024");
    auto form = yeniForm();
    yeniKayit(*form, 1);
    // Returns the result instead of expecting it, so that each step can stop the test when the
    // answer never comes. Unlike adYazEnter it is called separately, which leaves room to act
    // between Enter and the answer.
    const auto bekle = [&form] { return QTest::qWaitFor([&form] { return !form->Kayit.gecmisAraniyor(); }, 30000); };

    // The name changed before the answer came: it is dropped.
    yaz(EditADISOYADI(*form), QStringLiteral("ALİ VELİ"));
    // Nothing waits between this key and the next name, so the lookup for "ALİ VELİ" is overtaken.
    // Its answer would bring two labels, V-2 and V-1; an empty panel shows that it was dropped.
    QTest::keyClick(EditADISOYADI(*form), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), DBEditTESISATNO(*form)) << "Enter moved on at once";
    yaz(EditADISOYADI(*form), QStringLiteral("KİMSE"));
    ASSERT_TRUE(bekle());
    EXPECT_TRUE(etiketler(*form).isEmpty());

    // The number begun in its box is never replaced by a later answer.
    yaz(EditADISOYADI(*form), QStringLiteral("AYŞE YILMAZ"));
    QTest::keyClick(EditADISOYADI(*form), Qt::Key_Return);
    // The number is typed but the box is not left, so the text stands only in the box while the
    // field is still NULL. A lookup that looked at the field alone would take the number for
    // missing and overwrite the text, since T-77 is the only number of this name.
    yaz(DBEditTESISATNO(*form), QStringLiteral("YENİ"));
    ASSERT_TRUE(bekle());
    EXPECT_EQ(DBEditTESISATNO(*form)->text(), QStringLiteral("YENİ"));
    EXPECT_TRUE(form->Islem_Ds.fieldByName(QStringLiteral("TESISAT_NO")).isNull());
    EXPECT_EQ(etiketler(*form), QStringList{QStringLiteral("T-77")});

    // The answer of the name shown stays; Enter again looks nothing up.
    adYazEnter(*form, QStringLiteral("ALİ VELİ"));
    EXPECT_EQ(etiketler(*form), (QStringList{QStringLiteral("V-2"), QStringLiteral("V-1")}));
    // The first Enter moved the focus on to the number box, so the name box needs it back before
    // the key is sent again.
    EditADISOYADI(*form)->setFocus();
    QTest::keyClick(EditADISOYADI(*form), Qt::Key_Return);
    // Checked right after the key with no wait between: a lookup that had been started would still
    // be reported as running here. The labels must also stay, not be cleared by the second Enter.
    EXPECT_FALSE(form->Kayit.gecmisAraniyor());
    EXPECT_EQ(etiketler(*form), (QStringList{QStringLiteral("V-2"), QStringLiteral("V-1")}));
}

// DATA.FDB's connection closing (a restore, a maintenance) takes the lookup's
// own attachment with it, so that the database is free.
TEST_F(MusteriGecmisi, ClosingTheDatabaseConnectionTakesTheLookupsAttachmentWithIt)
{
    eski(503, "Ali Veli", "V-1", "1.Jan.2024");
    eski(504, "Ali Veli", "V-2", "2.Jan.2024");
    app::DbConnection& ana = db.dm().Ana_DB;
    auto form = yeniForm();
    yeniKayit(*form, 1);
    adYazEnter(*form, QStringLiteral("ALİ VELİ"));
    ASSERT_EQ(etiketler(*form), (QStringList{QStringLiteral("V-2"), QStringLiteral("V-1")}));
    // Makes sure the lookup really holds a second attachment at this point; without one the check
    // after the close would pass without proving anything.
    ASSERT_FALSE(zv::test::otherAttachments(ana.attachment()).isEmpty()) << "the lookup has its own";

    // The form is still alive while the connection closes, so the lookup has to let go of its
    // attachment because of the close and not because the form is destroyed. Afterwards the
    // database is asked for by its parameters, as the closed connection has no attachment to ask
    // with.
    ana.close();
    EXPECT_TRUE(zv::test::attachmentsTo(ana.params).isEmpty()) << "the database is still in use";
    // The form goes first and the connection is opened again after it, so no part of the form
    // meets the reopened database and what runs later finds the connection open as before.
    form.reset();
    ana.open();
}

// A label underlines under the mouse; the number clicked shows highlighted in
// the installation box until the box is left or the record is saved.
TEST_F(MusteriGecmisi, AClickedNumberStaysHighlightedUntilTheBoxIsLeftOrTheRecordSaved)
{
    eski(501, "HASAN", "H1", "1.Jan.2024");
    eski(502, "HASAN", "H2", "5.Jan.2024");
    auto form = yeniForm();
    yeniKayit(*form, 1);
    adYazEnter(*form, QStringLiteral("HASAN"));
    ASSERT_EQ(etiketler(*form), (QStringList{QStringLiteral("H2"), QStringLiteral("H1")}));
    QLabel* etiket = form->Gecmis.oncekiIslemEtiketleri().value(1);
    // The enter and leave events are sent to the label directly, so the result does not depend on
    // where the mouse pointer really is.
    QEnterEvent giris(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(etiket, &giris);
    EXPECT_TRUE(etiket->font().underline());
    QEvent cikis(QEvent::Leave);
    QApplication::sendEvent(etiket, &cikis);
    EXPECT_FALSE(etiket->font().underline());

    QLineEdit* kutu = DBEditTESISATNO(*form);
    // Both signs are required, bold and red, so losing either one fails the test.
    const auto vurgulu = [&] { return kutu->font().bold() && kutu->palette().color(QPalette::Text) == Qt::red; };
    // Plain means equal to the form's own font and text colour, not merely no longer bold or red.
    // A reset that left a fixed font or colour behind would be noticed.
    const auto sade = [&] {
        return kutu->font() == form->font()
            && kutu->palette().color(QPalette::Text) == form->palette().color(QPalette::Text);
    };
    QTest::mouseClick(etiket, Qt::LeftButton);
    EXPECT_EQ(metin(*form, "TESISAT_NO"), QStringLiteral("H1"));
    EXPECT_EQ(QApplication::focusWidget(), kutu);
    EXPECT_EQ(kutu->selectedText(), QStringLiteral("H1"));
    EXPECT_TRUE(vurgulu());
    // Moving the focus to another box is what ends the highlight here; the number itself stays in
    // the record.
    EditFATURANO(*form)->setFocus();
    EXPECT_TRUE(sade()) << "leaving the box";

    // An amount and a transaction type are entered so that the record can be saved. The labels
    // outlive this, and the newer number H2 is then clicked from the same panel, replacing H1.
    yaz(CalcTUTARANA(*form), QStringLiteral("100"));
    ayril(CalcTUTARANA(*form));
    sec(ComboISLEMTURU(*form), QStringLiteral("1"));
    QTest::mouseClick(form->Gecmis.oncekiIslemEtiketleri().value(0), Qt::LeftButton);
    EXPECT_EQ(metin(*form, "TESISAT_NO"), QStringLiteral("H2"));
    ASSERT_TRUE(vurgulu());
    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    // The focus is still in the number box after the save, so the highlight cannot have ended by
    // leaving it: the save itself has to clear it.
    EXPECT_EQ(QApplication::focusWidget(), kutu);
    EXPECT_TRUE(sade()) << "the record saved";
}

// A1 has rows of 1 January and 9 February and counts with the later one; B2 is of 5 March, so the
// order is B2, A1. C3 is the newest of all but belongs to type 2 and is left out. With two numbers
// to choose from, none is filled in even though the whole name was typed.
TEST_F(MusteriGecmisi, NumbersOfTheTypeComeNewestFirstOncePerNumber)
{
    eski(501, "MEHMET ÖZ", "A1", "1.Jan.2024");
    eski(502, "MEHMET ÖZ", "B2", "5.Mar.2024");
    eski(503, "MEHMET ÖZ", "A1", "9.Feb.2024");
    eski(504, "MEHMET ÖZ", "C3", "9.Apr.2024", 2);
    auto form = yeniForm();
    yeniKayit(*form, 1);
    adYazEnter(*form, QStringLiteral("mehmet öz"));
    EXPECT_EQ(etiketler(*form), (QStringList{QStringLiteral("B2"), QStringLiteral("A1")}));
    EXPECT_TRUE(form->Islem_Ds.fieldByName(QStringLiteral("TESISAT_NO")).isNull());
    EXPECT_EQ(balonMetni(), QStringLiteral("Tesisat numarasını kullanmak için tıklayın."));
    // The label shows the name, five tabs and the number. The stored spelling appears, not the
    // lower case text that was typed.
    EXPECT_EQ(form->Gecmis.oncekiIslemEtiketleri().value(0)->text(),
              QStringLiteral("MEHMET ÖZ") + QString(5, QLatin1Char('\t')) + QStringLiteral("B2"));

    // An empty name empties the panel.
    adYazEnter(*form, QString());
    EXPECT_TRUE(etiketler(*form).isEmpty());
}

// The only row with this name is the record opened for editing, so the panel stays empty instead
// of offering the record its own number.
TEST_F(MusteriGecmisi, TheRecordBeingEditedNeverListsItself)
{
    eski(501, "ZEYNEP", "Z1", "1.Jan.2024");
    // The key has to be in the session before WMDefaultAyarYukle runs, because that call opens the
    // record it names.
    session::oturum().AcilacakKayitKodu = 501;
    auto form = yeniForm();
    form->WMDefaultAyarYukle(0, 0);
    ASSERT_EQ(alan(*form, "BLKODU"), 501);
    // Called directly, without Enter, and the labels are read at once with no wait: this way of
    // filling the panel is finished when the call returns.
    form->Gecmis.OncekiIslemleriGoster();
    EXPECT_TRUE(etiketler(*form).isEmpty());
}

// The recent list is kept by key: saving, opening, removing and clearing all act on the same set,
// and the totals follow it. Each of the two records brings 100,00 and a fee of 3,50, which gives
// 200,00 + 7,00 + 0,00 = 207,00.
TEST_F(MusteriGecmisi, RecentTransactionsListTheSavesOfTheWindowWithTheirTotals)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form, QStringLiteral("BİR"), QStringLiteral("1"));
    kaydet(*form);
    const double ilk = alan(*form, "BLKODU");
    // Saved again: listed once.
    form->Islem_Ds.edit();
    kaydet(*form);
    yeniKayit(*form, 1);
    doldur(*form, QStringLiteral("İKİ"), QStringLiteral("2"));
    kaydet(*form);

    ASSERT_EQ(form->Kayit.SonIslemler.kodlar().size(), 2);
    // The list is shown once control is back in the event loop.
    zv::forms::test::settle();
    // When not all rows have been fetched, one is added to recordCount for the row still to come,
    // so the check holds in either state.
    EXPECT_EQ(form->Kayit.Sepet_Q.recordCount() + (form->Kayit.Sepet_Q.allFetched() ? 0 : 1), 2);
    EXPECT_EQ(LabelTOPLAMANA(*form)->text(), QStringLiteral("200,00 TL"));
    EXPECT_EQ(LabelTOPLAMUCRET(*form)->text(), QStringLiteral("7,00 TL"));
    EXPECT_EQ(LabelTOPLAMKOMISYON(*form)->text(), QStringLiteral("0,00 TL"));
    EXPECT_EQ(LabelTOPLAMGENEL(*form)->text(), QStringLiteral("207,00 TL"));

    // Opening one of them asks about the unsaved change first; Cancel keeps it.
    yaz(EditADISOYADI(*form), QStringLiteral("DEĞİŞTİ"));
    // The open button acts on the row Sepet_Q stands on, so the list is placed on the first record
    // while the second, changed one is still in the form.
    ASSERT_TRUE(form->Kayit.Sepet_Q.locate(QStringLiteral("BLKODU"), ilk));
    {
        // The recorder answers the box in place of a user and lives only inside this block, so
        // each question gets its own recorder and its own answer.
        MessageBoxRecorder kutular;
        kutular.answers.push_back(QMessageBox::Cancel);
        form->Gecmis.SpeedSONISLEMACClick();
        EXPECT_EQ(kutular.boxes.size(), 1);
    }
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Edit);
    EXPECT_EQ(EditADISOYADI(*form)->text(), QStringLiteral("DEĞİŞTİ"));
    {
        MessageBoxRecorder kutular;
        // Answering No gives up the typed "DEĞİŞTİ" and goes on to open the chosen record, whose
        // stored name then shows.
        kutular.answers.push_back(QMessageBox::No);
        form->Gecmis.SpeedSONISLEMACClick();
    }
    EXPECT_EQ(alan(*form, "BLKODU"), ilk);
    EXPECT_EQ(metin(*form, "ADI_SOYADI"), QStringLiteral("BİR"));

    // Removing one and clearing the rest.
    ASSERT_TRUE(form->Kayit.Sepet_Q.locate(QStringLiteral("BLKODU"), ilk));
    form->Gecmis.SpeedSONISLESILClick();
    // Only the entry in the list is gone. What is left is the other record's total, 100,00 + 3,50
    // = 103,50.
    EXPECT_EQ(form->Kayit.SonIslemler.kodlar().size(), 1);
    EXPECT_EQ(LabelTOPLAMGENEL(*form)->text(), QStringLiteral("103,50 TL"));
    {
        MessageBoxRecorder kutular;
        kutular.answers.push_back(QMessageBox::Yes);
        form->Gecmis.SpeedSONISLETEMIZLEClick();
        ASSERT_EQ(kutular.boxes.size(), 1);
        EXPECT_EQ(kutular.boxes[0].text, QStringLiteral("Son işlem listesi temizlensin mi ?"));
    }
    EXPECT_TRUE(form->Kayit.SonIslemler.bos());
    // Clearing closes the list's query as well, and the totals become empty texts, not "0,00 TL".
    EXPECT_FALSE(form->Kayit.Sepet_Q.active());
    EXPECT_TRUE(LabelTOPLAMGENEL(*form)->text().isEmpty());
}

// The recent list's own controls: a double click opens the row, the buttons
// remove the selected row and, once agreed, empty the list.
TEST_F(MusteriGecmisi, TheRecentListsDoubleClickAndButtonsAct)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form, QStringLiteral("BİR"), QStringLiteral("1"));
    kaydet(*form);
    const double ilk = alan(*form, "BLKODU");
    yeniKayit(*form, 1);
    doldur(*form, QStringLiteral("İKİ"), QStringLiteral("2"));
    kaydet(*form);
    ASSERT_EQ(form->Kayit.SonIslemler.kodlar().size(), 2);
    // The rows have to be in the grid before visualRect is asked where the first one lies.
    zv::forms::test::settle();

    zv::TKVRXDBGrid* liste = ASRXDBGrid1(*form);
    const QPoint ilkSatir = liste->visualRect(liste->model()->index(0, 0)).center();
    // A single click selects the row before the double click opens it, as with a real mouse. Row 0
    // is the first record saved, while the form still shows the second, so the key check below
    // proves that the row was opened.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, ilkSatir);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, ilkSatir);
    EXPECT_EQ(alan(*form, "BLKODU"), ilk);
    EXPECT_EQ(metin(*form, "ADI_SOYADI"), QStringLiteral("BİR"));

    // The remove button takes the current row, so the list must still stand on the opened record;
    // otherwise the count could be right with the wrong entry removed.
    ASSERT_EQ(form->Kayit.Sepet_Q.fieldByName(QStringLiteral("BLKODU")).asFloat(), ilk);
    zv::test::child<QToolButton>(*form, QStringLiteral("SpeedSONISLESIL"))->click();
    EXPECT_EQ(form->Kayit.SonIslemler.kodlar().size(), 1);
    EXPECT_EQ(LabelTOPLAMGENEL(*form)->text(), QStringLiteral("103,50 TL"));
    {
        MessageBoxRecorder kutular;
        kutular.answers.push_back(QMessageBox::Yes);
        zv::test::child<QToolButton>(*form, QStringLiteral("SpeedSONISLETEMIZLE"))->click();
        EXPECT_EQ(kutular.boxes.size(), 1);
    }
    EXPECT_TRUE(form->Kayit.SonIslemler.bos());
    EXPECT_TRUE(LabelTOPLAMGENEL(*form)->text().isEmpty());
}

// The form keeps its recent transactions itself; after saves, a second save of
// one of them and deletes they equal what the stored rows give for the listed
// keys (the rows by key, the sums over them).
TEST_F(MusteriGecmisi, RecentTransactionsAfterSavesAndDeletesEqualTheStoredRows)
{
    auto form = yeniForm();
    QStringList kodlar;
    for (int i = 0; i < 4; ++i) {
        yeniKayit(*form, 1);
        yaz(EditADISOYADI(*form), QStringLiteral("MÜŞTERİ %1").arg(i));
        // The amounts are 100, 125, 150 and 175, all different, so a total built from the wrong
        // rows would not match by chance.
        yaz(CalcTUTARANA(*form), QString::number(100 + 25 * i));
        ayril(CalcTUTARANA(*form));
        sec(ComboISLEMTURU(*form), QStringLiteral("1"));
        yaz(DBEditTESISATNO(*form), QStringLiteral("T%1").arg(i));
        ayril(DBEditTESISATNO(*form));
        kaydet(*form);
        ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << i << balonMetni().toStdString();
        kodlar << QString::number(alan(*form, "BLKODU"), 'f', 0);
    }
    // The second one saved again with another amount and name.
    session::oturum().KullaniciYetkileri << QStringLiteral("ISLEMDUZENLE") << QStringLiteral("ISLEMSIL");
    ASSERT_TRUE(form->Kayit.Sepet_Q.locate(QStringLiteral("BLKODU"), app::kayitKodu(kodlar[1])));
    form->Gecmis.SpeedSONISLEMACClick();
    form->Islem_Ds.edit();
    yaz(EditADISOYADI(*form), QStringLiteral("YENİ AD"));
    yaz(CalcTUTARANA(*form), QStringLiteral("333"));
    ayril(CalcTUTARANA(*form));
    sec(ComboISLEMTURU(*form), QStringLiteral("1"));
    yaz(DBEditTESISATNO(*form), QStringLiteral("T1"));
    ayril(DBEditTESISATNO(*form));
    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    // The third one deleted.
    ASSERT_TRUE(form->Kayit.Sepet_Q.locate(QStringLiteral("BLKODU"), app::kayitKodu(kodlar[2])));
    form->Gecmis.SpeedSONISLEMACClick();
    {
        MessageBoxRecorder kutular;
        kutular.answers.push_back(QMessageBox::Yes);
        // The record is deleted through the form's dataset, not by SQL, because the form's own
        // list has to learn of it. The count from ISLEM then confirms that the row is really gone.
        form->Islem_Ds.remove();
    }
    ASSERT_EQ(db.column(QStringLiteral("SELECT COUNT(*) FROM ISLEM WHERE BLKODU=") + kodlar[2]).value(0),
              QStringLiteral("0"));
    zv::forms::test::settle();

    // What the stored rows of the listed keys give: the rows by key, the sums.
    EXPECT_EQ(form->Kayit.SonIslemler.kodlar(), (QStringList{kodlar[0], kodlar[1], kodlar[3]}));
    // The leading 0 keeps the IN list valid SQL even if no keys were left. The row query excludes
    // that 0 again with BLKODU>0.
    const QString liste = QStringLiteral("0,") + form->Kayit.SonIslemler.kodlar().join(QLatin1Char(','));
    QMap<double, QString> beklenen;
    {
        fb::Transaction tr(db.dm().Ana_DB.attachment());
        fb::Statement sorgu(
            tr, QStringLiteral("SELECT * FROM ISLEM WHERE BLKODU>0 AND BLKODU IN(") + liste + QStringLiteral(")"));
        sorgu.execute();
        // Finds a value of the fetched row by column name, since SELECT * fixes no positions. A
        // name that is not found gives an empty QVariant, which would show up as a difference in
        // the comparison.
        const auto sutun = [&sorgu](const char* ad) {
            for (int i = 0; i < sorgu.columnCount(); ++i)
                if (sorgu.columns()[std::size_t(i)].name == QLatin1String(ad))
                    return sorgu.value(i);
            return QVariant();
        };
        // Each row becomes one text under its key. The map sorts by key, so the order in which
        // rows arrive from the database or stand in the list plays no part in the comparison.
        while (sorgu.fetch())
            beklenen.insert(sutun("BLKODU").toDouble(),
                            QStringList{sutun("TARIH").toDate().toString(Qt::ISODate),
                                        sutun("SAAT").toTime().toString(QStringLiteral("HH:mm:ss")),
                                        sutun("ADI_SOYADI").toString(), sutun("TESISAT_NO").toString(),
                                        QString::number(sutun("TUTAR_TOPLAM").toDouble(), 'f', 2)}
                                .join(QLatin1Char('|')));
    }
    QMap<double, QString> gosterilen;
    for (form->Kayit.Sepet_Q.first(); !form->Kayit.Sepet_Q.eof(); form->Kayit.Sepet_Q.next()) {
        // The return type is written out because a lambda's deduced type would drop the reference
        // and return the field by value.
        const auto sq = [&form](const char* ad) -> const data::Field& {
            return form->Kayit.Sepet_Q.fieldByName(QString::fromLatin1(ad));
        };
        gosterilen.insert(sq("BLKODU").asFloat(),
                          QStringList{sq("TARIH").asDate().toString(Qt::ISODate),
                                      sq("SAAT").asTime().toString(QStringLiteral("HH:mm:ss")),
                                      sq("ADI_SOYADI").asString(), sq("TESISAT_NO").asString(),
                                      QString::number(sq("TUTAR_TOPLAM").asFloat(), 'f', 2)}
                              .join(QLatin1Char('|')));
    }
    EXPECT_EQ(gosterilen, beklenen);
    // Two empty maps would be equal too, so the number of rows is checked separately.
    EXPECT_EQ(gosterilen.size(), 3);

    const QStringList toplamlar = db.column(
        QStringLiteral("SELECT SUM(TUTAR_ANA) || '|' || SUM(TUTAR_UCRET) || '|' || SUM(TUTAR_KOMISYON) || '|' || "
                       "SUM(TUTAR_TOPLAM) FROM ISLEM WHERE BLKODU IN(")
        + liste + QStringLiteral(")"));
    // The four sums come as one text. In SQL a NULL in a concatenation makes the whole result
    // NULL, so a missing sum shows as the wrong number of parts and stops the test before they are
    // read.
    const QStringList sayilar = toplamlar.value(0).split(QLatin1Char('|'));
    ASSERT_EQ(sayilar.size(), 4);
    // This array hides the fixture's helper of the same name for the rest of the test. Its order
    // must match that of the four sums in the query.
    const QLabel* etiketler[] = {LabelTOPLAMANA(*form), LabelTOPLAMUCRET(*form), LabelTOPLAMKOMISYON(*form),
                                 LabelTOPLAMGENEL(*form)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(etiketler[i]->text(), forms::formatFloat(forms::ParaFormati, sayilar[i].toDouble())) << i;
    // A figure worked out by hand, independent of both queries: 100 + 333 + 175 = 608, with the
    // second amount changed from 125 and the third record's 150 gone.
    EXPECT_EQ(LabelTOPLAMANA(*form)->text(), QStringLiteral("608,00 TL"));
}

// A "%" or "_" typed in the name is a character of the name, not a wildcard.
TEST_F(MusteriGecmisi, PercentAndUnderscoreTypedAreCharacters)
{
    eski(501, "ALİ %50 İNDİRİM", "P1", "1.Jan.2024");
    eski(502, "ALİ 150 İNDİRİM", "P2", "2.Jan.2024");
    eski(503, "VELİ_KAYA", "U1", "3.Jan.2024");
    eski(504, "VELİXKAYA", "U2", "4.Jan.2024");
    eski(505, "DENİZ\\SU", "B1", "5.Jan.2024");
    auto form = yeniForm();
    yeniKayit(*form, 1);
    // As a wildcard the "%" would let this match any name with a 5 in it, and P2 of "ALİ 150
    // İNDİRİM" would appear as well.
    adYazEnter(*form, QStringLiteral("%5"));
    EXPECT_EQ(etiketler(*form), QStringList{QStringLiteral("P1")});
    // As a wildcard the "_" would also match the X of "VELİXKAYA" and bring U2. The typed "i" has
    // to become the dotted "İ" for the name to be found at all.
    adYazEnter(*form, QStringLiteral("i_k"));
    EXPECT_EQ(etiketler(*form), QStringList{QStringLiteral("U1")});
    // The typed text is z\s with one backslash. That is the escape character of the LIKE pattern,
    // so it has to be escaped itself to be found as a plain character.
    adYazEnter(*form, QStringLiteral("z\\s"));
    EXPECT_EQ(etiketler(*form), QStringList{QStringLiteral("B1")});
    // A plain part still finds every name that contains it, in its order.
    adYazEnter(*form, QStringLiteral("kaya"));
    EXPECT_EQ(etiketler(*form), (QStringList{QStringLiteral("U2"), QStringLiteral("U1")}));
}

// The history follows saves, changes and deletes of transactions; the record
// being edited is left out of its group, which keeps its other rows' date.
TEST_F(MusteriGecmisi, TheHistoryFollowsChangesAndLeavesOutTheEditedRecord)
{
    eski(501, "HASAN", "H1", "1.Jan.2024");
    eski(502, "HASAN", "H1", "9.Jan.2024");
    eski(503, "HASAN", "H2", "5.Jan.2024");
    eski(504, "HASAN", "H3", "7.Jan.2024");
    // Record 502 is both the edited one and the latest of H1. Were it counted, H1 would stand
    // first with 9 January; without it 501 gives H1 the date 1 January, behind H3 of the 7th and
    // H2 of the 5th.
    session::oturum().AcilacakKayitKodu = 502;
    auto form = yeniForm();
    form->WMDefaultAyarYukle(0, 0);
    form->Gecmis.OncekiIslemleriGoster();
    // Without 502, H1's latest date is 1 January.
    EXPECT_EQ(etiketler(*form), (QStringList{QStringLiteral("H3"), QStringLiteral("H2"), QStringLiteral("H1")}));
    // These changes go straight to ISLEM without the form, so the history has to pick them up from
    // the database. H2 loses its only row and disappears, while H3 turns into H9 and keeps its
    // date and place.
    db.execute(QStringLiteral("DELETE FROM ISLEM WHERE BLKODU=503"));
    db.execute(QStringLiteral("UPDATE ISLEM SET TESISAT_NO='H9' WHERE BLKODU=504"));
    form->Gecmis.OncekiIslemleriGoster();
    EXPECT_EQ(etiketler(*form), (QStringList{QStringLiteral("H9"), QStringLiteral("H1")}));
}

// Adding a known key returns false and replaces its sums instead of adding to them: 5 goes from 1
// to 4, so the first total is 4 + 10 = 14 and the last 9 + 60 = 69. Keys keep the order of adding,
// not that of text, where "12" would come before "5". Removing a key twice returns false the
// second time.
TEST(SonIslemListesi, KeysOnceInOrderWithTheirSums)
{
    SonIslemListesi liste;
    EXPECT_TRUE(liste.ekle(QStringLiteral("5"), {1, 2, 3, 6}));
    EXPECT_TRUE(liste.ekle(QStringLiteral("12"), {10, 20, 30, 60}));
    EXPECT_FALSE(liste.ekle(QStringLiteral("5"), {4, 2, 3, 9}));
    EXPECT_EQ(liste.kodlar(), (QStringList{QStringLiteral("5"), QStringLiteral("12")}));
    EXPECT_EQ(liste.toplamlar().ana, 14);
    EXPECT_EQ(liste.toplamlar().toplam, 69);
    EXPECT_TRUE(liste.cikar(QStringLiteral("5")));
    EXPECT_FALSE(liste.cikar(QStringLiteral("5")));
    EXPECT_EQ(liste.kodlar(), QStringList{QStringLiteral("12")});
    EXPECT_EQ(liste.toplamlar().ucret, 20);
    liste.temizle();
    EXPECT_TRUE(liste.bos());
    EXPECT_EQ(liste.toplamlar().toplam, 0);
}

// The rows of a history statement, each as one text, sorted (rows of the same
// date may come in either order).
QStringList gecmisSatirlari(ConnectedModule& db, const QString& sql)
{
    // COALESCE is needed because a NULL number or date would make the whole text NULL and hide the
    // row's other values. The statement passed in must deliver ADI_SOYADI, TESISAT_NO and
    // SONTARIH. As the result is sorted, the newest-first order is not checked here.
    QStringList satirlar = db.column(QStringLiteral("SELECT ADI_SOYADI || '|' || COALESCE(TESISAT_NO, '-') || '|' || "
                                                    "COALESCE(CAST(SONTARIH AS VARCHAR(10)), '-') FROM (")
                                     + sql + QStringLiteral(")"));
    satirlar.sort();
    return satirlar;
}

// The history read plainly from ISLEM: the transactions of the type but the
// edited one whose names hold the typed text in Turkish upper case, one row per
// number with its first name and latest date.
QString duzGecmisSql(const QString& tur, const QString& ad, qint64 kod)
{
    // POSITION compares plain characters, so "%" and "_" need no escaping and the result does not
    // depend on the escaping under test. The name is put in by the last arg call, so a "%5" in it
    // cannot be taken for a placeholder. A key of 0 leaves nothing out, as the test's keys start
    // at 1.
    return QStringLiteral("SELECT MIN(ADI_SOYADI) AS ADI_SOYADI, TESISAT_NO, MAX(TARIH) AS SONTARIH FROM ISLEM WHERE "
                          "BLITKODU=%1 AND BLKODU<>%2 AND POSITION(%3 IN UPPER(ADI_SOYADI)) > 0 GROUP BY TESISAT_NO")
        .arg(tur)
        .arg(kod)
        .arg(fb::sqllexer::stringLiteral(app::TurkceBuyukHarf(ad.trimmed())));
}

// The statement's rows equal the plain reading of ISLEM for texts in the
// middle and at the end of names, Turkish letters, "%" and "_" in names and
// typed, one and two letters, a type without rows and an edited record; after
// names are renamed or deleted (their suffixes stay), and a deleted name comes
// back.
TEST_F(MusteriGecmisi, TheAnswerEqualsThePlainReadingOfTheTransactions)
{
    // Each entry is name, number and type, and its place in the table is its key, from 1 to 18.
    // Some share a number under different spellings (1 and 3), some share a number across names (7
    // and 16), and one name occurs in two types (14 and 15).
    const char* const adlar[][3] = {
        {"Ayşe Yılmaz", "T1", "1"},     {"AYŞE YILDIZ", "T2", "1"}, {"ayşe yılmaz", "T1", "1"},
        {"Fatma İnce", "T3", "1"},      {"fatma ince", "T4", "1"},  {"Işık Ünal", "T5", "1"},
        {"Mehmet Ali Veli", "T6", "1"}, {"Hasan ALİ", "T7", "1"},   {"Yüzde %50 İndirim", "T8", "1"},
        {"Alt_Çizgi Ltd", "T9", "1"},   {"Altİçizgi", "T10", "1"},  {"Yüzde 150", "T11", "1"},
        {"Şükrü Öz", "T12", "2"},       {"Ali Veli", "T13", "2"},   {"Ali Veli", "T14", "1"},
        {"Ali Veli", "T6", "1"},        {"Alİ VELİ", "T6", "1"},    {"Ali Veli", "T14", "1"}};
    int kod = 0;
    for (const auto& [ad, tesisat, tur] : adlar) {
        ++kod;
        eski(kod, ad, tesisat, QStringLiteral("%1.Jan.2024").arg(kod).toLatin1().constData(), std::atoi(tur));
    }
    // A row without a number: such rows form a group of their own, which both statements must
    // treat alike.
    db.execute(QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, ADI_SOYADI, TARIH, MAKBUZ_NO) VALUES (40, 1, "
                              "'Veli Can', '2.Feb.2024', 'E40')"));

    const QStringList metinler = {
        QStringLiteral("ali"),         QStringLiteral("AL"),     QStringLiteral("a"),       QStringLiteral("ş"),
        QStringLiteral("yıl"),         QStringLiteral("YIL"),    QStringLiteral("%"),       QStringLiteral("_"),
        QStringLiteral("%50"),         QStringLiteral("t_ç"),    QStringLiteral("t_çizgi"), QStringLiteral("ince"),
        QStringLiteral("İNCE"),        QStringLiteral("INCE"),   QStringLiteral("ışık ü"),  QStringLiteral("zzz"),
        QStringLiteral("li v"),        QStringLiteral(" veli "), QStringLiteral("lmaz"),    QStringLiteral("Z"),
        QStringLiteral("ayşe yılmaz"), QStringLiteral("de %5")};
    // Runs 22 texts, 3 types and 4 edited keys, 264 comparisons at each stage. Key 0 means no
    // edited record; 3 and 15 share their number with another row, which must remain, while 8 is
    // the only row of T7, which must vanish. The traces name the failing combination.
    const auto karsilastir = [&](const char* asama) {
        SCOPED_TRACE(asama);
        for (const QString& metin : metinler) {
            for (const char* tur : {"1", "2", "3"}) {
                for (const qint64 duzenlenen : {0, 3, 8, 15}) {
                    SCOPED_TRACE((metin + QStringLiteral(" / type ") + QLatin1String(tur) + QStringLiteral(" / key ")
                                  + QString::number(duzenlenen))
                                     .toStdString());
                    const QString tr = QString::fromLatin1(tur);
                    EXPECT_EQ(gecmisSatirlari(db, OncekiIslemlerSql(tr, metin, duzenlenen, QStringLiteral("PXW_TURK"))),
                              gecmisSatirlari(db, duzGecmisSql(tr, metin, duzenlenen)));
                }
            }
        }
    };
    karsilastir("as saved");
    // Guards against a comparison of nothing with nothing: at least one of the searches has to
    // find rows.
    ASSERT_FALSE(gecmisSatirlari(db, duzGecmisSql(QStringLiteral("1"), QStringLiteral("ali"), 0)).isEmpty());

    // A text of three letters or more starts from the suffixes' index.
    {
        fb::Transaction tr(db.dm().Ana_DB.attachment());
        fb::Statement sorgu(
            tr, OncekiIslemlerSql(QStringLiteral("1"), QStringLiteral("veli"), 0, QStringLiteral("PXW_TURK")));
        // The statement is only prepared, not run. The plan must read the suffix table E first and
        // reach the customers M by key from there; the reverse order would return the same rows,
        // so the comparisons above could not notice it.
        EXPECT_TRUE(sorgu.plan().contains(u"JOIN (E INDEX (ISLEM_MUSTERI_EK_EK), M INDEX (ISLEM_MUSTERI_ANAHTAR))"))
            << sorgu.plan().toStdString();
    }

    // The changes hit different cases: record 8 gets another name, record 1 changes name and type
    // while 3 keeps T1 in type 1, and 14 is deleted although its name lives on in 15. Record 10
    // was the only one with its name.
    db.execute(QStringLiteral("UPDATE ISLEM SET ADI_SOYADI = 'Hasan Veli' WHERE BLKODU = 8"));
    db.execute(QStringLiteral("UPDATE ISLEM SET ADI_SOYADI = 'Ayşe Yıldırım', BLITKODU = 2 WHERE BLKODU = 1"));
    db.execute(QStringLiteral("DELETE FROM ISLEM WHERE BLKODU IN (7, 10, 14)"));
    karsilastir("after renames and deletes");

    // The name of record 10 returns under type 2, where it had not been before, and that of record
    // 7 under its old type and number.
    eski(41, "Alt_Çizgi Ltd", "T20", "3.Feb.2024", 2);
    eski(42, "Mehmet Ali Veli", "T6", "4.Feb.2024");
    karsilastir("after deleted names came back");
}

// One name tries each special character. It is trimmed and put in Turkish upper case, so "neil"
// becomes "NEİL", and its apostrophe is doubled in both places. STARTING WITH knows no wildcards
// and takes "_%\" as it is, while LIKE needs a backslash before each of the three. With key 0 no
// edited record appears in the statement.
TEST(OncekiIslemlerSql, QuotesAndEscapesTheNameAndLeavesOutAnEmptyCollation)
{
    EXPECT_EQ(OncekiIslemlerSql(QStringLiteral("3"), QStringLiteral(" o'neil_%\\ "), 0, QStringLiteral("PXW_TURK")),
              QStringLiteral("SELECT MIN(ADI_SOYADI) AS ADI_SOYADI, TESISAT_NO, MAX(SONTARIH) AS SONTARIH FROM "
                             "(SELECT M.ADI_SOYADI, M.TESISAT_NO, M.SONTARIH FROM ISLEM_MUSTERI_EK E JOIN "
                             "ISLEM_MUSTERI M ON M.BLITKODU=3 AND M.ADI_SOYADI=E.ADI_SOYADI WHERE E.EK STARTING "
                             "WITH 'O''NEİL_%\\' AND UPPER(M.ADI_SOYADI) LIKE '%O''NEİL\\_\\%\\\\%' COLLATE "
                             "PXW_TURK ESCAPE '\\') "
                             "GROUP BY TESISAT_NO ORDER BY 3 DESC"));
    // An empty collation name must drop the word COLLATE too, as the word alone would not be valid
    // SQL. A key other than 0 brings in a condition on the edited row itself.
    EXPECT_FALSE(OncekiIslemlerSql(QStringLiteral("3"), QStringLiteral("A"), 7, QString()).contains(u"COLLATE"));
    EXPECT_TRUE(OncekiIslemlerSql(QStringLiteral("3"), QStringLiteral("A"), 7, QString()).contains(u"I.BLKODU=7"));
}

} // namespace
} // namespace zv::records::test
