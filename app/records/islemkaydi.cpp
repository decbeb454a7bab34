/*
 * Carries one ISLEM record from opening to saving: the defaults and receipt number of a new one,
 * what its type and collection account bring along, the check for missing entries and the final
 * amounts. turuOku must load the type before turuUygula applies it; fee and commission must stand
 * before the total is formed from them. A receipt number drawn leaves m_aynaYazilacak set until
 * the counter's mirror is written ahead of a commit. After a save sonIslemEkle copies the record
 * into SonIslemler and Sepet_Q, which hold the same keys. The customer history is read either
 * directly through Onceki_Q or in the background through m_gecmisArama.
 */
#include "app/records/islemkaydi.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/listfill.h"
#include "app/forms/receiptnumbers.h"
#include "app/forms/recordchecks.h"
#include "app/records/fees.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"

#include "platform/data/editabledataset.h"
#include "platform/data/recordtable.h"
#include "platform/fb/transaction.h"

#include <QTime>

namespace zv::records {

namespace {

using data::Field;
using data::FieldType;

const QString kTablo = QStringLiteral("ISLEM");

// The columns of ISLEM in the order of the form's statements.
constexpr data::TableColumn kKolonlar[] = {
    {"BLKODU", FieldType::Float},
    {"BLITKODU", FieldType::Float},
    {"TARIH", FieldType::Date},
    {"SAAT", FieldType::Time},
    {"MAKBUZ_NO", FieldType::String, 20},
    {"ADI_SOYADI", FieldType::String, 100},
    {"TESISAT_NO", FieldType::String, 50},
    {"FATURA_NO", FieldType::String, 50},
    {"TUTAR_ANA", FieldType::Float},
    {"TUTAR_UCRET", FieldType::Float},
    {"TUTAR_KOMISYON", FieldType::Float},
    {"TUTAR_TOPLAM", FieldType::Float},
    {"TAHSIL_EDILDI", FieldType::SmallInt},
    {"TAHSILAT_TIPI", FieldType::SmallInt},
    {"TAHSILAT_HESABI_BLKODU", FieldType::Float},
    {"BEDELSIZ", FieldType::SmallInt},
    {"ODENDI", FieldType::SmallInt},
    {"ODEME_TIPI", FieldType::SmallInt},
    {"ODEME_HESABI_BLKODU", FieldType::Float},
    {"ACIKLAMA", FieldType::String, 250},
    {"ACIKLAMA_MAKBUZ", FieldType::String, 250},
    {"KAYDEDEN", FieldType::String, 50},
    {"DEGISTIREN", FieldType::String, 50},
    {"DEGISTIRME_TARIHI", FieldType::Date},
    {"YAZDIRILDI", FieldType::SmallInt},
};

// The columns of the recent transactions' list, each taken from the saved record.
const struct
{
    // The same name serves as column of the saved record and as field of Sepet_Q. The constructor
    // creates the fields from this table and sonIslemEkle copies along it, so a column added here
    // needs no further code, but it must exist in ISLEM.
    const char* ad;
    FieldType tip;
    // Converted as UTF-8 because of the Turkish letters, while the plain column names go through
    // Latin-1.
    const char* baslik;
} kSepetAlanlari[] = {{"BLKODU", FieldType::Float, "Bil.Kodu"},
                      {"TARIH", FieldType::Date, "Tarih"},
                      {"SAAT", FieldType::Time, "Saat"},
                      {"ADI_SOYADI", FieldType::String, "Müşteri Adı Soyadı"},
                      {"TESISAT_NO", FieldType::String, "Tesisat no"},
                      {"TUTAR_TOPLAM", FieldType::Float, "Genel Toplam"}};

// Blanks alone count as no entry, both for the receipt number of a new record and for the check
// before saving.
bool bosMu(const Field& alan)
{
    return alan.asString().trimmed().isEmpty();
}

} // namespace

std::span<const data::TableColumn> TIslemKaydi::Kolonlar()
{
    return kKolonlar;
}

// The type and account queries run in the data module's Ana_Tr, the direct history query in the
// record's own transaction; that is why islemiBitir has to finish Onceki_Q but not the other two.
// Sepet_Q is given no transaction at all: its rows come from sonIslemEkle.
TIslemKaydi::TIslemKaydi(data::EditableDataSet& islem, fb::Transaction& tr, app::TD_Genel& dm,
                         std::function<MakbuzMetinleri()> metinler, QObject* parent)
    : QObject(parent)
    , Islem_Ds(islem)
    , Islem_Tr(tr)
    , IslemTuru_Q(dm.Ana_Tr, this)
    , Hesap_Q(dm.Ana_Tr, this)
    , Onceki_Q(tr, this)
    , Sepet_Q(this)
    , m_dm(dm)
    , m_makbuz(islem, tr, std::move(metinler))
{
    IslemTuru_Q.setObjectName(QStringLiteral("IslemTuru_Q"));
    Hesap_Q.setObjectName(QStringLiteral("Hesap_Q"));
    Onceki_Q.setObjectName(QStringLiteral("Onceki_Q"));
    Sepet_Q.setObjectName(QStringLiteral("Sepet_Q"));
    IslemTuru_Q.setSql(QStringLiteral("SELECT * FROM ISLEMTUR WHERE BLKODU=:BLKODU"));
    Hesap_Q.setSql(QStringList{QStringLiteral("SELECT * FROM HESAP"), QStringLiteral("WHERE BLKODU=:BLKODU")});

    // The fields are declared once here, since the statement of Onceki_Q is replaced at each
    // lookup. Each history statement must therefore deliver these three columns.
    Onceki_Q.addField(QStringLiteral("ADI_SOYADI"), FieldType::String, 100);
    Onceki_Q.addField(QStringLiteral("TESISAT_NO"), FieldType::String, 50);
    Onceki_Q.addField(QStringLiteral("SONTARIH"), FieldType::Date).setOrigin(QStringLiteral("ISLEM.TARIH"));

    for (const auto& a : kSepetAlanlari)
        Sepet_Q.addField(QString::fromLatin1(a.ad), a.tip).setDisplayLabel(QString::fromUtf8(a.baslik));

    // The owed mirror of the receipt counter goes with every commit of a save.
    Islem_Ds.beforeCommit = [this](data::EditableDataSet&) { makbuzAynasiniYaz(); };
}

TIslemKaydi::~TIslemKaydi()
{
    // Islem_Ds is only referred to here and may live on; the hook holds this object's address and
    // must not be called after it is gone.
    Islem_Ds.beforeCommit = nullptr;
}

// Answers 0 when there is no current record, so that callers need not test for one first.
double TIslemKaydi::alanSayisi(const char* alan) const
{
    if (!Islem_Ds.active() || Islem_Ds.isEmpty())
        return 0;
    return Islem_Ds.fieldByName(QString::fromLatin1(alan)).asFloat();
}

// ---------------------------------------------------------------- opening, dates and settings

void TIslemKaydi::kayitAc(std::optional<app::KayitKodu> kod)
{
    // Without a key the condition BLKODU<0 opens the table with no record in it, as long as keys
    // are not negative; with key 42 it reads BLKODU=42.
    app::TabloAc(Islem_Ds, kTablo,
                 kod ? QStringLiteral("BLKODU=") + app::anahtarMetni(*kod) : QStringLiteral("BLKODU<0"), {});
}

QDate TIslemKaydi::sunucuTarihi()
{
    if (session::oturum().SunucuTarihSaati.isValid())
        return session::oturum().SunucuTarihSaati.date();
    // The server clock runs from the login; before it does, ask the server.
    return forms::SunucuZamaniAl(Islem_Tr).date();
}

const settings::TKvStorage* TIslemKaydi::ayarDeposu() const
{
    // A store set on this record goes before the program's settings. The result can still be null,
    // in which case otomatikMakbuz and kayitSonrasi fall back to the setting's default.
    if (m_ayarDeposu)
        return m_ayarDeposu;
    return settings::ProgramAyarlari;
}

bool TIslemKaydi::otomatikMakbuz() const
{
    const settings::TKvStorage* depo = ayarDeposu();
    return depo ? settings::ayarlar::OTMMAKBUZ.get(*depo) : settings::ayarlar::OTMMAKBUZ.defaultValue();
}

int TIslemKaydi::kayitSonrasi() const
{
    const settings::TKvStorage* depo = ayarDeposu();
    return depo ? settings::ayarlar::OTMKAYIT.get(*depo) : settings::ayarlar::OTMKAYIT.defaultValue();
}

// ---------------------------------------------------------------- a new record

void TIslemKaydi::yeniKayitVarsayilanlari(int sonTur, const QStringList& turlar, const data::DataSet& ayar,
                                          const QString& kullanici, QDate tarih)
{
    const auto alan = [this](const char* ad) -> Field& { return Islem_Ds.fieldByName(QString::fromLatin1(ad)); };
    // The last used type comes first, then the first of the list; with neither, the type stays
    // unset and eksik will ask for it.
    if (sonTur >= 1)
        alan("BLITKODU").setAsFloat(sonTur);
    else if (!turlar.isEmpty())
        alan("BLITKODU").setAsString(turlar.first());
    // A number is drawn only for a blank field and with automatic numbering on (MAKBUZ_OTONO is
    // 1), because each draw uses the counter. The empty test comes before the field of ayar is
    // read.
    if (bosMu(alan("MAKBUZ_NO")) && !ayar.isEmpty() && ayar.fieldByName(QStringLiteral("MAKBUZ_OTONO")).asFloat() == 1)
        alan("MAKBUZ_NO").setAsString(yeniMakbuzNo(ayar));
    alan("KAYDEDEN").setAsString(kullanici);
    alan("TARIH").setAsDate(tarih);
    const QTime simdi = QTime::currentTime();
    // The milliseconds are dropped: 14:05:09.730 is stored as 14:05:09.
    alan("SAAT").setAsTime(QTime(simdi.hour(), simdi.minute(), simdi.second()));
    for (const char* ad : kTutarlar)
        alan(ad).setAsFloat(0);
    // A new record starts as paid and collected but not printed.
    alan("ODENDI").setAsInteger(1);
    alan("TAHSIL_EDILDI").setAsInteger(1);
    alan("YAZDIRILDI").setAsInteger(0);
}

QString TIslemKaydi::yeniMakbuzNo(const data::DataSet& ayar)
{
    // The number is drawn inside the record's transaction, which need not be running yet for a new
    // record.
    Islem_Tr.ensureStarted();
    const qlonglong numara = forms::MakbuzNumarasiCek(m_makbuzNoCek, Islem_Tr);
    // Set only after the draw has succeeded. From now on the mirror is owed, and makbuzAynasiniYaz
    // settles it before the next commit.
    m_aynaYazilacak = true;
    const auto ayarMetni = [&ayar](const char* ad) { return ayar.fieldByName(QString::fromLatin1(ad)).asString(); };
    return forms::MakbuzNoMetni(ayarMetni("MAKBUZ_BASEK"), ayarMetni("MAKBUZ_SONEK"), numara,
                                int(ayar.fieldByName(QStringLiteral("MAKBUZ_BSMKSAYI")).asFloat()));
}

void TIslemKaydi::makbuzAynasiniYaz()
{
    // The mark is cleared only when the write reports success; otherwise the mirror remains owed
    // and is tried again at the next commit. Without a number drawn nothing is written.
    if (m_aynaYazilacak && forms::MakbuzAynasiniYaz(m_makbuzAyna, Islem_Tr))
        m_aynaYazilacak = false;
}

void TIslemKaydi::islemiBitir()
{
    if (!Islem_Tr.active())
        return;
    // Nothing is left uncommitted between saves.
    for (data::DataSet* veri : std::initializer_list<data::DataSet*>{&Islem_Ds, &Onceki_Q})
        if (veri->active())
            veri->fetchAll();
    // beforeCommit belongs to the data set, and this commit goes straight to the transaction, so
    // the mirror is written by hand here.
    makbuzAynasiniYaz();
    Islem_Tr.commit();
}

// ---------------------------------------------------------------- the drop-down lists

std::optional<TIslemKaydi::Liste> TIslemKaydi::turListesi(bool zorla, quint64 surum)
{
    // No value means that the list in the window is still right and need not be filled again. It
    // is filled when forced or when surum differs from that of the last fill; the type list has no
    // filter, so its tip is simply 0.
    if (!zorla && m_turListesi.surum == surum && m_turListesi.tip == 0)
        return std::nullopt;
    Liste liste;
    forms::ListeDoldur(
        m_dm.Ana_Tr, {QStringLiteral("ISLEMTUR"), QStringLiteral("ISLEM_TANIMI"), QStringLiteral("BLKODU"), {}, {}, {}},
        &liste.adlar, &liste.kodlar);
    m_turListesi = {surum, 0};
    return liste;
}

// Fills the collection or the payment accounts for the type chosen in the record. Each of the two
// lists has its own ListeDurumu, so filling one does not make the other look up to date.
std::optional<TIslemKaydi::Liste> TIslemKaydi::hesapListesi(HesapListesi liste, bool zorla, quint64 surum)
{
    const bool tahsilat = liste == HesapListesi::Tahsilat;
    const QString tipAlani = tahsilat ? QStringLiteral("TAHSILAT_TIPI") : QStringLiteral("ODEME_TIPI");
    int tip = 0;
    if (Islem_Ds.active() && !Islem_Ds.isEmpty()) {
        const Field& alan = Islem_Ds.fieldByName(tipAlani);
        // No record or a null type counts as type 0, so the list is then filtered by TIP=0. With
        // TAHSILAT_TIPI 2 the condition reads TAHSILAT=1 AND TIP=2.
        tip = alan.isNull() ? 0 : alan.asInteger();
    }
    ListeDurumu& durum = tahsilat ? m_tahsilatHesaplari : m_odemeHesaplari;
    if (!zorla && durum.surum == surum && durum.tip == tip)
        return std::nullopt;
    const QString kosul = tahsilat ? QStringLiteral("TAHSILAT=1 AND TIP=") : QStringLiteral("ODEME=1 AND TIP=");
    Liste hesaplar;
    forms::ListeDoldur(m_dm.Ana_Tr,
                       {QStringLiteral("HESAP"),
                        QStringLiteral("TANIM"),
                        QStringLiteral("BLKODU"),
                        kosul + QString::number(tip),
                        {},
                        {}},
                       &hesaplar.adlar, &hesaplar.kodlar);
    // Noted only after the fill, so that a fill that throws is repeated at the next call instead
    // of being taken as done.
    durum = {surum, tip};
    return hesaplar;
}

void TIslemKaydi::hesapListesiBosaldi(HesapListesi liste)
{
    (liste == HesapListesi::Tahsilat ? m_tahsilatHesaplari : m_odemeHesaplari) = {};
}

// ---------------------------------------------------------------- type, fee, commission and total

bool TIslemKaydi::turuOku(const QVariant& tur, quint64 surum)
{
    // The type is read again only if the query is closed, another type is asked for or surum has
    // changed; otherwise the row already loaded is used. An invalid tur is looked up as key 0.
    if (!IslemTuru_Q.active() || tur != m_okunanTur || surum != m_okunanTurSurumu) {
        IslemTuru_Q.close();
        IslemTuru_Q.setParam(QStringLiteral("BLKODU"), tur.toLongLong());
        IslemTuru_Q.open();
        // Read to its end: the query holds no cursor open in Ana_Tr.
        IslemTuru_Q.fetchAll();
        // Remembered only once the row is in, so a failed read is not mistaken for a loaded type.
        m_okunanTur = tur;
        m_okunanTurSurumu = surum;
    }
    return turVar();
}

bool TIslemKaydi::turVar() const
{
    return IslemTuru_Q.active() && !IslemTuru_Q.isEmpty();
}

QString TIslemKaydi::tesisatMaskesi() const
{
    return turVar() ? IslemTuru_Q.fieldByName(QStringLiteral("TESISAT_NO_MASK")).asString() : QString();
}

// Copies the defaults of the type loaded by turuOku into the record and works out the fee. With
// bedelsizden the installation number and BEDELSIZ are left alone; bedelsizKalir protects BEDELSIZ
// only. When no type is loaded, the installation number is cleared unless bedelsizden is set, and
// the fee becomes 0.
void TIslemKaydi::turuUygula(bool bedelsizden, bool bedelsizKalir,
                             const std::function<void(HesapListesi)>& listeHazirla)
{
    if (!Islem_Ds.editing())
        return;
    const bool var = turVar();
    const auto tur = [this](const char* ad) -> const Field& {
        return IslemTuru_Q.fieldByName(QString::fromLatin1(ad));
    };
    const auto alan = [this](const char* ad) -> Field& { return Islem_Ds.fieldByName(QString::fromLatin1(ad)); };

    if (!bedelsizden) {
        const QString hazir = var ? tur("HAZIR_TESISAT_NO").asString() : QString();
        if (!hazir.trimmed().isEmpty())
            alan("TESISAT_NO").setAsString(hazir);
        else
            alan("TESISAT_NO").clear();
    }

    if (var) {
        // A type that names no collection or payment kind (0 or less) leaves the record's own
        // choice standing. The kind is written before the account, because hesapListesi filters
        // the accounts by the kind in the record.
        if (tur("TAHSILAT_TIPI").asFloat() > 0)
            alan("TAHSILAT_TIPI").setValue(tur("TAHSILAT_TIPI").value());
        if (tur("TAHSILAT_HESABI_BLKODU").asFloat() > 0) {
            // The caller gets the chance to fill the account list first, so that the account
            // written next can be found in it.
            if (listeHazirla)
                listeHazirla(HesapListesi::Tahsilat);
            alan("TAHSILAT_HESABI_BLKODU").setValue(tur("TAHSILAT_HESABI_BLKODU").value());
        }
        if (tur("ODEME_TIPI").asFloat() > 0)
            alan("ODEME_TIPI").setValue(tur("ODEME_TIPI").value());
        if (tur("ODEME_HESABI_BLKODU").asFloat() > 0) {
            if (listeHazirla)
                listeHazirla(HesapListesi::Odeme);
            alan("ODEME_HESABI_BLKODU").setValue(tur("ODEME_HESABI_BLKODU").value());
        }
    }

    // The fee follows the invoice amount only here, when the type is applied.
    Field& ucret = alan("TUTAR_UCRET");
    if (!var) {
        ucret.setAsFloat(0);
    } else {
        const OranTutar oran{tur("UCRET_ORANI").asFloat(), tur("UCRET_TUTARI").asFloat()};
        // With an invoice amount of 250, a rate of 2 and a fixed amount of 1.50 the fee is 250 × 2
        // / 100 + 1.50 = 6.50. The receipt text of the type is taken over only along with a fee
        // that applies.
        if (oran.uygulanir()) {
            alan("ACIKLAMA_MAKBUZ").setValue(tur("MAKBUZ_ACIKLAMA").value());
            ucret.setAsFloat(IslemUcreti(alan("TUTAR_ANA").asFloat(), oran));
        } else {
            ucret.setAsFloat(0);
        }
    }

    if (var && !bedelsizden && !bedelsizKalir)
        alan("BEDELSIZ").setValue(tur("BEDELSIZ").value());
}

// Reads the account anew at each call, so a changed rate counts at once. For an amount of 1000, a
// rate of 0.5 and a fixed amount of 2 the commission is 5 + 2 = 7. An account that is not found
// gives 0, and the total is left to toplamiYaz.
void TIslemKaydi::komisyonuUygula(const QVariant& hesap, double tutarAna)
{
    if (!Islem_Ds.editing())
        return;
    Hesap_Q.close();
    Hesap_Q.setParam(QStringLiteral("BLKODU"), hesap.toLongLong());
    Hesap_Q.open();
    Hesap_Q.fetchAll();
    Field& komisyon = Islem_Ds.fieldByName(QStringLiteral("TUTAR_KOMISYON"));
    if (Hesap_Q.isEmpty()) {
        komisyon.setAsFloat(0);
        return;
    }
    const OranTutar oran{Hesap_Q.fieldByName(QStringLiteral("KOMISYON_ORANI")).asFloat(),
                         Hesap_Q.fieldByName(QStringLiteral("KOMISYON_TUTARI")).asFloat()};
    komisyon.setAsFloat(Komisyon(tutarAna, oran));
}

void TIslemKaydi::toplamiYaz(double ana, double ucret, double komisyon)
{
    if (!Islem_Ds.editing())
        return;
    const double toplam = ToplamTutar(ana, ucret, komisyon);
    Field& alan = Islem_Ds.fieldByName(QStringLiteral("TUTAR_TOPLAM"));
    // An unchanged total is not written again, which spares the bound boxes a needless update. The
    // null test is separate so that a total of 0 still gets into an empty field.
    if (alan.isNull() || alan.asFloat() != toplam)
        alan.setAsFloat(toplam);
}

// The accounts are listed by type, so the account of the former type no longer fits, and the
// commission that came from it goes too. The total is not touched here.
void TIslemKaydi::tahsilatTipiDegisti()
{
    if (!Islem_Ds.editing())
        return;
    Islem_Ds.fieldByName(QStringLiteral("TAHSILAT_HESABI_BLKODU")).clear();
    Islem_Ds.fieldByName(QStringLiteral("TUTAR_KOMISYON")).setAsFloat(0);
}

void TIslemKaydi::odemeTipiDegisti()
{
    if (!Islem_Ds.editing())
        return;
    // No amount depends on the payment account, so unlike on the collection side only the account
    // is cleared.
    Islem_Ds.fieldByName(QStringLiteral("ODEME_HESABI_BLKODU")).clear();
}

void TIslemKaydi::tahsilatKaldirildi()
{
    if (!Islem_Ds.editing())
        return;
    // Type, account and commission go together: without a collection there is no account that
    // could charge one.
    Islem_Ds.fieldByName(QStringLiteral("TAHSILAT_TIPI")).clear();
    Islem_Ds.fieldByName(QStringLiteral("TAHSILAT_HESABI_BLKODU")).clear();
    Islem_Ds.fieldByName(QStringLiteral("TUTAR_KOMISYON")).setAsFloat(0);
}

void TIslemKaydi::odemeKaldirildi()
{
    if (!Islem_Ds.editing())
        return;
    Islem_Ds.fieldByName(QStringLiteral("ODEME_TIPI")).clear();
    Islem_Ds.fieldByName(QStringLiteral("ODEME_HESABI_BLKODU")).clear();
}

// ---------------------------------------------------------------- saving

std::optional<TIslemKaydi::Eksik> TIslemKaydi::eksik() const
{
    const auto alan = [this](const char* ad) -> const Field& { return Islem_Ds.fieldByName(QString::fromLatin1(ad)); };
    const QDate tarih = alan("TARIH").isNull() ? QDate() : alan("TARIH").asDate();
    // Dates count from 31.12.1899 on: one on or before 30.12.1899 is no date.
    static const QDate kSifirGunu(1899, 12, 30);
    const struct
    {
        bool kosul;
        Alan alan;
        const char* mesaj;
    } denetimler[] = {
        {bosMu(alan("MAKBUZ_NO")), Alan::MakbuzNo, "Makbuz numarasını boş bırakamazsınız."},
        {!tarih.isValid() || tarih <= kSifirGunu, Alan::Tarih, "Tarihi boş bırakamazsınız."},
        {qint64(alan("BLITKODU").asFloat()) == 0, Alan::IslemTuru, "İşlem türünü boş bırakamazsınız."},
        {bosMu(alan("ADI_SOYADI")), Alan::AdSoyad, "Müşteri adı soyadını boş bırakamazsınız."},
        {bosMu(alan("TESISAT_NO")), Alan::TesisatNo, "Tesisat numarasını boş bırakamazsınız."},
        {alan("TUTAR_ANA").asFloat() == 0, Alan::TutarAna, "Fatura tutarını boş bırakamazsınız."},
        {alan("TUTAR_UCRET").asFloat() == 0 && int(alan("BEDELSIZ").asFloat()) != 1, Alan::TutarUcret,
         "İşlem ücretini boş bırakamazsınız."},
    };
    for (const auto& d : denetimler)
        if (d.kosul)
            return Eksik{d.alan, QString::fromUtf8(d.mesaj)};
    return std::nullopt;
}

// Stamps the user and the date of the change and settles the amounts just before saving. An empty
// user name is stored as null, not as empty text.
void TIslemKaydi::denetimAlanlariniYaz(const QString& kullanici, QDate tarih)
{
    const auto alan = [this](const char* ad) -> Field& { return Islem_Ds.fieldByName(QString::fromLatin1(ad)); };
    // A value is written only where it changes: each write is shown in the
    // window's boxes.
    const auto yaz = [&alan](const char* ad, const QVariant& deger) {
        Field& hedef = alan(ad);
        if (hedef.value() != deger)
            hedef.setValue(deger);
    };
    yaz("DEGISTIREN", kullanici.isEmpty() ? QVariant() : QVariant(kullanici));
    yaz("DEGISTIRME_TARIHI", tarih);
    // Every amount is stored as a number, and the total always as their sum.
    for (const char* ad : kTutarlar)
        yaz(ad, alan(ad).asFloat());
    // The total comes last, so that it is formed from the amounts as they have just been written
    // and overrides whatever stood there.
    yaz("TUTAR_TOPLAM",
        ToplamTutar(alan("TUTAR_ANA").asFloat(), alan("TUTAR_UCRET").asFloat(), alan("TUTAR_KOMISYON").asFloat()));
}

// ---------------------------------------------------------------- customer history

QString TIslemKaydi::oncekiIslemlerSql(const QVariant& tur, const QString& ad, const QString& collate) const
{
    const QString kirpik = ad.trimmed();
    // Without a name or a type there is no history to ask for; the empty statement tells the
    // caller so.
    if (kirpik.isEmpty() || !tur.isValid())
        return {};
    // The record's own key goes into the statement, so the same name and type give another
    // statement on another record. Without a record it is 0.
    const app::KayitKodu kod =
        Islem_Ds.active() && !Islem_Ds.isEmpty() ? Islem_Ds.fieldByName(QStringLiteral("BLKODU")).asLargeInt() : 0;
    return OncekiIslemlerSql(tur.toString(), kirpik, kod, collate);
}

// Runs the statement in the record's transaction and blocks until the rows are in. sql must not be
// empty; the caller makes sure of that.
QList<OncekiIslem> TIslemKaydi::oncekiIslemleriOku(const QString& sql)
{
    Onceki_Q.close();
    Onceki_Q.setSql(sql);
    Onceki_Q.open();
    Onceki_Q.fetchAll();
    QList<OncekiIslem> satirlar;
    for (Onceki_Q.first(); !Onceki_Q.eof(); Onceki_Q.next())
        satirlar.append({Onceki_Q.fieldByName(QStringLiteral("ADI_SOYADI")).asString(),
                         Onceki_Q.fieldByName(QStringLiteral("TESISAT_NO")).asString()});
    return satirlar;
}

void TIslemKaydi::oncekiIslemleriAra(const QString& sql, MusteriGecmisiArama::Sonuc sonuc)
{
    // The latest receiver replaces the former one even while a lookup is under way. The lookup
    // object is created once and calls through this member, so it need not be rebuilt for each
    // receiver.
    m_gecmisSonucu = std::move(sonuc);
    if (!m_gecmisArama) {
        m_gecmisArama = new MusteriGecmisiArama(
            m_dm.Ana_DB.params,
            [this](const QString& aranan, const QList<OncekiIslem>& satirlar) {
                if (m_gecmisSonucu)
                    m_gecmisSonucu(aranan, satirlar);
            },
            this);
        // The lookup's own attachment goes when DATA.FDB's connection closes.
        connect(&m_dm.Ana_DB, &app::DbConnection::closing, m_gecmisArama, &MusteriGecmisiArama::birak);
    }
    m_gecmisArama->ara(sql);
}

bool TIslemKaydi::gecmisAraniyor() const
{
    // Before the first background lookup there is no lookup object, which counts as not searching.
    return m_gecmisArama && m_gecmisArama->suruyor();
}

// ---------------------------------------------------------------- recent transactions

void TIslemKaydi::sonIslemEkle()
{
    // The row just saved is the current record: the list takes it from there,
    // so that a save costs the same however many came before it.
    const app::KayitKodu kod = Islem_Ds.fieldByName(QStringLiteral("BLKODU")).asLargeInt();
    const auto deger = [this](const char* ad) { return Islem_Ds.fieldByName(QString::fromLatin1(ad)).value(); };
    const SonIslemTutarlari tutarlar{alanSayisi("TUTAR_ANA"), alanSayisi("TUTAR_UCRET"), alanSayisi("TUTAR_KOMISYON"),
                                     alanSayisi("TUTAR_TOPLAM")};
    const bool yeni = SonIslemler.ekle(app::anahtarMetni(kod), tutarlar);
    if (!Sepet_Q.active())
        Sepet_Q.open();
    // A key new to the list needs no search. For a known one locate also moves to its row, so that
    // edit changes the right one; if the row is not there, it is appended instead.
    if (yeni || !Sepet_Q.locate(QStringLiteral("BLKODU"), kod))
        Sepet_Q.append();
    else
        Sepet_Q.edit();
    for (const auto& a : kSepetAlanlari)
        Sepet_Q.fieldByName(QString::fromLatin1(a.ad)).setValue(deger(a.ad));
    Sepet_Q.post();
}

bool TIslemKaydi::sonIslemCikar(app::KayitKodu kod)
{
    // An unknown key changes nothing and answers false, which tells the panel that its totals
    // still hold.
    if (!SonIslemler.cikar(app::anahtarMetni(kod)))
        return false;
    if (Sepet_Q.active() && Sepet_Q.locate(QStringLiteral("BLKODU"), kod))
        Sepet_Q.remove();
    // Sepet_Q is closed with the last entry; sonIslemEkle opens it again at the next save.
    if (SonIslemler.bos())
        Sepet_Q.close();
    return true;
}

void TIslemKaydi::sonIslemleriTemizle()
{
    // The keys with their totals and the rows are emptied together, since a later save compares
    // its key with both.
    SonIslemler.temizle();
    Sepet_Q.close();
}

} // namespace zv::records
