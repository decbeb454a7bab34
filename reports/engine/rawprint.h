#pragma once

#include <QByteArray>
#include <QString>

// Sends printer bytes unchanged to a print queue (a raw job), for the text
// reports of dot-matrix printers. False when the queue does not take the job.
namespace zv::reports {

bool printRaw(const QString& printerName, const QByteArray& bytes, int copies, const QString& title);

} // namespace zv::reports
