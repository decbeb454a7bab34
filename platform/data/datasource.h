#pragma once

#include "platform/data/dataset.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace zv::data {

class FieldDataLink;

// Links one data set to the grids and data-aware widgets that show it. It
// passes the data set's notifications on while it is enabled, and collects the
// widgets' pending input when the data set asks for it before a post.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(DataSet* dataSet, QObject* parent = nullptr);
    ~DataSource() override;

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // When on (the default), typing into a bound widget puts the data set into edit.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }

    // Enabled and the data set open.
    bool active() const { return m_enabled && m_dataSet && m_dataSet->active(); }
    // The data set's state; Inactive while disabled or without a data set.
    DataSetState state() const { return active() ? m_dataSet->state() : DataSetState::Inactive; }
    // Asks every linked widget to write its pending input into its field.
    void updateRecord();

signals:
    // The data set was replaced, enabled or disabled, opened, closed or reset:
    // everything shown must be read anew.
    void reset();
    void stateChanged();
    void recordChanged(zv::data::Field* field);
    void rowChanged(int row);
    void currentRowChanged(int row);
    void rowsInserted(int first, int count);
    void rowsRemoved(int first, int count);
    void layoutChanged();

private:
    friend class FieldDataLink;
    void connectDataSet();

    QPointer<DataSet> m_dataSet;
    QList<FieldDataLink*> m_links;
    bool m_enabled = true;
    bool m_autoEdit = true;
};

// What a data-aware widget needs from its data source: the field it shows,
// whether it may change it, putting the data set into edit when the user starts
// typing, and the request to write the typed value back before a post.
class FieldDataLink : public QObject
{
    Q_OBJECT

public:
    explicit FieldDataLink(QObject* parent = nullptr);
    ~FieldDataLink() override;

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);
    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // The field while the data source is active and the data set has it.
    Field* field() const;
    bool active() const { return m_source && m_source->active(); }
    bool editing() const;
    // The field exists and neither it, this link nor the data set is read-only.
    bool canModify() const;
    // Called before the user's first change: puts the data set into edit when
    // the data source's autoEdit allows it (the data set's before-edit event may
    // throw). Answers whether the value may be changed now.
    bool edit();
    // The widget holds input that differs from the field.
    void setModified(bool modified = true) { m_modified = modified; }
    bool isModified() const { return m_modified; }
    // Writes pending input through onUpdateData (exceptions pass on); called
    // by the data set before a post and by widgets when they lose the focus.
    void updateRecord();

    // Writes the widget's value into field().
    std::function<void()> onUpdateData;

signals:
    // The field's value, the record or the field itself changed: show anew.
    void dataChanged();
    // The data set entered or left edit or insert, or became (in)active.
    void editingChanged();

private:
    void recordChanged(Field* field);
    void showAnew();

    QPointer<DataSource> m_source;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
};

// Starts an edit for a widget's first change: asks the link to put the data set
// into edit (an exception goes to the application's handler) while the widget
// ignores the redisplay that this causes (entering is set meanwhile). Answers
// whether the change may go on.
bool beginUserEdit(FieldDataLink& link, bool& entering);

} // namespace zv::data
