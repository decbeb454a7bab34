/*
 * Checks the tools menu from the outside: building it from the entry lists, and changing those
 * lists through the menu editor and the entry dialog. AraclarYukle reads the files and rebuilds
 * the menu behind the items the menu already had; clicks come back as signals with the entry's
 * index. In the dialogs, rows count the fixed entries first and the user entries after them, so
 * with the fixture's two fixed entries row 2 is user entry 0. Modal dialogs block the test, so the
 * steps to run in them are scheduled before they open, and message boxes are answered by a
 * recorder.
 */
#include "library/controls/imagelist.h"
#include "library/controls/kvformheader.h"
#include "services/tools/aracdosyasi.h"
#include "services/tools/k_kvaraceklef.h"
#include "services/tools/k_kvaracmenuf.h"
#include "services/tools/kvaraclar.h"
#include "tests/support/messageboxes.h"
#include "tests/support/filebytes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace zv::tools;
using BoxRecorder = zv::test::MessageBoxRecorder;

namespace {

// Hint and image number keep their defaults, so a comparison with such an entry expects them
// untouched.
TAraclarItem entry(const QString& caption, const QString& shortcut, const QString& file)
{
    TAraclarItem item;
    item.Caption = caption;
    item.ShortCut = shortcut;
    item.FileName = file;
    return item;
}

// Turns a menu into a list that can be compared at once: "-" for a separator, an empty string for
// an action without an object name, such as the one the fixture adds.
QStringList names(const QList<QAction*>& actions)
{
    QStringList result;
    for (const QAction* action : actions)
        result.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return result;
}

// Runs `step` on the modal dialog of type T as soon as it shows.
template <class T>
void onModal(std::function<void(T&)> step)
{
    // The timer fires in the event loop of the dialog opened next, so this call must come before
    // the one that opens it. The step has to close the dialog, or the opening call does not
    // return.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        // A failed assertion leaves just this lambda; the test itself goes on.
        ASSERT_NE(dialog, nullptr);
        step(*dialog);
    });
}

class ToolsMenu : public ::testing::Test
{
protected:
    ToolsMenu()
    {
        araclar.SbtFileName = dir.filePath(QStringLiteral("AraclarSabit.Ini"));
        araclar.TnmFileName = dir.filePath(QStringLiteral("AraclarTanim.Ini"));
        araclar.Sabitler.Add() = entry(QStringLiteral("Yedekleme"), {}, {});
        araclar.Sabitler.Add() = entry(QStringLiteral("Hesap Makinesi"), QStringLiteral("Ctrl+F10"), {});
        // These two items stand for what a form already has in its menu. They must survive each
        // rebuild, so entries begin at index 2.
        designed = menu.addAction(QStringLiteral("Araçlar Menüsünü Düzenle"));
        menu.addSeparator();
        araclar.setMenuItem(&menu);
    }

    QTemporaryDir dir;
    // The menu is declared before the component that points to it, so it is destroyed after it.
    QMenu menu;
    QAction* designed;
    TKvAraclar araclar;
};

} // namespace

TEST_F(ToolsMenu, ItemsFollowTheFixedEntriesAndASeparatorOnlyBeforeUserEntries)
{
    araclar.AraclarYukle();
    // No file exists yet, so the fixed entries appear as defined, and with no user entries there
    // is no second separator.
    EXPECT_EQ(names(menu.actions()),
              (QStringList{QString(), QStringLiteral("-"), QStringLiteral("AraclarSabit0"),
                           QStringLiteral("AraclarSabit1")}));
    auto* calc = qobject_cast<TAraclarMenuItem*>(menu.actions().at(3));
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->text(), QStringLiteral("Hesap Makinesi"));
    EXPECT_EQ(calc->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F10));
    // ItemNo counts within the entry's own list, not within the menu: the action at index 3 is
    // fixed entry 1.
    EXPECT_EQ(calc->ItemNo(), 1);
    EXPECT_EQ(calc->property("Tag").toInt(), -1);

    zv::test::writeFileBytes(
        araclar.TnmFileName,
        aracKaydiYaz(entry(QStringLiteral("Gedit"), QStringLiteral("Ctrl+G"), QStringLiteral("/nowhere"))));
    araclar.AraclarYukle();
    // The second build replaces the items of the first instead of adding to them. calc belonged to
    // the first build and is not used after this.
    EXPECT_EQ(names(menu.actions()),
              (QStringList{QString(), QStringLiteral("-"), QStringLiteral("AraclarSabit0"),
                           QStringLiteral("AraclarSabit1"), QStringLiteral("-"), QStringLiteral("AraclarTanim0")}));
    EXPECT_EQ(menu.actions().first(), designed);

    QSignalSpy fixedClicks(&araclar, &TKvAraclar::sbtClick);
    QSignalSpy userClicks(&araclar, &TKvAraclar::tnmClick);
    menu.actions().at(3)->trigger();
    menu.actions().at(5)->trigger();
    ASSERT_EQ(fixedClicks.size(), 1);
    // Each kind of entry has its own signal, and the argument is the index in that list: 1 for the
    // menu's index 3, 0 for its index 5.
    EXPECT_EQ(fixedClicks.at(0).at(0).toInt(), 1);
    ASSERT_EQ(userClicks.size(), 1);
    EXPECT_EQ(userClicks.at(0).at(0).toInt(), 0);

    // Without a menu nothing is read or built.
    TKvAraclar bare;
    // The file named here exists and holds an entry, so the empty list shows that it was not read.
    bare.TnmFileName = araclar.TnmFileName;
    bare.AraclarYukle();
    EXPECT_TRUE(bare.Tanimlar.isEmpty());
}

TEST_F(ToolsMenu, ImageListHoldsTheUserProgramsPicturesUntilTheNextBuild)
{
    zv::ImageList images;
    // A picture that was there before the build; it keeps index 0, so the first program picture
    // gets index 1.
    images.add(QPixmap(16, 16));
    araclar.setImageList(&images);
    // The test program itself serves as a file that surely exists and so has a picture.
    const QString program = QApplication::applicationFilePath();
    zv::test::writeFileBytes(araclar.TnmFileName,
                             aracKaydiYaz(entry(QStringLiteral("Kendisi"), {}, program))
                                 + aracKaydiYaz(entry(QStringLiteral("Yok"), {}, QStringLiteral("/nowhere"))));
    araclar.AraclarYukle();
    EXPECT_EQ(images.count(), 2);
    EXPECT_EQ(araclar.Tanimlar.Items(0).ImageIndex, 1);
    // A program that is not found adds no picture, and its index of -1 says so.
    EXPECT_EQ(araclar.Tanimlar.Items(1).ImageIndex, -1);
    araclar.AraclarYukle();
    // The count stays at 2 because a rebuild first takes out the pictures of the build before;
    // otherwise it would rise with every call.
    EXPECT_EQ(images.count(), 2);
}

TEST_F(ToolsMenu, RemovingTheLastUserEntryEmptiesTheFileAndDropsTheSeparator)
{
    araclar.Tanimlar.Add() = entry(QStringLiteral("Gedit"), {}, QStringLiteral("/usr/bin/gedit"));
    araclar.AraclarKaydet();
    araclar.AraclarYukle();
    // Two items from the fixture, two fixed entries, the separator and one user entry.
    ASSERT_EQ(menu.actions().size(), 6);

    zv::TKVFormHeader header;
    header.setStartColor(Qt::red);
    // Answers the confirmation with Yes. It has to exist before the editor opens, since the
    // question is asked while MenuDuzenle is still running.
    BoxRecorder boxes(QMessageBox::Yes);
    onModal<TK_KvAracMenuF>([](TK_KvAracMenuF& editor) {
        EXPECT_EQ(editor.header().startColor(), QColor(Qt::red));
        auto* list = editor.findChild<QListWidget*>(QStringLiteral("ListBox1"));
        auto* remove = editor.findChild<QPushButton*>(QStringLiteral("BtnKaldir"));
        ASSERT_EQ(list->count(), 3);
        list->setCurrentRow(1);
        // Row 1 is a fixed entry, which cannot be removed; row 2 is the user entry.
        EXPECT_FALSE(remove->isEnabled());
        list->setCurrentRow(2);
        EXPECT_TRUE(remove->isEnabled());
        remove->click();
        EXPECT_EQ(list->count(), 2);
        editor.findChild<QPushButton*>(QStringLiteral("BtnKapat"))->click();
    });
    araclar.MenuDuzenle(&header);

    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Onay"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Gedit menusunu silmek istiyor musunuz?"));
    // No is the default button, so pressing Enter by mistake keeps the entry.
    EXPECT_EQ(boxes.boxes[0].defaultButton, QMessageBox::No);
    EXPECT_TRUE(araclar.Tanimlar.isEmpty());
    // Saving an empty list leaves no records in the file. Were the old record left there, the next
    // load would bring the entry back.
    EXPECT_EQ(zv::test::readFileBytes(araclar.TnmFileName), QByteArray());
    EXPECT_EQ(names(menu.actions()),
              (QStringList{QString(), QStringLiteral("-"), QStringLiteral("AraclarSabit0"),
                           QStringLiteral("AraclarSabit1")}));
}

TEST_F(ToolsMenu, EditorAsksForASelectionAndKeepsAnEntryOnNo)
{
    araclar.Tanimlar.Add() = entry(QStringLiteral("Gedit"), {}, {});
    TK_KvAracMenuF editor(araclar);
    editor.show();
    BoxRecorder boxes(QMessageBox::No);
    // Nothing is selected yet, so both calls end in a message. They are called directly because
    // the remove button is not enabled for every row.
    editor.duzenle();
    editor.kaldir();
    editor.findChild<QListWidget*>(QStringLiteral("ListBox1"))->setCurrentRow(2);
    editor.kaldir();
    ASSERT_EQ(boxes.boxes.size(), 3);
    // Editing and removing give the same message when nothing is selected. The third box is the
    // confirmation, and its No leaves the count at 1.
    for (int i : {0, 1}) {
        EXPECT_EQ(boxes.boxes[i].caption, QStringLiteral("Bilgi"));
        EXPECT_EQ(boxes.boxes[i].text, QStringLiteral("Düzenlenecek elemanı seçiniz."));
        EXPECT_EQ(boxes.boxes[i].icon, QMessageBox::Information);
    }
    EXPECT_EQ(araclar.Tanimlar.Count(), 1);
}

TEST_F(ToolsMenu, EntryDialogAddsEditsAndRefusesAnEmptyName)
{
    BoxRecorder boxes;
    {
        TK_KvAracEkleF add(araclar, TK_KvAracEkleF::kYeni, {});
        // Choosing a program for a new entry fills in the path and takes the file's name as
        // caption, here "gnome-calculator".
        add.programSecildi(QStringLiteral("/usr/bin/gnome-calculator"));
        add.findChild<QKeySequenceEdit*>(QStringLiteral("HotKey1"))
            ->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_F11));
        add.tamam();
        EXPECT_EQ(add.result(), QDialog::Accepted);
    }
    ASSERT_EQ(araclar.Tanimlar.Count(), 1);
    EXPECT_EQ(araclar.Tanimlar.Items(0),
              entry(QStringLiteral("gnome-calculator"), QStringLiteral("Ctrl+F11"),
                    QStringLiteral("/usr/bin/gnome-calculator")));

    {
        TK_KvAracEkleF empty(araclar, TK_KvAracEkleF::kYeni, {});
        // Typing the path directly derives no name, so the name field stays empty and the entry is
        // refused.
        empty.findChild<QLineEdit*>(QStringLiteral("EditYOL"))->setText(QStringLiteral("/x"));
        empty.tamam();
    }
    // One box in all, so the first dialog was accepted without a message.
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Program Adını girmelisiniz."));
    EXPECT_EQ(boxes.boxes[0].caption, QString());
    EXPECT_EQ(boxes.boxes[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(araclar.Tanimlar.Count(), 1);

    // A fixed entry: the name cannot be changed, path and shortcut can.
    {
        // Row 1 lies within the two fixed entries, so it edits Sabitler entry 1.
        TK_KvAracEkleF fixed(araclar, 1, QStringLiteral("Hesap Makinesi"));
        auto* name = fixed.findChild<QLineEdit*>(QStringLiteral("EditNAME"));
        EXPECT_FALSE(name->isEnabled());
        EXPECT_EQ(fixed.findChild<QKeySequenceEdit*>(QStringLiteral("HotKey1"))->keySequence(),
                  QKeySequence(Qt::CTRL | Qt::Key_F10));
        // Unlike for a new entry, the caption does not change to "calc" here; just the path is
        // taken over.
        fixed.programSecildi(QStringLiteral("/opt/calc"));
        fixed.tamam();
    }
    EXPECT_EQ(araclar.Sabitler.Items(1),
              entry(QStringLiteral("Hesap Makinesi"), QStringLiteral("Ctrl+F10"), QStringLiteral("/opt/calc")));

    // A user entry (row after the fixed ones) takes the new name.
    {
        // Row 2 minus the two fixed entries gives user entry 0, the one added at the start of this
        // test.
        TK_KvAracEkleF user(araclar, 2, QStringLiteral("gnome-calculator"));
        auto* name = user.findChild<QLineEdit*>(QStringLiteral("EditNAME"));
        EXPECT_TRUE(name->isEnabled());
        EXPECT_EQ(user.findChild<QLineEdit*>(QStringLiteral("EditYOL"))->text(),
                  QStringLiteral("/usr/bin/gnome-calculator"));
        name->setText(QStringLiteral("Hesap"));
        user.tamam();
    }
    EXPECT_EQ(araclar.Tanimlar.Items(0).Caption, QStringLiteral("Hesap"));
}

TEST_F(ToolsMenu, TranslationHooksReachTheDialogs)
{
    QStringList translated;
    // The two dialogs are told apart by the remove button, which the entry dialog does not have.
    araclar.OnFormCevir = [&](QWidget* form) {
        translated.append(form->findChild<QPushButton*>(QStringLiteral("BtnKaldir")) ? QStringLiteral("menu")
                                                                                     : QStringLiteral("ekle"));
    };
    araclar.OnMesajCevir = [](const QString& text) { return QStringLiteral("[") + text + QStringLiteral("]"); };
    BoxRecorder boxes;
    TK_KvAracMenuF editor(araclar);
    editor.show();
    // With the hooks set, the texts stay in their plain spelling without Turkish letters, and the
    // message hook below is given the same kind of text. Without hooks the same message shows
    // Turkish letters, as the selection test expects.
    EXPECT_EQ(editor.findChild<QPushButton*>(QStringLiteral("BtnKaldir"))->text(), QStringLiteral("Kaldir"));
    editor.duzenle();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("[Duzenlenecek elemani seciniz.]"));
    TK_KvAracEkleF add(araclar, TK_KvAracEkleF::kYeni, {});
    add.show();
    // The form hook ran once for each dialog, in the order they were shown.
    EXPECT_EQ(translated, (QStringList{QStringLiteral("menu"), QStringLiteral("ekle")}));
}

TEST_F(ToolsMenu, EditorRunsTheEntryDialogWithItsColoursAndRefillsTheList)
{
    zv::TKVFormHeader header;
    header.setStartColor(Qt::darkGreen);
    header.setEndColor(Qt::yellow);
    TK_KvAracMenuF editor(araclar);
    // The colours are handed over before the editor runs and must travel one step further, into
    // the entry dialog it opens.
    editor.headerAl(header);
    editor.show();
    auto* list = editor.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    ASSERT_EQ(list->count(), 2);

    onModal<TK_KvAracEkleF>([](TK_KvAracEkleF& dialog) {
        const auto* entryHeader = dialog.findChild<zv::TKVFormHeader*>(QStringLiteral("KVFormHeader1"));
        EXPECT_EQ(entryHeader->startColor(), QColor(Qt::darkGreen));
        EXPECT_EQ(entryHeader->endColor(), QColor(Qt::yellow));
        dialog.findChild<QLineEdit*>(QStringLiteral("EditNAME"))->setText(QStringLiteral("Terminal"));
        dialog.findChild<QPushButton*>(QStringLiteral("BtnTamam"))->click();
    });
    // The click returns after the entry dialog has closed, so the list can be checked right away.
    editor.findChild<QPushButton*>(QStringLiteral("BtnEkle"))->click();
    // The pointer to the list is still good, because the editor refills the same widget.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Terminal"));

    // İptal changes nothing.
    list->setCurrentRow(0);
    onModal<TK_KvAracEkleF>([](TK_KvAracEkleF& dialog) {
        // The dialog opens with the values of the selected row, here fixed entry 0.
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("EditNAME"))->text(), QStringLiteral("Yedekleme"));
        dialog.findChild<QLineEdit*>(QStringLiteral("EditYOL"))->setText(QStringLiteral("/changed"));
        dialog.findChild<QPushButton*>(QStringLiteral("BtnIptal"))->click();
    });
    editor.findChild<QPushButton*>(QStringLiteral("BtnDuzenle"))->click();
    // The path typed before cancelling must not reach the entry, so it is still the empty one from
    // the fixture.
    EXPECT_EQ(araclar.Sabitler.Items(0).FileName, QString());
    ASSERT_EQ(araclar.Tanimlar.Count(), 1);
    EXPECT_EQ(araclar.Tanimlar.Items(0).Caption, QStringLiteral("Terminal"));
}

// The tools files keep keys in the program's key names, as the shortcut files
// do: "PgDn" gives the key, a key set in the entry dialog is written "PgDn" and
// "Shift+Ctrl+F5", and a file written in Qt's spelling still reads.
TEST_F(ToolsMenu, ShortcutsReadAndWriteTheProgramsKeyNames)
{
    zv::test::writeFileBytes(
        araclar.TnmFileName,
        aracKaydiYaz(entry(QStringLiteral("Sayfa"), QStringLiteral("PgDn"), QStringLiteral("/a")))
            + aracKaydiYaz(entry(QStringLiteral("Eski"), QStringLiteral("Ctrl+Shift+PgUp"), QStringLiteral("/b")))
            + aracKaydiYaz(entry(QStringLiteral("Qt"), QStringLiteral("Ctrl+PgDown"), QStringLiteral("/c"))));
    araclar.AraclarYukle();
    // The fixture's two items, two fixed entries and the separator come first, so user entries
    // start at index 5.
    const QList<QAction*> items = menu.actions().mid(5);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0)->shortcut(), QKeySequence(Qt::Key_PageDown));
    // Modifiers may come in either order when read, although the program itself writes Shift
    // before Ctrl.
    EXPECT_EQ(items.at(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp));
    EXPECT_EQ(items.at(2)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageDown));

    const struct
    {
        QKeySequence key;
        const char* written;
    } keys[] = {{QKeySequence(Qt::Key_PageDown), "PgDn"},
                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5), "Shift+Ctrl+F5"},
                {QKeySequence(Qt::ALT | Qt::Key_Delete), "Alt+Del"},
                // A key the program's names lack keeps Qt's spelling, not nothing.
                {QKeySequence(Qt::CTRL | Qt::Key_Slash), "Ctrl+/"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.written);
        // Each pass edits the same user entry again and overwrites the shortcut of the pass
        // before. The caption stays filled, so the dialog accepts it.
        TK_KvAracEkleF edit(araclar, 2, QStringLiteral("Sayfa"));
        edit.findChild<QKeySequenceEdit*>(QStringLiteral("HotKey1"))->setKeySequence(k.key);
        edit.tamam();
        EXPECT_EQ(araclar.Tanimlar.Items(0).ShortCut, QString::fromLatin1(k.written));
        // Reads the written text back as a key: whatever spelling was chosen, it must give the key
        // that was set.
        EXPECT_EQ(araclar.Tanimlar.Items(0).shortcutKey(), k.key);
    }
}
