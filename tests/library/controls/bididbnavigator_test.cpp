#include "library/controls/bididbnavigator.h"

#include "platform/widgets/messagebox.h"
#include "tests/platform/data/datafixture.h"
#include "tests/support/messageboxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

using zv::NavigateBtn;
using zv::TBiDiDBNavigator;
using zv::data::DataSetState;

// The table T of the data-set tests, three rows in it, and editable data sets
// over it made like the fixture's own.
class NavigatorDb : public DataSetDb
{
protected:
    void SetUp() override
    {
        DataSetDb::SetUp();
        seed(3);
    }

    std::unique_ptr<zv::data::EditableDataSet> editable(const QString& objectName)
    {
        auto other = std::make_unique<zv::data::EditableDataSet>(db.transaction());
        other->setObjectName(objectName);
        other->selectSql() = ds->selectSql();
        other->insertSql() = ds->insertSql();
        other->modifySql() = ds->modifySql();
        other->deleteSql() = ds->deleteSql();
        return other;
    }
};

// "1" for every enabled button, first to refresh.
std::string enabledButtons(const TBiDiDBNavigator& navigator)
{
    std::string flags;
    for (int i = 0; i < zv::navigateButtonCount; ++i)
        flags += navigator.button(NavigateBtn(i))->isEnabled() ? '1' : '0';
    return flags;
}

TEST_F(NavigatorDb, ButtonsFollowTheDataSetState)
{
    zv::data::DataSource source(ds.get());
    TBiDiDBNavigator navigator;
    navigator.setDataSource(&source);
    auto press = [&](NavigateBtn which) { navigator.button(which)->click(); };

    struct Step
    {
        const char* what;
        std::function<void()> act;
        DataSetState state;
        const char* enabled; // First Prior Next Last Insert Delete Edit Post Cancel Refresh
    };
    const Step steps[] = {
        {"closed", [] {}, DataSetState::Inactive, "0000000000"},
        {"opened on the first row", [&] { ds->open(); }, DataSetState::Browse, "0011111001"},
        {"next", [&] { press(NavigateBtn::Next); }, DataSetState::Browse, "1111111001"},
        {"last", [&] { press(NavigateBtn::Last); }, DataSetState::Browse, "1100111001"},
        {"edit", [&] { press(NavigateBtn::Edit); }, DataSetState::Edit, "1100110110"},
        {"cancel", [&] { press(NavigateBtn::Cancel); }, DataSetState::Browse, "1100111001"},
        {"first", [&] { press(NavigateBtn::First); }, DataSetState::Browse, "0011111001"},
        {"insert",
         [&] {
             press(NavigateBtn::Insert);
             ds->fieldByName(QStringLiteral("ID")).setAsInteger(9);
             ds->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("yeni"));
         },
         DataSetState::Insert, nullptr},
        {"post", [&] { press(NavigateBtn::Post); }, DataSetState::Browse, nullptr},
        {"closed again", [&] { ds->close(); }, DataSetState::Inactive, "0000000000"},
    };
    for (const Step& step : steps) {
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(ds->state(), step.state) << step.what;
        if (step.enabled) {
            EXPECT_EQ(enabledButtons(navigator), step.enabled) << step.what;
        } else if (ds->editing()) {
            // A new record is not stored yet: nothing to delete.
            EXPECT_EQ(enabledButtons(navigator).substr(4), "100110") << step.what;
        }
    }
    EXPECT_EQ(committed(QStringLiteral("SELECT NAME FROM T WHERE ID = 9")).toString(), QStringLiteral("yeni"));
}

TEST_F(NavigatorDb, DeleteAsksUnlessTold)
{
    zv::data::DataSource source(ds.get());
    ds->open();
    TBiDiDBNavigator navigator;
    navigator.setDataSource(&source);
    zv::test::MessageBoxRecorder boxes;
    boxes.answers = {QMessageBox::No, QMessageBox::Yes};
    navigator.button(NavigateBtn::Delete)->click();
    EXPECT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3);
    navigator.button(NavigateBtn::Delete)->click();
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
    navigator.setConfirmDelete(false);
    navigator.button(NavigateBtn::Delete)->click();
    EXPECT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
}

TEST_F(NavigatorDb, ReadOnlyQueryOnlyMoves)
{
    zv::data::Query query(db.transaction());
    query.setSql(QStringLiteral("SELECT * FROM T ORDER BY ID"));
    zv::data::DataSource source(&query);
    query.open();
    TBiDiDBNavigator navigator;
    navigator.setDataSource(&source);
    EXPECT_EQ(enabledButtons(navigator), "0011000001");
}

// A child window: an edit to hold the focus, a navigator whose actions go into
// the window's action list and work on the window's own data set.
struct ChildForm
{
    QWidget* form;
    zv::data::DataSource* source;
    TBiDiDBNavigator* navigator;
    QLineEdit* edit;

    ChildForm(zv::data::DataSet* dataSet, bool oldCreator = true)
        : form(new QWidget)
        , source(new zv::data::DataSource(dataSet, form))
        , navigator(new TBiDiDBNavigator(form))
        , edit(new QLineEdit(form))
    {
        auto* layout = new QVBoxLayout(form);
        layout->addWidget(edit);
        layout->addWidget(navigator);
        navigator->setOldCreator(oldCreator);
        navigator->setDataSource(source);
        navigator->setDataSourceAct(source);
        navigator->setActionList(new zv::ActionList(form));
    }
};

void activate(QMdiArea& area, QMdiSubWindow* window, QWidget* focus)
{
    area.setActiveSubWindow(window);
    focus->setFocus();
    QApplication::processEvents();
}

void pressKeys(const QKeySequence& keys)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keySequence(target, keys);
}

class NavigatorShortcuts : public NavigatorDb
{
protected:
    void SetUp() override
    {
        NavigatorDb::SetUp();
        area.resize(800, 600);
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }

    QMdiArea area;
};

TEST_F(NavigatorShortcuts, OnlyTheActiveChildWindowAnswers)
{
    auto first = editable(QStringLiteral("First_Ds"));
    auto second = editable(QStringLiteral("Second_Ds"));
    ChildForm one(first.get());
    ChildForm two(second.get());
    QMdiSubWindow* windowOne = area.addSubWindow(one.form);
    QMdiSubWindow* windowTwo = area.addSubWindow(two.form);
    windowOne->show();
    windowTwo->show();
    first->open();
    second->open();
    second->next();
    for (auto* ds : {first.get(), second.get()}) {
        ds->edit();
        ds->fieldByName(QStringLiteral("NAME")).setAsString(ds->objectName());
    }

    activate(area, windowOne, one.edit);
    pressKeys(QKeySequence(QStringLiteral("Alt+F2")));
    EXPECT_EQ(first->state(), DataSetState::Browse);
    EXPECT_EQ(second->state(), DataSetState::Edit);
    EXPECT_EQ(committed(QStringLiteral("SELECT NAME FROM T WHERE ID = 1")).toString(), QStringLiteral("First_Ds"));

    activate(area, windowTwo, two.edit);
    pressKeys(QKeySequence(QStringLiteral("Alt+F2")));
    EXPECT_EQ(second->state(), DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("SELECT NAME FROM T WHERE ID = 2")).toString(), QStringLiteral("Second_Ds"));
}

TEST_F(NavigatorShortcuts, EachShortcutRunsItsOperation)
{
    ChildForm child(ds.get());
    QMdiSubWindow* window = area.addSubWindow(child.form);
    window->show();
    ds->open();
    activate(area, window, child.edit);

    struct Case
    {
        const char* keys;
        DataSetState state;
        int recNo;
    };
    const Case cases[] = {
        {"PgDown", DataSetState::Browse, 2},   {"Ctrl+PgDown", DataSetState::Browse, 3},
        {"PgUp", DataSetState::Browse, 2},     {"Ctrl+PgUp", DataSetState::Browse, 1},
        {"Ctrl+F2", DataSetState::Insert, -1}, {"F3", DataSetState::Browse, 1},
        {"Ctrl+F3", DataSetState::Browse, 1},
    };
    for (const Case& c : cases) {
        pressKeys(QKeySequence(QString::fromLatin1(c.keys)));
        EXPECT_EQ(ds->state(), c.state) << c.keys;
        if (c.recNo > 0) {
            EXPECT_EQ(ds->recNo(), c.recNo) << c.keys;
        }
    }
    EXPECT_EQ(committed(QStringLiteral("SELECT MIN(ID) FROM T")).toInt(), 2) << "Ctrl+F3 deleted the first row";
}

TEST_F(NavigatorShortcuts, WithoutOldCreatorTheShortcutsDoNothing)
{
    ChildForm child(ds.get(), false);
    QMdiSubWindow* window = area.addSubWindow(child.form);
    window->show();
    ds->open();
    activate(area, window, child.edit);
    pressKeys(QKeySequence(QStringLiteral("PgDown")));
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_TRUE(child.form->actions().isEmpty());
}

// x positions of the visible buttons in button order.
std::vector<int> positions(const TBiDiDBNavigator& navigator)
{
    std::vector<int> xs;
    for (int i = 0; i < zv::navigateButtonCount; ++i)
        if (navigator.isButtonVisible(NavigateBtn(i)))
            xs.push_back(navigator.button(NavigateBtn(i))->x());
    return xs;
}

TEST(BiDiDBNavigator, RightToLeftMirrorsVisibleButtonsAndDirectionGlyphs)
{
    for (const bool hideEdit : {false, true}) {
        TBiDiDBNavigator navigator;
        if (hideEdit)
            navigator.setButtonVisible(NavigateBtn::Edit, false);
        navigator.resize(300, 25);
        const std::vector<int> ltr = positions(navigator);
        const int editX = navigator.button(NavigateBtn::Edit)->x();
        const qint64 firstGlyph = navigator.glyphFirst().cacheKey();
        const qint64 priorGlyph = navigator.glyphPrior().cacheKey();
        EXPECT_FALSE(navigator.isMirrored());
        EXPECT_TRUE(std::is_sorted(ltr.begin(), ltr.end()));

        navigator.setLayoutDirection(Qt::RightToLeft);
        EXPECT_TRUE(navigator.isMirrored());
        EXPECT_EQ(positions(navigator), std::vector<int>(ltr.rbegin(), ltr.rend())) << hideEdit;
        EXPECT_EQ(navigator.glyphLast().cacheKey(), firstGlyph);
        EXPECT_EQ(navigator.glyphNext().cacheKey(), priorGlyph);
        if (hideEdit) {
            EXPECT_EQ(navigator.button(NavigateBtn::Edit)->x(), editX) << "a hidden button stays put";
        }

        navigator.resize(400, 25); // laid out anew, still mirrored
        EXPECT_TRUE(navigator.isMirrored());
        navigator.resize(300, 25);

        navigator.setLayoutDirection(Qt::LeftToRight);
        EXPECT_EQ(positions(navigator), ltr);
        EXPECT_EQ(navigator.glyphFirst().cacheKey(), firstGlyph);
        EXPECT_EQ(navigator.glyphPrior().cacheKey(), priorGlyph);
    }
}

} // namespace
