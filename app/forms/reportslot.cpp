/*
 * Turns a print button's slot key into a finished report run. The key leads to a settings file and
 * a default design, from which the report service settles the design to use; printer and copies
 * come from the same settings file. The run itself is wrapped in a callable, so that a command can
 * put its own steps around it.
 */
#include "app/forms/reportslot.h"

#include "app/forms/messages.h"
#include "app/program/folders.h"

#include "reports/forms/runwindows.h"
#include "reports/service/kvrapor.h"
#include "reports/service/reportrun.h"

#include <QFileInfo>

namespace zv::forms {

QStringList RaporAyarlari()
{
    return {QStringLiteral("TK_IslemF_ToolButtonMakbuzYazdir=IslemMakbuzu.krd"),
            QStringLiteral("F_IslemF_ToolButtonYazdir=IslemListesi.krd"),
            QStringLiteral("F_IslemAnaliziF_ToolButtonYazdir=IslemAnalizi.krd"),
            QStringLiteral("F_OdmTahAnaliziF_ToolButtonYazdir=OdmTahAnalizi.krd")};
}

QString SlotAyarDosyasi(const QString& slotAnahtari)
{
    return program::IniDizini() + slotAnahtari + QStringLiteral(".ini");
}

QString VarsayilanDizayn(const QString& slotAnahtari, bool programciModu)
{
    // Folder and file name are joined as they are, so the folder must end with its separator.
    // Outside developer mode "F_IslemF_ToolButtonYazdir" gives RaporDizini followed by
    // "IslemListesi.krd"; the key must match in full, case included.
    const QString klasor = programciModu ? program::DefDizaynDizini() : program::RaporDizini();
    for (const QString& satir : RaporAyarlari())
        if (satir.section(QLatin1Char('='), 0, 0) == slotAnahtari)
            return klasor + satir.section(QLatin1Char('='), 1);
    return klasor;
}

bool RaporSlotuCalistir(reports::TKvRapor& servis, const QString& slotAnahtari, reports::ReportOutput cikti,
                        const QList<RaporVeriKaynagi>& veriler, QWidget* pencere, bool programciModu,
                        const RaporAdimlari& adimlar)
{
    const QString ayarDosyasi = SlotAyarDosyasi(slotAnahtari);
    QString dizayn;
    servis.RaporDosyasiBul(ayarDosyasi, VarsayilanDizayn(slotAnahtari, programciModu), dizayn, false);
    if (dizayn.isEmpty())
        return false;
    BilgiVerDur(!QFileInfo(dizayn).isFile(),
                QLatin1Char('"') + dizayn + QStringLiteral("\"\nRapor Dosyası Bulunamadı!!.."), 1);
    auto calisma = reports::ReportRun(&servis);
    calisma.FileName = dizayn;
    calisma.PrinterIndex = servis.YaziciNoOku(ayarDosyasi);
    calisma.Copies = servis.KopyaSayisiOku(ayarDosyasi);
    // Holds references to this call's locals, so adimlar must run it before returning and must not
    // keep it for later.
    const auto calistir = [&] {
        // Asked only now: the steps before the run may change a window's row.
        for (const RaporVeriKaynagi& v : veriler)
            if (data::DataSet* veri = v.veri ? v.veri() : nullptr)
                calisma.give(v.ad, *veri);
        return reports::outputReport(calisma, cikti, pencere);
    };
    // With steps given, their answer is the result, even if they never call the run.
    return adimlar ? adimlar(calistir) : calistir();
}

} // namespace zv::forms
