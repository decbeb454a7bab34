#include "app/forms/formopen.h"
#include "app/forms/messages.h"
#include "app/forms/shortcuts.h"
#include "app/mainwindow/anaf.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"
#include "app/settings/k_kisayolf.h"
#include "app/settings/k_kisayolformf.h"
#include "app/settings/shortcutlist.h"
#include "library/controls/bididbnavigator.h"
#include "library/controls/datasetaction.h"
#include "platform/widgets/balloonhint.h"
#include "tests/app/data/datamodulefixture.h"
#include "tests/app/forms/formstest.h"
#include "tests/support/filebytes.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace zv::settings;
using zv::forms::test::MessageBoxRecorder;

namespace {

QString operator""_q(const char* text, std::size_t size)
{
    return QString::fromUtf8(text, qsizetype(size));
}

QString keyOf(const QList<KisayolSatiri>& rows, const QString& name)
{
    for (const KisayolSatiri& row : rows)
        if (row.name == name)
            return row.kisayol;
    return "<none>"_q;
}

QStringList names(const QList<KisayolSatiri>& rows)
{
    QStringList result;
    for (const KisayolSatiri& row : rows)
        result << row.name;
    return result;
}

QStringList texts(const QList<QComboBox*>& boxes)
{
    QStringList result;
    for (const QComboBox* box : boxes)
        result << box->currentText();
    return result;
}

void setKey(KisayolListesi& list, const QString& name, const QString& key)
{
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.item(row, 0)->data(Qt::UserRole).toString() == name)
            list.item(row, 1)->setText(key);
}

class ShortcutEditorsTest : public ::testing::Test
{
protected:
    zv::app::test::TestHome home;
    MessageBoxRecorder boxes;

    void SetUp() override
    {
        zv::session::oturum().MesajTipi = 1;
        zv::session::oturum().SysdbaMi = true;
    }
};

TEST_F(ShortcutEditorsTest, TheShortcutFormListsTheMenuCommandsAndWritesBothFilesOnClosing)
{
    zv::mainwindow::TAnaF window;
    window.show();
    TK_KisayolF* form = zv::forms::MDIFormAc(K_KisayolF);
    ASSERT_NE(form, nullptr);
    zv::forms::test::settle();

    EXPECT_EQ(texts(form->kayitKutulari()),
              QStringList({"PgUp"_q, "PgDn"_q, "Ctrl+F2"_q, "Ctrl+F3"_q, "F3"_q, "Alt+F2"_q, "Yok"_q}));
    EXPECT_EQ(form->kayitKutulari().at(0)->count(), 158);
    const QList<KisayolSatiri> rows = form->anaMenuListesi().satirlar();
    EXPECT_EQ(keyOf(rows, "Yardim1"_q), "F1"_q) << "the command's built-in key";
    EXPECT_EQ(keyOf(rows, "IslemMenusu"_q), "Yok"_q);
    EXPECT_EQ(keyOf(rows, "Gizle"_q), "Esc"_q) << "a command on the menu bar itself";
    EXPECT_FALSE(names(rows).contains("Pencere1"_q)) << "a submenu is no command";
    EXPECT_FALSE(names(rows).contains("Tahsilat"_q));
    EXPECT_FALSE(names(rows).contains("HesapAdresleri"_q));
    EXPECT_EQ(rows.first().caption, "İşlem Menüsü"_q);

    // A typed key does not edit a cell, nor does the down arrow add a row.
    KisayolListesi& list = form->anaMenuListesi();
    const int count = list.rowCount();
    list.setCurrentCell(count - 1, 1);
    QTest::keyClick(&list, Qt::Key_A);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.rowCount(), count);
    EXPECT_EQ(list.item(count - 1, 1)->text(), rows.last().kisayol);

    setKey(list, "IslemMenusu"_q, "Ctrl+I"_q);
    form->kayitKutulari().at(6)->setCurrentText("F5"_q);
    form->close();
    zv::forms::test::settle();
    EXPECT_TRUE(K_KisayolF.isNull());

    const QByteArray menuFile = zv::test::readFileBytes(zv::forms::anaMenuKisayolDosyasi());
    EXPECT_TRUE(menuFile.startsWith("IslemMenusu=Ctrl+I\r\n")) << menuFile.toStdString();
    EXPECT_TRUE(menuFile.contains("\r\nYardim1=F1\r\n"));
    EXPECT_TRUE(menuFile.contains("\r\nGizle=Esc\r\nKapat1="));
    EXPECT_EQ(menuFile.count("\r\n"), rows.size());
    EXPECT_EQ(window.menuItem("IslemMenusu"_q)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I))
        << "the main menu takes its keys at once";
    EXPECT_EQ(zv::test::readFileBytes(zv::forms::veritabaniKisayolDosyasi()),
              QByteArray("PRIOR=PgUp\r\nNEXT=PgDn\r\nINSERT=Ctrl+F2\r\nDELETE=Ctrl+F3\r\nCANCEL=F3\r\nPOST=Alt+F2\r\n"
                         "REFRESH=F5\r\n"));

    // Reopened, the list shows the file's keys.
    form = zv::forms::MDIFormAc(K_KisayolF);
    zv::forms::test::settle();
    EXPECT_EQ(keyOf(form->anaMenuListesi().satirlar(), "IslemMenusu"_q), "Ctrl+I"_q);
    EXPECT_EQ(form->kayitKutulari().at(6)->currentText(), "F5"_q);
    form->close();
    zv::forms::test::settle();
}

TEST_F(ShortcutEditorsTest, TheDefaultButtonsOfTheShortcutFormRemoveTheFiles)
{
    zv::mainwindow::TAnaF window;
    window.show();
    zv::test::writeFileBytes(zv::forms::veritabaniKisayolDosyasi(), "PRIOR=Ctrl+PgUp\r\n");
    zv::test::writeFileBytes(zv::forms::anaMenuKisayolDosyasi(), "IslemMenusu=Ctrl+I\r\n");
    TK_KisayolF* form = zv::forms::MDIFormAc(K_KisayolF);
    zv::forms::test::settle();
    EXPECT_EQ(form->kayitKutulari().at(0)->currentText(), "Ctrl+PgUp"_q);

    boxes.answers = {QMessageBox::No, QMessageBox::Yes, QMessageBox::Yes};
    form->findChild<QPushButton*>("BtnVeritabaniVarsayilan"_q)->click();
    EXPECT_TRUE(QFile::exists(zv::forms::veritabaniKisayolDosyasi())) << "No keeps the file";
    form->findChild<QPushButton*>("BtnVeritabaniVarsayilan"_q)->click();
    EXPECT_FALSE(QFile::exists(zv::forms::veritabaniKisayolDosyasi()));
    EXPECT_EQ(form->kayitKutulari().at(0)->currentText(), "PgUp"_q);

    form->findChild<QPushButton*>("BtnAnaMenuVarsayilan"_q)->click();
    EXPECT_FALSE(QFile::exists(zv::forms::anaMenuKisayolDosyasi()));
    EXPECT_FALSE(form->anaMenuListesi().aktif());
    ASSERT_EQ(boxes.boxes.size(), 4);
    EXPECT_EQ(boxes.boxes.at(0).text, "Varsayılan kısayollar yüklensin mi?"_q);
    EXPECT_EQ(boxes.boxes.at(3).text, "Değişikliklerin geçerli olabilmesi için\nprogramı kapatıp yeniden açınız."_q);

    form->close();
    zv::forms::test::settle();
    EXPECT_FALSE(QFile::exists(zv::forms::anaMenuKisayolDosyasi())) << "a closed list is not written";
    EXPECT_TRUE(QFile::exists(zv::forms::veritabaniKisayolDosyasi()));
}

// A form with its own action list, as the record and list forms have.
struct EditedForm
{
    QWidget form;
    zv::ActionList list{&form};
    QAction* ara = new QAction("İşlem Ara"_q, &form);
    QAction* yazdir = new QAction("Makbuz"_q, &form);
    QAction* gizli = new QAction("Gizli"_q, &form);

    explicit EditedForm(bool navigator)
    {
        form.setObjectName("F_DenemeF"_q);
        form.setWindowTitle("Deneme Formu"_q);
        ara->setObjectName("IslemAra"_q);
        ara->setShortcut(QKeySequence(Qt::Key_F5));
        yazdir->setObjectName("MakbuzYazdir"_q);
        gizli->setObjectName("Gizli"_q);
        gizli->setVisible(false);
        for (QAction* action : {ara, yazdir, gizli})
            list.addAction(action);
        if (navigator)
            (new zv::TBiDiDBNavigator(&form))->setObjectName("BiDiDBNavigator1"_q);
    }
};

TEST_F(ShortcutEditorsTest, ThePerFormEditorWritesTheFormsFileAndKeepsTheRefreshKey)
{
    zv::test::writeFileBytes(zv::forms::veritabaniKisayolDosyasi(), "PRIOR=Ctrl+PgUp\r\nREFRESH=F5\r\n");
    EditedForm edited(false);
    zv::forms::DialogFormAc(K_KisayolFormF, false);
    ASSERT_NE(K_KisayolFormF, nullptr);
    const std::unique_ptr<TK_KisayolFormF> editor(K_KisayolFormF.data());
    editor->setActionList(edited.list);
    editor->FormShow();

    EXPECT_FALSE(editor->kayitSekmesiGorunur()) << "no navigator, no record tab";
    const QList<KisayolSatiri> rows = editor->kisayolListesi().satirlar();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].name, "IslemAra"_q);
    EXPECT_EQ(rows[0].caption, "İşlem Ara"_q);
    EXPECT_EQ(rows[0].kisayol, "F5"_q);
    EXPECT_EQ(rows[1].kisayol, "Yok"_q);

    editor->FormActivate();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes.at(0).text,
              "\"Deneme Formu\" Formunda\nYapabileceğiniz işlemler için kısayolları inceleyebilirsiniz..."_q);

    setKey(editor->kisayolListesi(), "MakbuzYazdir"_q, "Ctrl+P"_q);
    editor->done(QDialog::Rejected);
    EXPECT_EQ(zv::test::readFileBytes(zv::forms::formKisayolDosyasi("F_DenemeF"_q)),
              QByteArray("IslemAra=F5\r\nMakbuzYazdir=Ctrl+P\r\n"));
    EXPECT_EQ(edited.yazdir->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P)) << "the form takes its keys at once";
    EXPECT_EQ(edited.gizli->shortcut(), QKeySequence()) << "an action without a line loses its key";
    EXPECT_EQ(zv::test::readFileBytes(zv::forms::veritabaniKisayolDosyasi()),
              QByteArray("PRIOR=Ctrl+PgUp\r\nNEXT=Yok\r\nINSERT=Yok\r\nDELETE=Yok\r\nCANCEL=Yok\r\nPOST=Yok\r\n"
                         "REFRESH=F5\r\n"))
        << "the hidden boxes rewrite the six keys; REFRESH stays";

    boxes.boxes.clear();
    editor->FormActivate();
    EXPECT_TRUE(boxes.boxes.isEmpty()) << "the form has its file now";
}

TEST_F(ShortcutEditorsTest, ThePerFormEditorsDefaultButtons)
{
    zv::test::writeFileBytes(zv::forms::formKisayolDosyasi("F_DenemeF"_q), "IslemAra=F6\r\n");
    zv::test::writeFileBytes(zv::forms::veritabaniKisayolDosyasi(), "PRIOR=Ctrl+PgUp\r\n");
    EditedForm edited(true);
    zv::forms::DialogFormAc(K_KisayolFormF, false);
    const std::unique_ptr<TK_KisayolFormF> editor(K_KisayolFormF.data());
    editor->setActionList(edited.list);
    editor->FormShow();
    EXPECT_TRUE(editor->kayitSekmesiGorunur());
    EXPECT_EQ(editor->kayitKutulari().at(0)->currentText(), "Ctrl+PgUp"_q);

    boxes.answers = {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Yes};
    editor->findChild<QPushButton*>("BtnKayitVarsayilan"_q)->click();
    EXPECT_FALSE(QFile::exists(zv::forms::veritabaniKisayolDosyasi()));
    EXPECT_EQ(texts(editor->kayitKutulari()),
              QStringList({"PgUp"_q, "PgDn"_q, "Ctrl+F2"_q, "Ctrl+F3"_q, "F3"_q, "Alt+F2"_q}));
    editor->findChild<QPushButton*>("BtnVarsayilan"_q)->click();
    EXPECT_FALSE(QFile::exists(zv::forms::formKisayolDosyasi("F_DenemeF"_q)));
    ASSERT_EQ(boxes.boxes.size(), 4);
    EXPECT_EQ(boxes.boxes.at(3).text, "Değişikliklerin geçerli olabilmesi için\naktif formu kapatıp yeniden açınız."_q);

    editor->done(QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(zv::forms::formKisayolDosyasi("F_DenemeF"_q))) << "a closed list writes nothing";
    EXPECT_FALSE(QFile::exists(zv::forms::veritabaniKisayolDosyasi()));
    EXPECT_EQ(edited.ara->shortcut(), QKeySequence(Qt::Key_F5)) << "without the file the keys stay";
}

TEST_F(ShortcutEditorsTest, ThePerFormEditorsBalloonLeavesTheFirstKeyFree)
{
    zv::session::oturum().MesajTipi = 2;
    EditedForm edited(false);
    zv::forms::DialogFormAc(K_KisayolFormF, false);
    const std::unique_ptr<TK_KisayolFormF> editor(K_KisayolFormF.data());
    editor->setActionList(edited.list);
    // At the bottom of the screen, so the balloon has room on either side of the header.
    const QRect screen = editor->screen()->availableGeometry();
    editor->move(screen.center().x() - editor->width() / 2, screen.bottom() + 1 - editor->frameGeometry().height());
    editor->show();
    zv::forms::test::settle();

    KisayolListesi& list = editor->kisayolListesi();
    list.openPersistentEditor(list.item(0, 1));
    const QWidget* firstKey = list.indexWidget(list.model()->index(0, 1));
    ASSERT_NE(firstKey, nullptr);
    ASSERT_TRUE(firstKey->isVisible());

    editor->FormActivate();
    const zv::widgets::BalloonHint* hint = zv::forms::currentBalloonHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(),
              "\"Deneme Formu\" Formunda\nYapabileceğiniz işlemler için kısayolları inceleyebilirsiniz..."_q);
    const QRect keyOnScreen(firstKey->mapToGlobal(QPoint(0, 0)), firstKey->size());
    EXPECT_FALSE(hint->geometry().intersects(keyOnScreen))
        << "balloon " << hint->geometry().y() << "+" << hint->geometry().height() << ", first key " << keyOnScreen.y()
        << "+" << keyOnScreen.height();
    EXPECT_FALSE(hint->pointsUp()) << "it hangs above the header";
    editor->done(QDialog::Rejected);
    EXPECT_EQ(zv::forms::currentBalloonHint(), nullptr);
}

} // namespace
