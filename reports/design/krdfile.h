#pragma once

#include "reports/model/component.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <stdexcept>

// Design files (".krd"): for each control lying directly on the designer's
// stage (the pages and the design-kind marker "CheckZReport"), the signature
// "TPF0" and the control as a component stream, then one zero byte per control.
namespace zv::reports {

// A design that cannot be opened or is not a whole design. message() is the
// text shown to the user.
class DesignError : public std::runtime_error
{
public:
    explicit DesignError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The components of a design's bytes, created with stage as their parent,
// after the components the stage held before were deleted. Nothing changes
// when the bytes are not a whole design (DesignError, naming path).
QList<ReportComponent*> loadDesign(const QByteArray& bytes, QObject* stage, const QString& path = {});
// Reads a design file onto the stage; a file that cannot be read fails with
// its path and " can not be read".
QList<ReportComponent*> readDesignFile(const QString& path, QObject* stage);

// The bytes of the given stage components, in order.
QByteArray saveDesign(const QList<ReportComponent*>& components);
// Writes them to a file through a save file (all or nothing).
void writeDesignFile(const QString& path, const QList<ReportComponent*>& components);

// One component to and from its stream form (children included).
ReportComponent* componentFromStream(const stream::Component& source, QObject* parent);
stream::Component componentToStream(const ReportComponent& component);

// The report components directly on a stage, in order.
QList<ReportComponent*> stageComponents(const QObject* stage);

} // namespace zv::reports
