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
    const QString klasor = programciModu ? program::DefDizaynDizini() : program::RaporDizini();
    for (const QString& satir : RaporAyarlari())
        if (satir.section(QLatin1Char('='), 0, 0) == slotAnahtari)
            return klasor + satir.section(QLatin1Char('='), 1);
    return klasor;
}

QString SlotDizayni(reports::TKvRapor& servis, const QString& slotAnahtari, bool programciModu)
{
    QString dizayn;
    servis.RaporDosyasiBul(SlotAyarDosyasi(slotAnahtari), VarsayilanDizayn(slotAnahtari, programciModu), dizayn, false);
    BilgiVerDur(!dizayn.isEmpty() && !QFileInfo(dizayn).isFile(),
                QLatin1Char('"') + dizayn + QStringLiteral("\"\nRapor Dosyası Bulunamadı!!.."), 1);
    return dizayn;
}

bool RaporSlotuCalistir(reports::TKvRapor& servis, const QString& slotAnahtari, const QString& dizayn,
                        reports::ReportOutput cikti, const QList<RaporVeriSeti>& veriler, QWidget* pencere)
{
    const QString ayarDosyasi = SlotAyarDosyasi(slotAnahtari);
    reports::ReportRun calisma(&servis);
    calisma.FileName = dizayn;
    calisma.PrinterIndex = servis.YaziciNoOku(ayarDosyasi);
    calisma.Copies = servis.KopyaSayisiOku(ayarDosyasi);
    for (const RaporVeriSeti& v : veriler)
        if (v.veri)
            calisma.give(v.ad, *v.veri);
    return reports::outputReport(calisma, cikti, pencere);
}

} // namespace zv::forms
