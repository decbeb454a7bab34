#include "app/people/k_personelyetkif.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/formopen.h"
#include "app/forms/messages.h"
#include "app/forms/savequestion.h"
#include "app/people/a_personelaramaf.h"
#include "app/session/loginstate.h"

#include "platform/core/guard.h"

#include "ui_k_personelyetkif.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSet>
#include <QTreeWidgetItemIterator>

namespace zv::people {

namespace {

constexpr YetkiTanimi kYetkiler[] = {
    {"", "ZELVANOR1", "Programı Kullanma Yetkisi"},
    {"ZELVANOR1", "GENELYETKILER", "Genel Yetkiler"},
    {"GENELYETKILER", "YETKILIDUZEYI", "Yetkili Düzeyi"},
    {"GENELYETKILER", "GENELAYARLAR", "Genel Ayarlar"},
    {"GENELYETKILER", "HTMLAKTAR", "Rapor HTML e Aktarım"},
    {"GENELYETKILER", "EXCELAKTAR", "Rapor Excel e Aktarım"},
    {"ZELVANOR1", "TAHSILATMENU", "Tahsilat"},
    {"TAHSILATMENU", "ISLEMMENUSU", "İşlem Menüsü"},
    {"TAHSILATMENU", "ISLEMKAYITGORME", "İşlem Kayıt"},
    {"ISLEMKAYITGORME", "ISLEMEKLE", "Kayıt Ekleme"},
    {"ISLEMKAYITGORME", "ISLEMDUZENLE", "Kayıt Düzenleme"},
    {"ISLEMKAYITGORME", "ISLEMSIL", "Kayıt Silme"},
    {"TAHSILATMENU", "ISLEMLISTESI", "İşlem Listesi"},
    {"TAHSILATMENU", "ISLEMANALIZI", "İşlem Analizi"},
    {"TAHSILATMENU", "ODEMETAHSILATANALIZI", "Ödeme-Tahsilat Analizi"},
    {"TAHSILATMENU", "ISLEMTURGORME", "İşlem Türleri"},
    {"ISLEMTURGORME", "ISLEMTUREKLE", "Kayıt Ekleme"},
    {"ISLEMTURGORME", "ISLEMTURDUZENLE", "Kayıt Düzenleme"},
    {"ISLEMTURGORME", "ISLEMTURSIL", "Kayıt Silme"},
    {"TAHSILATMENU", "HESAPGORME", "Hesaplar"},
    {"HESAPGORME", "HESAPEKLE", "Kayıt Ekleme"},
    {"HESAPGORME", "HESAPDUZENLE", "Kayıt Düzenleme"},
    {"HESAPGORME", "HESAPSIL", "Kayıt Silme"},
};

// A node's parent key and key.
constexpr int kUstAnahtarRolu = Qt::UserRole;
constexpr int kAnahtarRolu = Qt::UserRole + 1;

const QString kAnahtar = QStringLiteral("BLPERKODU");

app::TD_Genel& dm()
{
    return *app::D_Genel;
}

// A person's key as the combo's values and the conditions hold it.
QString anahtarMetni(double kod)
{
    return app::anahtarMetni(kod);
}

} // namespace

std::span<const YetkiTanimi> yetkiTanimlari()
{
    return kYetkiler;
}

void YetkiFormuAc()
{
    if (!forms::KaydetSor(dm().Personel_Ds))
        return;
    forms::DialogFormAc(K_PersonelYetkiF, true);
}

void KisiYetkileriniAc(double personelKodu)
{
    if (!forms::KaydetSor(dm().Personel_Ds))
        return;
    forms::DialogFormAc(K_PersonelYetkiF, false);
    const std::unique_ptr<TK_PersonelYetkiF> form(K_PersonelYetkiF.data());
    if (!form)
        return;
    session::oturum().AramaSonucKodu = personelKodu;
    form->SpeedButton1Click();
    form->exec();
}

TK_PersonelYetkiF::TK_PersonelYetkiF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TK_PersonelYetkiF>())
{
    ui->setupUi(this);
    m_kayit.emplace(dm().yetkiFormu, static_cast<app::YetkiFormuKancasi*>(this));
    ui->YetkiTree->setProperty("tag", 1);
    agaciKur();
    if (forms::anaPencere)
        setWindowTitle(forms::anaPencere->anaPencereFormu()->windowTitle());
    ui->YetkiTree->expandAll();
    if (QTreeWidgetItem* ilk = ui->YetkiTree->topLevelItem(0)) {
        ui->YetkiTree->setCurrentItem(ilk);
        ui->YetkiTree->scrollToItem(ilk);
    }
    ui->YetkiTree->setProperty("tag", 0);
    dugmeleriGoster(false);
    baglantilariKur();

    app::TabloAc(dm().Personel_Ds, QStringLiteral("PERSONEL"), QString(), QString());
    m_kopya.clear();
    ui->Yapistir->setEnabled(false);
    personelleriDoldur();
    if (ui->ComboPersonel->count() > 0) {
        ui->ComboPersonel->setCurrentIndex(0);
        PersonelDegisti();
    } else {
        forms::BilgiVer(QStringLiteral("Yetkilendirme yapılacak personel kaydı bulunamadı."), 1);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

TK_PersonelYetkiF::~TK_PersonelYetkiF()
{
    m_kayit.reset();
}

void TK_PersonelYetkiF::agaciKur()
{
    for (const YetkiTanimi& yetki : kYetkiler)
        YetkiEkle(QString::fromLatin1(yetki.ustAnahtar), QString::fromLatin1(yetki.anahtar),
                  QString::fromUtf8(yetki.baslik));
}

void TK_PersonelYetkiF::YetkiEkle(const QString& ustAnahtar, const QString& anahtar, const QString& baslik)
{
    QTreeWidgetItem* dugum = nullptr;
    if (ustAnahtar.isEmpty()) {
        dugum = new QTreeWidgetItem(ui->YetkiTree);
    } else {
        QTreeWidgetItem* ust = DugumBul(ustAnahtar);
        if (!ust)
            return;
        dugum = new QTreeWidgetItem(ust);
    }
    dugum->setText(0, baslik);
    dugum->setData(0, kUstAnahtarRolu, ustAnahtar);
    dugum->setData(0, kAnahtarRolu, anahtar);
    dugum->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    dugum->setCheckState(0, Qt::Unchecked);
}

QString TK_PersonelYetkiF::anahtarOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kAnahtarRolu).toString() : QString();
}

QTreeWidgetItem* TK_PersonelYetkiF::DugumBul(const QString& anahtar) const
{
    for (QTreeWidgetItemIterator it(ui->YetkiTree); *it; ++it)
        if (anahtarOf(*it) == anahtar)
            return *it;
    return nullptr;
}

void TK_PersonelYetkiF::baglantilariKur()
{
    connect(ui->YetkiTree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { zv::guarded([this, item] { isaretDegisti(item); }); });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_popup->addAction(ui->BuModuleTamYetkiVer);
    m_popup->addAction(ui->BuYetkileriKopyala);
    m_popup->addAction(ui->Yapistir);
    m_popup->addSeparator();
    m_popup->addAction(ui->TumYetkileriVer);
    m_popup->addAction(ui->TumYetkileriKaldir);
    m_popup->addSeparator();
    m_popup->addAction(ui->AgaciGenislet);
    m_popup->addAction(ui->AgaciDaralt);
    connect(m_popup, &QMenu::aboutToShow, this, [this] {
        const QTreeWidgetItem* secili = ui->YetkiTree->currentItem();
        ui->BuModuleTamYetkiVer->setEnabled(secili && secili->childCount() > 0);
        ui->Yapistir->setEnabled(!m_kopya.isEmpty());
    });
    connect(ui->YetkiTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& yer) { popupAc(yer); });

    const auto adimi = [this](void (TK_PersonelYetkiF::*adim)()) {
        return [this, adim] { zv::guarded([this, adim] { (this->*adim)(); }); };
    };
    const std::pair<QAction*, void (TK_PersonelYetkiF::*)()> eylemler[] = {
        {ui->BuModuleTamYetkiVer, &TK_PersonelYetkiF::ModuleTamYetkiVer},
        {ui->BuYetkileriKopyala, &TK_PersonelYetkiF::Kopyala},
        {ui->Yapistir, &TK_PersonelYetkiF::Yapistir},
        {ui->AgaciGenislet, &TK_PersonelYetkiF::AgaciGenislet},
        {ui->AgaciDaralt, &TK_PersonelYetkiF::AgaciDaralt},
        {ui->YetkileriKaydet, &TK_PersonelYetkiF::Kaydet},
        {ui->IptalEt, &TK_PersonelYetkiF::Iptal},
        {ui->HizliYetkilendirme, &TK_PersonelYetkiF::HizliYetkilendirme},
        {ui->Bul, &TK_PersonelYetkiF::SpeedButton1Click},
    };
    for (const auto& [eylem, adim] : eylemler) {
        addAction(eylem);
        connect(eylem, &QAction::triggered, this, adimi(adim));
    }
    connect(ui->TumYetkileriVer, &QAction::triggered, this,
            [this] { zv::guarded([this] { YetkileriIsaretle(true, {}); }); });
    connect(ui->TumYetkileriKaldir, &QAction::triggered, this,
            [this] { zv::guarded([this] { YetkileriIsaretle(false, {}); }); });

    const std::pair<QPushButton*, void (TK_PersonelYetkiF::*)()> dugmeler[] = {
        {ui->SpeedButton1, &TK_PersonelYetkiF::SpeedButton1Click},
        {ui->ButtonKAYDET, &TK_PersonelYetkiF::Kaydet},
        {ui->ButtonIPTAL, &TK_PersonelYetkiF::Iptal},
        {ui->ButtonHIZLI, &TK_PersonelYetkiF::HizliYetkilendirme},
        {ui->ButtonKOPYALA, &TK_PersonelYetkiF::BaskaPersoneldenKopyala},
    };
    for (const auto& [dugme, adim] : dugmeler)
        connect(dugme, &QPushButton::clicked, this, adimi(adim));

    // The quick-rights pairs: every right, then the rights whose keys end so.
    const std::tuple<QPushButton*, bool, const char*> isaretler[] = {
        {ui->ButtonTUMVER, true, ""},
        {ui->ButtonTUMKALDIR, false, ""},
        {ui->ButtonSILVER, true, "SIL"},
        {ui->ButtonSILKALDIR, false, "SIL"},
        {ui->ButtonEKLEVER, true, "EKLE"},
        {ui->ButtonEKLEKALDIR, false, "EKLE"},
        {ui->ButtonDUZENLEVER, true, "DUZENLE"},
        {ui->ButtonDUZENLEKALDIR, false, "DUZENLE"},
        {ui->ButtonGORMEVER, true, "GORME"},
        {ui->ButtonGORMEKALDIR, false, "GORME"},
    };
    for (const auto& [dugme, isaretle, metin] : isaretler) {
        const QString anahtar = QString::fromLatin1(metin);
        const bool ver = isaretle;
        connect(dugme, &QPushButton::clicked, this,
                [this, ver, anahtar] { zv::guarded([this, ver, anahtar] { YetkileriIsaretle(ver, anahtar); }); });
    }

    connect(ui->ComboPersonel, &QComboBox::activated, this, [this] { zv::guarded([this] { PersonelDegisti(); }); });

    m_baslik = new data::FieldDataLink(this);
    m_baslik->setDataSource(&dm().Personel_S);
    m_baslik->setFieldName(QStringLiteral("YETKI_CAPTION"));
    m_baslik->setReadOnly(true);
    const auto baslikGoster = [this] {
        const data::Field* alan = m_baslik->field();
        ui->LabelYETKI_CAPTION->setText(alan && dm().Personel_Ds.recordCount() > 0 ? alan->asString() : QString());
    };
    connect(m_baslik, &data::FieldDataLink::dataChanged, this, baslikGoster);
}

void TK_PersonelYetkiF::popupAc(const QPoint& yer)
{
    m_popup->popup(ui->YetkiTree->viewport()->mapToGlobal(yer));
}

void TK_PersonelYetkiF::personelleriDoldur()
{
    data::EditableDataSet& ds = dm().Personel_Ds;
    ui->ComboPersonel->clear();
    if (!ds.active())
        return;
    ds.fetchAll();
    const auto alanNo = [&ds](const char* ad) { return ds.fields().indexOf(&ds.fieldByName(QLatin1String(ad))); };
    const int kodNo = alanNo("BLPERKODU");
    const int adNo = alanNo("ADI");
    const int soyadNo = alanNo("SOYADI");
    const int sicilNo = alanNo("SICIL_NO");
    for (int satir = 0; satir < ds.recordCount(); ++satir) {
        const app::KayitKodu kod = app::kayitKodu(ds.valueAt(satir, kodNo));
        // The logged-in user is never offered: the person's key decides, as the
        // login takes the user name in any case.
        if (!session::oturum().SysdbaMi && kod == session::oturum().ServerPersonelBlKodu)
            continue;
        QString sicil = ds.valueAt(satir, sicilNo).toString();
        if (sicil.isEmpty())
            sicil = QStringLiteral("SİCİL NO YOK");
        ui->ComboPersonel->addItem(ds.valueAt(satir, adNo).toString() + QLatin1Char(' ')
                                       + ds.valueAt(satir, soyadNo).toString() + QLatin1Char('(') + sicil
                                       + QLatin1Char(')'),
                                   anahtarMetni(kod));
    }
}

double TK_PersonelYetkiF::gecerliKisi() const
{
    const data::EditableDataSet& ds = dm().Personel_Ds;
    if (!ds.active() || ds.isEmpty() || ds.state() == data::DataSetState::Insert)
        return 0;
    const data::Field& kod = ds.fieldByName(kAnahtar);
    return kod.isNull() ? 0 : kod.asFloat();
}

void TK_PersonelYetkiF::PersonelDegisti()
{
    const QString deger = ui->ComboPersonel->currentData().toString();
    if (deger.isEmpty())
        return;
    dm().Personel_Ds.locate(kAnahtar, double(app::kayitKodu(deger)));
}

// ---- the tree

bool TK_PersonelYetkiF::yukleniyor() const
{
    return ui->YetkiTree->property("tag").toInt() == 1;
}

QWidget* TK_PersonelYetkiF::yetkiTree()
{
    return ui->YetkiTree;
}

void TK_PersonelYetkiF::dugmeleriGoster(bool goster)
{
    ui->ButtonKAYDET->setVisible(goster);
    ui->ButtonIPTAL->setVisible(goster);
}

bool TK_PersonelYetkiF::kaydedilmemis() const
{
    return !ui->ButtonKAYDET->isHidden();
}

void TK_PersonelYetkiF::isaretDegisti(QTreeWidgetItem* item)
{
    if (item->checkState(0) == Qt::Checked) {
        QTreeWidgetItem* ust = item->parent();
        if (ust && ust->checkState(0) != Qt::Checked)
            ust->setCheckState(0, Qt::Checked);
    } else {
        for (int i = 0; i < item->childCount(); ++i)
            if (item->child(i)->checkState(0) != Qt::Unchecked)
                item->child(i)->setCheckState(0, Qt::Unchecked);
    }
    if (!yukleniyor())
        dugmeleriGoster(true);
}

void TK_PersonelYetkiF::YetkiTreeAktar(const QString& yetkiler)
{
    QSet<QString> anahtarlar;
    for (const QString& satir : yetkiler.split(QStringLiteral("\r\n")))
        anahtarlar.insert(satir.toUpper());
    for (QTreeWidgetItemIterator it(ui->YetkiTree); *it; ++it) {
        const Qt::CheckState durum = anahtarlar.contains(anahtarOf(*it).toUpper()) ? Qt::Checked : Qt::Unchecked;
        if ((*it)->checkState(0) != durum)
            (*it)->setCheckState(0, durum);
    }
}

QString TK_PersonelYetkiF::YetkileriTopla() const
{
    QString metin;
    for (QTreeWidgetItemIterator it(ui->YetkiTree); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            metin += anahtarOf(*it) + QStringLiteral("\r\n");
    if (metin.startsWith(QLatin1Char('_')))
        metin.remove(0, 1);
    return metin;
}

void TK_PersonelYetkiF::YetkileriIsaretle(bool isaretle, const QString& metin)
{
    const Qt::CheckState durum = isaretle ? Qt::Checked : Qt::Unchecked;
    for (QTreeWidgetItemIterator it(ui->YetkiTree); *it; ++it) {
        // A key that merely contains the text (TAHSILATMENU holds "SIL") is not
        // one of that kind: the kind is the key's ending.
        if (!metin.isEmpty() && !anahtarOf(*it).endsWith(metin))
            continue;
        if ((*it)->checkState(0) != durum)
            (*it)->setCheckState(0, durum);
    }
}

void TK_PersonelYetkiF::ModuleTamYetkiVer()
{
    QTreeWidgetItem* secili = ui->YetkiTree->currentItem();
    if (!secili)
        return;
    for (int i = 0; i < secili->childCount(); ++i)
        if (secili->child(i)->checkState(0) != Qt::Checked)
            secili->child(i)->setCheckState(0, Qt::Checked);
}

void TK_PersonelYetkiF::AgaciGenislet()
{
    ui->YetkiTree->hide();
    ui->YetkiTree->expandAll();
    ui->YetkiTree->show();
}

void TK_PersonelYetkiF::AgaciDaralt()
{
    ui->YetkiTree->collapseAll();
}

// ---- storing

namespace {

// Writes the rights text into the person's row of PersonelYetki_Ds, which holds
// that person's rows after the last move: the row is updated, or inserted when
// the person has none.
void yetkiSatiriYaz(double kisi, const QString& yetkiler)
{
    data::EditableDataSet& yetki = dm().PersonelYetki_Ds;
    const QString kosul = QStringLiteral("BLPERSONELKODU=") + anahtarMetni(kisi);
    if (!yetki.active())
        app::TabloAc(yetki, QStringLiteral("PERSONEL_YETKI"), kosul, QString());
    if (yetki.locate(QStringLiteral("BLPERSONELKODU"), kisi))
        yetki.edit();
    else
        yetki.append();
    yetki.fieldByName(QStringLiteral("BLPERSONELKODU")).setValue(kisi);
    yetki.fieldByName(QStringLiteral("YETKILER")).setValue(yetkiler);
    yetki.post();
}

} // namespace

void TK_PersonelYetkiF::Kaydet()
{
    const double kisi = gecerliKisi();
    if (kisi <= 0)
        return;
    yetkiSatiriYaz(kisi, YetkileriTopla());
    dugmeleriGoster(false);
}

void TK_PersonelYetkiF::Iptal()
{
    dugmeleriGoster(false);
    if (dm().PersonelYetki_Ds.editing())
        dm().PersonelYetki_Ds.cancel();
}

void TK_PersonelYetkiF::Kopyala()
{
    m_kopya = YetkileriTopla();
    ui->Yapistir->setEnabled(!m_kopya.isEmpty());
}

void TK_PersonelYetkiF::Yapistir()
{
    if (!m_kopya.isEmpty())
        YetkiTreeAktar(m_kopya);
}

void TK_PersonelYetkiF::SpeedButton1Click()
{
    if (session::oturum().AramaSonucKodu < 1)
        PersonelAra();
    if (session::oturum().AramaSonucKodu <= 0)
        return;
    data::EditableDataSet& ds = dm().Personel_Ds;
    const double onceki = gecerliKisi();
    const double bulunan = session::oturum().AramaSonucKodu;
    ds.locate(kAnahtar, bulunan);
    // Oneself is recognised by the person's key: the login takes the user name
    // in any case, so comparing names would let a user reach their own rights.
    if (session::oturum().SysdbaMi || bulunan != session::oturum().ServerPersonelBlKodu) {
        const int sira = ui->ComboPersonel->findData(anahtarMetni(bulunan));
        if (sira >= 0)
            ui->ComboPersonel->setCurrentIndex(sira);
        PersonelDegisti();
        return;
    }
    if (onceki > 0)
        ds.locate(kAnahtar, onceki);
    forms::BilgiVer(QStringLiteral("Personel Kendini Yetkilendiremez !"), 1);
}

void TK_PersonelYetkiF::BaskaPersoneldenKopyala()
{
    PersonelAra();
    if (session::oturum().AramaSonucKodu == 0)
        return;
    const double kisi = gecerliKisi();
    forms::BilgiVerDur(kisi == session::oturum().AramaSonucKodu,
                       QStringLiteral("Personelin kendi yetkileri kopyalanamaz. Başka bir personel seçiniz."), 1);
    if (kisi <= 0)
        return;
    data::Query& q = dm().Genel_Q;
    QString yetkiler;
    if (app::TabloAc(q, QStringLiteral("PERSONEL_YETKI"),
                     QStringLiteral("BLPERSONELKODU=") + anahtarMetni(session::oturum().AramaSonucKodu), QString()))
        yetkiler = q.fieldByName(QStringLiteral("YETKILER")).asString();
    q.close();
    yetkiSatiriYaz(kisi, yetkiler);
    // The tree shows what is stored now, so that a later save keeps the copy.
    ui->YetkiTree->setProperty("tag", 1);
    YetkiTreeAktar(yetkiler);
    ui->YetkiTree->setProperty("tag", 0);
    dugmeleriGoster(false);
}

void TK_PersonelYetkiF::HizliYetkilendirme()
{
    forms::PanelFormdaGoster(ui->PanelHIZLI, QStringLiteral("Hızlı Yetkilendirme"));
}

// ---- closing

void TK_PersonelYetkiF::reject()
{
    if (kaydedilmemis()) {
        bool kapansin = false;
        zv::guarded([this, &kapansin] {
            switch (forms::SoruSor(forms::SaveQuestion)) {
            case forms::AnswerYes:
                Kaydet();
                kapansin = true;
                break;
            case forms::AnswerNo:
                dugmeleriGoster(false);
                kapansin = true;
                break;
            default:
                break;
            }
        });
        if (!kapansin)
            return;
    }
    QDialog::reject();
}

} // namespace zv::people
