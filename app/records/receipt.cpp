/*
 * Prints the receipt of the current transaction and keeps its YAZDIRILDI mark in step with the
 * outcome. A report run reads a one-row table in memory, which is rebuilt from the transaction row
 * and from texts supplied by a callback. There are two ways in: menudenYazdir marks and saves the
 * row before printing and takes the mark back if nothing was printed, while basVeIsaretle prints
 * first and marks afterwards. Corrections to the mark after printing go straight to ISLEM by SQL,
 * using the row's key and the shared transaction.
 */
#include "app/records/receipt.h"

#include "app/forms/developer.h"
#include "app/forms/formats.h"
#include "app/forms/messages.h"
#include "app/forms/reportslot.h"
#include "app/session/loginstate.h"

#include "reports/service/reportrun.h"

#include "platform/core/guard.h"
#include "platform/data/editabledataset.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <array>

namespace zv::records {

using data::Field;
using data::FieldType;

// Defines the columns of the receipt row. hazirla fills each of them by name, so a column added
// here also needs a value there, and the array's size has to follow.
const std::array<MakbuzAlani, 25> kMakbuzAlanlari = {{
    {"ISLEM_TURU", FieldType::String, 100, "İşlem Türü"},
    {"TARIH", FieldType::Date, 0, "Tarih"},
    {"SAAT", FieldType::Time, 0, "Saat"},
    {"MAKBUZ_NO", FieldType::String, 50, "Makbuz No"},
    {"ADI_SOYADI", FieldType::String, 100, "Adı Soyadı"},
    {"TESISAT_NO", FieldType::String, 50, "Tesisat No"},
    {"FATURA_NO", FieldType::String, 50, "Fatura No"},
    {"TUTAR_ANA", FieldType::Float, 0, "Fatura Tutarı"},
    {"BEDELSIZ", FieldType::Boolean, 0, "Bedelsiz"},
    {"TUTAR_UCRET", FieldType::Float, 0, "İşlem Ücreti"},
    {"TUTAR_KOMISYON", FieldType::Float, 0, "Komisyon"},
    {"TUTAR_TOPLAM", FieldType::Float, 0, "Genel Toplam"},
    {"TAHSIL_EDILDI", FieldType::Boolean, 0, "Tahsil Edildi"},
    {"TAHSILAT_TIPI", FieldType::String, 50, "Tahsilat Tipi"},
    {"TAHSILAT_HESABI", FieldType::String, 100, "Tahsilat Hesabı"},
    {"ODENDI", FieldType::Boolean, 0, "Ödendi"},
    {"ODEME_TIPI", FieldType::String, 50, "Ödeme Tipi"},
    {"ODEME_HESABI", FieldType::String, 100, "Ödeme Hesabı"},
    {"ACIKLAMA", FieldType::String, 250, "Açıklama"},
    {"MAKBUZ_ACIKLAMA", FieldType::String, 250, "Makbuz Açıklaması"},
    {"YAZDIRILDI", FieldType::Boolean, 0, "Yazdırıldı"},
    {"BLKODU", FieldType::Float, 0, "Bil.Kodu"},
    {"KAYDEDEN", FieldType::String, 50, "Kaydeden"},
    {"DEGISTIREN", FieldType::String, 50, "Değiştiren"},
    {"DEGISTIRME_TARIHI", FieldType::Date, 0, "Değiştirme Tarihi"},
}};

namespace {

// The fields copied as they are.
const std::array<const char*, 15> kAynenAlanlar = {"TARIH",          "SAAT",         "MAKBUZ_NO",        "ADI_SOYADI",
                                                   "TESISAT_NO",     "FATURA_NO",    "TUTAR_ANA",        "TUTAR_UCRET",
                                                   "TUTAR_KOMISYON", "TUTAR_TOPLAM", "ACIKLAMA",         "BLKODU",
                                                   "KAYDEDEN",       "DEGISTIREN",   "DEGISTIRME_TARIHI"};

// The name of a collection or payment code; empty without one.
QString tipAdi(const Field& kod)
{
    // Codes are trimmed before the search, so padding doesn't matter. An unknown code gives -1 and
    // thus an empty name; the two lists must run parallel.
    const int sira = int(kTipDegerleri.indexOf(kod.asString().trimmed()));
    return sira < 0 ? QString() : kTipAdlari[sira];
}

} // namespace

// The data set and the transaction are kept as references and must outlive this object. The
// callback may be empty, in which case the texts on the receipt are blank.
TMakbuz::TMakbuz(data::EditableDataSet& islem, fb::Transaction& tr, std::function<MakbuzMetinleri()> metinler)
    : m_islem(islem)
    , m_tr(tr)
    , m_metinler(std::move(metinler))
{
    alanlariKur();
}

void TMakbuz::alanlariKur()
{
    m_satir.setObjectName(QStringLiteral("MemMakbuz"));
    for (const MakbuzAlani& a : kMakbuzAlanlari) {
        Field& alan = m_satir.addField(QString::fromLatin1(a.ad), a.tur, a.boy);
        alan.setDisplayLabel(QString::fromUtf8(a.etiket));
        // Flags appear as "Evet" or "Hayır". Null is tested first, so an unset flag stays blank
        // and doesn't read as "Hayır".
        if (a.tur == FieldType::Boolean)
            alan.getText = [](const Field& f, bool) {
                return f.isNull() ? QString() : f.asBoolean() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
            };
    }
    // The table is opened once its columns are complete.
    m_satir.open();
}

// Each call builds the row anew and returns the same member table, so an earlier result is
// overwritten.
data::MemTable& TMakbuz::rapor()
{
    hazirla();
    return m_satir;
}

void TMakbuz::hazirla()
{
    ++m_kurulum;
    if (!m_satir.active())
        m_satir.open();
    // Removes the row of the previous run, so the report finds exactly one.
    m_satir.emptyTable();
    // Set on every build and not once in alanlariKur, so the amounts follow the money format in
    // force at printing.
    for (const char* ad : kTutarlar)
        m_satir.fieldByName(QString::fromLatin1(ad)).setDisplayFormat(forms::ParaFormati);
    m_satir.append();
    const auto kaynak = [this](const char* ad) -> const Field& { return m_islem.fieldByName(QString::fromLatin1(ad)); };
    const auto hedef = [this](const char* ad) -> Field& { return m_satir.fieldByName(QString::fromLatin1(ad)); };
    // The flags are numbers in the source row. Only a value whose whole part is 1 counts as set:
    // 1.0 is true, 0 and 2 are false.
    const auto bayrak = [&](const char* ad) { return int(kaynak(ad).asFloat()) == 1; };

    const MakbuzMetinleri metinler = m_metinler ? m_metinler() : MakbuzMetinleri{};
    hedef("ISLEM_TURU").setAsString(metinler.islemTuru);
    // These names must exist in both tables, because one name serves for reading and writing.
    for (const char* ad : kAynenAlanlar)
        hedef(ad).setValue(kaynak(ad).value());
    // The one text whose name differs between the source and the receipt.
    hedef("MAKBUZ_ACIKLAMA").setValue(kaynak("ACIKLAMA_MAKBUZ").value());
    for (const char* ad : {"BEDELSIZ", "TAHSIL_EDILDI", "ODENDI", "YAZDIRILDI"})
        hedef(ad).setAsBoolean(bayrak(ad));
    hedef("TAHSILAT_TIPI").setAsString(tipAdi(kaynak("TAHSILAT_TIPI")));
    hedef("ODEME_TIPI").setAsString(tipAdi(kaynak("ODEME_TIPI")));
    hedef("TAHSILAT_HESABI").setAsString(metinler.tahsilatHesabi);
    hedef("ODEME_HESABI").setAsString(metinler.odemeHesabi);
    m_satir.post();
}

bool TMakbuz::menudenYazdir(const std::function<bool()>& yazdir, const std::function<void()>& kaydet,
                            QWidget* mesajYeri)
{
    // The code below needs a current row, so this call has to leave by exception when its
    // condition is true.
    forms::BilgiVerDur(!m_islem.active() || m_islem.isEmpty(),
                       QStringLiteral("Makbuz işlemleri için öncelikle işlem bilgilerini girin."),
                       session::oturum().MesajTipi, mesajYeri);
    // Zero means not printed yet. Only then is the row marked and saved; a repeat print asks first
    // and leaves the row alone.
    const bool ilkBasim = int(m_islem.fieldByName(QStringLiteral("YAZDIRILDI")).asFloat()) == 0;
    QVariant degistiren;
    QVariant degistirmeTarihi;
    bool duzenleniyordu = false;
    if (ilkBasim) {
        // Remembers whose edit this is. It decides below whether a failed save cancels the edit,
        // and whether a failed print restores the audit fields.
        duzenleniyordu = app::DuzenlemedeMi(m_islem);
        if (!duzenleniyordu)
            m_islem.edit();
        // The stored audit values have to be read before kaydet, since the save may replace them.
        degistiren = m_islem.fieldByName(QStringLiteral("DEGISTIREN")).oldValue();
        degistirmeTarihi = m_islem.fieldByName(QStringLiteral("DEGISTIRME_TARIHI")).oldValue();
        Field& yazdirildi = m_islem.fieldByName(QStringLiteral("YAZDIRILDI"));
        yazdirildi.setAsInteger(1);
        try {
            kaydet();
        } catch (...) {
            // A check stopped the save: the row is as the user left it.
            if (m_islem.state() != data::DataSetState::Browse) {
                // With the user's own edit open, just the mark is taken back and the typed values
                // stay. An edit opened only for the mark is cancelled as a whole.
                if (duzenleniyordu)
                    yazdirildi.setAsInteger(0);
                else
                    m_islem.cancel();
            }
            throw;
        }
    } else if (forms::SoruSor(forms::PlainQuestion,
                              QStringLiteral("Aynı makbuz daha önce yazdırılmış, devam edilsin mi ?"))
               != forms::AnswerYes) {
        return false;
    }
    // Taken after the save and kept for the undo, which then finds the row even if the cursor has
    // moved during printing.
    const app::KayitKodu kod = m_islem.fieldByName(QStringLiteral("BLKODU")).asLargeInt();
    bool yazildi = false;
    try {
        yazildi = yazdir();
    } catch (...) {
        // The save is already done, so cancelling can't help; the mark is undone by SQL. On a
        // repeat print the mark belongs to an earlier run and stays.
        if (ilkBasim)
            yazdirildiGeriAl(kod, degistiren, degistirmeTarihi, !duzenleniyordu);
        throw;
    }
    // No output without an exception, such as a refused print, is undone the same way.
    if (!yazildi && ilkBasim)
        yazdirildiGeriAl(kod, degistiren, degistirmeTarihi, !duzenleniyordu);
    return yazildi;
}

void TMakbuz::yazdirildiGeriAl(app::KayitKodu kod, const QVariant& degistiren, const QVariant& degistirmeTarihi,
                               bool denetim)
{
    // The mark goes; when the save changed nothing else of the user's, its
    // audit fields go back too.
    QString sql = QStringLiteral("UPDATE ISLEM SET YAZDIRILDI=0");
    // If the user was already editing, the save also stored those changes, so the new audit values
    // are right and only YAZDIRILDI is reset.
    if (denetim)
        sql += QStringLiteral(", DEGISTIREN=:DEGISTIREN, DEGISTIRME_TARIHI=:DEGISTIRME_TARIHI");
    sql += QStringLiteral(" WHERE BLKODU=") + app::anahtarMetni(kod);
    fb::Statement geriAl(m_tr, sql);
    if (denetim) {
        // Bound as parameters, so a null user or date goes back as null.
        geriAl.setParam(QStringLiteral("DEGISTIREN"), degistiren);
        geriAl.setParam(QStringLiteral("DEGISTIRME_TARIHI"), degistirmeTarihi);
    }
    geriAl.execute();
    // A retaining commit makes the update permanent while the transaction stays usable for the
    // data set.
    fb::commitRetainingOrRollback(m_tr);
    // The SQL update bypasses m_islem, so its copy of the row is read again, but only if the
    // cursor is still on that row.
    if (m_islem.active() && !m_islem.isEmpty() && m_islem.fieldByName(QStringLiteral("BLKODU")).asLargeInt() == kod)
        m_islem.refresh();
}

bool TMakbuz::bas(reports::TKvRapor& servis, QWidget* pencere)
{
    // Developer mode shows a preview where other users get a printout.
    const bool programci = forms::ProgramciModu();
    const reports::ReportOutput cikti = programci ? reports::ReportOutput::Preview : reports::ReportOutput::Print;
    // The table is passed as a function, so the row is built when the report run asks for it. The
    // function holds this object, which must live until the run ends.
    return forms::RaporSlotuCalistir(servis, kMakbuzSlotu, cikti,
                                     {{QStringLiteral("ISLEMMAKBUZU"), [this] { return &rapor(); }}}, pencere,
                                     programci);
}

// Returns true only if the receipt was printed and marked. basarili tells the two failures apart:
// it stays true when nothing was printed and turns false when the mark couldn't be written.
bool TMakbuz::basVeIsaretle(reports::TKvRapor& servis, QWidget* pencere, bool& basarili)
{
    basarili = true;
    if (!m_islem.active() || m_islem.isEmpty())
        return false;
    // Read before printing, so the mark goes to the row that was printed.
    const app::KayitKodu kod = m_islem.fieldByName(QStringLiteral("BLKODU")).asLargeInt();
    bool basildi = false;
    try {
        basildi = bas(servis, pencere);
    } catch (...) {
        // A printing error is dealt with here and not passed on; basildi stays false and the row
        // remains unmarked.
        zv::handleException(std::current_exception());
    }
    if (!basildi)
        return false;
    // The mark alone: the audit fields stay as the save left them.
    basarili = zv::guarded([&] {
        // Written directly and not through m_islem, so no edit is opened and the data-set events
        // don't run.
        fb::Statement isaretle(m_tr,
                               QStringLiteral("UPDATE ISLEM SET YAZDIRILDI=1 WHERE BLKODU=") + app::anahtarMetni(kod));
        isaretle.execute();
        fb::commitRetainingOrRollback(m_tr);
    });
    return basarili;
}

} // namespace zv::records
