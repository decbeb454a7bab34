#pragma once

#include "reports/service/reportrun.h"

#include <QString>

class QWidget;

// The windows around a report run: the progress of a long run (which the user
// can cancel), the run's messages, the preview window, the e-mail address box
// and the PDF file box. The report service reaches them through the hooks
// installRunWindows gives it.
namespace zv::reports {

class TKvRapor;

// Prepares the run, showing its progress once it lasts longer than
// progressDelay, and sends it to its output. Answers whether the output was
// done (previewed, printed, sent, written): false after a refused or cancelled
// run, a failed print or a cancelled address or file.
bool outputReport(ReportRun& run, ReportOutput output, QWidget* parent = nullptr);
// The same for a design file, bound through the service's events.
bool outputReport(TKvRapor* service, const QString& fileName, ReportOutput output, QWidget* parent = nullptr);

// How long a run prepares its pages before its progress window shows, ms.
int& progressDelay();

// Hands the service the windows of this folder: its runs with their windows,
// the slot dialog and the picker.
void installRunWindows(TKvRapor& service);

} // namespace zv::reports
