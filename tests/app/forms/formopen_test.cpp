#include "app/forms/formopen.h"

#include "app/forms/launch.h"
#include "app/mainwindow/anaf.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"
#include "app/shell/kvjvtabmenu.h"
#include "library/controls/bididbnavigator.h"
#include "library/controls/datasetaction.h"
#include "library/controls/kvformheader.h"
#include "library/controls/kvspeedbutton.h"
#include "library/controls/kvwinbutton.h"
#include "platform/data/field.h"
#include "platform/data/memtable.h"
#include "platform/desktop/wincolor.h"
#include "tests/app/forms/formstest.h"
#include "tests/support/filebytes.h"
#include "tests/support/urlcatcher.h"
#include "tests/support/scoped.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using zv::forms::WM_DATASETLOCATE;
using zv::forms::WM_DEFAULTAYARYUKLE;
using zv::forms::test::MessageBoxRecorder;
using zv::forms::test::ScopedEnv;
using zv::forms::test::settle;
using zv::test::UrlCatcher;

namespace {

QString operator""_q(const char* text, std::size_t size)
{
    return QString::fromUtf8(text, qsizetype(size));
}

zv::TKVFormHeader* addHeader(QWidget* form, QLayout* layout, const QString& title)
{
    auto* header = new zv::TKVFormHeader(form);
    header->setObjectName("KVFormHeader1"_q);
    header->setTitle(title);
    layout->addWidget(header);
    return header;
}

// Records the window messages a form receives.
class MessageLog : public QWidget
{
    Q_OBJECT
public:
    QList<QEvent::Type> messages;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == WM_DEFAULTAYARYUKLE || event->type() == WM_DATASETLOCATE) {
            messages << event->type();
            return true;
        }
        return QWidget::event(event);
    }
};

// A list form as the openers meet one: a header, a coloured button, its own
// actions and the navigation actions, a navigator above another one.
class TF_DenemeF : public MessageLog
{
    Q_OBJECT
public:
    TF_DenemeF()
    {
        setObjectName("F_DenemeF"_q);
        auto* layout = new QVBoxLayout(this);
        header = addHeader(this, layout, "Deneme Listesi"_q);
        button = new zv::TKvWinButton(this);
        layout->addWidget(button);
        upper = new zv::TBiDiDBNavigator(this);
        upper->setObjectName("UstNavigator"_q);
        layout->addWidget(upper);
        lower = new zv::TBiDiDBNavigator(this);
        lower->setObjectName("BiDiDBNavigator1"_q);
        layout->addWidget(lower);
        layout->addStretch(); // the navigators keep their own height
        auto* own = new zv::ActionList(this);
        own->setObjectName("ActionKS"_q);
        print = new QAction(this);
        print->setObjectName("Yazdir"_q);
        own->addAction(print);
        auto* navigation = new zv::ActionList(this);
        navigation->setObjectName("actionDS"_q);
        prior = new QAction(this);
        prior->setObjectName("DsPrior"_q);
        navigation->addAction(prior);
        resize(900, 300);
    }

    zv::TKVFormHeader* header;
    zv::TKvWinButton* button;
    zv::TBiDiDBNavigator* upper;
    zv::TBiDiDBNavigator* lower;
    QAction* print;
    QAction* prior;
};

// The transaction form: its record is the row of Islem_Ds.
class TK_IslemF : public MessageLog
{
    Q_OBJECT
public:
    TK_IslemF()
    {
        setObjectName("K_IslemF"_q);
        auto* layout = new QVBoxLayout(this);
        addHeader(this, layout, "İşlem Kaydı"_q);
        Islem_Ds = new zv::data::MemTable(this);
        Islem_Ds->setObjectName("Islem_Ds"_q);
        Islem_Ds->addField("BLKODU"_q, zv::data::FieldType::Integer);
    }

    // Shows the record of the key (the form's loading does so).
    void showRecord(int key)
    {
        Islem_Ds->open();
        Islem_Ds->append();
        Islem_Ds->fieldByName("BLKODU"_q).setAsInteger(key);
        Islem_Ds->post();
    }

    zv::data::MemTable* Islem_Ds;
};

// A form that places itself when it is made, as the list forms do.
class TF_YerlesenF : public QWidget
{
    Q_OBJECT
public:
    TF_YerlesenF()
    {
        setObjectName("F_YerlesenF"_q);
        auto* layout = new QVBoxLayout(this);
        addHeader(this, layout, "Yerleşen"_q);
        zv::forms::ChildFormYerlestir(this);
    }
};

// A form without a header that names itself, as the main menu's shortcut bar
// does, and one that names nothing.
class TK_AdliF : public QWidget
{
    Q_OBJECT
public:
    TK_AdliF()
    {
        setObjectName("K_AdliF"_q);
        setWindowTitle("Ana Menü"_q);
    }
};

class TK_AdsizF : public QWidget
{
    Q_OBJECT
public:
    TK_AdsizF() { setObjectName("K_AdsizF"_q); }
};

// A dialog with a header, its own action list (tag 10) and a navigator.
class TK_DenemeDialogF : public QDialog
{
    Q_OBJECT
public:
    TK_DenemeDialogF()
    {
        setObjectName("K_DenemeDialogF"_q);
        auto* layout = new QVBoxLayout(this);
        header = addHeader(this, layout, "Deneme Penceresi"_q);
        navigator = new zv::TBiDiDBNavigator(this);
        navigator->setObjectName("BiDiDBNavigator1"_q);
        layout->addWidget(navigator);
        list = new zv::ActionList(this);
        list->setObjectName("ActionList1"_q);
        list->setTag(10);
        ok = new QAction(this);
        ok->setObjectName("Tamam"_q);
        list->addAction(ok);
        resize(1000, 300);
    }

    zv::TKVFormHeader* header;
    zv::TBiDiDBNavigator* navigator;
    zv::ActionList* list;
    QAction* ok;
};

// The program's main window in a home of its own, shown as after the start-up,
// with a logged-in user other than SYSDBA whose computer shows the server's date.
class FormOpenTest : public ::testing::Test
{
protected:
    QTemporaryDir home;
    ScopedEnv env{"ZELVANOR_HOME", home.path().toUtf8()};
    MessageBoxRecorder boxes;
    std::unique_ptr<zv::mainwindow::TAnaF> window;
    QPointer<TF_DenemeF> denemeF;
    QPointer<TK_IslemF> islemF;
    const zv::test::ScopedValue<bool> sysdba{zv::session::oturum().SysdbaMi, false};
    const zv::test::ScopedValue<QDateTime> serverTime{zv::session::oturum().SunucuTarihSaati,
                                                      QDateTime::currentDateTime()};

    void SetUp() override
    {
        window = std::make_unique<zv::mainwindow::TAnaF>();
        window->BaslangicBekliyor = false;
        window->KvJVTabMENU()->SetActive(true);
        window->show();
        QApplication::setActiveWindow(window.get());
        settle();
    }

    void TearDown() override
    {
        window.reset();
        settle();
    }

    QMdiArea& area() const { return *window->mdiArea(); }
    zv::shell::TKvJvTabMenu& tabs() const { return *window->KvJVTabMENU(); }

    TK_IslemF* openTransaction(double key)
    {
        TK_IslemF* form = zv::forms::MDIFormAc(islemF, true, true, key);
        settle();
        return form;
    }
};

TEST_F(FormOpenTest, OpeningAFormAgainBringsTheOpenWindowForward)
{
    TF_DenemeF* first = zv::forms::MDIFormAc(denemeF);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(denemeF, first);
    settle();
    EXPECT_EQ(first->messages, QList<QEvent::Type>({WM_DEFAULTAYARYUKLE}));

    // Another window comes in front, then the form is opened again.
    QPointer<TK_IslemF> other;
    zv::forms::MDIFormAc(other, true, true, 0);
    settle();
    EXPECT_EQ(area().activeSubWindow()->widget(), other.data());

    EXPECT_EQ(zv::forms::MDIFormAc(denemeF), first);
    settle();
    EXPECT_EQ(area().subWindowList().size(), 2);
    EXPECT_EQ(tabs().count(), 2);
    EXPECT_EQ(area().activeSubWindow()->widget(), first);
    EXPECT_EQ(first->messages, QList<QEvent::Type>({WM_DEFAULTAYARYUKLE, WM_DATASETLOCATE}));
    EXPECT_EQ(tabs().currentIndex(), tabs().indexOfForm(first));
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(FormOpenTest, TransactionWindowsAreFoundByTheirRecord)
{
    TK_IslemF* five = openTransaction(5);
    five->showRecord(5);
    TK_IslemF* seven = openTransaction(7);
    seven->showRecord(7);
    ASSERT_NE(five, seven);
    EXPECT_EQ(tabs().count(), 2);
    EXPECT_EQ(tabs().indexOfForm(five), 0);
    EXPECT_EQ(tabs().indexOfForm(seven), 1);

    // The same record: its window comes forward and is told to locate.
    EXPECT_EQ(openTransaction(5), five);
    EXPECT_EQ(area().activeSubWindow()->widget(), five);
    EXPECT_EQ(five->messages, QList<QEvent::Type>({WM_DEFAULTAYARYUKLE, WM_DATASETLOCATE}));
    EXPECT_EQ(seven->messages, QList<QEvent::Type>({WM_DEFAULTAYARYUKLE}));

    // A new transaction (key 0) takes a window that shows no record, or a new one.
    TK_IslemF* blank = openTransaction(0);
    EXPECT_NE(blank, five);
    EXPECT_NE(blank, seven);
    EXPECT_EQ(openTransaction(0), blank);
    EXPECT_EQ(area().subWindowList().size(), 3);
    EXPECT_EQ(tabs().count(), 3);
    EXPECT_EQ(islemF, blank);

    // Closing a window removes its tab; a form that closes itself takes its window along.
    const QPointer<TK_IslemF> closedByUser(seven);
    zv::shell::subWindowOf(&area(), seven)->close();
    settle();
    EXPECT_TRUE(closedByUser.isNull());
    EXPECT_EQ(tabs().count(), 2);
    EXPECT_EQ(tabs().indexOfForm(five), 0);
    EXPECT_EQ(tabs().indexOfForm(blank), 1);
    blank->close();
    settle();
    EXPECT_TRUE(islemF.isNull());
    EXPECT_EQ(area().subWindowList().size(), 1);
    EXPECT_EQ(tabs().count(), 1);
    EXPECT_EQ(tabs().formAt(0), five);
}

TEST_F(FormOpenTest, AComputerDateOtherThanTheServersIsReportedAndTheFormStillOpens)
{
    const QString warning = "Sistem Tarihiniz Server Sistem Tarihi ile uyuşmuyor.\nLütfen kontrol ediniz."_q;
    zv::session::oturum().SunucuTarihSaati = QDateTime::currentDateTime().addDays(-1);
    TF_DenemeF* form = zv::forms::MDIFormAc(denemeF);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes.front().text, warning);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(zv::shell::subWindowOf(&area(), form)->isVisible(), true);

    // Every opening warns again; SYSDBA is never warned.
    zv::forms::MDIFormAc(denemeF);
    EXPECT_EQ(boxes.boxes.size(), 2);
    zv::session::oturum().SysdbaMi = true;
    zv::forms::MDIFormAc(denemeF);
    EXPECT_EQ(boxes.boxes.size(), 2);
}

TEST_F(FormOpenTest, AChildWindowOpensAtItsFormsSize)
{
    TF_DenemeF* form = zv::forms::MDIFormAc(denemeF);
    settle();
    ASSERT_NE(form, nullptr);
    // The navigator's layout may make it taller for its large buttons. A form
    // wider than the visible area is narrowed to it: the window stays inside.
    QMdiSubWindow* pencere = window->mdiArea()->activeSubWindow();
    ASSERT_NE(pencere, nullptr);
    const int alan = window->mdiArea()->viewport()->width();
    const int cerceve = pencere->width() - form->width();
    EXPECT_EQ(form->width(), std::min(900, alan - cerceve));
    EXPECT_LE(pencere->geometry().right(), alan - 1);
    EXPECT_GE(form->height(), 300);
}

TEST_F(FormOpenTest, ANewChildWindowIsStyledAndTakesTheShortcutFiles)
{
    zv::test::writeFileBytes(zv::program::KisayolDizini() + "F_DenemeF.ini"_q, "Yazdir=Ctrl+P\r\n");
    TF_DenemeF* form = zv::forms::MDIFormAc(denemeF);
    settle();
    ASSERT_NE(form, nullptr);

    EXPECT_EQ(form->windowTitle(), "Deneme Listesi"_q);
    EXPECT_EQ(form->header->startColor(), window->KVFormHeader1().startColor());
    EXPECT_EQ(form->header->endColor(), window->KVFormHeader1().endColor());
    EXPECT_EQ(form->button->gradient(), zv::TKvWinButton::grTopToBottom);
    EXPECT_EQ(form->button->gradEndCl(), zv::desktop::fromWinColor(15507575));
    EXPECT_EQ(form->print->shortcut(), QKeySequence("Ctrl+P"_q));
    EXPECT_EQ(form->prior->shortcut(), QKeySequence(Qt::Key_PageUp));

    // Both navigators take the hints and the pictures; only the lowest is laid out.
    for (zv::TBiDiDBNavigator* navigator : {form->upper, form->lower}) {
        EXPECT_EQ(navigator->glyph(zv::NavigateBtn::Post).toImage(),
                  window->AnaBidi16()->glyph(zv::NavigateBtn::Post).toImage());
    }
    EXPECT_EQ(form->upper->hints().at(1), "Önceki kayıt"_q);
    EXPECT_TRUE(form->upper->isButtonVisible(zv::NavigateBtn::Edit));
    EXPECT_FALSE(form->lower->isButtonVisible(zv::NavigateBtn::Edit));
    EXPECT_EQ(form->lower->hints().at(1), "Önceki kayıt (PgUp)"_q);
    EXPECT_EQ(form->lower->hints().at(0), "İlk kayıt"_q);
    EXPECT_EQ(form->prior->toolTip(), "Önceki"_q);

    // A double click on the header maximises the window and a second one restores it.
    QMdiSubWindow* sub = zv::shell::subWindowOf(&area(), form);
    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(5, 5), form->header->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->header, &press);
    EXPECT_TRUE(sub->isMaximized());
    QApplication::sendEvent(form->header, &press);
    EXPECT_FALSE(sub->isMaximized());
}

// The window's caption (which the area's "Pencere" list shows) is the header's
// title and follows it; a form without a header keeps its own caption, and only
// one without any takes the main window's.
TEST_F(FormOpenTest, AChildWindowIsNamedByItsHeaderOrItsOwnCaption)
{
    const auto listed = [this](QWidget* form) { return zv::shell::subWindowOf(&area(), form)->windowTitle(); };
    TF_DenemeF* list = zv::forms::MDIFormAc(denemeF);
    settle();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(listed(list), "Deneme Listesi"_q);
    list->header->setTitle("İşlem Kayıt [AHMET KAYA]"_q);
    EXPECT_EQ(list->windowTitle(), "İşlem Kayıt [AHMET KAYA]"_q);
    EXPECT_EQ(listed(list), "İşlem Kayıt [AHMET KAYA]"_q);

    QPointer<TK_AdliF> named;
    ASSERT_NE(zv::forms::MDIFormAc(named), nullptr);
    QPointer<TK_AdsizF> unnamed;
    ASSERT_NE(zv::forms::MDIFormAc(unnamed), nullptr);
    settle();
    EXPECT_EQ(listed(named), "Ana Menü"_q);
    EXPECT_EQ(listed(unnamed), window->windowTitle());
}

TEST_F(FormOpenTest, AFormThatPlacesItselfFillsTheClientArea)
{
    QPointer<TF_YerlesenF> placed;
    zv::forms::MDIFormAc(placed);
    settle();
    QMdiSubWindow* sub = zv::shell::subWindowOf(&area(), placed);
    ASSERT_NE(sub, nullptr);
    const QWidget* client = window->centralWidget();
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_EQ(sub->width(), std::max(790, client->width() - 5));

    // Placed again with the tab bar showing (a form with StatusBar1 keeps 10 pixels).
    sub->move(40, 40);
    zv::forms::ChildFormYerlestir(placed);
    const int tabHeight = tabs().height();
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_EQ(sub->minimumSize(), QSize(790, 630 - tabHeight));
    EXPECT_EQ(sub->height(), std::max(630 - tabHeight, client->height() - tabHeight - 5));
    auto* statusBar = new QWidget(placed);
    statusBar->setObjectName("StatusBar1"_q);
    zv::forms::ChildFormYerlestir(placed);
    EXPECT_EQ(sub->width(), std::max(790, client->width() - 10));
    EXPECT_EQ(sub->height(), std::max(630 - tabHeight, client->height() - tabHeight - 10));
}

TEST_F(FormOpenTest, DialogsAreStyledGetHelpAndAModalOneIsFreed)
{
    UrlCatcher catcher("http"_q);

    QPointer<TK_DenemeDialogF> dialog;
    zv::forms::DialogFormAc(dialog, false);
    ASSERT_FALSE(dialog.isNull());
    const std::unique_ptr<TK_DenemeDialogF> owner(dialog.data());
    EXPECT_EQ(dialog->windowTitle(), window->windowTitle() + " - Deneme Penceresi"_q);
    EXPECT_EQ(dialog->header->startColor(), window->KVFormHeader1().startColor());
    // Laid out at the dialog's own width before it is shown: captions beside the pictures.
    EXPECT_FALSE(dialog->navigator->isButtonVisible(zv::NavigateBtn::Edit));
    EXPECT_EQ(dialog->navigator->button(zv::NavigateBtn::Prior)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(dialog->navigator->button(zv::NavigateBtn::Prior)->toolTip(), "Önceki kayıt (PgUp)"_q);
    EXPECT_EQ(dialog->navigator->glyph(zv::NavigateBtn::First).toImage(),
              window->AnaBiDi()->glyph(zv::NavigateBtn::First).toImage());

    // F1 on the dialog: the help of the active window, here the maker's page.
    ASSERT_EQ(dialog->list->actions().size(), 2);
    QAction* help = dialog->list->actions().last();
    EXPECT_EQ(help->objectName(), "Yardim1"_q);
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(help->toolTip(), "Yardım"_q);
    EXPECT_TRUE(help->text().isEmpty());
    help->trigger();
    EXPECT_EQ(catcher.opened, QList<QUrl>({QUrl(zv::forms::yardimWebAdresi())}));

    QPointer<TK_DenemeDialogF> modal;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = modal && modal->isVisible();
        if (modal)
            modal->reject();
    });
    zv::forms::DialogFormAc(modal, true);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(modal.isNull());
}

TEST_F(FormOpenTest, APanelShowsInTheFrameWithItsActionsAndGoesBack)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* before = new QWidget(&form);
    auto* panel = new QWidget(&form);
    auto* after = new QWidget(&form);
    for (QWidget* w : {before, panel, after})
        layout->addWidget(w);
    panel->hide();
    zv::ActionList actions(&form);
    auto* a = new QAction("A"_q, &form);
    auto* b = new QAction("B"_q, &form);
    actions.addAction(a);
    actions.addAction(b);
    QWidget pattern;
    pattern.resize(400, 300);

    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* frame = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!frame)
            frame = panel->window() != &form ? qobject_cast<QDialog*>(panel->window()) : nullptr;
        ASSERT_NE(frame, nullptr);
        const auto* header = frame->findChild<zv::TKVFormHeader*>("KVFormHeader1"_q);
        // The frame is named as every dialog: the main window's caption, " - " and the title.
        checked = header && header->title() == "Panel Başlığı"_q
            && frame->windowTitle() == window->windowTitle() + " - Panel Başlığı"_q && panel->isVisible()
            && panel->size() == QSize(300, 200) && actions.actions().isEmpty() && frame->actions().contains(a)
            && frame->actions().contains(b);
        frame->accept();
    });
    EXPECT_EQ(zv::forms::PanelFormdaGoster(panel, "Panel Başlığı"_q, &actions, &pattern), int(QDialog::Accepted));
    EXPECT_TRUE(checked);
    EXPECT_EQ(panel->parentWidget(), &form);
    EXPECT_EQ(layout->indexOf(panel), 1);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(actions.actions(), QList<QAction*>({a, b}));
    EXPECT_TRUE(form.actions().contains(a));
}

// ------------------------------------------------------------------ the navigator's layout

struct NavigatorCase
{
    int width;
    Qt::ToolButtonStyle style;
    bool captions;
    int height;
};

// A program home of its own, for the shortcut folder.
class NavigatorTest : public ::testing::Test
{
protected:
    QTemporaryDir home;
    ScopedEnv env{"ZELVANOR_HOME", home.path().toUtf8()};
};

class NavigatorLayoutTest
    : public NavigatorTest
    , public ::testing::WithParamInterface<NavigatorCase>
{};

TEST_P(NavigatorLayoutTest, TheWidthPerButtonChoosesCaptionsAndPictures)
{
    const NavigatorCase c = GetParam();
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* navigator = new zv::TBiDiDBNavigator(&form);
    layout->addWidget(navigator);
    auto* priorAction = new QAction(&form);
    priorAction->setObjectName("DsPrior"_q);
    auto* priorButton = new zv::TKvSpeedButton(&form);
    priorButton->setDefaultAction(priorAction);
    layout->addWidget(priorButton);
    layout->addStretch();
    form.resize(c.width, 200);
    layout->activate();
    ASSERT_EQ(navigator->width(), c.width);
    const int oldHeight = navigator->height();

    EXPECT_EQ(zv::forms::NavigatorDuzenle(navigator), 9);
    const QToolButton* prior = navigator->button(zv::NavigateBtn::Prior);
    EXPECT_EQ(prior->toolButtonStyle(), c.style);
    EXPECT_EQ(prior->text(), c.captions ? "Önceki"_q : QString());
    EXPECT_EQ(prior->toolTip(), "Önceki kayıt (PgUp)"_q);
    EXPECT_EQ(navigator->button(zv::NavigateBtn::First)->toolTip(), "İlk kayıt"_q);
    EXPECT_TRUE(prior->font().bold());
    EXPECT_EQ(navigator->height(), c.height ? c.height : oldHeight);
    if (c.height) {
        EXPECT_EQ(form.height(), 200 + c.height - oldHeight);
    }
    EXPECT_EQ(priorAction->toolTip(), "Önceki"_q);
    EXPECT_EQ(priorAction->text(), c.captions ? "Önceki"_q : QString());
    EXPECT_EQ(priorButton->width(), c.width / 11);
}

INSTANTIATE_TEST_SUITE_P(Widths, NavigatorLayoutTest,
                         ::testing::Values(NavigatorCase{300, Qt::ToolButtonIconOnly, false, 0},
                                           NavigatorCase{600, Qt::ToolButtonTextUnderIcon, true, 58},
                                           NavigatorCase{900, Qt::ToolButtonTextBesideIcon, true, 0}));

TEST_F(NavigatorTest, ShortcutFileDecidesTheHintsAndAFreeNavigatorIsLeftAlone)
{
    zv::test::writeFileBytes(zv::program::KisayolDizini() + "Veritabani.ini"_q, "POST=Yok\r\nNEXT=Ctrl+N\r\n");
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* navigator = new zv::TBiDiDBNavigator(&form);
    layout->addWidget(navigator);
    auto* free = new zv::TBiDiDBNavigator(&form);
    free->setGeometry(0, 300, 600, 25);
    form.resize(600, 400);
    layout->activate();

    EXPECT_EQ(zv::forms::NavigatorDuzenle(navigator), 9);
    EXPECT_EQ(navigator->hints().at(7), "Kaydet"_q);
    EXPECT_EQ(navigator->hints().at(2), "Sonraki kayıt (Ctrl+N)"_q);
    EXPECT_EQ(navigator->hints().at(1), "Önceki kayıt"_q);

    EXPECT_EQ(zv::forms::NavigatorDuzenle(free), 0);
    EXPECT_TRUE(free->isButtonVisible(zv::NavigateBtn::Edit));
    EXPECT_EQ(zv::forms::NavigatorDuzenle(nullptr), 0);
}

} // namespace

#include "formopen_test.moc"
