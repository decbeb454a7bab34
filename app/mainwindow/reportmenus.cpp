#include "app/mainwindow/reportmenus.h"

#include "app/data/d_genel.h"
#include "app/data/formhooks.h"
#include "app/forms/developer.h"
#include "app/forms/errorhandler.h"
#include "app/forms/formopen.h"
#include "app/forms/helpers.h"
#include "app/forms/messages.h"
#include "app/forms/programpictures.h"
#include "app/lists/listcommon.h"
#include "app/mainwindow/kvozelalan.h"
#include "app/program/folders.h"
#include "app/records/k_islemf.h"
#include "app/records/receipt.h"

#include "reports/designer/opendesigner.h"
#include "reports/forms/runwindows.h"
#include "reports/model/quickrep.h"
#include "reports/service/kvrapor.h"
#include "reports/service/reportrun.h"

#include "library/controls/imagelist.h"
#include "library/controls/kvformheader.h"

#include "platform/core/abort.h"
#include "platform/core/guard.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QToolButton>

namespace zv::mainwindow {

namespace {

RaporBaglantisi* g_etkin = nullptr;

QString tirnakli(const QString& metin)
{
    return QLatin1Char('"') + metin + QLatin1Char('"');
}

// The window a print button belongs to: the widget the button lies on that is
// a window (a form shown on its own) or a child window's content (the form).
template <typename Pencere> // QWidget or const QWidget
Pencere* pencereyiBul(Pencere* pencere)
{
    while (!pencere->isWindow() && pencere->parentWidget() && !qobject_cast<QMdiSubWindow*>(pencere->parentWidget()))
        pencere = pencere->parentWidget();
    return pencere;
}

QWidget* butonunPenceresi(QWidget& buton)
{
    return pencereyiBul<QWidget>(&buton);
}

const QWidget* butonunPenceresi(const QWidget& buton)
{
    return pencereyiBul<const QWidget>(&buton);
}

} // namespace

QString RaporSlotAnahtari(const QToolButton& buton)
{
    const QWidget* form = butonunPenceresi(buton);
    // Every transaction window shares one slot.
    const QString formAdi =
        qobject_cast<const records::TK_IslemF*>(form) ? QStringLiteral("TK_IslemF") : form->objectName();
    return formAdi + QLatin1Char('_') + buton.objectName();
}

namespace {

// A field of the report field list: its name and its title.
using RaporAlani = std::pair<const char*, const char*>;

// One table of the report field list under its group.
struct RaporAlanBlogu
{
    const char* yorum;
    const char* tablo;
    const char* tabloBasligi;
    QList<RaporAlani> alanlar;
    bool bosSatir; // an empty line after the table
};

// The table's comment line, then "group|group title|table|table title|field|field title|" per field.
void alanBloguEkle(QStringList& satirlar, const char* grup, const char* grupBasligi, const RaporAlanBlogu& blok)
{
    satirlar << QString::fromUtf8(blok.yorum);
    const QString bas = QString::fromUtf8(grup) + QLatin1Char('|') + QString::fromUtf8(grupBasligi) + QLatin1Char('|')
        + QString::fromUtf8(blok.tablo) + QLatin1Char('|') + QString::fromUtf8(blok.tabloBasligi) + QLatin1Char('|');
    for (const auto& [alan, baslik] : blok.alanlar)
        satirlar << bas + QString::fromUtf8(alan) + QLatin1Char('|') + QString::fromUtf8(baslik) + QLatin1Char('|');
    if (blok.bosSatir)
        satirlar << QString();
}

// The company and currency settings every report may print.
const QList<RaporAlani> kGenelAlanlar = {{"PARABIRIMI", "Para Birimi"},
                                         {"PARASIMGE", "Para Birim Simgesi"},
                                         {"PARAKUCUKBIRIM", "Para Küçük Birimi"},
                                         {"PARAKUCUKSIMGE", "Para Küçük Birim Simgesi"},
                                         {"KISAADI", "Şirket Kısa Adı"},
                                         {"TICARIUNVANI", "Şirket Ünvanı"},
                                         {"YETKILISI", "Şirket Yetkilisi"},
                                         {"VERGIDAIRESI", "Şirket Vergi Dairesi"},
                                         {"VERGINO", "Şirket Vergi Nosu"},
                                         {"SICILNO", "Şirket Tic. Sicil Nosu"},
                                         {"ADRES", "Şirket Adresi"},
                                         {"ILI", "Şirket Adres İli"},
                                         {"ILCESI", "Şirket Adres İlçesi"},
                                         {"TELEFON", "Şirket Telefon Numarası"},
                                         {"FAX", "Şirket Adres Faks Numarası"},
                                         {"EMAIL", "Şirket E-Mail Adresi"},
                                         {"WEB", "Şirket Web Sitesi"}};

// The receipt's row as the receipt builds it.
QList<RaporAlani> islemMakbuzuAlanlari()
{
    QList<RaporAlani> alanlar;
    for (const records::MakbuzAlani& alan : records::kMakbuzAlanlari)
        alanlar.append(RaporAlani{alan.ad, alan.etiket});
    return alanlar;
}

const QList<RaporAlani> kIslemListesiAlanlari = {{"TARIH", "Tarih"},
                                                 {"SAAT", "Saat"},
                                                 {"ISLEMTURU", "İşlem Türü"},
                                                 {"MAKBUZ_NO", "Makbuz No"},
                                                 {"ADI_SOYADI", "Müşteri Adı Soyadı"},
                                                 {"TESISAT_NO", "Tesisat No"},
                                                 {"FATURA_NO", "Fatura No"},
                                                 {"TUTAR_ANA", "Fatura Tutarı"},
                                                 {"BEDELSIZ_CBOOL", "Bedelsiz"},
                                                 {"TUTAR_UCRET", "İşlem Ücreti"},
                                                 {"TUTAR_KOMISYON", "Komisyon"},
                                                 {"TUTAR_TOPLAM", "Genel Toplam"},
                                                 {"ACIKLAMA", "Açıklama"},
                                                 {"ACIKLAMA_MAKBUZ", "Makbuz Açıklaması"},
                                                 {"ODENDI_CBOOL", "Ödendi"},
                                                 {"ODEME_TIPI_CSTR", "Ödeme Tipi"},
                                                 {"ODEMEHESABI", "Ödeme Hesabı"},
                                                 {"TAHSIL_EDILDI_CBOOL", "Tahsil Edildi"},
                                                 {"TAHSILATHESABI", "Tahsilat Hesabı"},
                                                 {"TAHSILAT_TIPI_CSTR", "Tahsilat Tipi"},
                                                 {"YAZDIRILDI_CBOOL", "Yazdırıldı"},
                                                 {"BLKODU", "Bil.Kodu"},
                                                 {"BLITKODU", "İ.T.Bil.Kodu"},
                                                 {"KAYDEDEN", "Kaydeden"},
                                                 {"DEGISTIREN", "Değiştiren"},
                                                 {"DEGISTIRME_TARIHI", "Değiştirme Tarihi"}};

// The sums of the transaction analysis, per transaction type and in total.
const QList<RaporAlani> kAnalizAlanlari = {{"SAYI_ISLEM", "Adedi"},
                                           {"TUTAR_ANA", "İşlem Tutarı"},
                                           {"TUTAR_UCRET", "İşlem Ücreti"},
                                           {"TUTAR_KOMISYON", "Komisyon"},
                                           {"TUTAR_TOPLAM", "Toplam Tutar"},
                                           {"TUTAR_TAHSILEDILDI", "Tahsil Edilmiş"},
                                           {"TUTAR_TAHSILEDILMEDI", "Tahsil Edilmemiş"},
                                           {"TUTAR_ODENDI", "Ödenmiş"},
                                           {"TUTAR_ODENMEDI", "Ödenmemiş"}};

// The sums of the payment-collection analysis, per description and in total.
const QList<RaporAlani> kOdmTahAlanlari = {{"TUTAR_TAHSILAT", "Tahsilat Tutarı"},
                                           {"TUTAR_ODEME", "Ödeme Tutarı"},
                                           {"SAYI_TAHSILAT", "Tah. İşl. Sayısı"},
                                           {"SAYI_ODEME", "Ödm. İşl. Sayısı"}};

} // namespace

QStringList RaporAlanListesi()
{
    const RaporAlanBlogu islemBloklari[] = {
        {"// İşlem Makbuzu", "ISLEMMAKBUZU", "İşlem Makbuzu", islemMakbuzuAlanlari(), true},
        {"// İşlem Listesi", "ISLEMLISTESI", "İşlem Listesi", kIslemListesiAlanlari, false},
        {"// İşlem Listesi Toplam",
         "ISLEMLISTESITOPLAM",
         "İşlem Listesi Toplam",
         {{"FATURA_TUTARI", "Fatura Tutarı"},
          {"ISLEM_UCRETI", "İşlem Ücreti"},
          {"KOMISYON", "Komisyon"},
          {"GENEL_TOPLAM", "Gene Toplam"}},
         true},
        {"// İşlem Analizi", "ISLEMANALIZI", "İşlem Analizi",
         QList<RaporAlani>{{"ISLEM_TURU", "İşlem Türü"}} + kAnalizAlanlari, false},
        {"// İşlem Analizi Toplam", "ISLEMANALIZITOPLAM", "İşlem Analizi Toplam", kAnalizAlanlari, true},
        {"// Ödeme-Tahsilat Analizi", "ODMTAHANALIZI", "Ödeme-Tahsilat Analizi",
         QList<RaporAlani>{{"ACIKLAMA", "Açıklama"}} + kOdmTahAlanlari, false},
        {"// Ödeme-Tahsilat Analizi Toplam", "ODMTAHANALIZITOPLAM", "Ödeme-Tahsilat Analizi Toplam", kOdmTahAlanlari,
         false}};
    QStringList satirlar;
    alanBloguEkle(satirlar, "GENEL", "Genel", {"//Genel Bilgiler", "GENEL", "Genel Bilgiler", kGenelAlanlar, true});
    for (const RaporAlanBlogu& blok : islemBloklari)
        alanBloguEkle(satirlar, "ISLEMLER", "İşlemler", blok);
    return satirlar;
}

QStringList RaporParametreListesi()
{
    return {QStringLiteral("CARIRESIM|Cari Resmi"), QStringLiteral("FIRMALOGO|Firma Logosu")};
}

// ---------------------------------------------------------------- wiring

RaporBaglantisi::RaporBaglantisi(QWidget* anaPencere)
    : QObject(anaPencere)
    , m_anaPencere(anaPencere)
    , m_kvRapor(new reports::TKvRapor(this))
    , m_menu(new QMenu(anaPencere))
{
    setObjectName(QStringLiteral("RaporBaglantisi"));
    m_kvRapor->setObjectName(QStringLiteral("KvRapor"));
    m_kvRapor->setFieldList(RaporAlanListesi());
    m_kvRapor->setParametreList(RaporParametreListesi());
    m_kvRapor->TempDizini = program::TempDizini();
    // The report service's windows (runs, slot dialog, designer) stand above it.
    reports::installRunWindows(*m_kvRapor);
    m_kvRapor->DesignerHook = reports::designer::openDesigner;
    m_menu->setObjectName(QStringLiteral("PopupOzelRapor"));
    programciModu = [] { return forms::ProgramciModu(); };

    const auto oge = [this](const char* ad, const QString& metin, auto komut, int resim = -1) {
        QAction* a = m_menu->addAction(metin);
        a->setObjectName(QString::fromLatin1(ad));
        if (resim >= 0)
            a->setProperty(zv::TKVFormHeader::imageIndexProperty, resim);
        connect(a, &QAction::triggered, this, [this, komut] { zv::guarded([&] { (this->*komut)(); }); });
        return a;
    };
    oge("Yazdir1", QStringLiteral("Yazdır"), &RaporBaglantisi::Yazdir1Click, 50);
    oge("Onizleme1", QStringLiteral("Ön İzleme"), &RaporBaglantisi::Onizleme1Click, 166);
    oge("Email1", QStringLiteral("Email Olarak Gönder"), &RaporBaglantisi::Email1Click, 167);
    oge("asarla1", QStringLiteral("Aktif Raporu Tasarla"), &RaporBaglantisi::asarla1Click, 141);
    oge("Ayarlar1", QStringLiteral("Ayarlar"), &RaporBaglantisi::Ayarlar1Click, 168);
    QAction* kopya = oge("DefDizaynKlasrnRaporlaraKopyala1", QStringLiteral("*** Rapoları Ayarla"),
                         &RaporBaglantisi::DefDizaynKlasrnRaporlaraKopyala1Click);
    kopya->setToolTip(QStringLiteral("DefDizayn Klasörünü Raporlara Kopyala"));
    connect(m_menu, &QMenu::aboutToShow, this, [this, kopya] {
        QToolButton* buton = m_isteyenButon ? m_isteyenButon.data() : etkinFormunButonu();
        if (!buton)
            buton = m_basilanButon;
        m_isteyenButon = nullptr;
        m_basilanButon = nullptr;
        if (buton)
            m_acanButon = buton;
        kopya->setVisible(programciModu && programciModu());
    });

    olaylariBagla();
    // The lists and analyses give their print button the menu and answer
    // their data sets for the runs started from their own window.
    lists::raporMenusuBagla = [](QWidget& form, QToolButton& yazdir, const QList<lists::RaporVeriSeti>& veriler) {
        if (!g_etkin)
            return;
        for (const lists::RaporVeriSeti& v : veriler)
            if (v.veri)
                g_etkin->veriKumesiEkle(form, v.ad, *v.veri);
        g_etkin->raporButonuBagla(yazdir);
    };
    g_etkin = this;
}

RaporBaglantisi::~RaporBaglantisi()
{
    if (g_etkin == this) {
        g_etkin = nullptr;
        lists::raporMenusuBagla = {};
    }
}

RaporBaglantisi* RaporBaglantisi::etkin()
{
    return g_etkin;
}

void RaporBaglantisi::OzelAlanlariEkle(const app::OzelAlanIstegi& istek)
{
    if (!istek.grupQ || !istek.alanQ)
        return;
    QStringList alanlar = m_kvRapor->fieldList();
    mainwindow::OzelAlanlariEkle(alanlar, istek.modul, istek.grupKodlari, istek.veriSetleri, *istek.grupQ,
                                 *istek.alanQ);
    m_kvRapor->setFieldList(alanlar);
}

void RaporBaglantisi::veriKumesiEkle(QWidget& sahibi, const QString& ad, data::DataSet& veri)
{
    veriKumesiEkle(sahibi, {ad, [&veri] { return &veri; }});
}

void RaporBaglantisi::veriKumesiEkle(QWidget& sahibi, const forms::RaporVeriKaynagi& kaynak)
{
    m_kaynaklar.removeIf([](const VeriKaynagi& k) { return !k.sahibi; });
    for (VeriKaynagi& k : m_kaynaklar)
        if (k.sahibi == &sahibi && k.kaynak.ad == kaynak.ad) {
            k.kaynak = kaynak;
            return;
        }
    m_kaynaklar.append({&sahibi, kaynak});
}

QList<forms::RaporVeriKaynagi> RaporBaglantisi::sahibininVerileri(const QWidget* sahibi) const
{
    QList<forms::RaporVeriKaynagi> veriler;
    for (const VeriKaynagi& k : m_kaynaklar)
        if (sahibi && k.sahibi == sahibi)
            veriler.append(k.kaynak);
    return veriler;
}

QWidget* RaporBaglantisi::etkinCocuk() const
{
    if (etkinPencere)
        return etkinPencere();
    if (auto* ana = qobject_cast<QMainWindow*>(m_anaPencere))
        if (auto* alan = qobject_cast<QMdiArea*>(ana->centralWidget() ? ana->findChild<QMdiArea*>() : nullptr))
            if (QMdiSubWindow* pencere = alan->activeSubWindow())
                return pencere->widget();
    return QApplication::activeWindow();
}

data::DataSet* RaporBaglantisi::veriKumesi(const QString& ad)
{
    // A name no one answers gives no data set: the run then names it. An error
    // while answering (reading the receipt's rows, say) stops the run and
    // reaches the user with its own message and codes.
    if (ad == QLatin1String("GENEL"))
        return app::D_Genel ? &app::D_Genel->Ayar_Ds : nullptr;
    const QWidget* pencere = m_komutta ? nullptr : etkinCocuk();
    for (const VeriKaynagi& k : std::as_const(m_kaynaklar))
        if (pencere && k.sahibi == pencere && k.kaynak.ad == ad && k.kaynak.veri)
            return k.kaynak.veri();
    return nullptr;
}

void RaporBaglantisi::resimleriKoy(const zv::ImageList& resimler)
{
    for (QAction* oge : m_menu->actions())
        forms::MenuResmiKoy(*oge, resimler);
}

void RaporBaglantisi::olaylariBagla()
{
    m_kvRapor->OnGetDataSet = [this](reports::TKvRapor&, const QString& ad, data::DataSet*& veri) {
        veri = veriKumesi(ad);
    };
    m_kvRapor->OnLogError = [](reports::TKvRapor&, const QString& satir) { forms::hataGunlugeYaz(satir); };
    m_kvRapor->OnGetParam = [this](reports::TKvRapor&, QObject*& bilesen, const QString& ad, QString&) {
        if (ad != QLatin1String("FIRMALOGO") || !firmaLogosu)
            return;
        // A logo that cannot be read stops the run with its own error.
        if (auto* resim = qobject_cast<reports::TQRImage*>(bilesen))
            resim->setPicture(firmaLogosu());
    };
    m_kvRapor->OnGetPrinterIndex = [this](reports::TKvRapor& servis, int& yazici) {
        yazici = servis.YaziciNoOku(m_sonAyarDosyasi, yazici);
    };
    m_kvRapor->OnGetPrinterCopies = [this](reports::TKvRapor& servis, int& kopya) {
        if (!m_sonAyarDosyasi.isEmpty())
            kopya = servis.KopyaSayisiOku(m_sonAyarDosyasi);
    };
}

QToolButton* RaporBaglantisi::etkinFormunButonu() const
{
    QWidget* etkin = etkinCocuk();
    if (!etkin)
        return nullptr;
    for (const QPointer<QToolButton>& buton : m_butonlar)
        if (buton && (etkin == buton.data() || etkin->isAncestorOf(buton)))
            return buton;
    return nullptr;
}

void RaporBaglantisi::raporButonuBagla(QToolButton& buton)
{
    m_butonlar.removeAll(nullptr);
    if (!m_butonlar.contains(&buton))
        m_butonlar.append(&buton);
    buton.setMenu(m_menu);
    buton.setPopupMode(QToolButton::MenuButtonPopup);
    buton.installEventFilter(this);
}

bool RaporBaglantisi::eventFilter(QObject* watched, QEvent* event)
{
    // The button is known before its menu drops down.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        if (auto* buton = qobject_cast<QToolButton*>(watched))
            m_basilanButon = buton;
    return QObject::eventFilter(watched, event);
}

void RaporBaglantisi::menuyuAc(QToolButton& buton, const QList<forms::RaporVeriKaynagi>& veriler)
{
    for (const forms::RaporVeriKaynagi& v : veriler)
        veriKumesiEkle(*butonunPenceresi(buton), v);
    m_acanButon = &buton;
    m_isteyenButon = &buton;
    // Opened from the keyboard (F4), the first Enter runs the first item.
    forms::ButonunAltindaAc(*m_menu, buton);
}

bool RaporBaglantisi::calistir(Komut komut)
{
    if (!m_acanButon)
        return false;
    QToolButton& buton = *m_acanButon;
    const QString slot = RaporSlotAnahtari(buton);
    m_sonAyarDosyasi = forms::SlotAyarDosyasi(slot);
    const reports::ReportOutput cikti = komut == Komut::Yazdir ? reports::ReportOutput::Print
        : komut == Komut::Email                                ? reports::ReportOutput::EMail
                                                               : reports::ReportOutput::Preview;
    // The run reads the data sets of the window that owns the button, handed
    // by name, whichever window the activation moves to meanwhile.
    QWidget* sahibi = butonunPenceresi(buton);
    const QScopedValueRollback<bool> komutta(m_komutta, true);
    // A print of the receipt runs the receipt's steps on the transaction
    // window that owns the button.
    forms::RaporAdimlari adimlar;
    if (auto* islem = qobject_cast<records::TK_IslemF*>(sahibi); islem && komut == Komut::Yazdir)
        adimlar = [islem](const std::function<bool()>& yazdir) { return islem->MakbuzuYazdir(yazdir); };
    return forms::RaporSlotuCalistir(*m_kvRapor, slot, cikti, sahibininVerileri(sahibi), sahibi,
                                     programciModu && programciModu(), adimlar);
}

bool RaporBaglantisi::Yazdir1Click()
{
    return calistir(Komut::Yazdir);
}

bool RaporBaglantisi::Onizleme1Click()
{
    return calistir(Komut::Onizleme);
}

bool RaporBaglantisi::Email1Click()
{
    return calistir(Komut::Email);
}

void RaporBaglantisi::asarla1Click()
{
    if (!m_acanButon)
        return;
    const QString slot = RaporSlotAnahtari(*m_acanButon);
    QString dizayn;
    m_kvRapor->RaporDosyasiBul(forms::SlotAyarDosyasi(slot),
                               forms::VarsayilanDizayn(slot, programciModu && programciModu()), dizayn, true);
    if (!dizayn.isEmpty())
        m_kvRapor->RaporTasarla(dizayn);
}

void RaporBaglantisi::Ayarlar1Click()
{
    if (!m_acanButon)
        return;
    const QString slot = RaporSlotAnahtari(*m_acanButon);
    m_kvRapor->RaporSecenekleri(forms::SlotAyarDosyasi(slot),
                                forms::VarsayilanDizayn(slot, programciModu && programciModu()));
}

void RaporBaglantisi::DefDizaynKlasrnRaporlaraKopyala1Click()
{
    if (!m_acanButon)
        return;
    const QString slot = RaporSlotAnahtari(*m_acanButon);
    const QString kaynak = program::DefDizaynDizini();
    const QString hedef = program::RaporDizini();
    widgets::MessageBoxRequest soru;
    soru.icon = QMessageBox::Critical;
    soru.caption = QStringLiteral("Dikkat !");
    soru.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    soru.text = tirnakli(kaynak) + QStringLiteral(" Klasöründeki Tüm Dosyalar\n") + tirnakli(hedef)
        + QStringLiteral(" Klasörüne Kopyalanacaktır !\n") + QStringLiteral("* Tümünü Kopyalamak İçin ")
        + tirnakli(QStringLiteral("Evet")) + QStringLiteral("\n* Sadece Aktif Raporu Kopyalamak İçin ")
        + tirnakli(QStringLiteral("Hayır"));
    soru.parent = m_anaPencere;
    const QMessageBox::StandardButton cevap = widgets::showMessageBox(soru);

    QString rapor;
    const auto kopyala = [&](const QString& satir, bool yazilabilir) {
        const QString ad = satir.section(QLatin1Char('='), 1);
        if (QFile::exists(kaynak + ad)) {
            QFile::remove(hedef + ad);
            QFile::copy(kaynak + ad, hedef + ad);
            if (yazilabilir)
                QFile::setPermissions(hedef + ad, QFile::permissions(hedef + ad) | QFile::WriteOwner);
        }
        rapor += ad + QLatin1Char('\n');
    };
    if (cevap == QMessageBox::Yes) {
        for (const QString& satir : forms::RaporAyarlari())
            kopyala(satir, true);
    } else if (cevap == QMessageBox::No) {
        for (const QString& satir : forms::RaporAyarlari())
            if (satir.section(QLatin1Char('='), 0, 0) == slot)
                kopyala(satir, false);
    }
    if (!rapor.isEmpty())
        forms::BilgiVer(rapor + QStringLiteral("Dizayn Dosyaları ") + tirnakli(hedef)
                            + QStringLiteral(" Klasörüne  Kopyalanmıştır..."),
                        1);
}

} // namespace zv::mainwindow
