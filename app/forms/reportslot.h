#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace zv::data {
class DataSet;
}
namespace zv::reports {
class TKvRapor;
enum class ReportOutput;
} // namespace zv::reports

// The report slots of the print buttons: each slot (its key, the owner form's
// name, "_" and the button's name) has a settings file that names its designs,
// printer and copies, and a default design. A window runs its slot through
// RaporSlotuCalistir, handing the run its own data sets by name.
namespace zv::forms {

// The default designs, one line per slot: slot key "=" design file name.
QStringList RaporAyarlari();
// IniDizini + slot key + ".ini".
QString SlotAyarDosyasi(const QString& slotAnahtari);
// The slot's default design: RaporDizini (DefDizaynDizini in developer mode)
// and its design file; the bare folder for a slot without a line.
QString VarsayilanDizayn(const QString& slotAnahtari, bool programciModu);

// A data set a report reads, by name, as the window that owns it hands it
// for each run (a receipt's row is built afresh for each).
struct RaporVeriKaynagi
{
    QString ad;
    std::function<data::DataSet*()> veri;
};

// Steps of a command around its run (the receipt's printed mark around its
// print): they call calistir, the run, and answer in its place.
using RaporAdimlari = std::function<bool(const std::function<bool()>& calistir)>;

// Runs the report slot's design to the output for a window. The design is
// the one the slot's settings file names, or the report picker's choice when
// the file asks for the picker (closed without a choice, nothing runs), else
// the default design; a design that is not there stops with its message ('"'
// path '"', a line break and "Rapor Dosyası Bulunamadı!!..", BilgiVerDur).
// The run prints on the printer and with the copies the settings file names,
// reads the data sets handed here by name (the other names, "GENEL" say, it
// asks the service for) and shows its windows over pencere. Answers whether
// the output was done.
bool RaporSlotuCalistir(reports::TKvRapor& servis, const QString& slotAnahtari, reports::ReportOutput cikti,
                        const QList<RaporVeriKaynagi>& veriler, QWidget* pencere, bool programciModu,
                        const RaporAdimlari& adimlar = {});

} // namespace zv::forms
