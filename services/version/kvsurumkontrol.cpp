#include "services/version/kvsurumkontrol.h"

#include "library/general/kvcomponentgenel.h"
#include "services/version/surumkontrolf.h"

namespace zv::version {

const QString TKVSurumKontrol::kVarsayilanServis = QStringLiteral("http://www.korvedan.com.tr/surumkontrol.php");

TKVSurumKontrol::TKVSurumKontrol(QObject* parent)
    : QObject(parent)
{}

void TKVSurumKontrol::Execute(QWidget* parent)
{
    bool failed = false;
    {
        TSurumKontrolF form(parent);
        form.setOtomatikKontrolGorunur(OtoKontrol);
        form.setWindowTitle(Caption);
        form.setPicture(Picture);
        form.ProgName = ProgName;
        form.ProgKod = ProgKod;
        form.ProgVers = ProgVers;
        form.LCompany = LCompany;
        form.DwnlAdres = DwnlAdres;
        form.WebServicePage = WebServicePage;
        form.AyarDosyasi = AyarDosyasi;
        form.exec();
        failed = form.istekBasarisiz();
    }
    // Told here, after the window closed, so that no message box runs inside
    // the network reply's handler.
    if (failed)
        general::BilgiGoster(
            QStringLiteral("İstek zaman aşımına uğradı.\nLütfen internet bağlantınızı kontrol ediniz."));
}

} // namespace zv::version
