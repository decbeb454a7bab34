#include "library/menu/kvanamenu2007.h"
#include "platform/widgets/messagebox.h"
#include "tests/support/messageboxes.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>

using zv::TKVAnaMenu2007;
using zv::TKVAnaMenu2007Item;

namespace {

QString operator""_q(const char* text, std::size_t size)
{
    return QString::fromUtf8(text, qsizetype(size));
}

QAction* command(QMenu& menu, const QString& caption, int tag = 0, int* clicks = nullptr)
{
    QAction* action = menu.addAction(caption);
    action->setObjectName(caption);
    action->setProperty("Tag", tag);
    if (clicks)
        QObject::connect(action, &QAction::triggered, [clicks] { ++*clicks; });
    return action;
}

// A page as the shortcut bar sets it up, beside a tree.
struct Page
{
    QWidget window;
    TKVAnaMenu2007* page = new TKVAnaMenu2007(&window);
    QTreeWidget* tree = new QTreeWidget(&window);

    Page()
    {
        page->LabelTop = 10;
        page->MenuLeft = 10;
        page->RaporLeft = 330;
        page->RaporTag = 65;
        page->setGeometry(0, 0, 600, 400);
        tree->setGeometry(600, 0, 100, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QStringList texts() const
    {
        QStringList result;
        for (const TKVAnaMenu2007Item* entry : page->entries())
            result << entry->text();
        return result;
    }
};

// Answers the modal rename boxes in turn: a text is typed and "Tamam" pressed,
// std::nullopt presses "Vazgeç".
class RenameAnswers
{
public:
    explicit RenameAnswers(std::deque<std::optional<QString>> answers)
        : m_answers(std::move(answers))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box || m_answers.empty())
                return;
            titles << box->windowTitle() + u'|' + box->labelText();
            const std::optional<QString> answer = m_answers.front();
            m_answers.pop_front();
            if (answer) {
                box->setTextValue(*answer);
                box->accept();
            } else {
                box->reject();
            }
        });
        m_timer.start(5);
    }
    QStringList titles;

private:
    std::deque<std::optional<QString>> m_answers;
    QTimer m_timer;
};

// Types the signs into the focused widget, each as a key with its text.
void typeText(const QString& text)
{
    for (const QChar sign : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(sign));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
}

using Warnings = zv::test::MessageBoxRecorder;

TEST(AnaMenu2007, NumbersTheCommandsOfTheBranchInTwoColumns)
{
    QMenu branch;
    command(branch, "&İşlem Menüsü"_q);
    QMenu* sub = branch.addMenu("Alt Menü"_q);
    command(*sub, "Alt Komut"_q);
    branch.addSeparator();
    command(branch, "Oturumu Kapat"_q, -1);
    command(branch, "Gizli"_q)->setVisible(false);
    command(branch, "Liste"_q);
    command(branch, "Liste Raporu"_q, 66);
    command(branch, "Analiz Raporu"_q, 65);
    command(branch, "Tek Rapor"_q, 66);
    command(branch, "Son"_q);

    Page p;
    p.page->MenuOlustur(&branch, p.tree);
    EXPECT_EQ(p.texts(),
              QStringList({"01- İşlem Menüsü"_q, "02- Alt Komut"_q, "03- Liste"_q, "04- Liste Raporu"_q,
                           "05- Analiz Raporu"_q, "06- Tek Rapor"_q, "07- Son"_q}));
    const auto& e = p.page->entries();
    EXPECT_EQ(p.page->menuEntries(), QList<TKVAnaMenu2007Item*>({e[0], e[1], e[2], e[6]}));
    EXPECT_EQ(p.page->raporEntries(), QList<TKVAnaMenu2007Item*>({e[3], e[4], e[5]}));
    // Rows of 16 pixels from the top 10.
    EXPECT_EQ(e[0]->pos(), QPoint(10, 10));
    EXPECT_EQ(e[1]->pos(), QPoint(10, 26));
    EXPECT_EQ(e[2]->pos(), QPoint(10, 42));
    EXPECT_EQ(e[3]->pos(), QPoint(330, 42)) << "tag 66 after a menu entry: on its row";
    EXPECT_EQ(e[4]->pos(), QPoint(330, 58)) << "tag 65: the next report row";
    EXPECT_EQ(e[5]->pos(), QPoint(330, 74)) << "tag 66 after a report entry: the next report row";
    EXPECT_EQ(e[6]->pos(), QPoint(10, 90)) << "the menu column goes on below it";
    EXPECT_TRUE(e[3]->MenuItem() == branch.findChild<QAction*>("Liste Raporu"_q));

    p.page->MenuTemizle();
    EXPECT_TRUE(p.page->entries().isEmpty());
    EXPECT_TRUE(p.page->menuEntries().isEmpty());
}

TEST(AnaMenu2007, NumbersKeepTwoDigitsAtLeast)
{
    QMenu branch;
    for (int i = 1; i <= 100; ++i)
        command(branch, QStringLiteral("K%1").arg(i));
    Page p;
    p.page->MenuOlustur(&branch, p.tree);
    ASSERT_EQ(p.page->entries().size(), 100);
    EXPECT_EQ(p.page->entries().at(20)->text(), "21- K21"_q);
    EXPECT_EQ(p.page->entries().at(99)->text(), "100- K100"_q);
}

TEST(AnaMenu2007, KeysMoveTheFocusAndEnterRunsTheCommand)
{
    QMenu branch;
    int clicks = 0;
    command(branch, "Bir"_q, 0, &clicks);
    command(branch, "Rapor Bir"_q, 66);
    command(branch, "İki"_q);
    command(branch, "Rapor İki"_q, 65);
    Page p;
    p.page->MenuOlustur(&branch, p.tree);
    const auto& e = p.page->entries();
    e[0]->setFocus();
    QTest::keyClick(e[0], Qt::Key_Right);
    EXPECT_TRUE(e[1]->hasFocus()) << "the report entry on the same row";
    QTest::keyClick(e[1], Qt::Key_Left);
    EXPECT_TRUE(e[0]->hasFocus());
    QTest::keyClick(e[0], Qt::Key_Down);
    EXPECT_TRUE(e[2]->hasFocus()) << "the next entry in tab order";
    QTest::keyClick(e[2], Qt::Key_End);
    EXPECT_TRUE(e[3]->hasFocus());
    QTest::keyClick(e[3], Qt::Key_Home);
    EXPECT_TRUE(e[0]->hasFocus());
    QTest::keyClick(e[0], Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(e[0], Qt::Key_Tab);
    EXPECT_TRUE(p.tree->hasFocus());
    QTest::mouseClick(e[0], Qt::LeftButton);
    EXPECT_TRUE(e[0]->hasFocus());
    EXPECT_EQ(clicks, 2);
}

TEST(AnaMenu2007, TypedNumbersAndWordsFindTheirEntry)
{
    QMenu branch;
    for (int i = 1; i <= 12; ++i)
        command(branch, i == 3 ? "Çek Listesi"_q : QStringLiteral("Komut %1").arg(i));
    Page p;
    p.page->MenuOlustur(&branch, p.tree);
    const auto& e = p.page->entries();
    e[0]->setFocus();

    typeText("03"_q);
    EXPECT_TRUE(e[2]->hasFocus()) << "0 then 3 finds 03";
    QThread::msleep(1050);
    typeText("1"_q);
    EXPECT_TRUE(e[9]->hasFocus()) << "1 alone finds 10 before 01";
    QThread::msleep(1050);
    typeText("5"_q);
    EXPECT_TRUE(e[4]->hasFocus()) << "no entry begins with 5: the first that holds it";
    EXPECT_EQ(p.page->arananMetin(), "5"_q) << "more than a second apart starts anew";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(p.page->arananMetin(), QString());
    typeText("çek"_q);
    EXPECT_TRUE(e[2]->hasFocus()) << "a word is found upper-cased the Turkish way";
}

TEST(AnaMenu2007, RenameModeAsksForANameUntilOneIsGiven)
{
    QMenu branch;
    int clicks = 0;
    QAction* item = command(branch, "Eski"_q, 0, &clicks);
    Page p;
    p.page->IsimDegistir = true;
    p.page->MenuOlustur(&branch, p.tree);
    TKVAnaMenu2007Item* entry = p.page->entries().at(0);

    Warnings warnings;
    RenameAnswers answers({"   "_q, "Yeni İsim"_q});
    entry->click();
    EXPECT_EQ(answers.titles, QStringList({"Menü ismini giriniz!|İsim :"_q, "Menü ismini giriniz!|İsim :"_q}));
    EXPECT_EQ(warnings.captionedTexts(), QStringList({"Uyarı|Lütfen İsim Giriniz!"_q}));
    EXPECT_EQ(item->text(), "Yeni İsim"_q);
    EXPECT_EQ(entry->text(), "Yeni İsim"_q);
    EXPECT_EQ(clicks, 0) << "rename mode runs no command";

    RenameAnswers cancel({std::nullopt});
    entry->click();
    EXPECT_EQ(item->text(), "Yeni İsim"_q);
}

TEST(AnaMenu2007, AnEntryWhoseMenuItemIsGoneRenamesOnlyItself)
{
    QMenu branch;
    QAction* item = command(branch, "Geçici"_q);
    Page p;
    p.page->MenuOlustur(&branch, p.tree);
    TKVAnaMenu2007Item* entry = p.page->entries().at(0);
    delete item;
    EXPECT_EQ(entry->MenuItem(), nullptr);

    RenameAnswers answers({"Kalıcı"_q});
    entry->click();
    EXPECT_EQ(answers.titles.size(), 1);
    EXPECT_EQ(entry->text(), "Kalıcı"_q);
}

} // namespace
