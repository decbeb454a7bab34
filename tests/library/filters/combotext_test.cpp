#include "library/filters/kvfiltreedit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Items whose texts are counted as they are read.
class CountingModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            ++reads;
        return QStandardItemModel::data(index, role);
    }

    mutable int reads = 0;
};

// A filter combo box next to a plain editable combo box with the same items,
// and a box the focus moves to when the typed text is finished.
struct TwoBoxes
{
    QWidget window;
    zv::TKvFiltreComboBox* filter = new zv::TKvFiltreComboBox;
    QComboBox* plain = new QComboBox;
    QLineEdit* elsewhere = new QLineEdit;
    QStringList filterActivated;
    QStringList plainActivated;

    explicit TwoBoxes(const QStringList& items)
    {
        plain->setEditable(true);
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* box :
             {static_cast<QWidget*>(filter), static_cast<QWidget*>(plain), static_cast<QWidget*>(elsewhere)})
            layout->addWidget(box);
        filter->addItems(items);
        plain->addItems(items);
        QObject::connect(filter, &QComboBox::textActivated, [this](const QString& t) { filterActivated << t; });
        QObject::connect(plain, &QComboBox::textActivated, [this](const QString& t) { plainActivated << t; });
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // The text typed into the box, then the focus elsewhere.
    static void finish(QComboBox* box, QWidget* next, const QString& text)
    {
        box->setFocus();
        box->setCurrentIndex(-1);
        box->lineEdit()->setText(text);
        next->setFocus();
    }

    void finishBoth(const QString& text)
    {
        finish(filter, elsewhere, text);
        finish(plain, elsewhere, text);
    }
};

TEST(FilterComboText, AFinishedTextChoosesTheItemAsAPlainComboBoxChoosesIt)
{
    const QStringList items = {QStringLiteral(" "),          QStringLiteral("AHMET YURT"),
                               QStringLiteral("ahmet yurt"), QStringLiteral("İSMAİL KAYA"),
                               QStringLiteral("Straße"),     QStringLiteral("STRASSE"),
                               QStringLiteral("MÜŞTERİ 12")};
    TwoBoxes boxes(items);
    struct Case
    {
        const char* typed;
        int row; // the item chosen; -1: none
    };
    const Case cases[] = {
        {"AHMET YURT", 1},   // exactly
        {"ahmet yurt", 1},   // without regard to case: the first of the two
        {"Ahmet Yurt", 1},   //
        {"ismail kaya", -1}, // the dotted capital I folds to no "i"
        {"İSMAİL KAYA", 3},  //
        {"strasse", 5},      // "ß" is no "ss" letter by letter
        {"STRAẞE", 4},       // the capital sharp s folds to "ß"
        {"müşteri 12", -1},  // "İ" again
        {"MÜŞTERİ 12", 6},   //
        {"AHMET", -1},       // a part is no item
        {"", -1},            // nothing typed
        {" ", 0},            // the blank item
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        boxes.filterActivated.clear();
        boxes.plainActivated.clear();
        boxes.finishBoth(typed);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(boxes.plain->currentIndex(), c.row);
        EXPECT_EQ(boxes.filter->currentIndex(), boxes.plain->currentIndex());
        EXPECT_EQ(boxes.filter->currentText(), boxes.plain->currentText());
        EXPECT_EQ(boxes.filterActivated, boxes.plainActivated);
    }

    // Items added later are found as well.
    boxes.filter->addItem(QStringLiteral("YENİ AD"));
    boxes.plain->addItem(QStringLiteral("YENİ AD"));
    boxes.finishBoth(QStringLiteral("YENİ AD"));
    EXPECT_EQ(boxes.filter->currentIndex(), items.size());
    EXPECT_EQ(boxes.plain->currentIndex(), items.size());
}

TEST(FilterComboText, TheItemsAreReadOnceForAllTheTextsFinishedUntilTheyChange)
{
    TwoBoxes boxes({});
    auto* model = new CountingModel(boxes.filter);
    for (int i = 0; i < 3000; ++i)
        model->appendRow(new QStandardItem(QStringLiteral("MÜŞTERİ %1").arg(i)));
    boxes.filter->setModel(model);

    const auto finished = [&](const QString& text) {
        model->reads = 0;
        TwoBoxes::finish(boxes.filter, boxes.elsewhere, text);
        return model->reads;
    };
    EXPECT_GE(finished(QStringLiteral("MÜŞTERİ 2999")), 3000);
    EXPECT_EQ(boxes.filter->currentIndex(), 2999);
    // The second text and the third are looked up without reading the items.
    EXPECT_LT(finished(QStringLiteral("MÜŞTERİ 17")), 10);
    EXPECT_EQ(boxes.filter->currentIndex(), 17);
    EXPECT_LT(finished(QStringLiteral("yok")), 10);

    model->setItem(5, new QStandardItem(QStringLiteral("YENİ")));
    EXPECT_GE(finished(QStringLiteral("YENİ")), 3000);
    EXPECT_EQ(boxes.filter->currentIndex(), 5);
}

} // namespace
