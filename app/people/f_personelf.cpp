/*
 * Shows the personnel list: a panel of filter editors beside a grid fed by Arama_Q. The build
 * methods set up the fields, actions, editors and grid; afterwards Filtrele is the one route by
 * which this code opens the list, reached from Enter in the editors and from the person search.
 * Commands on a row take its key from seciliKod, where 0 stands for no row, and pass it to the
 * card or the rights editor. The user's own filter fields are loaded with the default settings and
 * saved when the list closes.
 */
#include "app/people/f_personelf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/filterpanel.h"
#include "app/forms/formopen.h"
#include "app/forms/messages.h"
#include "app/lists/listcommon.h"
#include "app/people/a_personelaramaf.h"
#include "app/people/k_personelf.h"
#include "app/people/k_personelyetkif.h"
#include "app/session/loginstate.h"

#include "library/filters/kvfiltreedit.h"
#include "library/filters/kvlangcombobox.h"
#include "library/general/kvgenel.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/guard.h"

#include "ui_f_personelf.h"

#include <QScrollArea>
#include <QStatusBar>

namespace zv::people {

namespace {

using data::FieldType;

const QString kPersonel = QStringLiteral("PERSONEL");
const QString kAnahtar = QStringLiteral("BLPERKODU");

// One column to declare. The length boy is given for the String columns, and the other types carry
// 0.
struct ListeAlani
{
    const char* ad;
    FieldType tip;
    int boy;
};

// The columns of PERSONEL, as "SELECT *" brings them.
const ListeAlani kAlanlar[] = {
    {"BLPERKODU", FieldType::Float, 0},   {"USERNAME", FieldType::String, 20},
    {"USERPWD", FieldType::String, 100},  {"ADI", FieldType::String, 20},
    {"SOYADI", FieldType::String, 20},    {"DEPARTMAN", FieldType::String, 50},
    {"OZELKODU", FieldType::String, 20},  {"BABA_ADI", FieldType::String, 20},
    {"DOG_YERI", FieldType::String, 20},  {"DOG_TARIHI", FieldType::Date, 0},
    {"SICIL_NO", FieldType::String, 20},  {"TELEFONU", FieldType::String, 20},
    {"CEP_TEL", FieldType::String, 20},   {"E_MAIL", FieldType::String, 50},
    {"BANKA_ADI", FieldType::String, 40}, {"BANKA_NO", FieldType::String, 20},
    {"ADRES1", FieldType::String, 50},    {"ADRES2", FieldType::String, 50},
    {"ACIKLAMA1", FieldType::String, 40}, {"ACIKLAMA2", FieldType::String, 40},
    {"ACIKLAMA3", FieldType::String, 40}, {"DAHILINO", FieldType::String, 10},
    {"DURUMU", FieldType::SmallInt, 0},   {"ARAC_KULLANMA", FieldType::SmallInt, 0},
    {"CINSIYET", FieldType::SmallInt, 0},
};

QString ad(const char* metin)
{
    return QString::fromUtf8(metin);
}

// A three-way choice: the first two items narrow the list, "Tümü" does not.
void secimFiltresi(TKvFiltreRadioGroup* grup, const QStringList& secenekler, const char* kolon)
{
    grup->setItems(secenekler + QStringList{QStringLiteral("Tümü")});
    // The values go by position with the items: for DURUMU the first item gives DURUMU=1, the
    // second DURUMU=0, and the third an empty condition. Index 2 is therefore the choice that
    // leaves the list whole, and items and values have to be changed together.
    grup->setF_SQLValues({ad(kolon) + QStringLiteral("=1"), ad(kolon) + QStringLiteral("=0"), QString()});
    grup->setF_DefaultIndex(2);
    grup->setItemIndex(2);
}

// A calculated flag: true when the column holds 1, shown with the two texts.
void bayrakAlani(data::Query& q, const char* isim, const QString& evet, const QString& hayir)
{
    data::Field& f = q.addCalculatedField(ad(isim), FieldType::Boolean);
    // The two texts are captured by value because the field calls this function long after
    // bayrakAlani has returned. A field without a value shows an empty text.
    f.getText = [evet, hayir](const data::Field& alan, bool) {
        return alan.isNull() ? QString() : (alan.asBoolean() ? evet : hayir);
    };
}

} // namespace

TF_PersonelF::TF_PersonelF(QWidget* parent)
    : TListeFormu(parent)
    , Arama_Q(app::D_Genel->Ana_Tr, this)
    , Arama_Q_S(&Arama_Q, this)
    , ui(std::make_unique<Ui::TF_PersonelF>())
    , m_metadata(app::D_Genel->Ana_Tr, this)
    , m_baglanti(app::D_Genel->Ana_DB, nullptr, {&Arama_Q, &m_metadata})
{
    ui->setupUi(this);
    // Called from this constructor's body and not from the base's, so the ui and both queries
    // already exist when the list is built.
    listeyiKur();
}

TF_PersonelF::~TF_PersonelF()
{
    // The members are destroyed after this body, so the ui and the queries are still there while
    // the controls are released.
    denetimleriBirak();
}

// The fixed head of the list's query, to which Filtrele adds nothing itself but hands it to
// listeyiAc. Keys of 0 and below are left out, which lets seciliKod use 0 for "no row".
QStringList TF_PersonelF::temelSatirlar()
{
    return {QStringLiteral("SELECT * FROM PERSONEL"), QStringLiteral("WHERE BLPERKODU>0")};
}

void TF_PersonelF::alanlariKur()
{
    Arama_Q.setObjectName(QStringLiteral("Arama_Q"));
    Arama_Q_S.setObjectName(QStringLiteral("Arama_Q_S"));
    // The fields exist before the first opening: the sort choices and the
    // stored user filter fields are built from them.
    for (const ListeAlani& a : kAlanlar)
        Arama_Q.addField(ad(a.ad), a.tip, a.boy).setOrigin(kPersonel + QLatin1Char('.') + ad(a.ad));
    // The calculated names must be the column's name plus _STR, because the handler below finds
    // its target by adding that ending.
    bayrakAlani(Arama_Q, "DURUMU_STR", QStringLiteral("Aktif"), QStringLiteral("Pasif"));
    bayrakAlani(Arama_Q, "ARAC_KULLANMA_STR", QStringLiteral("Evet"), QStringLiteral("Hayir"));
    // Fills both flags from their columns: 1 gives true and shows "Aktif" or "Evet"; 0, null or
    // another number gives false and shows "Pasif" or "Hayir". A null in the column thus appears
    // as the second text, not as an empty cell.
    Arama_Q.onCalcFields = [this](data::DataSet&) {
        for (const char* bayrak : {"DURUMU", "ARAC_KULLANMA"}) {
            const data::Field& kaynak = Arama_Q.fieldByName(ad(bayrak));
            Arama_Q.fieldByName(ad(bayrak) + QStringLiteral("_STR"))
                .setValue(!kaynak.isNull() && kaynak.asInteger() == 1);
        }
    };
}

void TF_PersonelF::eylemleriKur()
{
    eylemler({Eylem::Filtrele, Eylem::Temizle});
    eylem(
        "KartiniAc", QStringLiteral("Kartını Aç"), Qt::Key_F8, [this] { KartiniAcExecute(); }, "ToolButtonKartiniAc");
    eylem(Eylem::FiltreDuzenle);
    // The list's own two have no key.
    eylem(
        "Kisayollar", QStringLiteral("Kısayollar"), QKeySequence(), [this] { KisayollarExecute(); },
        "ToolButtonKisayollar");
    eylem(
        "Yetkilendirme", QStringLiteral("Yetkilendirme"), QKeySequence(), [this] { YetkilendirmeExecute(); },
        "ToolButtonYetkilendirme");
    eylem(Eylem::Kapat);

    // The search button is not one of the list's actions: its key is its own.
    ui->ToolButtonPersonelBul->setText(QStringLiteral("Personel Bul (F5)"));
    // Must follow setText: a Qt button replaces its shortcut whenever its text is set, and clears
    // it when the text has no mnemonic.
    ui->ToolButtonPersonelBul->setShortcut(QKeySequence(Qt::Key_F5));
    connect(ui->ToolButtonPersonelBul, &QToolButton::clicked, this, [this] { zv::guarded([this] { PersonelBul(); }); });
    connect(ui->ButtonEKLE, &QPushButton::clicked, this, [this] { zv::guarded([this] { OzelEkle(); }); });
    connect(ui->ButtonSIL, &QPushButton::clicked, this, [this] { zv::guarded([this] { OzelSil(); }); });
}

// Ties each editor to a column and a kind of comparison. The columns are written with their table
// name, while the two radio groups carry finished conditions of their own.
void TF_PersonelF::editorleriKur()
{
    metinFiltresi(ui->EditADI, "PERSONEL.ADI", filters::ftLike1);
    metinFiltresi(ui->EditSOYADI, "PERSONEL.SOYADI", filters::ftLike1);
    // Editable, so a department can also be typed that is not among the entries FormShow fills in.
    ui->ComboDEPARTMAN->setEditable(true);
    ui->ComboDEPARTMAN->setF_FieldName(QStringLiteral("PERSONEL.DEPARTMAN"));
    ui->ComboDEPARTMAN->setF_FilterType(filters::ftEsit);
    ui->ComboDEPARTMAN->setF_Customized(true);
    metinFiltresi(ui->EditSICIL_NO, "PERSONEL.SICIL_NO", filters::ftEsit);
    metinFiltresi(ui->EditUSERNAME, "PERSONEL.USERNAME", filters::ftEsit);
    metinFiltresi(ui->EditOZELKODU, "PERSONEL.OZELKODU", filters::ftLike1);
    metinFiltresi(ui->EditBABA_ADI, "PERSONEL.BABA_ADI", filters::ftLike1);
    metinFiltresi(ui->EditTELEFONU, "PERSONEL.TELEFONU", filters::ftLike1);
    metinFiltresi(ui->EditCEP_TEL, "PERSONEL.CEP_TEL", filters::ftLike1);
    metinFiltresi(ui->EditDAHILINO, "PERSONEL.DAHILINO", filters::ftLike1);
    metinFiltresi(ui->EditADRES1, "PERSONEL.ADRES1", filters::ftLike1);
    metinFiltresi(ui->EditADRES2, "PERSONEL.ADRES2", filters::ftLike1);
    // Two editors on the same column make a range: 5 in the first and 9 in the second keep the
    // keys from 5 to 9. PersonelBul writes one key into both to narrow the range to a single
    // person.
    metinFiltresi(ui->EditBLPERKODU1, "PERSONEL.BLPERKODU", filters::ftBuyukEsit, true);
    metinFiltresi(ui->EditBLPERKODU2, "PERSONEL.BLPERKODU", filters::ftKucukEsit, true);
    secimFiltresi(ui->RadioDURUMU, {QStringLiteral("Aktif"), QStringLiteral("Pasif")}, "DURUMU");
    secimFiltresi(ui->RadioARAC, {QStringLiteral("Kullanabilir"), QStringLiteral("Kullanamaz")}, "ARAC_KULLANMA");

    // Enter in any filter editor filters the list and is swallowed; the user
    // filter fields get the same through their key handler.
    enterIleFiltrele(odaklananlar(*ui->TabFILTRELEME));
    paneliGizlenebilirYap();
    // The list takes the room the filter panel does not need.
    ui->Splitter1->setStretchFactor(1, 1);
    ui->Splitter1->setSizes({320, 960});
}

void TF_PersonelF::gridiKur()
{
    listeGridiKur(Arama_Q_S);
    using lists::kolon;
    // The names must match fields declared in alanlariKur. Status and vehicle use the calculated
    // _STR fields, so the grid shows words where the table holds numbers.
    ui->ASRXDBGrid1->setColumns({
        kolon(QStringLiteral("ADI"), QStringLiteral("Adı"), 100),
        kolon(QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 100),
        kolon(QStringLiteral("DEPARTMAN"), QStringLiteral("Çal.Bölüm"), 110),
        kolon(QStringLiteral("SICIL_NO"), QStringLiteral("Sicil No"), 70),
        kolon(QStringLiteral("OZELKODU"), QStringLiteral("Özel Kodu"), 70),
        kolon(QStringLiteral("CEP_TEL"), QStringLiteral("Cep Telefonu"), 90),
        kolon(QStringLiteral("DAHILINO"), QStringLiteral("Dahili No"), 60),
        kolon(QStringLiteral("BABA_ADI"), QStringLiteral("Baba Adı"), 90),
        kolon(QStringLiteral("DOG_YERI"), QStringLiteral("Doğum Yeri"), 90),
        kolon(QStringLiteral("DOG_TARIHI"), QStringLiteral("Doğum Tarihi"), 80),
        kolon(QStringLiteral("TELEFONU"), QStringLiteral("Telefonu"), 90),
        kolon(QStringLiteral("E_MAIL"), QStringLiteral("Email"), 130),
        kolon(QStringLiteral("ADRES1"), QStringLiteral("Adres 1"), 150),
        kolon(QStringLiteral("ADRES2"), QStringLiteral("Adres 2"), 150),
        kolon(QStringLiteral("ACIKLAMA1"), QStringLiteral("Açıklama 1"), 120),
        kolon(QStringLiteral("ACIKLAMA2"), QStringLiteral("Açıklama 2"), 120),
        kolon(QStringLiteral("ACIKLAMA3"), QStringLiteral("Açıklama 3"), 120),
        kolon(QStringLiteral("DURUMU_STR"), QStringLiteral("Durumu"), 60),
        kolon(QStringLiteral("ARAC_KULLANMA_STR"), QStringLiteral("Araç Kullanabilir"), 115),
        kolon(QStringLiteral("BLPERKODU"), QStringLiteral("Bil. Kodu"), 60),
    });
}

// Key handler of the user's own filter fields, both those loaded at the start and those added
// later. The key comes by reference: Enter is replaced by a null character so that nothing is left
// of it for the field, and the list is filtered. Other keys pass unchanged.
void TF_PersonelF::filtreTusu(QChar& tus)
{
    if (tus != QLatin1Char('\r'))
        return;
    tus = QChar();
    zv::guarded([this] { Filtrele(); });
}

void TF_PersonelF::FormShow()
{
    // The page is brought to the front first, since an editor on a hidden page could not take the
    // focus on the next line.
    ui->PageControl1->setCurrentWidget(ui->TabFILTRELEME);
    ui->EditBLPERKODU1->setFocus(Qt::OtherFocusReason);
    app::ComboDoldur(app::D_Genel->Genel_Q, QStringLiteral("PERSONEL_DEPARTMAN"), QStringLiteral("DEPARTMAN"),
                     QString(), {ui->ComboDEPARTMAN}, QStringLiteral("DEPARTMAN"));
    // Selecting has to wait until the combo is filled, because an index needs an entry to point
    // to.
    ui->ComboDEPARTMAN->setCurrentIndex(0);
}

// The order matters: the filters are cleared before the stored fields are loaded, so the clearing
// cannot touch what was just loaded. The sort choices are made from the fields of Arama_Q and so
// need alanlariKur to have run.
void TF_PersonelF::WMDefaultAyarYukle()
{
    forms::FiltreleriTemizle(*this);
    forms::FiltreCollateAta(*this);
    siralamaSecenekleriniYukle(m_metadata, Arama_Q, kPersonel, true);
    forms::OzelFiltreYukle(
        *this, *ui->ComboSIRA2, [this](QWidget*, QChar& tus) { filtreTusu(tus); }, Arama_Q);
}

// Opens the list and then writes the record count. The count is taken from Arama_Q, so it has to
// come after the opening to belong to the conditions now in force.
void TF_PersonelF::Filtrele()
{
    bekleyerekFiltrele([this] {
        listeyiAc(Arama_Q, temelSatirlar());
        kayitSayisiniYaz(general::KayitSayisi(Arama_Q, app::D_Genel->NewKodu_Tr, kPersonel, kAnahtar));
    });
}

// Runs the modal search and filters the list to its answer. A cancelled search gives 0 and leaves
// editors and list as they were; key 42 sets both bounds to 42. The other filter editors are not
// cleared.
void TF_PersonelF::PersonelBul()
{
    PersonelAra();
    if (session::oturum().AramaSonucKodu == 0)
        return;
    const QString kod = app::anahtarMetni(session::oturum().AramaSonucKodu);
    ui->EditBLPERKODU1->setText(kod);
    ui->EditBLPERKODU2->setText(kod);
    Filtrele();
}

// Gives the key of the current row, or 0 when the list has no rows to choose from. The commands
// test for 0 and then do nothing.
double TF_PersonelF::seciliKod()
{
    if (!listeDolu(Arama_Q))
        return 0;
    return Arama_Q.fieldByName(kAnahtar).asFloat();
}

void TF_PersonelF::KartiniAcExecute()
{
    const double kod = seciliKod();
    if (kod == 0)
        return;
    // The key is put into the session before the card is opened, so it is already there while the
    // card is being created.
    session::oturum().AcilacakKayitKodu = kod;
    // The card gets a pointer to this list's own query, not a copy; the query still belongs to the
    // list. The test skips this step when no card came back.
    if (TK_PersonelF* kart = forms::MDIFormAc(K_PersonelF))
        kart->setListeVeriSeti(&Arama_Q);
}

void TF_PersonelF::YetkilendirmeExecute()
{
    const double kod = seciliKod();
    if (kod != 0)
        KisiYetkileriniAc(kod);
}

void TF_PersonelF::OzelEkle()
{
    // A new field gets the same key handler as the stored ones in WMDefaultAyarYukle, so Enter
    // filters from it at once.
    forms::OzelFiltreEkleAc(
        Arama_Q, ui->SCRL_OZEL, ui->ComboSIRA2, [this](QWidget*, QChar& tus) { filtreTusu(tus); }, this);
}

void TF_PersonelF::OzelSil()
{
    forms::OzelFiltreSilAc(ui->SCRL_OZEL);
}

// Saves the user's filter fields, the counterpart of loading them in WMDefaultAyarYukle. It needs
// the fields still in place, so it belongs to the closing and not to the destructor.
void TF_PersonelF::kapanirken()
{
    forms::OzelFiltreKaydet(*this);
}

QScrollArea* TF_PersonelF::SCRL_OZEL() const
{
    return ui->SCRL_OZEL;
}

} // namespace zv::people
