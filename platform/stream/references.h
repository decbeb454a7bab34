#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// References between components are stored by the referenced component's name;
// the object may be read after the one that names it, so the references are
// noted while reading and set once everything is loaded.
namespace zv::stream {

class ReferenceFixups
{
public:
    // Notes that property of owner must point at the object named name.
    void add(QObject* owner, const QByteArray& property, const QString& name);
    // Sets every noted property to the object of that name below root (root
    // itself included). Answers the names that were not found; their
    // properties stay null.
    QStringList resolve(QObject* root);
    bool isEmpty() const { return m_pending.isEmpty(); }

private:
    struct Pending
    {
        QPointer<QObject> owner;
        QByteArray property;
        QString name;
    };
    QList<Pending> m_pending;
};

} // namespace zv::stream
