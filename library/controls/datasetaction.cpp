#include "library/controls/datasetaction.h"

#include "library/controls/popupescape.h"
#include "platform/core/guard.h"

#include <QWidget>

namespace zv {

bool navigationEnabled(NavigateBtn operation, const data::DataSource* source)
{
    if (!source || !source->active())
        return false;
    const data::DataSet& dataSet = *source->dataSet();
    const bool editing = dataSet.editing();
    const bool changeable = dataSet.canModify();
    switch (operation) {
    case NavigateBtn::First:
    case NavigateBtn::Prior:
        return !dataSet.bof();
    case NavigateBtn::Next:
    case NavigateBtn::Last:
        return !dataSet.eof();
    case NavigateBtn::Insert:
        return changeable;
    case NavigateBtn::Delete:
        // A new record that is not stored yet is no record to delete ("Vazgeç"
        // gives it up).
        return changeable && !dataSet.isEmpty() && dataSet.state() != data::DataSetState::Insert;
    case NavigateBtn::Edit:
        return changeable && !editing && !dataSet.isEmpty();
    case NavigateBtn::Post:
    case NavigateBtn::Cancel:
        return editing;
    case NavigateBtn::Refresh:
        return !editing;
    }
    return false;
}

void runNavigation(NavigateBtn operation, data::DataSource& source)
{
    data::DataSet* dataSet = source.dataSet();
    if (!dataSet)
        return;
    switch (operation) {
    case NavigateBtn::First:
        dataSet->first();
        break;
    case NavigateBtn::Prior:
        dataSet->prior();
        break;
    case NavigateBtn::Next:
        dataSet->next();
        break;
    case NavigateBtn::Last:
        dataSet->last();
        break;
    case NavigateBtn::Insert:
        dataSet->insert();
        break;
    case NavigateBtn::Delete:
        dataSet->remove();
        break;
    case NavigateBtn::Edit:
        dataSet->edit();
        break;
    case NavigateBtn::Post:
        dataSet->post();
        break;
    case NavigateBtn::Cancel:
        dataSet->cancel();
        break;
    case NavigateBtn::Refresh:
        dataSet->refresh();
        break;
    }
}

// ---------------------------------------------------------------- DataSourceWatch

DataSourceWatch::DataSourceWatch(QObject* parent)
    : QObject(parent)
{
    m_later.setSingleShot(true);
    m_later.setInterval(0);
    connect(&m_later, &QTimer::timeout, this, &DataSourceWatch::changed);
}

void DataSourceWatch::setSource(data::DataSource* source)
{
    if (source == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &data::DataSource::reset, this, &DataSourceWatch::touch);
        connect(source, &data::DataSource::stateChanged, this, &DataSourceWatch::touch);
        connect(source, &data::DataSource::currentRowChanged, this, &DataSourceWatch::touch);
        connect(source, &data::DataSource::rowsInserted, this, &DataSourceWatch::touch);
        connect(source, &data::DataSource::rowsRemoved, this, &DataSourceWatch::touch);
        connect(source, &QObject::destroyed, this, &DataSourceWatch::touch);
    }
    touch();
}

void DataSourceWatch::touch()
{
    emit changed();
    m_later.start();
}

// ---------------------------------------------------------------- DataSetAction

DataSetAction::DataSetAction(NavigateBtn kind, QObject* parent)
    : QAction(parent)
    , m_kind(kind)
{
    connect(this, &QAction::triggered, this, &DataSetAction::run);
    connect(&m_watch, &DataSourceWatch::changed, this, &DataSetAction::updateEnabled);
    updateEnabled();
}

void DataSetAction::updateEnabled()
{
    setEnabled(navigationEnabled(m_kind, m_watch.source()));
}

void DataSetAction::run()
{
    if (data::DataSource* source = m_watch.source())
        zv::guarded([&] { runNavigation(m_kind, *source); });
    m_watch.touch();
}

// ---------------------------------------------------------------- ActionList

ActionList::ActionList(QWidget* host)
    : QObject(host)
    , m_host(host)
{
    // The shortcuts work inside the pop-ups of the host's controls too; Esc
    // there must close the pop-up, not run the window's Esc action.
    popupsTakeEscape();
}

void ActionList::addAction(QAction* action)
{
    if (!action || m_actions.contains(action))
        return;
    m_actions.append(action);
    connect(action, &QObject::destroyed, this, [this, action] { m_actions.removeAll(action); });
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    if (m_host)
        m_host->addAction(action);
}

void ActionList::removeAction(QAction* action)
{
    if (!m_actions.removeAll(action))
        return;
    disconnect(action, &QObject::destroyed, this, nullptr);
    if (m_host)
        m_host->removeAction(action);
}

} // namespace zv
