// The receipt of a transaction: its record, the report menu's print command
// on it and the printing after a save that closes the window, printed to PDF.
#include "tests/app/records/islemtestsupport.h"

#include "app/mainwindow/islembaglantilari.h"
#include "app/mainwindow/reportmenus.h"
#include "app/program/folders.h"
#include "tests/app/forms/formstest.h"
#include "tests/reports/engine/pdftext.h"

#include "reports/design/krdfile.h"
#include "reports/design/shipped.h"
#include "reports/forms/raporsecf.h"
#include "reports/model/quickrep.h"
#include "reports/service/kvrapor.h"
#include "reports/service/reportrun.h"

#include "platform/core/guard.h"
#include "platform/data/memtable.h"

#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace zv::records::test {
namespace {

using data::DataSetState;
using mainwindow::RaporBaglantisi;

// Shared fixture for the receipt tests. It builds the main window's report wiring over a temporary
// home folder, writes a receipt design there and turns print jobs into a PDF file. A test then
// saves a transaction and checks three things: the PDF, the message boxes and the stored printed
// mark. The base fixture's baglantilar and raporServisi point into objects owned here, and a test
// that needs other links or another service must replace them before it calls yeniForm().
class Makbuz : public IslemFixture
{
protected:
    // The member initialisers set ZELVANOR_HOME before the body runs, so the program folders are
    // first asked for when the temporary home is already in place. The wiring comes before the
    // links built over it, and both come before a test makes its first window.
    Makbuz()
        : home()
        , env("ZELVANOR_HOME", home.path().toUtf8())
    {
        baglanti = std::make_unique<RaporBaglantisi>(&anaPencere);
        // Developer mode is off unless a test turns it on; the last test replaces this function to
        // make the copy command visible.
        baglanti->programciModu = [] { return false; };
        islemBaglantilari = std::make_unique<mainwindow::AnaPencereIslemBaglantilari>(baglanti.get());
        baglantilar = islemBaglantilari.get();
        raporServisi = &baglanti->KvRapor();
        dizayn = program::RaporDizini() + QStringLiteral("IslemMakbuzu.krd");
        QDir().mkpath(program::RaporDizini());
        // Owns the design's components while the file is written. They are its children, so they
        // go when the constructor ends; what the tests use afterwards is the file at dizayn.
        QObject sahne;
        reports::writeDesignFile(dizayn, reports::islemMakbuzuDesign(&sahne));
        pdf = home.filePath(QStringLiteral("makbuz.pdf"));
        pdfeYazdir(pdf);
    }
    // The printer setup and the session belong to the process, not to the fixture. Left as they
    // are, the next test would print to a path in a folder that is gone, or would get its messages
    // as boxes because an earlier test had set MesajTipi to 1.
    ~Makbuz() override
    {
        reports::ReportRun::jobPrinterSetup() = {};
        session::oturum().MesajTipi = 2;
    }

    // Replaces the setup applied to a print job's printer. The path is captured by value because
    // the function runs later, when the argument may no longer exist. Passing a path in a folder
    // that does not exist is how a test makes a print fail.
    static void pdfeYazdir(const QString& dosya)
    {
        reports::ReportRun::jobPrinterSetup() = [dosya](QPrinter& yazici) {
            yazici.setOutputFormat(QPrinter::PdfFormat);
            yazici.setOutputFileName(dosya);
        };
    }

    // A saved transaction of type 1 in a shown window.
    std::unique_ptr<TK_IslemF> kayitliForm()
    {
        auto form = yeniForm();
        yeniKayit(*form, 1);
        doldur(*form);
        kaydet(*form);
        // EXPECT, not ASSERT, since ASSERT needs a function that returns void. After a failed save
        // the form is still returned, and the balloon's text tells why.
        EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
        return form;
    }

    // "Yazdır" of the report menu dropped down from the form's "Makbuz".
    bool yazdir(TK_IslemF& form)
    {
        // Triggering the command is what hands this form's receipt and its slot to the wiring, so
        // it has to come before the print. The menu is hidden at once and the print command is
        // called directly, without a click on a menu entry.
        eylem(form, QStringLiteral("MakbuzYazdir"))->trigger();
        baglanti->PopupOzelRapor()->hide();
        bool sonuc = false;
        // If an exception leaves the command, the assignment is skipped and the result stays
        // false, the same as for a print the user declined.
        zv::guarded([&] { sonuc = baglanti->Yazdir1Click(); });
        return sonuc;
    }

    // Finds the stored row by its key instead of asking a form, so it also works after the window
    // was deleted. A null field reads as 0 too.
    int yazdirildi(double kod) { return satir(QStringLiteral("YAZDIRILDI"), kod).value(0).toInt(); }

    // Members are built in the order they are declared and destroyed in reverse. home has to stand
    // before env, which takes its path, and so the variable is put back before the folder is
    // removed.
    QTemporaryDir home;
    forms::test::ScopedEnv env;
    QWidget anaPencere;
    // Declared after anaPencere and before islemBaglantilari: it is given the first and is itself
    // given to the second, so it must be destroyed between the two.
    std::unique_ptr<RaporBaglantisi> baglanti;
    // The main window's links of a transaction window, over baglanti.
    std::unique_ptr<mainwindow::AnaPencereIslemBaglantilari> islemBaglantilari;
    // The default design of the receipt slot. Tests delete this file to get the "not found"
    // message, or to show that a print used another design.
    QString dizayn;
    // Where print jobs write. A test that prints more than once removes the file in between,
    // because a file left from an earlier print would pass for a new one.
    QString pdf;
};

// Checks the receipt's row against the transaction it is built from: payment codes become texts,
// and labels and formats come along for the report. The codes are changed in the open data set
// only and the edit is cancelled, so nothing of it is stored.
TEST_F(Makbuz, TheRecordHoldsTheRowWithItsCodesAsTexts)
{
    auto form = kayitliForm();
    form->Islem_Ds.edit();
    struct Durum
    {
        QVariant tahsilat;
        QVariant odeme;
        const char* tahsilatAdi;
        const char* odemeAdi;
    };
    // The cases leave each side null once and use the codes 1 to 4 between them. For example,
    // collection 4 with payment 2 must read "Kredi Kartı" and "Banka Hesabı", while a null code
    // gives an empty text, not a missing field.
    for (const Durum& d : {Durum{QVariant(), 1, "", "Nakit"}, Durum{4, 2, "Kredi Kartı", "Banka Hesabı"},
                           Durum{3, QVariant(), "POS", ""}}) {
        form->Islem_Ds.fieldByName(QStringLiteral("TAHSILAT_TIPI")).setValue(d.tahsilat);
        form->Islem_Ds.fieldByName(QStringLiteral("ODEME_TIPI")).setValue(d.odeme);
        form->Kayit.makbuz().hazirla();
        // hazirla() has run again for each case, yet there is one record: it replaces the row
        // instead of adding to it.
        EXPECT_EQ(form->Kayit.makbuz().satir().recordCount(), 1);
        EXPECT_EQ(form->Kayit.makbuz().satir().fieldByName(QStringLiteral("TAHSILAT_TIPI")).asString(),
                  QString::fromUtf8(d.tahsilatAdi));
        EXPECT_EQ(form->Kayit.makbuz().satir().fieldByName(QStringLiteral("ODEME_TIPI")).asString(),
                  QString::fromUtf8(d.odemeAdi));
    }
    form->Islem_Ds.cancel();
    // The row is a copy, so cancelling the edit does not change it. Without this call it would
    // still hold the last case, "POS" with an empty payment type.
    form->Kayit.makbuz().hazirla();
    const data::MemTable& m = form->Kayit.makbuz().satir();
    EXPECT_EQ(m.fields().size(), 25u);
    EXPECT_EQ(m.fieldByName(QStringLiteral("ISLEM_TURU")).asString(), QStringLiteral("FATURA"));
    EXPECT_EQ(m.fieldByName(QStringLiteral("ISLEM_TURU")).displayLabel(), QStringLiteral("İşlem Türü"));
    EXPECT_EQ(m.fieldByName(QStringLiteral("ADI_SOYADI")).asString(), QStringLiteral("AHMET KAYA"));
    EXPECT_EQ(m.fieldByName(QStringLiteral("MAKBUZ_NO")).asString(), QStringLiteral("00001"));
    EXPECT_EQ(m.fieldByName(QStringLiteral("MAKBUZ_ACIKLAMA")).asString(), QStringLiteral("FATURA MAKBUZU"));
    EXPECT_DOUBLE_EQ(m.fieldByName(QStringLiteral("TUTAR_UCRET")).asFloat(), 3.5);
    EXPECT_EQ(m.fieldByName(QStringLiteral("TUTAR_TOPLAM")).displayFormat(), forms::ParaFormati);
    EXPECT_EQ(m.fieldByName(QStringLiteral("TAHSIL_EDILDI")).displayText(), QStringLiteral("Evet"));
    EXPECT_EQ(m.fieldByName(QStringLiteral("YAZDIRILDI")).displayText(), QStringLiteral("Hayır"));
    EXPECT_EQ(m.fieldByName(QStringLiteral("YAZDIRILDI")).displayLabel(), QStringLiteral("Yazdırıldı"));
}

TEST_F(Makbuz, PrintingMarksTheRowAndASecondPrintAsksFirst)
{
    MessageBoxRecorder kutular;
    auto form = kayitliForm();
    const double kod = alan(*form, "BLKODU");
    ASSERT_EQ(yazdirildi(kod), 0);
    ASSERT_TRUE(yazdir(*form)) << (kutular.boxes.isEmpty() ? "" : kutular.boxes.last().text.toStdString());
    // The receipt of this transaction.
    const QString metin = zv::test::pdfText(pdf);
    EXPECT_TRUE(metin.contains(QStringLiteral("AHMET KAYA"))) << metin.toStdString();
    EXPECT_TRUE(metin.contains(QStringLiteral("00001"))) << metin.toStdString();
    // The mark has to arrive in three places: the stored row, the form's own data set and the
    // receipt's row. If the form's copy stayed at 0, the second print below would have nothing to
    // ask about.
    EXPECT_EQ(yazdirildi(kod), 1);
    EXPECT_EQ(int(alan(*form, "YAZDIRILDI")), 1);
    EXPECT_EQ(form->Kayit.makbuz().satir().fieldByName(QStringLiteral("YAZDIRILDI")).displayText(),
              QStringLiteral("Evet"));
    // The slot's settings file is named after the form and the button, joined by an underscore.
    EXPECT_EQ(baglanti->sonRaporAyarDosyasi(), program::IniDizini() + "TK_IslemF_ToolButtonMakbuzYazdir.ini");

    // Again: No prints nothing, Yes prints.
    QFile::remove(pdf);
    kutular.answers = {QMessageBox::No};
    // Declining is no error: the command returns false, and the PDF removed above must not come
    // back.
    EXPECT_FALSE(yazdir(*form));
    ASSERT_FALSE(kutular.boxes.isEmpty());
    EXPECT_EQ(kutular.boxes.last().text, QStringLiteral("Aynı makbuz daha önce yazdırılmış, devam edilsin mi ?"));
    EXPECT_FALSE(QFile::exists(pdf));
    kutular.answers = {QMessageBox::Yes};
    EXPECT_TRUE(yazdir(*form));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(yazdirildi(kod), 1);
}

// The report run asks for the receipt's row once for every control bound to
// it: each print builds the row once, and the printed mark changes the stored
// row once (the updates of ISLEM are counted by a trigger).
TEST_F(Makbuz, EachPrintBuildsTheRowOnceAndMarksTheTransactionOnce)
{
    // A Firebird sequence is not rolled back with a transaction, so it also counts updates that
    // were undone later. GEN_ID with step 1 counts one up; with step 0 it reads the value without
    // changing it.
    db.execute(QStringLiteral("CREATE SEQUENCE ISLEM_GUNCELLEME"));
    db.execute(QStringLiteral("CREATE TRIGGER ISLEM_GUNCELLEME_SAY FOR ISLEM AFTER UPDATE AS "
                              "DECLARE N BIGINT; BEGIN N = GEN_ID(ISLEM_GUNCELLEME, 1); END"));
    const auto guncelleme = [&] {
        return tekDeger(QStringLiteral("SELECT GEN_ID(ISLEM_GUNCELLEME, 0) FROM "
                                       "RDB$DATABASE"))
            .toInt();
    };
    MessageBoxRecorder kutular;
    kutular.answers = {QMessageBox::Yes};
    auto form = kayitliForm();
    const double kod = alan(*form, "BLKODU");
    // The user name as a plain save writes it. It is compared at the end with the row of the
    // window that closed: both were saved in the same session, so a mark that changed this field
    // would show.
    const QString degistiren = satir(QStringLiteral("DEGISTIREN"), kod).value(0).toString();
    struct Durum
    {
        const char* ne;
        int guncelleme;
    };
    // The first print saves the mark; the second one (asked and answered Yes)
    // changes nothing stored.
    for (const Durum& d : {Durum{"first print", 1}, Durum{"second print", 0}}) {
        // Both counters run on through the whole test, so each check compares with the value just
        // before the print. The build counter belongs to one window's receipt; the update counter
        // covers the whole table.
        const int kurulum = form->Kayit.makbuz().kurulumSayisi();
        const int once = guncelleme();
        QFile::remove(pdf);
        ASSERT_TRUE(yazdir(*form)) << d.ne;
        // QFile::size() is 0 for a file that does not exist, so this one check covers both a
        // missing and an empty PDF.
        EXPECT_TRUE(QFile(pdf).size() > 0) << d.ne;
        EXPECT_EQ(form->Kayit.makbuz().kurulumSayisi() - kurulum, 1) << d.ne;
        EXPECT_EQ(guncelleme() - once, d.guncelleme) << d.ne;
        EXPECT_EQ(yazdirildi(kod), 1) << d.ne;
    }

    // The preview of the menu: one build too, and nothing stored.
    {
        const int kurulum = form->Kayit.makbuz().kurulumSayisi();
        const int once = guncelleme();
        int gosterilen = 0;
        // The preview is modal and would hold the test inside Onizleme1Click(). The timer fires in
        // the dialog's own event loop and rejects it; a rejected dialog is no longer the active
        // modal widget, so it is counted once.
        QTimer kapat;
        kapat.setInterval(10);
        QObject::connect(&kapat, &QTimer::timeout, [&] {
            if (auto* onizleme = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++gosterilen;
                onizleme->reject();
            }
        });
        kapat.start();
        eylem(*form, QStringLiteral("MakbuzYazdir"))->trigger();
        baglanti->PopupOzelRapor()->hide();
        EXPECT_TRUE(zv::guarded([&] { baglanti->Onizleme1Click(); }));
        EXPECT_EQ(gosterilen, 1);
        EXPECT_EQ(form->Kayit.makbuz().kurulumSayisi() - kurulum, 1);
        EXPECT_EQ(guncelleme() - once, 0);
    }

    // The print after a save that closes the window: one build, one update
    // that marks the row and leaves its audit fields as the save wrote them.
    ayarlar.setStoredValue(u"OTMKAYIT", QStringLiteral("2"));
    ayarlar.setStoredValue(u"OTMMAKBUZ", QStringLiteral("True"));
    // This window is not deleted on close: the test owns it and can still read its key and build
    // counter after it has hidden. The counter starts with the window, so the check below expects
    // 1 itself and not a difference.
    auto kapanan = yeniForm();
    baglanti->etkinPencere = [&] { return kapanan.get(); };
    yeniKayit(*kapanan, 1);
    doldur(*kapanan, QStringLiteral("AYŞE DEMİR"), QStringLiteral("777"));
    // Read before the save. A new transaction is stored by an insert, which the update trigger
    // does not count, so the single update found afterwards is the printed mark.
    const int once = guncelleme();
    kaydet(*kapanan);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kapanan->isVisible(); }, 30000)) << "the window closes after the save";
    const double kapananKod = alan(*kapanan, "BLKODU");
    EXPECT_EQ(kapanan->Kayit.makbuz().kurulumSayisi(), 1);
    EXPECT_EQ(guncelleme() - once, 1);
    EXPECT_EQ(yazdirildi(kapananKod), 1);
    EXPECT_EQ(satir(QStringLiteral("DEGISTIREN"), kapananKod).value(0).toString(), degistiren);
    // The function refers to a local window that is destroyed before the fixture's wiring, so it
    // must not stay installed.
    baglanti->etkinPencere = {};
}

// Two ways for a print to fail: first no design file, then a printer that cannot write its output.
// In both, the stored row must end up as it was before the print.
TEST_F(Makbuz, AMissingDesignOrAFailedPrintLeavesTheRowUnprinted)
{
    MessageBoxRecorder kutular;
    auto form = kayitliForm();
    const double kod = alan(*form, "BLKODU");
    QFile::remove(dizayn);
    EXPECT_FALSE(yazdir(*form));
    ASSERT_FALSE(kutular.boxes.isEmpty());
    EXPECT_EQ(kutular.boxes.last().text,
              QLatin1Char('"') + dizayn + QStringLiteral("\"\nRapor Dosyası Bulunamadı!!.."));
    EXPECT_EQ(yazdirildi(kod), 0);

    // A print that fails sets back the mark and the change date its save wrote.
    QObject sahne;
    // The design is put back so that the second failure comes from the printer and not from the
    // missing file again.
    reports::writeDesignFile(dizayn, reports::islemMakbuzuDesign(&sahne));
    const QVariant tarih = satir(QStringLiteral("DEGISTIRME_TARIHI"), kod).value(0);
    // Moves the session's server time to a fixed other moment. If the change date written along
    // with the mark were not set back, the stored value would differ from tarih.
    session::oturum().SunucuTarihSaati = QDateTime(QDate(2024, 6, 1), QTime(9, 0));
    pdfeYazdir(home.filePath(QStringLiteral("yok/yok/makbuz.pdf")));
    EXPECT_FALSE(yazdir(*form));
    EXPECT_EQ(kutular.boxes.last().text, QStringLiteral("Rapor yazıcıya gönderilemedi."));
    EXPECT_EQ(yazdirildi(kod), 0);
    EXPECT_EQ(satir(QStringLiteral("DEGISTIRME_TARIHI"), kod).value(0), tarih);
    EXPECT_EQ(int(alan(*form, "YAZDIRILDI")), 0);
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Browse);
}

TEST_F(Makbuz, ThePrintCommandsOwnSaveStartsNoRecordAndClosesNothing)
{
    MessageBoxRecorder kutular;
    for (const char* sonra : {"1", "2"}) {
        // The transaction is first saved with "0", which leaves the window open on its record. The
        // setting under test is put in place afterwards, so it can act only on the save that the
        // print command makes.
        ayarlar.setStoredValue(u"OTMKAYIT", QStringLiteral("0"));
        auto form = kayitliForm();
        // The settings as the window reads them at a save.
        ayarlar.setStoredValue(u"OTMKAYIT", QString::fromLatin1(sonra));
        const double kod = alan(*form, "BLKODU");
        // Notices if the window is deleted, which the owning pointer cannot. It is checked before
        // the form is used again.
        QPointer<TK_IslemF> izle = form.get();
        ASSERT_TRUE(yazdir(*form)) << sonra;
        forms::test::settle();
        ASSERT_FALSE(izle.isNull()) << sonra;
        EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << sonra;
        // The same key as before the print: the window has not moved on to a new record.
        EXPECT_EQ(alan(*form, "BLKODU"), kod) << sonra;
        EXPECT_EQ(form->Kayit.makbuz().satir().fieldByName(QStringLiteral("BLKODU")).asFloat(), kod) << sonra;
        EXPECT_EQ(yazdirildi(kod), 1) << sonra;
        EXPECT_FALSE(form->MakbuzBasilacak);
    }
}

TEST_F(Makbuz, ASaveThatClosesTheWindowPrintsTheReceiptFirst)
{
    MessageBoxRecorder kutular;
    // With this value messages come as boxes, which the recorder can collect; other tests here
    // read them from the balloon.
    session::oturum().MesajTipi = 1;
    // What the boxes said of the receipt.
    const auto makbuzMesajlari = [&] {
        QStringList metinler;
        // Saving may bring up boxes of its own, so the list is narrowed to texts with "Makbuz" or
        // "Rapor". The comparison is case-sensitive. Boxes are collected until they are cleared,
        // so the lists compared below also show a message that came twice.
        for (const auto& kutu : kutular.boxes)
            if (kutu.text.contains(QStringLiteral("Makbuz")) || kutu.text.contains(QStringLiteral("Rapor")))
                metinler << kutu.text;
        return metinler;
    };
    ayarlar.setStoredValue(u"OTMKAYIT", QStringLiteral("2"));
    const auto kapanarakKaydet = [&](bool otomatik) {
        ayarlar.setStoredValue(u"OTMMAKBUZ", otomatik ? QStringLiteral("True") : QStringLiteral("False"));
        // Ownership passes from the unique_ptr to the window itself, which deletes itself on
        // close; keeping both would delete it twice. The QPointer turns null when that happens.
        QPointer<TK_IslemF> form = yeniForm().release();
        form->setAttribute(Qt::WA_DeleteOnClose);
        yeniKayit(*form, 1);
        doldur(*form);
        kaydet(*form);
        // The key must be read here. A window closed with WA_DeleteOnClose is deleted later by the
        // event loop, so its fields can still be read after kaydet() but not after settle().
        const double kod = alan(*form, "BLKODU");
        forms::test::settle();
        EXPECT_TRUE(form.isNull()) << "the window closes after the save";
        return kod;
    };

    const double basilan = kapanarakKaydet(true);
    EXPECT_TRUE(QFile(pdf).size() > 0);
    EXPECT_EQ(yazdirildi(basilan), 1);
    EXPECT_EQ(makbuzMesajlari(), QStringList({"Makbuz yazıcıya gönderildi."}));

    // Without the setting nothing prints.
    QFile::remove(pdf);
    kutular.boxes.clear();
    EXPECT_EQ(yazdirildi(kapanarakKaydet(false)), 0);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(makbuzMesajlari().isEmpty());

    // No design: said so, and the row is not marked.
    QFile::remove(dizayn);
    const double basilamayan = kapanarakKaydet(true);
    EXPECT_EQ(yazdirildi(basilamayan), 0);
    EXPECT_EQ(makbuzMesajlari(),
              QStringList({QLatin1Char('"') + dizayn + QStringLiteral("\"\nRapor Dosyası Bulunamadı!!..")}));
}

// A receipt slot that asks for the report picker: the print after a save shows
// it too, prints the design chosen there, and prints nothing when the picker is
// closed without a choice.
TEST_F(Makbuz, ThePrintAfterASaveShowsThePickerWhenTheSlotAsksForIt)
{
    MessageBoxRecorder kutular;
    session::oturum().MesajTipi = 1;
    ayarlar.setStoredValue(u"OTMKAYIT", QStringLiteral("2"));
    ayarlar.setStoredValue(u"OTMMAKBUZ", QStringLiteral("True"));
    const QString secilen = program::RaporDizini() + QStringLiteral("MakbuzSecilen.krd");
    // The same design under a second name, so the receipt can still print once the default file is
    // removed.
    ASSERT_TRUE(QFile::copy(dizayn, secilen));
    QDir().mkpath(program::IniDizini());
    QFile slot(program::IniDizini() + QStringLiteral("TK_IslemF_ToolButtonMakbuzYazdir.ini"));
    ASSERT_TRUE(slot.open(QIODevice::WriteOnly));
    // The first line names a design as path and title with a bar between them; the option line
    // after it makes the picker show. The file is closed before the first save so that its content
    // is on disk when the slot is read.
    slot.write((secilen + QStringLiteral("|Secilen\r\n[*]RAPORSECENEKLERINIGOSTER\r\n")).toLocal8Bit());
    slot.close();

    // Answers the picker when it shows: the chosen design, or closed.
    int gosterilen = 0;
    bool onayla = true;
    QTimer cevap;
    cevap.setInterval(10);
    // Looks through the top-level windows for a visible picker, selects the row whose second
    // column is the wanted path, then confirms or closes as onayla says. Selecting also happens
    // before a rejection, so the second run shows that a selected row alone prints nothing.
    QObject::connect(&cevap, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* secici = qobject_cast<reports::TRaporSecF*>(w);
            if (!secici || !secici->isVisible())
                continue;
            ++gosterilen;
            auto* liste = secici->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
            for (int i = 0; i < liste->topLevelItemCount(); ++i)
                if (liste->topLevelItem(i)->text(1) == secilen)
                    liste->setCurrentItem(liste->topLevelItem(i));
            if (onayla)
                secici->findChild<QPushButton*>(QStringLiteral("ButtonRaporSec"))->click();
            else
                secici->reject();
        }
    });
    cevap.start();
    const auto kapanarakKaydet = [&] {
        QPointer<TK_IslemF> form = yeniForm().release();
        form->setAttribute(Qt::WA_DeleteOnClose);
        yeniKayit(*form, 1);
        doldur(*form);
        kaydet(*form);
        const double kod = alan(*form, "BLKODU");
        forms::test::settle();
        EXPECT_TRUE(form.isNull()) << "the window closes after the save";
        return kod;
    };

    // The default design is gone: only the chosen one can print.
    QFile::remove(dizayn);
    const double basilan = kapanarakKaydet();
    EXPECT_EQ(gosterilen, 1);
    EXPECT_TRUE(QFile(pdf).size() > 0);
    EXPECT_EQ(yazdirildi(basilan), 1);

    QFile::remove(pdf);
    kutular.boxes.clear();
    onayla = false;
    const double vazgecilen = kapanarakKaydet();
    // The count goes on from the first save, so 2 means that the picker was shown once for each of
    // them.
    EXPECT_EQ(gosterilen, 2);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(yazdirildi(vazgecilen), 0);
    // The default design is still missing here, so falling back to it after a closed picker would
    // show up as this message.
    for (const auto& kutu : kutular.boxes)
        EXPECT_FALSE(kutu.text.contains(QStringLiteral("Rapor Dosyası Bulunamadı"))) << kutu.text.toStdString();
}

// A print answers for the window it was started from: the activation may be
// elsewhere meanwhile (a message, a notification, a slow computer), and
// another transaction window may be the active one.
TEST_F(Makbuz, APrintGetsTheReceiptOfItsOwnWindowWhereverTheActivationIs)
{
    MessageBoxRecorder kutular;
    auto form = kayitliForm();
    QWidget baska;
    // A plain widget that holds no receipt. If the print looked up its row through the active
    // window, it would find none.
    baglanti->etkinPencere = [&]() -> QWidget* { return &baska; };
    ASSERT_TRUE(yazdir(*form)) << (kutular.boxes.isEmpty() ? "" : kutular.boxes.last().text.toStdString());
    EXPECT_TRUE(zv::test::pdfText(pdf).contains(QStringLiteral("AHMET KAYA")));
    EXPECT_EQ(yazdirildi(alan(*form, "BLKODU")), 1);

    // The print after a save that closes the window, with another
    // transaction window active: the closing window's receipt.
    ayarlar.setStoredValue(u"OTMKAYIT", QStringLiteral("2"));
    ayarlar.setStoredValue(u"OTMMAKBUZ", QStringLiteral("True"));
    // Now the active window does hold a valid receipt, so a mix-up would print without an error.
    // The different name in the closing window is what tells the two apart in the PDF.
    baglanti->etkinPencere = [&] { return form.get(); };
    QFile::remove(pdf);
    auto kapanan = yeniForm();
    yeniKayit(*kapanan, 1);
    doldur(*kapanan, QStringLiteral("AYŞE DEMİR"), QStringLiteral("777"));
    kaydet(*kapanan);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kapanan->isVisible(); }, 30000)) << "the window closes after the save";
    const QString metin = zv::test::pdfText(pdf);
    EXPECT_TRUE(metin.contains(QStringLiteral("AYŞE DEMİR"))) << metin.toStdString();
    EXPECT_FALSE(metin.contains(QStringLiteral("AHMET KAYA"))) << metin.toStdString();
    EXPECT_EQ(yazdirildi(alan(*kapanan, "BLKODU")), 1);
    EXPECT_TRUE(kutular.boxes.isEmpty()) << kutular.boxes.value(0).text.toStdString();
    baglanti->etkinPencere = {};
}

// A save that closes the window prints its receipt through the report service
// the window was given, and marks the row only when it printed; a window
// without a service prints nothing and still closes.
TEST_F(Makbuz, ASaveThatClosesPrintsTheReceiptThroughTheServiceItWasGiven)
{
    ayarlar.setStoredValue(u"OTMKAYIT", QStringLiteral("2"));
    ayarlar.setStoredValue(u"OTMMAKBUZ", QStringLiteral("True"));
    for (const bool verildi : {false, true}) {
        // Set before yeniForm(), because the window gets its service when it is made. The menu
        // links stay in place in both rounds, so the service alone makes the difference.
        raporServisi = verildi ? &baglanti->KvRapor() : nullptr;
        QFile::remove(pdf);
        auto form = yeniForm();
        yeniKayit(*form, 1);
        doldur(*form);
        kaydet(*form);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 30000)) << "the window closes after the save";
        EXPECT_EQ(QFile::exists(pdf), verildi);
        EXPECT_EQ(yazdirildi(alan(*form, "BLKODU")), verildi ? 1 : 0);
    }
}

// The receipt after a save goes one way down: the window hands its saved row
// to the receipt slot's run by name, the printer and copies come from the
// slot's file, and the service is asked only for what no window holds
// ("GENEL"), whichever window is active meanwhile.
TEST_F(Makbuz, TheReceiptAfterASaveHandsTheSavedRowToTheRunByName)
{
    MessageBoxRecorder kutular;
    // Declared before the windows that use it, so it outlives them at the end of the test.
    reports::TKvRapor servis;
    QStringList sorulan;
    // Notes each name asked for and answers "GENEL" alone. If the receipt's row were asked for
    // here, it would both appear in the list and stay without an answer.
    servis.OnGetDataSet = [&](reports::TKvRapor&, const QString& ad, data::DataSet*& veri) {
        sorulan << ad;
        if (ad == QLatin1String("GENEL"))
            veri = &db.dm().Ayar_Ds;
    };
    int yaziciSorulari = 0;
    servis.OnGetPrinterIndex = [&](reports::TKvRapor&, int&) { ++yaziciSorulari; };
    servis.OnGetPrinterCopies = [&](reports::TKvRapor&, int&) { ++yaziciSorulari; };
    raporServisi = &servis;
    // Saved before the closing setting is changed, so it stays open. It takes receipt number
    // 00001, which is why the closing window's PDF must show 00002.
    auto etkin = kayitliForm();

    ayarlar.setStoredValue(u"OTMKAYIT", QStringLiteral("2"));
    ayarlar.setStoredValue(u"OTMMAKBUZ", QStringLiteral("True"));
    auto kapanan = yeniForm();
    yeniKayit(*kapanan, 1);
    doldur(*kapanan, QStringLiteral("AYŞE DEMİR"), QStringLiteral("777"));
    QApplication::setActiveWindow(etkin.get());
    kaydet(*kapanan);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kapanan->isVisible(); }, 30000)) << "the window closes after the save";
    const QString metin = zv::test::pdfText(pdf);
    EXPECT_TRUE(metin.contains(QStringLiteral("AYŞE DEMİR"))) << metin.toStdString();
    EXPECT_TRUE(metin.contains(QStringLiteral("00002"))) << metin.toStdString();
    EXPECT_FALSE(metin.contains(QStringLiteral("AHMET KAYA"))) << metin.toStdString();
    EXPECT_EQ(sorulan, QStringList({"GENEL"}));
    // A call to either printer event would mean that the run had not taken the printer or the
    // copies from the slot's file.
    EXPECT_EQ(yaziciSorulari, 0);
    EXPECT_EQ(yazdirildi(alan(*kapanan, "BLKODU")), 1);
    EXPECT_TRUE(kutular.boxes.isEmpty()) << kutular.boxes.value(0).text.toStdString();
}

// A list's print command hands the run the data sets its window gave the
// wiring, by name, whichever window is active meanwhile; the service's event
// is asked only for what no window gives ("GENEL").
TEST_F(Makbuz, AListsPrintHandsTheRunItsOwnRowsByName)
{
    MessageBoxRecorder kutular;
    auto form = kayitliForm();
    // A list window whose design reads its rows as "ISLEMLISTESI": here the
    // receipt's design bound to that name, over the receipt's row.
    QWidget liste;
    // This name and the button's make the slot key F_IslemF_ToolButtonYazdir, whose default design
    // is IslemListesi.krd, the file written below.
    liste.setObjectName(QStringLiteral("F_IslemF"));
    auto* buton = new QToolButton(&liste);
    buton->setObjectName(QStringLiteral("ToolButtonYazdir"));
    QObject sahne;
    // The hints are changed in the components while sahne owns them, before they are written.
    // findChildren also reaches nested components; a hint without the receipt's name is left as it
    // is.
    const QList<reports::ReportComponent*> bilesenler = reports::islemMakbuzuDesign(&sahne);
    for (reports::ReportComponent* b : sahne.findChildren<reports::ReportComponent*>())
        b->m_hint.replace(QStringLiteral("DATASET=ISLEMMAKBUZU"), QStringLiteral("DATASET=ISLEMLISTESI"));
    reports::writeDesignFile(program::RaporDizini() + QStringLiteral("IslemListesi.krd"), bilesenler);
    baglanti->veriKumesiEkle(liste, QStringLiteral("ISLEMLISTESI"), form->Kayit.makbuz().rapor());
    reports::TKvRapor& servis = baglanti->KvRapor();
    QStringList sorulan;
    // The wiring's own handler is kept and called from the new one, so the answers stay the same
    // and the names are merely noted. It is put back at the end because the new one refers to
    // locals of this test.
    const auto cevap = servis.OnGetDataSet;
    servis.OnGetDataSet = [&](reports::TKvRapor& s, const QString& ad, data::DataSet*& veri) {
        sorulan << ad;
        cevap(s, ad, veri);
    };
    // The transaction window counts as active, not the list. The rows must therefore be found
    // through the button whose menu was opened.
    baglanti->etkinPencere = [&]() -> QWidget* { return form.get(); };
    baglanti->menuyuAc(*buton);
    baglanti->PopupOzelRapor()->hide();
    bool yazdi = false;
    zv::guarded([&] { yazdi = baglanti->Yazdir1Click(); });
    ASSERT_TRUE(yazdi) << (kutular.boxes.isEmpty() ? "" : kutular.boxes.last().text.toStdString());
    EXPECT_TRUE(zv::test::pdfText(pdf).contains(QStringLiteral("AHMET KAYA")));
    EXPECT_EQ(sorulan, QStringList({"GENEL"}));
    // Not a receipt: the row is not marked printed.
    EXPECT_EQ(yazdirildi(alan(*form, "BLKODU")), 0);
    servis.OnGetDataSet = cevap;
    baglanti->etkinPencere = {};
}

TEST_F(Makbuz, TheBalloonAfterTheReceiptOutlivesTheWindowThatCloses)
{
    // A balloon on the closing window's own button would go with the window.
    ayarlar.setStoredValue(u"OTMKAYIT", QStringLiteral("2"));
    ayarlar.setStoredValue(u"OTMMAKBUZ", QStringLiteral("True"));
    QMainWindow ana;
    QMenuBar* menu = ana.menuBar();
    menu->addMenu(QStringLiteral("Tahsilat"));
    auto* alan = new QMdiArea(&ana);
    ana.setCentralWidget(alan);
    ana.resize(1200, 800);
    ana.show();
    MessageBoxRecorder kutular;
    QPointer<TK_IslemF> form = yeniForm().release();
    form->setAttribute(Qt::WA_DeleteOnClose);
    alan->addSubWindow(form)->show();
    // addSubWindow() has put the form into a QMdiSubWindow, which is now its parent and is what
    // the area can make active.
    alan->setActiveSubWindow(form->parentWidget() ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr);
    // Refers to the QPointer, so it returns null once the window has deleted itself instead of a
    // dangling pointer.
    baglanti->etkinPencere = [&form]() -> QWidget* { return form.data(); };
    yeniKayit(*form, 1);
    doldur(*form);
    kaydet(*form);
    forms::test::settle();
    ASSERT_TRUE(form.isNull()) << "the window closes after the save";
    EXPECT_TRUE(QFile(pdf).size() > 0);
    EXPECT_TRUE(kutular.boxes.isEmpty()) << kutular.boxes.value(0).text.toStdString();
    EXPECT_EQ(balonMetni(), QStringLiteral("Makbuz yazıcıya gönderildi."));
    // The balloon hangs on the main window's menu bar, which is still there when the closed window
    // is gone.
    EXPECT_EQ(balonKontrolu(), menu);
}

TEST_F(Makbuz, TheWiringAnswersTheReportsFromTheOpenForms)
{
    auto form = kayitliForm();
    auto ikinci = yeniForm();
    // One slot for every transaction window; a list's own form name.
    EXPECT_EQ(mainwindow::RaporSlotAnahtari(*ToolButtonMakbuzYazdir(*form)),
              QStringLiteral("TK_IslemF_ToolButtonMakbuzYazdir"));
    EXPECT_EQ(mainwindow::RaporSlotAnahtari(*ToolButtonMakbuzYazdir(*ikinci)),
              QStringLiteral("TK_IslemF_ToolButtonMakbuzYazdir"));
    QWidget liste;
    liste.setObjectName(QStringLiteral("F_IslemF"));
    auto* serit = new QWidget(&liste);
    // The button sits in an unnamed strip inside the list; the key still uses the list's name and
    // not that of its direct parent.
    auto* buton = new QToolButton(serit);
    buton->setObjectName(QStringLiteral("ToolButtonYazdir"));
    EXPECT_EQ(mainwindow::RaporSlotAnahtari(*buton), QStringLiteral("F_IslemF_ToolButtonYazdir"));
    EXPECT_EQ(forms::VarsayilanDizayn(QStringLiteral("F_IslemF_ToolButtonYazdir"), false),
              program::RaporDizini() + QStringLiteral("IslemListesi.krd"));
    EXPECT_EQ(forms::VarsayilanDizayn(QStringLiteral("F_IslemF_ToolButtonMakbuz"), true), program::DefDizaynDizini());

    // A slot without a design file: the bare folder is not found.
    MessageBoxRecorder kutular;
    // No default design is known for this button name, so the design path is the report folder
    // alone and the message quotes that folder.
    buton->setObjectName(QStringLiteral("ToolButtonBaska"));
    baglanti->menuyuAc(*buton);
    baglanti->PopupOzelRapor()->hide();
    EXPECT_FALSE(zv::guarded([&] { baglanti->Onizleme1Click(); }));
    ASSERT_EQ(kutular.boxes.size(), 1);
    EXPECT_EQ(kutular.boxes.first().text,
              QLatin1Char('"') + program::RaporDizini() + QStringLiteral("\"\nRapor Dosyası Bulunamadı!!.."));

    // Data sets.
    reports::TKvRapor& servis = baglanti->KvRapor();
    EXPECT_EQ(servis.getDataSet(QStringLiteral("GENEL")), &db.dm().Ayar_Ds);
    EXPECT_EQ(servis.getDataSet(QStringLiteral("ISLEMLISTESI")), nullptr);
    data::MemTable liste_;
    // The rows are registered for one window. The same name is answered while that window is the
    // active one and gives null as soon as another is.
    baglanti->veriKumesiEkle(liste, QStringLiteral("ISLEMLISTESI"), liste_);
    baglanti->etkinPencere = [&] { return &liste; };
    EXPECT_EQ(servis.getDataSet(QStringLiteral("ISLEMLISTESI")), &liste_);
    baglanti->etkinPencere = [&] { return form.get(); };
    EXPECT_EQ(servis.getDataSet(QStringLiteral("ISLEMLISTESI")), nullptr);
    // The transaction window hands its receipt's row with the menu.
    baglanti->etkinPencere = [&] { return form.get(); };
    QApplication::setActiveWindow(form.get());
    // Being active is not enough for the receipt: its row is known to the wiring only after the
    // window's menu command has run.
    EXPECT_EQ(servis.getDataSet(QStringLiteral("ISLEMMAKBUZU")), nullptr);
    eylem(*form, QStringLiteral("MakbuzYazdir"))->trigger();
    baglanti->PopupOzelRapor()->hide();
    EXPECT_EQ(servis.getDataSet(QStringLiteral("ISLEMMAKBUZU")), &form->Kayit.makbuz().satir());
    EXPECT_EQ(form->Kayit.makbuz().satir().fieldByName(QStringLiteral("ADI_SOYADI")).asString(),
              QStringLiteral("AHMET KAYA"));
    baglanti->etkinPencere = [&] { return &liste; };
    EXPECT_EQ(servis.getDataSet(QStringLiteral("ISLEMMAKBUZU")), nullptr);

    // The logo goes into picture controls only.
    baglanti->firmaLogosu = [] {
        QImage logo(4, 3, QImage::Format_RGB32);
        logo.fill(Qt::red);
        return logo;
    };
    reports::TQRImage resim;
    reports::TQRLabel etiket;
    // The logo reaches the control as a picture, so the returned text is empty. The 4 by 3 size
    // shows that it is the image supplied above.
    EXPECT_TRUE(servis.getParam(&resim, QStringLiteral("FIRMALOGO")).isEmpty());
    EXPECT_EQ(resim.picture().size(), QSize(4, 3));
    servis.getParam(&etiket, QStringLiteral("FIRMALOGO"));
    EXPECT_TRUE(servis.getParam(&resim, QStringLiteral("CARIRESIM")).isEmpty());

    // Printer and copies from the slot of the last report.
    const QString slot = program::IniDizini() + QStringLiteral("Slot.ini");
    QFile dosya(slot);
    ASSERT_TRUE(dosya.open(QIODevice::WriteOnly));
    dosya.write("[*]COPY=3\r\n");
    dosya.close();
    baglanti->setSonRaporAyarDosyasi({});
    // Without a slot file the number of copies is 1. With the file it is 3, and as the file names
    // no printer, the current one is used.
    EXPECT_EQ(servis.getPrinterCopies(), 1);
    baglanti->setSonRaporAyarDosyasi(slot);
    EXPECT_EQ(servis.getPrinterCopies(), 3);
    EXPECT_EQ(servis.getPrinterIndex(), reports::TKvRapor::currentPrinterIndex());

    // The field and parameter lists.
    const QStringList alanlar = servis.fieldList();
    EXPECT_EQ(alanlar.first(), QStringLiteral("//Genel Bilgiler"));
    EXPECT_EQ(alanlar[1], QStringLiteral("GENEL|Genel|GENEL|Genel Bilgiler|PARABIRIMI|Para Birimi|"));
    EXPECT_TRUE(alanlar.contains(
        QStringLiteral("ISLEMLER|İşlemler|ISLEMMAKBUZU|İşlem Makbuzu|DEGISTIRME_TARIHI|Değiştirme Tarihi|")));
    EXPECT_TRUE(alanlar.contains(QStringLiteral(
        "ISLEMLER|İşlemler|ODMTAHANALIZITOPLAM|Ödeme-Tahsilat Analizi Toplam|SAYI_ODEME|Ödm. İşl. Sayısı|")));
    // The bars on both sides match the whole data set name, so a longer name that merely contains
    // it is not counted.
    EXPECT_EQ(alanlar.filter(QStringLiteral("|ISLEMANALIZITOPLAM|")).size(), 9);
    EXPECT_EQ(alanlar.count(QString()), 4);
    EXPECT_EQ(servis.parametreList(), QStringList({"CARIRESIM|Cari Resmi", "FIRMALOGO|Firma Logosu"}));
}

} // namespace
} // namespace zv::records::test

namespace zv::records::test {
namespace {

TEST_F(Makbuz, TheDeveloperCopiesTheDesignsIntoTheReportFolder)
{
    auto form = kayitliForm();
    const auto yaz = [](const QString& yol, const QByteArray& icerik) {
        QFile dosya(yol);
        ASSERT_TRUE(dosya.open(QIODevice::WriteOnly));
        dosya.write(icerik);
    };
    const QString kaynak = program::DefDizaynDizini();
    const QString hedef = program::RaporDizini();
    // Plain texts are enough, since the command copies files without reading them as designs. The
    // report folder already has a real receipt design from the fixture, so the copy must also
    // overwrite.
    yaz(kaynak + "IslemMakbuzu.krd", "yeni makbuz");
    yaz(kaynak + "IslemListesi.krd", "yeni liste");
    yaz(hedef + "IslemListesi.krd", "eski liste");

    // Shown only in developer mode.
    QAction* kopya = baglanti->PopupOzelRapor()->findChild<QAction*>("DefDizaynKlasrnRaporlaraKopyala1");
    ASSERT_NE(kopya, nullptr);
    baglanti->menuyuAc(*ToolButtonMakbuzYazdir(*form));
    baglanti->PopupOzelRapor()->hide();
    EXPECT_FALSE(kopya->isVisible());
    // The menu has to be opened again after the switch, because the command's visibility is set
    // when the menu opens.
    baglanti->programciModu = [] { return true; };
    baglanti->menuyuAc(*ToolButtonMakbuzYazdir(*form));
    baglanti->PopupOzelRapor()->hide();
    EXPECT_TRUE(kopya->isVisible());

    const auto oku = [](const QString& yol) {
        QFile dosya(yol);
        // A file that cannot be opened reads as empty, which differs from the texts written above,
        // so a missing copy fails the comparison.
        return dosya.open(QIODevice::ReadOnly) ? dosya.readAll() : QByteArray();
    };
    MessageBoxRecorder kutular;
    // "Hayır": the active slot's design only.
    kutular.answers = {QMessageBox::No};
    baglanti->DefDizaynKlasrnRaporlaraKopyala1Click();
    EXPECT_EQ(oku(hedef + "IslemMakbuzu.krd"), QByteArray("yeni makbuz"));
    EXPECT_EQ(oku(hedef + "IslemListesi.krd"), QByteArray("eski liste"));
    // Two boxes: the question, then the report of what was copied.
    ASSERT_EQ(kutular.boxes.size(), 2);
    EXPECT_EQ(kutular.boxes[0].caption, QStringLiteral("Dikkat !"));
    EXPECT_TRUE(kutular.boxes[0].text.startsWith('"' + kaynak + "\" Klasöründeki Tüm Dosyalar\n"));
    EXPECT_EQ(kutular.boxes[1].text,
              "IslemMakbuzu.krd\nDizayn Dosyaları \"" + hedef + "\" Klasörüne  Kopyalanmıştır...");
    // "Evet": every design there is; the report names all four.
    kutular.answers = {QMessageBox::Yes};
    baglanti->DefDizaynKlasrnRaporlaraKopyala1Click();
    EXPECT_EQ(oku(hedef + "IslemListesi.krd"), QByteArray("yeni liste"));
    EXPECT_TRUE(kutular.boxes.last().text.startsWith(
        "IslemMakbuzu.krd\nIslemListesi.krd\nIslemAnalizi.krd\nOdmTahAnalizi.krd\nDizayn"));
    // "İptal": nothing.
    kutular.answers = {QMessageBox::Cancel};
    const qsizetype onceki = kutular.boxes.size();
    baglanti->DefDizaynKlasrnRaporlaraKopyala1Click();
    // Only the question was added; a cancelled copy brings no report.
    EXPECT_EQ(kutular.boxes.size(), onceki + 1);
}

} // namespace
} // namespace zv::records::test
