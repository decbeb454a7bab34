#pragma once

#include "library/controls/kvdateedit.h"
#include "platform/data/datasource.h"
#include "platform/data/dbcheckbox.h"

#include <QPointer>

namespace zv {

class TKVRXDBGrid;

// The in-cell date editor of a data grid: a date edit with a calendar bound to
// a date field. The grid places it over the focused cell of a date column. An
// empty (NULL) date shows as a blank edit (typing as in every date edit). Up and Down go to the grid (previous
// or next record); Enter, and Tab like Enter, return to the grid and move it to
// the next column, unless the calendar is dropped down.
class TKvDGDateEdit : public TKvDateEdit
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

public:
    explicit TKvDGDateEdit(QWidget* parent = nullptr);

    TKVRXDBGrid* dbGrid() const { return m_grid; }
    void setDBGrid(TKVRXDBGrid* grid) { m_grid = grid; }

    data::DataSource* dataSource() const { return m_link->dataSource(); }
    void setDataSource(data::DataSource* source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->fieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    data::Field* field() const { return m_link->field(); }
    data::FieldDataLink& dataLink() { return *m_link; }
    // The date shown, invalid while the edit is blank.
    QDate shownDate() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    bool showsDate(const QDate& value) const;
    void showReadOnly();
    void userChanged();
    bool calendarDropped() const;

    data::FieldDataLink* m_link;
    QPointer<TKVRXDBGrid> m_grid;
    bool m_entering = false;
};

// The in-cell check box of a data grid, bound to a field that holds "1" when
// checked and "0" when not; the grid places it over the focused cell of a
// column whose field has the tag 123. Up and Down go to the grid, Left and
// Right do nothing, Enter and Tab return to the grid's next column. With a
// Caption2 of the form "checked text;unchecked text" a click shows the text of
// the new state.
class TKvDGCheckBox : public data::DBCheckBox
{
    Q_OBJECT
    Q_PROPERTY(QString caption2 READ caption2 WRITE setCaption2)

public:
    explicit TKvDGCheckBox(QWidget* parent = nullptr);

    TKVRXDBGrid* dbGrid() const { return m_grid; }
    void setDBGrid(TKVRXDBGrid* grid) { m_grid = grid; }
    const QString& caption2() const { return m_caption2; }
    void setCaption2(const QString& caption) { m_caption2 = caption; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showStateCaption();

    QPointer<TKVRXDBGrid> m_grid;
    QString m_caption2;
};

} // namespace zv
