#include "platform/widgets/rowheights.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <initializer_list>

namespace zv::widgets {
namespace {

const QStringList kTurkceSatirlar{QStringLiteral("Gülşen Ünal"), QStringLiteral("Ödendi"), QStringLiteral("İŞLEM TÜRÜ"),
                                  QStringLiteral("Çağrı Ağaç")};

// Whether a row shows the whole ink of its text, the line centred in the row
// as the item views draw it.
::testing::AssertionResult satirTamGorunur(const QAbstractItemView& view, const QModelIndex& index)
{
    const QString text = index.data().toString();
    const QFontMetrics metrics(view.font());
    const int height = view.visualRect(index).height();
    const int baseline = (height - metrics.height()) / 2 + metrics.ascent();
    const QRect ink = metrics.tightBoundingRect(text).translated(0, baseline);
    if (ink.top() >= 0 && ink.bottom() < height)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text.toStdString() << ": row " << height << " high, ink from " << ink.top()
                                         << " to " << ink.bottom();
}

void hepsiTamGorunur(const QAbstractItemView& view)
{
    ASSERT_EQ(view.model()->rowCount(), kTurkceSatirlar.size());
    for (int row = 0; row < view.model()->rowCount(); ++row)
        EXPECT_TRUE(satirTamGorunur(view, view.model()->index(row, 0)));
}

class FullHeightRows : public ::testing::Test
{
protected:
    // The program's style stays for the rest of this program's tests, as it
    // does in the program.
    static void SetUpTestSuite() { installFullHeightRows(); }
};

TEST_F(FullHeightRows, TypedDropDownListsShowTheMarksOfTurkishCapitals)
{
    QComboBox combo;
    combo.setEditable(true); // the filter panels' and the forms' name lists
    combo.addItems(kTurkceSatirlar);
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo.view()->isVisible(); }, 10000));
    hepsiTamGorunur(*combo.view());
    combo.hidePopup();
}

TEST_F(FullHeightRows, CheckListsAndTreesShowTheMarksOfTurkishCapitals)
{
    QListWidget checks;
    for (const QString& text : kTurkceSatirlar)
        (new QListWidgetItem(text, &checks))->setCheckState(Qt::Checked);
    QTreeWidget tree;
    tree.setHeaderLabels({QStringLiteral("Yetki")});
    for (const QString& text : kTurkceSatirlar)
        (new QTreeWidgetItem(&tree, {text}))->setCheckState(0, Qt::Unchecked);
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{&checks, &tree}) {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        hepsiTamGorunur(*view);
    }
}

} // namespace
} // namespace zv::widgets
