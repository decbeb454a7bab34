#include "datafixture.h"
#include "typing.h"

#include "platform/core/abort.h"
#include "platform/data/datasettablemodel.h"
#include "platform/data/datasource.h"
#include "platform/data/dbcheckbox.h"
#include "platform/data/dblineedit.h"
#include "platform/data/memtable.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QSignalSpy>

using namespace zv::data;

namespace {

using zv::test::type;

void press(QWidget& widget, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

class BoundWidgets : public DataSetDb
{
protected:
    void SetUp() override
    {
        DataSetDb::SetUp();
        seed(2);
        source.setDataSet(ds.get());
        ds->open();
    }

    DataSource source;
};

TEST_F(BoundWidgets, TypingEditsTheRecordAndPostStoresTheText)
{
    DBLineEdit edit;
    edit.setDataSource(&source);
    edit.setDataField(QStringLiteral("NAME"));
    EXPECT_EQ(edit.text(), QStringLiteral("row 1"));
    EXPECT_EQ(edit.maxLength(), 20);

    press(edit, Qt::Key_End);
    type(edit, QStringLiteral(" ok"));
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(edit.text(), QStringLiteral("row 1 ok"));
    // The field gets the text when the data set posts, not before.
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("row 1"));
    ds->post();
    EXPECT_EQ(committed(QStringLiteral("SELECT NAME FROM T WHERE ID = 1")).toString(), QStringLiteral("row 1 ok"));

    ds->next();
    EXPECT_EQ(edit.text(), QStringLiteral("row 2"));
    type(edit, QStringLiteral("x"));
    press(edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), QStringLiteral("row 2"));
    ds->cancel();
}

// A text field declared longer than its column (or without a size) holds what
// the column holds: the bound edit takes no more, so a pasted long text is
// cut to the column and stored, never refused by the database.
TEST_F(BoundWidgets, ATextFieldDeclaredLongerThanItsColumnTakesTheColumnsSize)
{
    for (const int declared : {50, 0, 10}) {
        SCOPED_TRACE(declared);
        EditableDataSet names(db.transaction());
        names.setSelectSql(QStringLiteral("SELECT ID, NAME FROM T ORDER BY ID"));
        names.setModifySql(QStringLiteral("UPDATE T SET NAME = :NAME WHERE ID = :OLD_ID"));
        names.addField(QStringLiteral("ID"), FieldType::Integer);
        names.addField(QStringLiteral("NAME"), FieldType::String, declared);
        names.open();
        const int expected = declared == 10 ? 10 : 20;
        EXPECT_EQ(names.fieldByName(QStringLiteral("NAME")).size(), expected);

        DataSource namesSource(&names);
        DBLineEdit edit;
        edit.setDataSource(&namesSource);
        edit.setDataField(QStringLiteral("NAME"));
        EXPECT_EQ(edit.maxLength(), expected);
        QApplication::clipboard()->setText(QString(10000, u'7'));
        edit.setFocus();
        edit.selectAll();
        edit.paste();
        EXPECT_EQ(edit.text(), QString(expected, u'7'));
        names.post();
        EXPECT_EQ(committed(QStringLiteral("SELECT NAME FROM T WHERE ID = 1")).toString(), QString(expected, u'7'));
    }
}

TEST_F(BoundWidgets, EditRefusedByTheDataSetOrTheLinkKeepsTheFieldsValue)
{
    DBLineEdit edit;
    edit.setDataSource(&source);
    edit.setDataField(QStringLiteral("NAME"));

    ds->beforeEdit = [](DataSet&) { zv::abortSilently(); };
    type(edit, QStringLiteral("x"));
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    EXPECT_EQ(edit.text(), QStringLiteral("row 1"));
    ds->beforeEdit = nullptr;

    source.setAutoEdit(false);
    type(edit, QStringLiteral("x"));
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    EXPECT_EQ(edit.text(), QStringLiteral("row 1"));
    source.setAutoEdit(true);

    ds->fieldByName(QStringLiteral("NAME")).setReadOnly(true);
    source.setEnabled(false);
    source.setEnabled(true);
    EXPECT_TRUE(edit.isReadOnly());
    edit.setDataField(QStringLiteral("AMOUNT"));
    EXPECT_FALSE(edit.isReadOnly());
    edit.setDataReadOnly(true);
    EXPECT_TRUE(edit.isReadOnly());
}

TEST_F(BoundWidgets, EditShowsTheFieldsDisplayTextAndFollowsChanges)
{
    DBLineEdit edit;
    edit.setDataSource(&source);
    edit.setDataField(QStringLiteral("AMOUNT"));
    Field& amount = ds->fieldByName(QStringLiteral("AMOUNT"));
    amount.getText = [](const Field& f, bool display) {
        return display ? QStringLiteral("%1 TL").arg(f.asFloat(), 0, 'f', 2) : f.asString();
    };
    ds->refresh();
    EXPECT_EQ(edit.text(), QStringLiteral("1.50 TL"));
    ds->edit();
    amount.setAsFloat(2);
    EXPECT_EQ(edit.text(), QStringLiteral("2.00 TL"));
    ds->cancel();
    EXPECT_EQ(edit.text(), QStringLiteral("1.50 TL"));
    ds->close();
    EXPECT_EQ(edit.text(), QString());
    EXPECT_TRUE(edit.isReadOnly());
}

TEST_F(BoundWidgets, CheckBoxStoresItsCheckedAndUncheckedValues)
{
    DBCheckBox box;
    box.setDataSource(&source);
    box.setDataField(QStringLiteral("FLAG"));
    EXPECT_FALSE(box.isChecked());

    box.click();
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_TRUE(box.isChecked());
    ds->post();
    EXPECT_EQ(committed(QStringLiteral("SELECT FLAG FROM T WHERE ID = 1")).toInt(), 1);

    box.setCheckedValue(5);
    EXPECT_FALSE(box.isChecked());
    box.click();
    ds->post();
    EXPECT_EQ(committed(QStringLiteral("SELECT FLAG FROM T WHERE ID = 1")).toInt(), 5);
    box.click();
    ds->post();
    EXPECT_EQ(committed(QStringLiteral("SELECT FLAG FROM T WHERE ID = 1")).toInt(), 0);
}

TEST(DataSetTableModel, FollowsTheVisibleFieldsAndTheRowsOfItsDataSet)
{
    MemTable table;
    table.addField(QStringLiteral("ID"), FieldType::Integer);
    table.addField(QStringLiteral("NAME"), FieldType::String, 10).setDisplayLabel(QStringLiteral("Name"));
    table.addField(QStringLiteral("HIDDEN"), FieldType::String, 10).setVisible(false);
    DataSource source(&table);
    DataSetTableModel model;
    model.setDataSource(&source);
    EXPECT_EQ(model.columnCount(), 0);

    table.open();
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    for (int id : {1, 2, 3}) {
        table.append();
        table.fieldByName(QStringLiteral("ID")).setAsInteger(id);
        table.post();
    }
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.currentRow(), 2);

    QSignalSpy current(&model, &DataSetTableModel::currentRowChanged);
    model.setCurrentRow(0);
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(current.count(), 1);
    table.remove();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("2"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole), QVariant(2));

    table.fieldByName(QStringLiteral("HIDDEN")).setVisible(true);
    EXPECT_EQ(model.columnCount(), 3);
    source.setEnabled(false);
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
