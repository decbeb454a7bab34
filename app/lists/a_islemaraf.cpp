#include "app/lists/a_islemaraf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/formats.h"
#include "app/forms/gridmenus.h"
#include "app/forms/messages.h"
#include "app/lists/listcommon.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"

#include "library/filters/kvfiltreedit.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/guard.h"
#include "platform/fb/error.h"
#include "platform/ini/inifile.h"
#include "platform/widgets/formplacement.h"

#include "ui_a_islemaraf.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>

namespace zv::lists {

namespace {

using data::FieldType;

const QString kBolum = QStringLiteral("A_IslemAraF");
const QString kSablonIsareti = QStringLiteral("***");
const QString kSiralama = QStringLiteral("ORDER BY");
const QString kGrup = QStringLiteral("ARAMA");
// Every transaction with a key; "+0" keeps the primary key's index out of the
// plan, where it would be walked whole for a condition nearly every row meets.
const QString kTemelKosul = QStringLiteral("WHERE ISLEM.BLKODU+0>0 ");

constexpr int kMavi = 0x0071E1;
constexpr int kYesil = 0x00A500;
constexpr unsigned kTekSatir = 0xD2E3FF;
constexpr unsigned kCiftSatir = 0xFFFFCA;

struct AramaAlani
{
    const char* ad;
    FieldType tip;
    int boy;
    const char* baslik;
};

const AramaAlani kAlanlar[] = {
    {"ISLEM_TANIMI", FieldType::String, 50, "İşlem Türü"},
    {"ADI_SOYADI", FieldType::String, 100, "Adı Soyadı"},
    {"TARIH", FieldType::Date, 0, "Tarih"},
    {"SAAT", FieldType::Time, 0, "Saat"},
    {"MAKBUZ_NO", FieldType::String, 20, "Makbuz No"},
    {"TESISAT_NO", FieldType::String, 50, "Tesisat No"},
    {"FATURA_NO", FieldType::String, 50, "Fatura No"},
    {"TUTAR_TOPLAM", FieldType::Float, 0, "Toplam Tutar"},
    {"KAYDEDEN", FieldType::String, 50, "Kaydeden"},
    {"YAZDIRILDI", FieldType::SmallInt, 0, "YAZDIRILDI"},
    {"BLKODU", FieldType::Float, 0, "Bil.Kodu"},
    {"DEGISTIREN", FieldType::String, 50, "Değiştiren"},
    {"DEGISTIRME_TARIHI", FieldType::Date, 0, "Değiştirme Tarihi"},
};

QString ad(const char* metin)
{
    return QString::fromUtf8(metin);
}

} // namespace

const QStringList& TA_IslemAraF::aramaSablonlari()
{
    static const QStringList sablonlar = {
        QStringLiteral("UPPER(ISLEM.ADI_SOYADI) *** ORDER BY ISLEM.TARIH DESC,ISLEM.SAAT DESC,ISLEM.ADI_SOYADI"),
        QStringLiteral("UPPER(ISLEM.TESISAT_NO) *** ORDER BY ISLEM.TARIH DESC,ISLEM.SAAT DESC,ISLEM.TESISAT_NO"),
        QStringLiteral("UPPER(ISLEM.MAKBUZ_NO) *** ORDER BY ISLEM.TARIH DESC,ISLEM.SAAT DESC,ISLEM.MAKBUZ_NO"),
        QStringLiteral("UPPER(ISLEM.FATURA_NO) *** ORDER BY ISLEM.TARIH DESC,ISLEM.SAAT DESC,ISLEM.FATURA_NO"),
        QStringLiteral("(UPPER(ISLEM.ADI_SOYADI) *** OR UPPER(ISLEM.TESISAT_NO) *** OR UPPER(ISLEM.MAKBUZ_NO) *** OR "
                       "UPPER(ISLEM.FATURA_NO) ***) ORDER BY ISLEM.TARIH DESC,ISLEM.SAAT DESC,ISLEM.BLKODU"),
    };
    return sablonlar;
}

QStringList TA_IslemAraF::aramaSatirlari(const QString& kod, const QString& metin, bool ters)
{
    if (metin.trimmed().isEmpty() || kod.isEmpty())
        return {};
    const qsizetype sira = kod.indexOf(kSiralama);
    QString kosul = sira < 0 ? kod : kod.left(sira);
    QString siralama = sira < 0 ? QString() : kod.mid(sira);
    // The text goes in as a literal with its quotes doubled (KosulOlustur).
    QString karsilastirma;
    app::KosulOlustur(metin, app::KosulIcerir, karsilastirma);
    kosul.replace(kSablonIsareti, karsilastirma);
    if (ters && !siralama.isEmpty())
        siralama += QStringLiteral(" DESC");
    QStringList satirlar{kosul};
    if (!siralama.isEmpty())
        satirlar << siralama;
    return satirlar;
}

TA_IslemAraF::TA_IslemAraF(QWidget* parent)
    : QDialog(parent)
    , m_calisma(app::D_Genel->Ana_DB.params)
    , Arama_Q(m_calisma, this)
    , Arama_Q_S(&Arama_Q, this)
    , ui(std::make_unique<Ui::TA_IslemAraF>())
    , m_baglanti(app::D_Genel->Ana_DB, nullptr, {&Arama_Q})
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(&m_calisma, &ArkaPlanCalismasi::bitti, this,
            [this](std::exception_ptr hata) { zv::guarded([this, hata] { aramaBitti(hata); }); });
    // The search's own attachment goes when DATA.FDB's connection closes; its
    // rows go first, as the connection's own lists do. What was to follow the
    // search (a search asked for meanwhile, the typing pause's search, a
    // choice waiting for the end) is dropped with it, so that nothing attaches
    // to the database while it is closed for a restore or a maintenance; the
    // user searches again once it is back.
    connect(&app::D_Genel->Ana_DB, &app::DbConnection::closing, this, [this] {
        m_bekleyen.stop();
        m_yenidenAra = m_tekseSec = m_tamamBekliyor = false;
        Arama_Q.close();
        m_calisma.birak();
    });
    m_bekleyen.setSingleShot(true);
    connect(&m_bekleyen, &QTimer::timeout, this, [this] {
        // The last keystrokes of a fast typist: the list follows the final text.
        if (m_degisti && ui->CheckYazarkenAra->isChecked())
            zv::guarded([this] { FiltreleExecute(true); });
    });
    QStringList adlar = {QStringLiteral("Müşteri"), QStringLiteral("Tesisat No"), QStringLiteral("Makbuz No"),
                         QStringLiteral("Fatura No"), QStringLiteral("Hepsi")};
    ui->RadioKRITER->setItems(adlar);
    ui->RadioKRITER->setF_SQLValues(aramaSablonlari());
    ui->RadioKRITER->setF_FiltreGrubu(kGrup);
    ui->RadioKRITER->setF_DefaultIndex(0);
    ui->RadioKRITER->setItemIndex(0);
    alanlariKur();
    gridiKur();
    eylemleriKur();
}

TA_IslemAraF::~TA_IslemAraF()
{
    m_bekleyen.stop();
    for (QObject* nesne : findChildren<QObject*>())
        nesne->blockSignals(true);
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TA_IslemAraF::alanlariKur()
{
    Arama_Q.setObjectName(QStringLiteral("Arama_Q"));
    Arama_Q_S.setObjectName(QStringLiteral("Arama_Q_S"));
    for (const AramaAlani& a : kAlanlar)
        Arama_Q.addField(ad(a.ad), a.tip, a.boy).setDisplayLabel(ad(a.baslik));
    Arama_Q.addCalculatedField(QStringLiteral("YAZDIRILDI_CBOOL"), FieldType::String, 5)
        .setDisplayLabel(QStringLiteral("Yazdırıldı"));
    Arama_Q.onCalcFields = [this](data::DataSet&) { Arama_QCalcFields(); };
}

void TA_IslemAraF::Arama_QCalcFields()
{
    Arama_Q.fieldByName(QStringLiteral("YAZDIRILDI_CBOOL"))
        .setValue(evetHayir(Arama_Q.fieldByName(QStringLiteral("YAZDIRILDI"))));
}

void TA_IslemAraF::gridiKur()
{
    TKVRXDBGrid& grid = *ui->ASRXDBGrid1;
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setDataSource(&Arama_Q_S);
    grid::GridColumns kolonlar = {
        kolon(QStringLiteral("ISLEM_TANIMI"), QStringLiteral("İşlem Türü"), 200, kMavi),
        kolon(QStringLiteral("ADI_SOYADI"), QStringLiteral("Adı Soyadı"), 200, kMavi),
        kolon(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 75, kMavi),
        kolon(QStringLiteral("SAAT"), QStringLiteral("Saat"), 75, kMavi),
        kolon(QStringLiteral("MAKBUZ_NO"), QStringLiteral("Makbuz No"), 75, kMavi),
        kolon(QStringLiteral("TESISAT_NO"), QStringLiteral("Tesisat No"), 150, kMavi),
        kolon(QStringLiteral("FATURA_NO"), QStringLiteral("Fatura No"), 75, kMavi),
        kolon(QStringLiteral("TUTAR_TOPLAM"), QStringLiteral("Toplam Tutar"), 75, kMavi),
        kolon(QStringLiteral("YAZDIRILDI_CBOOL"), QStringLiteral("Yazdırıldı"), 60, kMavi),
        kolon(QStringLiteral("BLKODU"), QStringLiteral("Bil.Kodu"), 40, kYesil),
        kolon(QStringLiteral("KAYDEDEN"), QStringLiteral("Kaydeden"), 40, kYesil),
        kolon(QStringLiteral("DEGISTIREN"), QStringLiteral("Değiştiren"), 40, kYesil),
        kolon(QStringLiteral("DEGISTIRME_TARIHI"), QStringLiteral("Değiştirme Tarihi"), 40, kYesil),
    };
    for (int i = 2; i <= 4; ++i)
        kolonlar[i].alignment = Qt::AlignHCenter;
    grid.setColumns(kolonlar);
    grid.setOnGetCellParams([](GridCellParams& hucre) {
        if (!hucre.highlight)
            hucre.background = QColor::fromRgb(hucre.row % 2 == 0 ? kTekSatir : kCiftSatir);
    });
    connect(&grid, &QAbstractItemView::doubleClicked, this, [this] { zv::guarded([this] { KvWinButton1Click(); }); });
    kayitSayisiYaz(*ui->StatusBar1, QStringLiteral("Kayıt Sayısı"), 0);
}

void TA_IslemAraF::eylemleriKur()
{
    const auto eylem = [this](const char* isim, Qt::Key tus, auto adim) {
        auto* a = new QAction(this);
        a->setObjectName(ad(isim));
        a->setShortcut(QKeySequence(tus));
        addAction(a);
        connect(a, &QAction::triggered, this, [adim] { zv::guarded(adim); });
        return a;
    };
    eylem("FiltreleA", Qt::Key_F2, [this] { FiltreleExecute(); });
    eylem("TemizleA", Qt::Key_F3, [this] { TemizleExecute(); });
    connect(ui->ButtonFiltrele, &QPushButton::clicked, this, [this] { zv::guarded([this] { FiltreleExecute(); }); });
    connect(ui->ButtonTemizle, &QPushButton::clicked, this, [this] { zv::guarded([this] { TemizleExecute(); }); });
    connect(ui->KvWinButton1, &QPushButton::clicked, this, [this] { zv::guarded([this] { KvWinButton1Click(); }); });
    connect(ui->KvWinButton2, &QPushButton::clicked, this, [this] { KvWinButton2Click(); });
    connect(ui->EditARAMA, &QLineEdit::textChanged, this, [this] { zv::guarded([this] { EditAramaChange(); }); });
    connect(ui->CheckYazarkenAra, &QCheckBox::clicked, this, [this] { zv::guarded([this] { AyarDegisti(); }); });
    connect(ui->CheckTersSiralama, &QCheckBox::clicked, this, [this] { zv::guarded([this] { AyarDegisti(); }); });
    for (QAbstractButton* dugme : ui->RadioKRITER->findChildren<QAbstractButton*>())
        connect(dugme, &QAbstractButton::clicked, this, [this] { zv::guarded([this] { AyarDegisti(); }); });
    // Enter, Esc, Up and Down from any control.
    for (QWidget* kontrol : findChildren<QWidget*>())
        kontrol->installEventFilter(this);
}

bool TA_IslemAraF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tus = static_cast<QKeyEvent*>(event)->key();
    switch (tus) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_calisma.suruyor()) {
            // Served once the running search has ended, on its rows.
            m_tamamBekliyor = true;
            return true;
        }
        zv::guarded([this] { TamamExecute(); });
        return true;
    case Qt::Key_Escape:
        KvWinButton2Click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (watched != ui->ASRXDBGrid1 && Arama_Q.active()) {
            zv::guarded([&] { tus == Qt::Key_Up ? Arama_Q.prior() : Arama_Q.next(); });
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TA_IslemAraF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_gosterildi) {
        m_gosterildi = true;
        zv::guarded([this] { FormShow(); });
    }
}

void TA_IslemAraF::FormShow()
{
    // Centred on the main window unless a stored placement says otherwise.
    if (QWidget* ana = parentWidget() ? parentWidget()->window() : nullptr)
        move(ana->geometry().center() - rect().center());
    ayarlariOku();
    {
        const QSignalBlocker sessiz(ui->EditARAMA);
        ui->EditARAMA->clear();
    }
    ui->EditARAMA->setFocus();
    session::oturum().AramaSonucKodu = 0;
    m_degisti = false;
    forms::RaporGridSakla(*ui->ASRXDBGrid1);
    FiltreleExecute();
    forms::setFieldFormat(Arama_Q.fieldByName(QStringLiteral("TUTAR_TOPLAM")), forms::ParaFormati);
}

QStringList TA_IslemAraF::sayimSatirlari(const QStringList& aramaSatirlari)
{
    // The join names the type of each row and never adds or drops one.
    QStringList satirlar = {QStringLiteral("SELECT COUNT(ISLEM.BLKODU) FROM ISLEM "), kTemelKosul};
    if (!aramaSatirlari.isEmpty())
        satirlar << aramaSatirlari.front();
    return satirlar;
}

void TA_IslemAraF::FiltreleExecute(bool yazarken)
{
    if (m_calisma.suruyor()) {
        // Asked while a search runs (a button, a shortcut, a choice): that one
        // is abandoned and this one follows when it has stopped.
        m_yenidenAra = true;
        m_calisma.iptalEt();
        return;
    }
    m_yenidenAra = false;
    aramaYap(yazarken);
}

void TA_IslemAraF::aramaYap(bool yazarken)
{
    m_bekleyen.stop();
    m_degisti = false;
    m_yazarken = yazarken;
    ui->EditARAMA->setFocus();
    Arama_Q.close();
    QStringList satirlar = {QStringLiteral("SELECT ISLEM.*, ISLEMTUR.ISLEM_TANIMI FROM ISLEM "),
                            QStringLiteral("LEFT JOIN ISLEMTUR ON (ISLEMTUR.BLKODU=ISLEM.BLITKODU) "), kTemelKosul};
    const QString kod = ui->RadioKRITER->GetFilterCode(kGrup);
    const QStringList arama = aramaSatirlari(kod, ui->EditARAMA->text(), ui->CheckTersSiralama->isChecked());
    Arama_Q.setSql(satirlar + arama);
    const QString satirSonu = QStringLiteral("\r\n");
    m_calisma.calistir(Arama_Q.sql().join(satirSonu), sayimSatirlari(arama).join(satirSonu), kIlkSatirlar);
}

void TA_IslemAraF::aramaBitti(std::exception_ptr hata)
{
    // The pause between searches made while typing counts from the end of the
    // last search, whatever it took.
    m_sonAramaBitti.start();
    // A search abandoned for a newer one leaves the list empty until that one
    // has run; any other failure is the user's to see (after what waited).
    std::exception_ptr gosterilecek;
    if (!m_calisma.iptalEdildi()) {
        if (hata)
            gosterilecek = hata;
        else
            zv::guarded([this] {
                Arama_Q.open();
                kayitSayisiYaz(*ui->StatusBar1, QStringLiteral("Kayıt Sayısı"), m_calisma.sayi());
                if (!m_yazarken)
                    ui->EditARAMA->selectAll();
            });
    }
    if (m_yenidenAra) {
        m_yenidenAra = false;
        aramaYap(false);
    } else if (m_tekseSec) {
        m_tekseSec = false;
        if (kayitSayisiMetni(*ui->StatusBar1) == QLatin1String("1"))
            KvWinButton1Click();
    } else if (m_tamamBekliyor) {
        m_tamamBekliyor = false;
        TamamExecute();
    }
    if (gosterilecek)
        std::rethrow_exception(gosterilecek);
}

void TA_IslemAraF::EditAramaChange()
{
    m_degisti = true;
    if (!ui->CheckYazarkenAra->isChecked())
        return;
    if (m_calisma.suruyor()) {
        // A key while a search runs: it shows at once, the search is abandoned,
        // and the final text is searched when the typing pauses.
        m_calisma.iptalEt();
        m_bekleyen.start(kYazmaAraligiMs);
        return;
    }
    if (ui->EditARAMA->text().trimmed().isEmpty()) {
        FiltreleExecute(true);
        return;
    }
    // A key after a pause searches at once. Keys that come within the pause
    // after the end of the last search search once, when the typing pauses,
    // for the final text.
    if (!m_bekleyen.isActive() && (!m_sonAramaBitti.isValid() || m_sonAramaBitti.elapsed() >= kYazmaAraligiMs)) {
        FiltreleExecute(true);
        return;
    }
    m_bekleyen.start(kYazmaAraligiMs);
}

void TA_IslemAraF::AyarDegisti()
{
    if (ui->CheckYazarkenAra->isChecked())
        FiltreleExecute();
}

void TA_IslemAraF::TamamExecute()
{
    const bool bos = !Arama_Q.active() || Arama_Q.isEmpty();
    if (m_degisti || !bos) {
        if (m_degisti && !ui->ASRXDBGrid1->hasFocus()) {
            // The changed text is searched; a single match is chosen then.
            m_tekseSec = true;
            FiltreleExecute();
            return;
        }
        KvWinButton1Click();
        return;
    }
    FiltreleExecute();
}

void TA_IslemAraF::KvWinButton1Click()
{
    // On an empty list the dialog closes with no transaction chosen (key 0).
    const bool bos = !Arama_Q.active() || Arama_Q.isEmpty();
    session::oturum().AramaSonucKodu = bos ? 0 : Arama_Q.fieldByName(QStringLiteral("BLKODU")).asFloat();
    accept();
}

void TA_IslemAraF::KvWinButton2Click()
{
    reject();
}

void TA_IslemAraF::TemizleExecute()
{
    {
        const QSignalBlocker sessiz(ui->EditARAMA);
        ui->EditARAMA->clear();
    }
    ui->CheckYazarkenAra->setChecked(true);
    ui->CheckTersSiralama->setChecked(false);
    ui->RadioKRITER->setItemIndex(0);
    m_degisti = false;
    FiltreleExecute();
}

void TA_IslemAraF::done(int result)
{
    m_bekleyen.stop();
    m_calisma.iptalEt();
    zv::guarded([this] { ayarlariYaz(); });
    forms::hideBalloonHint();
    QDialog::done(result);
}

QString TA_IslemAraF::ayarDosyasi()
{
    return program::IniDizini() + QStringLiteral("A_IslemAraF_Setting_") + session::oturum().KullaniciAdi
        + QStringLiteral(".ini");
}

void TA_IslemAraF::ayarlariOku()
{
    const ini::IniFile dosya(ayarDosyasi());
    if (!dosya.sectionExists(kBolum))
        return;
    ui->RadioKRITER->setItemIndex(dosya.readInteger(kBolum, QStringLiteral("RadioKRITER.ItemIndex"), 0));
    ui->CheckYazarkenAra->setChecked(dosya.readBool(kBolum, QStringLiteral("CheckYazarkenAra.Checked"), true));
    ui->CheckTersSiralama->setChecked(dosya.readBool(kBolum, QStringLiteral("CheckTersSiralama.Checked"), false));
    widgets::restorePlacement(*this, ayarDosyasi(), kBolum);
}

void TA_IslemAraF::ayarlariYaz() const
{
    widgets::savePlacement(*this, ayarDosyasi(), kBolum);
    ini::IniFile dosya(ayarDosyasi());
    dosya.writeInteger(kBolum, QStringLiteral("RadioKRITER.ItemIndex"), ui->RadioKRITER->ItemIndex());
    dosya.writeBool(kBolum, QStringLiteral("CheckYazarkenAra.Checked"), ui->CheckYazarkenAra->isChecked());
    dosya.writeBool(kBolum, QStringLiteral("CheckTersSiralama.Checked"), ui->CheckTersSiralama->isChecked());
    dosya.save();
}

QLineEdit* TA_IslemAraF::EditARAMA() const
{
    return ui->EditARAMA;
}
TKvFiltreRadioGroup* TA_IslemAraF::RadioKRITER() const
{
    return ui->RadioKRITER;
}
QCheckBox* TA_IslemAraF::CheckYazarkenAra() const
{
    return ui->CheckYazarkenAra;
}
QCheckBox* TA_IslemAraF::CheckTersSiralama() const
{
    return ui->CheckTersSiralama;
}
TKVRXDBGrid* TA_IslemAraF::ASRXDBGrid1() const
{
    return ui->ASRXDBGrid1;
}
QStatusBar* TA_IslemAraF::StatusBar1() const
{
    return ui->StatusBar1;
}

} // namespace zv::lists
