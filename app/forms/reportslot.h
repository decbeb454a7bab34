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

// A data set a report reads, by the name the report knows it.
struct RaporVeriSeti
{
    QString ad;
    data::DataSet* veri = nullptr;
};

// A data set a report reads, by name, as the window that owns it hands it
// for each run (a receipt's row is built afresh for each).
struct RaporVeriKaynagi
{
    QString ad;
    std::function<data::DataSet*()> veri;
};

// The design the slot runs now: the one its settings file names, or the
// report picker's choice when the file asks for the picker, else the default
// design; empty when the picker was closed without a choice. A design that is
// not there stops with its message ('"' path '"', a line break and "Rapor
// Dosyası Bulunamadı!!..", BilgiVerDur).
QString SlotDizayni(reports::TKvRapor& servis, const QString& slotAnahtari, bool programciModu);

// Runs the slot's design (SlotDizayni) to the output for a window: the run
// reads the data sets given here by name (the other names, "GENEL" say, it
// asks the service for), prints on the printer and with the copies of the
// slot's settings file, and shows its windows over pencere. Answers whether
// the output was done.
bool RaporSlotuCalistir(reports::TKvRapor& servis, const QString& slotAnahtari, const QString& dizayn,
                        reports::ReportOutput cikti, const QList<RaporVeriSeti>& veriler, QWidget* pencere);

} // namespace zv::forms
