#include "services/notes/kvnot.h"
#include "services/notes/kvnot2f.h"
#include "services/notes/notlistef.h"

#include "platform/data/field.h"
#include "platform/text/cp1254.h"
#include "platform/widgets/messagebox.h"
#include "services/notify/wavsound.h"
#include "tests/support/filebytes.h"
#include "tests/support/messageboxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace zv::notes;
using zv::test::readFileBytes;
using zv::test::writeFileBytes;
using zv::widgets::MessageBoxRequest;

class Notes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousPlayer = zv::notify::setSoundPlayer([this](const QString& file) { sounds << file; });
        parentForm = std::make_unique<QWidget>();
        parentForm->setWindowTitle("Zelvanor");
        kvNot.setParentForm(parentForm.get());
        kvNot.setNotDizini(folder());
    }
    void TearDown() override
    {
        parentForm.reset();
        zv::notify::setSoundPlayer(previousPlayer);
    }

    QString folder() const { return dir.path() + "/Notlar/"; }
    QString writeNote(const QString& name, const QString& lines)
    {
        const QString path = folder() + name;
        writeFileBytes(path, zv::text::toCp1254(lines));
        return path;
    }
    QString value(const QString& path, const QString& key) const { return NoteFile::load(path).value(key, "<yok>"); }
    TKvNot1F* window(const QString& name) const { return notPenceresi(parentForm.get(), name); }

    QTemporaryDir dir;
    zv::notify::SoundPlayer previousPlayer;
    QStringList sounds;
    // Every box is answered "No" unless a test queues other answers.
    zv::test::MessageBoxRecorder messageBoxes{QMessageBox::No};
    std::unique_ptr<QWidget> parentForm;
    TKvNot kvNot;
};

TEST_F(Notes, EveryOperationNeedsAParentForm)
{
    TKvNot bare;
    bare.setNotDizini(folder());
    const std::vector<std::function<void()>> calls = {
        [&] { bare.NotlariYukle(); },
        [&] { bare.NotlariGoster(); },
        [&] { bare.NotlariGizle(); },
        [&] { bare.TumNotlariKaydet(); },
        [&] { bare.NotlariListele(); },
        [&] { bare.YeniNotEkle(); },
        [&] { bare.EskiNotKaydet(dir.filePath("x")); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const KvNotError& error) {
            EXPECT_STREQ(error.what(), "ParentForm belirtilmemiş...");
        }
    }
    bare.AlarmKontrol(QDateTime::currentDateTime()); // the check just does nothing
    EXPECT_EQ(bare.About(), "s1.08");
    EXPECT_EQ(bare.KontrolAraligi(), 30000);
    EXPECT_FALSE(bare.Active());
}

TEST_F(Notes, LoadingOpensAWindowPerNoteFile)
{
    writeNote("20240305_101010_01.INI",
              "D_UST=10\r\nD_SOL=20\r\nD_TARIH=45356\r\nD_SAAT1=14\r\nD_SAAT2=30\r\nD_ALARM=0\r\n"
              "D_NOT=İki^Msatır\r\nD_GOSTER=-1\r\n");
    writeNote("20240305_101010_02.ini", "D_UST=50000\r\nD_SOL=50000\r\nD_GOSTER=False\r\n");
    writeNote("BENIOKU.TXT", "D_NOT=not değil\r\n");
    kvNot.NotlariYukle();

    ASSERT_EQ(kvNot.notPencereleri().size(), 2);
    TKvNot1F* first = window("20240305_101010_01.INI");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->property("Tag").toInt(), 115);
    EXPECT_EQ(first->parent(), parentForm.get());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->pos(), QPoint(20, 10));
    EXPECT_EQ(first->dateText(), QDate(2024, 3, 5).toString(zv::data::displayFormats().date));
    EXPECT_EQ(first->timeText(), QTime(14, 30).toString(zv::data::displayFormats().time));
    EXPECT_EQ(first->noteText(), "İki\r\nsatır");
    EXPECT_FALSE(first->alarmShown());

    // Defaults: 08:00, alarm on; hidden; kept inside the screen.
    TKvNot1F* second = window("20240305_101010_02.ini");
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(second->timeText().startsWith("08:00"));
    EXPECT_TRUE(second->alarmShown());
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(second->pos(), QPoint(screen.width() - 140 - 5, screen.height() - 160 - 5));

    // Loading again replaces the windows.
    QPointer<TKvNot1F> old = first;
    kvNot.NotlariYukle();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(kvNot.notPencereleri().size(), 2);
}

TEST_F(Notes, ShowingHidingAndSavingPlacesWriteTheFiles)
{
    const QString shown = writeNote("A.INI", "D_GOSTER=-1\r\n");
    const QString hidden = writeNote("B.INI", "D_GOSTER=0\r\n");
    kvNot.NotlariYukle();

    kvNot.NotlariGizle();
    EXPECT_FALSE(window("A.INI")->isVisible());
    EXPECT_EQ(value(shown, kGoster), "False");
    EXPECT_EQ(value(hidden, kGoster), "0"); // was hidden already: untouched

    kvNot.NotlariGoster();
    EXPECT_TRUE(window("A.INI")->isVisible());
    EXPECT_TRUE(window("B.INI")->isVisible());
    EXPECT_EQ(value(shown, kGoster), "True");
    EXPECT_EQ(value(hidden, kGoster), "True");

    window("B.INI")->move(33, 44);
    QFile::remove(shown); // a vanished file is left alone
    kvNot.TumNotlariKaydet();
    EXPECT_EQ(value(hidden, kUst), "44");
    EXPECT_EQ(value(hidden, kSol), "33");
    EXPECT_FALSE(QFileInfo::exists(shown));
}

TEST_F(Notes, DueAlarmsShowBlinkAndRingOncePerCheck)
{
    const QDate today(2024, 3, 5);
    const QString date = QString::number(dateValue(today));
    const QString earlier = QString::number(dateValue(today.addDays(-3)));
    const QString later = QString::number(dateValue(today.addDays(1)));
    writeNote("1.INI", "D_TARIH=" + date + "\r\nD_SAAT1=09\r\nD_SAAT2=00\r\n");
    const QString hiddenDue =
        writeNote("2.INI", "D_TARIH=" + earlier + "\r\nD_SAAT1=15\r\nD_SAAT2=00\r\nD_GOSTER=0\r\n");
    writeNote("3.INI", "D_TARIH=" + date + "\r\nD_SAAT1=08\r\nD_SAAT2=30\r\n");
    writeNote("4.INI", "D_TARIH=" + later + "\r\nD_SAAT1=08\r\nD_SAAT2=00\r\n");
    writeNote("5.INI", "D_TARIH=" + earlier + "\r\nD_SAAT1=08\r\nD_SAAT2=00\r\nD_ALARM=0\r\n");
    kvNot.NotlariYukle();

    // 14:00: an earlier note set for 15:00 is not due yet, today's 9:00 and 8:30 are.
    kvNot.AlarmKontrol(QDateTime(today, QTime(14, 0)));
    EXPECT_TRUE(window("1.INI")->blinking());
    EXPECT_FALSE(window("2.INI")->blinking());
    EXPECT_TRUE(window("3.INI")->blinking());
    EXPECT_FALSE(window("4.INI")->blinking());
    EXPECT_FALSE(window("5.INI")->blinking());
    EXPECT_EQ(sounds, QStringList{TKvNot::notSesi()});

    // 15:00: three notes due, one sound; the hidden one appears.
    sounds.clear();
    kvNot.AlarmKontrol(QDateTime(today, QTime(15, 0)));
    EXPECT_TRUE(window("2.INI")->blinking());
    EXPECT_TRUE(window("2.INI")->isVisible());
    EXPECT_EQ(value(hiddenDue, kGoster), "-1");
    EXPECT_EQ(sounds.size(), 1);

    // Nothing is due while the session is closed.
    for (TKvNot1F* note : kvNot.notPencereleri())
        note->stopBlinking();
    sounds.clear();
    QLabel label1("Oturum Kapalı", parentForm.get());
    label1.setObjectName("Label1");
    kvNot.AlarmKontrol(QDateTime(today, QTime(16, 0)));
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_FALSE(window("1.INI")->blinking());
}

TEST_F(Notes, ClickingTheAlarmSwitchesItOff)
{
    const QString path = writeNote("A.INI", "D_TARIH=0\r\nD_SAAT1=08\r\nD_SAAT2=00\r\nD_ALARM=-1\r\n");
    kvNot.NotlariYukle();
    kvNot.AlarmKontrol(QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
    TKvNot1F* note = window("A.INI");
    ASSERT_TRUE(note->blinking());

    QTest::mouseClick(note->findChild<QLabel*>("ImageAlarm"), Qt::LeftButton);
    EXPECT_FALSE(note->blinking());
    EXPECT_FALSE(note->alarmShown());
    EXPECT_EQ(value(path, kAlarm), "False");

    // With the file gone, the picture actions only warn.
    QFile::remove(path);
    note->alarmKapat();
    note->notDuzenle();
    EXPECT_EQ(messageBoxes.captionedTexts(), QStringList(2, "Dikkat|Not Dosyası bulunamadı. Silinmiş olabilir!.."));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(Notes, EditingFromTheWindowRefreshesItAndStopsTheBlinking)
{
    const QString path =
        writeNote("A.INI", "D_UST=3\r\nD_SOL=4\r\nD_TARIH=0\r\nD_SAAT1=08\r\nD_SAAT2=00\r\nD_NOT=eski\r\n");
    kvNot.NotlariYukle();
    kvNot.AlarmKontrol(QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
    TKvNot1F* note = window("A.INI");
    ASSERT_TRUE(note->blinking());

    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TKvNot2F*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->findChild<QPlainTextEdit*>("MemoNot")->toPlainText(), "eski");
        dialog->findChild<QPlainTextEdit*>("MemoNot")->setPlainText("yeni\nmetin");
        dialog->findChild<QComboBox*>("ComboSaat")->setCurrentText("10");
        dialog->findChild<QCheckBox*>("CheckBoxAlarm")->setChecked(false);
        dialog->kaydet();
    });
    QTest::mouseDClick(note->findChild<QLabel*>("ImageDuzenle"), Qt::LeftButton);
    EXPECT_EQ(note->noteText(), "yeni\r\nmetin");
    EXPECT_EQ(note->timeText(), QTime(10, 0).toString(zv::data::displayFormats().time));
    EXPECT_FALSE(note->alarmShown());
    EXPECT_FALSE(note->blinking());
    EXPECT_EQ(value(path, kUst), "3");
    EXPECT_EQ(value(path, kNot), "yeni^Mmetin");
}

TEST_F(Notes, AnOpenListFollowsTheAlarmCheck)
{
    writeNote("A.INI", "D_TARIH=0\r\nD_SAAT1=08\r\nD_SAAT2=00\r\nD_GOSTER=0\r\n");
    kvNot.NotlariYukle();
    QString before;
    QString after;
    QTimer::singleShot(0, [&] {
        TNotListeF* liste = kvNot.listeFormu();
        ASSERT_TRUE(liste);
        EXPECT_EQ(liste->windowTitle(), "Zelvanor");
        before = liste->tablo().fieldByName("GORUNSUN").asString();
        kvNot.AlarmKontrol(QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
        after = liste->tablo().fieldByName("GORUNSUN").asString();
        liste->reject();
    });
    kvNot.NotlariListele();
    EXPECT_EQ(before, "Hayır");
    EXPECT_EQ(after, "Evet");
    EXPECT_EQ(kvNot.listeFormu(), nullptr);
    // The alarm sound is a resource of the program.
    EXPECT_TRUE(QFile::exists(TKvNot::notSesi()));
}

TEST_F(Notes, ClosingAsksBeforeTheNoteIsDeleted)
{
    const QString path = writeNote("A.INI", "D_NOT=x\r\n");
    kvNot.NotlariYukle();
    QPointer<TKvNot1F> note = window("A.INI");

    messageBoxes.answers = {QMessageBox::No};
    EXPECT_FALSE(note->close());
    EXPECT_EQ(messageBoxes.captionedTexts(), QStringList{"Soru|Not Silinsin mi?"});
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(QFileInfo::exists(path));

    messageBoxes.answers = {QMessageBox::Yes};
    EXPECT_TRUE(note->close());
    EXPECT_FALSE(QFileInfo::exists(path));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(note.isNull());
}

TEST_F(Notes, TheDialogWritesANewNote)
{
    TKvNot2F dialog(parentForm.get(), {{}, {}, "Zelvanor"});
    dialog.yeniNot(folder());
    EXPECT_EQ(dialog.findChild<QComboBox*>("ComboSaat")->itemText(0), "08");
    EXPECT_EQ(dialog.findChild<QComboBox*>("ComboSaat")->itemText(16), "00");
    EXPECT_EQ(dialog.findChild<QComboBox*>("ComboDakika")->count(), 12);
    dialog.findChild<QDateEdit*>("DateTimePicker1")->setDate(QDate(2024, 3, 5));
    dialog.findChild<QComboBox*>("ComboDakika")->setCurrentText("45");
    dialog.findChild<QPlainTextEdit*>("MemoNot")->setPlainText("Bir\nİki");
    ASSERT_TRUE(dialog.kaydet());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    EXPECT_EQ(NoteFile::load(dialog.notDosyasi()).lines(),
              (QStringList{"D_UST=0", "D_SOL=0", "D_TARIH=45356", "D_SAAT1=08", "D_SAAT2=45", "D_ALARM=-1",
                           "D_NOT=Bir^Mİki", "D_GOSTER=-1"}));
}

TEST_F(Notes, TheDialogEditsANoteAndRefusesAnHourNotInItsList)
{
    const QString path = writeNote("A.INI", "D_UST=7\r\nD_SOL=9\r\nD_SAAT2=10\r\nD_NOT=eski\r\n");
    TKvNot2F dialog(parentForm.get(), {{}, {}, "Zelvanor"});
    dialog.notAc(path);
    // "8" (the default of a missing hour) is not in the list.
    EXPECT_TRUE(dialog.findChild<QComboBox*>("ComboSaat")->currentText().isEmpty());
    EXPECT_FALSE(dialog.kaydet());
    EXPECT_EQ(messageBoxes.captionedTexts(), QStringList{"Bilgi|Gecersiz saat girdiniz."});
    EXPECT_EQ(value(path, kNot), "eski");

    dialog.findChild<QComboBox*>("ComboSaat")->setCurrentText("23");
    dialog.findChild<QCheckBox*>("CheckBoxGoster")->setChecked(false);
    ASSERT_TRUE(dialog.kaydet());
    EXPECT_EQ(value(path, kUst), "7");
    EXPECT_EQ(value(path, kSol), "9");
    EXPECT_EQ(value(path, kSaat1), "23");
    EXPECT_EQ(value(path, kSaat2), "10");
    EXPECT_EQ(value(path, kGoster), "0");
}

TEST_F(Notes, ANewNoteOpensItsWindowAtTheTopLeft)
{
    bool filled = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TKvNot2F*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), "Zelvanor");
        EXPECT_FALSE(dialog->findChild<QCheckBox*>("CheckBoxGoster")->isVisibleTo(dialog));
        dialog->findChild<QComboBox*>("ComboSaat")->setCurrentText("09");
        dialog->findChild<QPlainTextEdit*>("MemoNot")->setPlainText("Yeni not");
        filled = dialog->kaydet();
    });
    kvNot.YeniNotEkle();
    ASSERT_TRUE(filled);
    ASSERT_EQ(kvNot.notPencereleri().size(), 1);
    TKvNot1F* note = kvNot.notPencereleri().first();
    EXPECT_EQ(note->pos(), QPoint(0, 0));
    EXPECT_EQ(note->timeText(), "09:00");
    EXPECT_EQ(note->noteText(), "Yeni not");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 1);
}

TEST_F(Notes, TheListShowsNotesByDateAndTimeAndSwitchesVisibility)
{
    const QString late = writeNote("A.INI", "D_TARIH=45357\r\nD_SAAT1=08\r\nD_SAAT2=00\r\nD_NOT=sonra\r\n");
    writeNote("B.INI", "D_TARIH=45356\r\nD_SAAT1=18\r\nD_SAAT2=00\r\nD_ALARM=0\r\nD_NOT=akşam\r\n");
    writeNote("C.INI", "D_TARIH=45356\r\nD_NOT=sabah\r\nD_GOSTER=False\r\n");
    kvNot.NotlariYukle();

    TNotListeF liste(parentForm.get(), folder(), {{}, {}, "Zelvanor"});
    auto& table = liste.tablo();
    ASSERT_EQ(table.recordCount(), 3);
    QStringList rows;
    for (table.first(); !table.eof(); table.next())
        rows << table.fieldByName("GORUNSUN").asString() + " " + table.fieldByName("ALARM").asString() + " "
                + table.fieldByName("TARIH").asDate().toString("dd.MM.yyyy") + " "
                + table.fieldByName("SAAT").asString() + " " + table.fieldByName("NOT").asString();
    EXPECT_EQ(rows,
              (QStringList{"Hayır Evet 05.03.2024 08:00 sabah", "Evet Hayır 05.03.2024 18:00 akşam",
                           "Evet Evet 06.03.2024 08:00 sonra"}));

    liste.gorunsunDegistir(2);
    EXPECT_EQ(value(late, kGoster), "0");
    EXPECT_FALSE(window("A.INI")->isVisible());
    table.setRecNo(3);
    EXPECT_EQ(table.fieldByName("GORUNSUN").asString(), "Hayır");

    liste.gorunsunDegistir(0);
    EXPECT_TRUE(window("C.INI")->isVisible());
}

} // namespace
