#pragma once

#include "platform/data/datasource.h"

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace zv {

// The ten record operations of a record navigator, in button order.
enum class NavigateBtn { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
constexpr int navigateButtonCount = 10;

// Whether an operation can run on the data set of `source` now: moving needs
// room in that direction, changing needs a data set that can be changed, post
// and cancel need an edit or insert in progress.
bool navigationEnabled(NavigateBtn operation, const data::DataSource* source);
// Runs the operation on the data set of `source` (exceptions pass on).
void runNavigation(NavigateBtn operation, data::DataSource& source);

// Tells when the state, position or contents of a data source's data set may
// have changed: at once, and once more when control returns to the event loop,
// since a data set finishes updating its beginning and end flags only after it
// reports the move (and reports nothing when a move only reaches an end).
class DataSourceWatch : public QObject
{
    Q_OBJECT
public:
    explicit DataSourceWatch(QObject* parent = nullptr);

    data::DataSource* source() const { return m_source; }
    void setSource(data::DataSource* source);
    // Call after running an operation on the data set.
    void touch();

signals:
    void changed();

private:
    QPointer<data::DataSource> m_source;
    QTimer m_later;
};

// An action that runs one record operation on the data set of its data source
// and is enabled exactly when the operation can run. Code recognises the
// navigator's actions by their kind.
class DataSetAction : public QAction
{
    Q_OBJECT
public:
    DataSetAction(NavigateBtn kind, QObject* parent = nullptr);

    NavigateBtn kind() const { return m_kind; }
    data::DataSource* dataSource() const { return m_watch.source(); }
    void setDataSource(data::DataSource* source) { m_watch.setSource(source); }

private:
    void updateEnabled();
    void run();

    NavigateBtn m_kind;
    DataSourceWatch m_watch;
};

// A form's list of actions. Its actions join the host widget (the form) and
// their shortcuts work while the focus is anywhere inside it, so each child
// window of a multiple-document main window answers only its own shortcuts.
// Esc inside the open pop-up of a control closes the pop-up only.
class ActionList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    explicit ActionList(QWidget* host);

    QWidget* host() const { return m_host; }
    QList<QAction*> actions() const { return m_actions; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void addAction(QAction* action);
    void removeAction(QAction* action);

private:
    QPointer<QWidget> m_host;
    QList<QAction*> m_actions;
    int m_tag = 0;
};

} // namespace zv
