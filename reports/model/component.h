#pragma once

#include "platform/stream/componentstream.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The base of every component a report design holds. A component's Q_PROPERTYs
// are its stored properties: their names are the names the design file uses
// (a "." of a nested property such as "Font.Name" is written "_" here), and the
// one list drives reading, writing and the designer's inspector. Properties that
// are not stored (run-time bindings) are declared STORED false.
namespace zv::reports {

class ReportComponent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Tag MEMBER m_tag)
    Q_PROPERTY(QString Hint MEMBER m_hint)

public:
    Q_INVOKABLE explicit ReportComponent(QObject* parent = nullptr);
    ~ReportComponent() override;

    // The design's class name ("TQRLabel"): the C++ class name without its namespace.
    QString designClassName() const;
    // Children that are report components, in creation order.
    QList<ReportComponent*> components() const;
    // All report components below this one, depth first in creation order.
    QList<ReportComponent*> allComponents() const;

    // The component as it was read: its properties in file order (the ones this
    // class does not know included) and its stream flags. Writing starts from it
    // so that an unchanged component gives back the bytes it was read from.
    const stream::Component& source() const { return m_source; }
    void setSource(stream::Component source) { m_source = std::move(source); }

    // The value of a name=value line of Hint ("" when missing).
    QString hintValue(const QString& key) const;
    bool hintHas(const QString& key) const;

    int m_tag = 0;
    QString m_hint;
    // Set while the component's properties are read from a design: setters
    // then store values without their side effects.
    bool m_loading = false;

private:
    stream::Component m_source;
};

// A component of a class the program does not know; it keeps everything it was
// read with and is written back unchanged.
class TUnknownComponent : public ReportComponent
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TUnknownComponent(QObject* parent = nullptr)
        : ReportComponent(parent)
    {}
};

// The name=value lines of a text (a Hint), as the run reads them.
QString nameValue(const QString& lines, const QString& key, bool* found = nullptr);

// Creates the component of a design class name; nullptr for an unknown name.
std::unique_ptr<ReportComponent> createComponent(const QString& className);
// The meta-object of a design class name; nullptr for an unknown name.
const QMetaObject* componentClass(const QString& className);

// Names of properties that hold event handlers (method names).
bool isEventProperty(const QByteArray& name);

} // namespace zv::reports
