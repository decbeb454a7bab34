#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Sends printer bytes unchanged to a print queue (a raw job), for the text
// reports of dot-matrix printers. False when the queue does not take the job.
namespace zv::reports {

bool printRaw(const QString& printerName, const QByteArray& bytes, int copies, const QString& title);

// What printRaw hands the bytes to: the CUPS job by default. Installing one
// answers the one it replaced; an empty one restores the CUPS job.
using RawSender =
    std::function<bool(const QString& printerName, const QByteArray& bytes, int copies, const QString& title)>;
RawSender setRawSender(RawSender sender);

} // namespace zv::reports
