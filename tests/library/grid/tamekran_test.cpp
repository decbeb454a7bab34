#include "library/grid/tamekran.h"
#include "library/grid/kvrxdbgrid.h"
#include "tests/library/grid/gridfixture.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zv::grid;

namespace {

QDialog* fullScreenForm()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("TamEkranF") && widget->isVisible())
            return qobject_cast<QDialog*>(widget);
    }
    return nullptr;
}

} // namespace

TEST(TamEkranGoster, CoversTheScreenWithAReadOnlyCopyOnTheSameRecords)
{
    zv::test::GridTable data(5);
    zv::TKVRXDBGrid grid;
    grid.setDataSource(&data.source);
    zv::grid::GridColumns columns = grid.columns();
    ASSERT_GE(columns.size(), 2);
    columns[1].titleCaption = QStringLiteral("Müşteri");
    columns[1].width = 150;
    grid.setColumns(columns);
    int colourCalls = 0;
    grid.setOnGetCellParams([&colourCalls](zv::GridCellParams&) { ++colourCalls; });
    // The grid itself stays hidden: every cell drawn comes from the full-screen copy.

    QPointer<QDialog> seen;
    bool shown = false;
    QRect geometry;
    zv::grid::GridColumns copied;
    bool sameSource = false;
    bool clickableTitles = false;
    int recordAfterMove = 0;
    // However the checks go, the window must close so that the test cannot hang.
    QTimer::singleShot(5000, [] {
        if (QDialog* form = fullScreenForm())
            form->reject();
    });
    QTimer::singleShot(0, [&] {
        seen = fullScreenForm();
        if (!seen)
            return;
        shown = true;
        geometry = seen->geometry();
        auto* full = seen->findChild<zv::TKVRXDBGrid*>(QStringLiteral("TamEkranGrid"));
        if (full) {
            copied = full->columns();
            sameSource = full->dataSource() == grid.dataSource();
            clickableTitles = full->horizontalHeader()->sectionsClickable();
            full->setCurrentIndex(full->model()->index(3, 1));
            recordAfterMove = data.table.recNo();
            (void)full->grab();
        }
        QTest::keyClick(seen, Qt::Key_Escape);
    });
    colourCalls = 0;
    TamEkranGoster(grid);

    ASSERT_TRUE(shown) << "no full-screen window was shown";
    EXPECT_TRUE(seen.isNull()) << "the window is freed when it closes";
    const QSize screen = grid.screen()->size();
    EXPECT_EQ(geometry, QRect(QPoint(0, 0), screen));
    EXPECT_TRUE(sameSource);
    EXPECT_TRUE(clickableTitles);
    ASSERT_EQ(copied.size(), columns.size());
    for (int i = 0; i < copied.size(); ++i) {
        EXPECT_EQ(copied[i].fieldName, columns[i].fieldName);
        EXPECT_EQ(copied[i].titleCaption, columns[i].titleCaption);
        EXPECT_EQ(copied[i].width, columns[i].width);
        EXPECT_TRUE(copied[i].readOnly) << copied[i].fieldName.toStdString();
    }
    EXPECT_EQ(recordAfterMove, 4) << "the full-screen grid moves the same record pointer";
    EXPECT_EQ(data.table.recNo(), 4);
    EXPECT_GT(colourCalls, 0) << "the cell colouring of the grid applies to the copy";
    EXPECT_FALSE(data.table.editing());
}
