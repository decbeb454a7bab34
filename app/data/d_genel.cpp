/*
 * Wires up the shared database module: column lists describe the tables, the setup methods bind
 * them to data sets and attach the rules that run on insert, post, scroll and delete, and the last
 * setup step registers everything with its connection. Nothing is opened until the login has
 * parameters, which ServerModuHazirla supplies after creating missing databases and trying the
 * password. Connecting Ana_DB then starts an idle timer, and each tick ends the transactions that
 * nothing holds. Form rules run only while the matching form slot is filled, so the same data sets
 * also work without a window.
 */
#include "app/data/d_genel.h"

#include "app/data/passwordcipher.h"
#include "app/data/recordhelpers.h"
#include "app/data/schemascript.h"
#include "app/session/loginstate.h"

#include "services/backup/yarimkalan.h"
#include "services/maintenance/dosyabakimi.h"

#include "platform/core/abort.h"
#include "platform/core/privatefiles.h"
#include "platform/data/dataerror.h"
#include "platform/data/recordtable.h"
#include "platform/fb/error.h"
#include "platform/fb/generator.h"
#include "platform/fb/script.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStorageInfo>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

namespace zv::app {

namespace {

using data::DataSet;
using data::FieldType;

using Alanlar = std::vector<data::TableColumn>;

// Each of these column lists is a function-local static, built on the first call and shared by
// reference afterwards. BLKODU has to stay first here, because editableKur takes the first column
// as the record's key.
const Alanlar& ayarAlanlari()
{
    static const Alanlar alanlar = {
        {"BLKODU", FieldType::Float, 0, nullptr, true},
        {"MESAJ_TIPI", FieldType::String, 1},
        {"FORMHEADER_STARTCOLOR", FieldType::Integer},
        {"FORMHEADER_ENDCOLOR", FieldType::Integer},
        {"FORMHEADER_FONTCOLOR", FieldType::Integer},
        {"PARABIRIMI", FieldType::String, 20},
        {"PARASIMGE", FieldType::String, 4},
        {"PARAKUCUKBIRIM", FieldType::String, 20},
        {"PARAKUCUKSIMGE", FieldType::String, 4},
        {"PARAORAN", FieldType::Integer},
        {"PARA_HAS", FieldType::Integer},
        {"ADMINPASSWORD", FieldType::String, 32},
        {"KISAADI", FieldType::String, 50},
        {"TICARIUNVANI", FieldType::String, 100},
        {"YETKILISI", FieldType::String, 50},
        {"VERGIDAIRESI", FieldType::String, 30},
        {"VERGINO", FieldType::String, 20},
        {"SICILNO", FieldType::String, 25},
        {"ADRES", FieldType::String, 200},
        {"ILI", FieldType::String, 20},
        {"ILCESI", FieldType::String, 20},
        {"TELEFON", FieldType::String, 15},
        {"FAX", FieldType::String, 15},
        {"EMAIL", FieldType::String, 40},
        {"WEB", FieldType::String, 50},
        {"MAKBUZ_OTONO", FieldType::SmallInt},
        {"MAKBUZ_NO", FieldType::Float},
        {"MAKBUZ_BSMKSAYI", FieldType::SmallInt},
        {"MAKBUZ_BASEK", FieldType::String, 10},
        {"MAKBUZ_SONEK", FieldType::String, 10},
    };
    return alanlar;
}

const Alanlar& personelAlanlari()
{
    // USERPWD holds the enciphered form, whose escapes make it longer than the
    // password; the column is sized for that.
    static const Alanlar alanlar = {
        {"BLPERKODU", FieldType::Float, 0, nullptr, true},
        {"USERNAME", FieldType::String, 20, nullptr, true},
        {"USERPWD", FieldType::String, 100},
        {"ADI", FieldType::String, 20},
        {"SOYADI", FieldType::String, 20},
        {"DEPARTMAN", FieldType::String, 50},
        {"OZELKODU", FieldType::String, 20},
        {"BABA_ADI", FieldType::String, 20},
        {"DOG_YERI", FieldType::String, 20},
        {"DOG_TARIHI", FieldType::Date},
        {"SICIL_NO", FieldType::String, 20},
        {"TELEFONU", FieldType::String, 20},
        {"CEP_TEL", FieldType::String, 20},
        {"E_MAIL", FieldType::String, 50},
        {"BANKA_ADI", FieldType::String, 40},
        {"BANKA_NO", FieldType::String, 20},
        {"ADRES1", FieldType::String, 50},
        {"ADRES2", FieldType::String, 50},
        {"ACIKLAMA1", FieldType::String, 40},
        {"ACIKLAMA2", FieldType::String, 40},
        {"ACIKLAMA3", FieldType::String, 40},
        {"DAHILINO", FieldType::String, 10},
        {"DURUMU", FieldType::SmallInt},
        {"ARAC_KULLANMA", FieldType::SmallInt},
        {"CINSIYET", FieldType::SmallInt},
    };
    return alanlar;
}

// DEPARTMAN is 50 characters wide here and in personelAlanlari; widening only one of them could
// let a name fit one table and not the other.
const Alanlar& departmanAlanlari()
{
    static const Alanlar alanlar = {{"BLKODU", FieldType::Float, 0, nullptr, true},
                                    {"DEPARTMAN", FieldType::String, 50},
                                    {"ACIKLAMA", FieldType::String, 200}};
    return alanlar;
}

// BLPERSONELKODU holds the BLPERKODU of the person the row belongs to; yetkiAgaciniDoldur filters
// on it and hands the YETKILER text to the rights form.
const Alanlar& yetkiAlanlari()
{
    static const Alanlar alanlar = {{"BLKODU", FieldType::Float, 0, nullptr, true},
                                    {"BLPERSONELKODU", FieldType::Float},
                                    {"YETKILER", FieldType::Memo}};
    return alanlar;
}

// The stored-file list leaves the file itself out; the key comes first, as the
// record helpers find records by the first field.
const Alanlar& dosyaListeAlanlari()
{
    static const Alanlar alanlar = {{"BLKODU", FieldType::Float, 0, nullptr, true},
                                    {"BAGKODU", FieldType::String, 30},
                                    {"DOSYAADI", FieldType::String, 75},
                                    {"ACIKLAMA", FieldType::String, 100},
                                    {"OZELKODU", FieldType::String, 30}};
    return alanlar;
}

const Alanlar& dosyaKayitAlanlari()
{
    // The lambda runs once and extends a copy, so the list without the file stays as it was.
    // Appending FILEDATA at the end keeps BLKODU in front as the key.
    static const Alanlar alanlar = [] {
        Alanlar all = dosyaListeAlanlari();
        all.push_back({"FILEDATA", FieldType::Blob});
        return all;
    }();
    return alanlar;
}

const Alanlar& ozelGrupAlanlari()
{
    static const Alanlar alanlar = {{"BLKODU", FieldType::Float, 0, nullptr, true},
                                    {"BASLIK", FieldType::String, 25, nullptr, true},
                                    {"AKTIF", FieldType::String, 1},
                                    {"MODUL", FieldType::String, 30},
                                    {"SIRALAMA", FieldType::Integer}};
    return alanlar;
}

// Used by a plain query through alanlariEkle, which only declares fields, so no key is taken from
// the first position here.
const Alanlar& ozelAlanAlanlari()
{
    static const Alanlar alanlar = {
        {"BLKODU", FieldType::Float, 0, nullptr, true},
        {"BLGRUPKODU", FieldType::Float},
        {"BASLIK", FieldType::String, 25},
        {"AKTIF", FieldType::String, 1},
        {"SIRALAMA", FieldType::Integer},
        {"VERITIPI", FieldType::Integer},
        {"UZUNLUK", FieldType::Integer},
        {"SECENEKLER", FieldType::Memo},
        {"FILTRELEMEAKTIF", FieldType::String, 1},
    };
    return alanlar;
}

// Declares the fields of a query that is only read; data sets that store records go through
// editableKur instead, which also needs the table name and the key.
void alanlariEkle(DataSet& dataSet, const Alanlar& alanlar)
{
    for (const data::TableColumn& alan : alanlar)
        dataSet.addField(QLatin1String(alan.name), alan.type, alan.size).setRequired(alan.required);
}

// A data set over the table's columns, found by its key (the first column).
void editableKur(data::EditableDataSet& dataSet, const char* name, const QString& select, const QString& table,
                 const Alanlar& alanlar)
{
    // The list must not be empty: front() on an empty vector is undefined, and its name becomes
    // the key by which records are found.
    dataSet.setObjectName(QLatin1String(name));
    data::RecordTable(table, alanlar, QLatin1String(alanlar.front().name)).setUp(dataSet, select);
}

// Text made of spaces alone counts as empty here, so a name typed as "   " is refused just like a
// missing one.
bool bosMetin(const DataSet& dataSet, const char* field)
{
    return dataSet.fieldByName(QLatin1String(field)).asString().trimmed().isEmpty();
}

// Tests for null only. A text that is present but blank is not null, so this answers false where
// bosMetin would answer true.
bool bos(const DataSet& dataSet, const char* field)
{
    return dataSet.fieldByName(QLatin1String(field)).isNull();
}

// The delete confirmation; No stops the delete silently.
void silmeyiOnayla(DataSet&)
{
    if (!silmeOnayi())
        abortSilently();
}

// A key drawn from a generator when the record is stored without one; a
// failure stops the post with the engine's own error.
void anahtarAl(DataSet& dataSet, const char* field, fb::Transaction& transaction, const char* generator)
{
    // Called from the beforePost handlers. A record that already has a key keeps it, so storing an
    // edited record does not move it to a new number. Firebird generators stand outside
    // transaction control: a number drawn for a post that later fails is not given back, and gaps
    // in the keys are normal.
    data::Field& key = dataSet.fieldByName(QLatin1String(field));
    if (key.isNull())
        key.setValue(YeniKayitKodu(transaction, QLatin1String(generator)));
}

// The current value of a generator, read in the transaction (started for the
// read and committed again when it was not running).
qlonglong uretecDegeri(fb::Transaction& transaction, const char* generator)
{
    // Remembers who started the transaction, so that one the caller already had running is left
    // running with its work uncommitted.
    const bool started = !transaction.active();
    transaction.ensureStarted();
    // A step of 0 reads the generator without advancing it; any other step would use up a number.
    const qlonglong value = fb::generatorValue(transaction, QLatin1String(generator), 0);
    if (started)
        transaction.commit();
    return value;
}

// Sets the property "tag" of a widget to 1 for as long as the data module fills it.
class EtiketBir
{
public:
    // The widget must not be null and must outlive the guard, as both the constructor and the
    // destructor write to it. The destructor sets 0 rather than the earlier value, so a second
    // guard on the same widget would clear the tag while the first is still at work.
    explicit EtiketBir(QWidget* widget)
        : m_widget(widget)
    {
        m_widget->setProperty("tag", 1);
    }
    ~EtiketBir() { m_widget->setProperty("tag", 0); }
    // A copy would clear the tag when it is destroyed, while the original is still filling the
    // widget.
    EtiketBir(const EtiketBir&) = delete;
    EtiketBir& operator=(const EtiketBir&) = delete;

private:
    QWidget* m_widget;
};

// Accepts null, since a form may have no such control to offer.
void odakla(QWidget* widget)
{
    if (widget)
        widget->setFocus(Qt::OtherFocusReason);
}

// Tells the user through the card's control and stops the post silently.
[[noreturn]] void personelDurdur(const QString& text, QWidget* control)
{
    // The control can be null: personelKartiniDenetle passes the password box on even when the
    // card has none.
    bilgiVer(text, session::oturum().MesajTipi, control);
    abortSilently();
}

// Removes a database file that a failed creation left behind.
void yarimDosyayiSil(fb::Attachment& attachment, fb::Transaction& transaction, const QString& databaseName) noexcept
{
    // Runs while another error is being handled, so nothing may escape: an exception out of a
    // noexcept function ends the program. The rollback comes first because Firebird does not let
    // go of a database that still has an active transaction.
    transaction.rollbackQuietly();
    try {
        // While connected, the engine deletes its own file and the work is done. If that fails,
        // the connection is detached so that the file can be removed directly. When nothing is
        // connected, as after a failed rename, control goes straight to that removal.
        if (attachment.connected()) {
            attachment.dropDatabase();
            return;
        }
    } catch (...) {
        try {
            attachment.detach();
        } catch (...) {
        }
    }
    QFile::remove(veritabaniDosyasi(databaseName));
}

// Whether a creation failed for want of disk space: the engine names the
// system's error, or the folder has (next to) nothing free.
bool diskDolu(std::exception_ptr hata, const QString& klasor)
{
    // Rethrowing is the way to look at the type behind an exception_ptr. An engine error with
    // another system code, or an error of another type, falls through to the check of the free
    // space.
    try {
        std::rethrow_exception(hata);
    } catch (const fb::Error& e) {
        if (e.osError() == ENOSPC)
            return true;
    } catch (...) {
    }
    // The limit is 65536 bytes: 65535 bytes free count as a full disk, 65536 do not. QStorageInfo
    // reports -1 when it cannot tell, which the test for a negative value keeps from passing as
    // full.
    constexpr qint64 kEnAzBosAlan = 64 * 1024;
    const QStorageInfo disk(klasor);
    return disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < kEnAzBosAlan;
}

// Gives a wrong password under the embedded engine the form of the server's own refusal, with
// isc_login and SQL code -902, so a caller can treat both in one way.
[[noreturn]] void girisHatasi(const QString& databaseName)
{
    throw fb::Error(QStringLiteral("attach ") + databaseName,
                    QStringLiteral("Your user name and password are not defined. Ask your database administrator "
                                   "to set up a Firebird login."),
                    {isc_login}, -902);
}

} // namespace

// The setup methods run before baglantilariKur, which registers the finished data sets and creates
// the idle timer. No connection is opened here.
TD_Genel::TD_Genel(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("D_Genel"));
    // These are members, not heap objects. They are destroyed before the QObject base and leave
    // their parent as they go, so the base does not delete them a second time. The parent also has
    // a use: islemiBitir recognises the module's own data sets by it.
    for (QObject* child : std::initializer_list<QObject*>{
             &Ana_DB,      &Dosya_DB,        &CreateDatabase_DB, &Ayar_Ds,    &Ayar_Q,
             &Genel_Q,     &Mesaj_Q,         &Personel_Q,        &OzelGrup_Q, &OzelAlan_Q,
             &Personel_Ds, &PersonelGrup_Ds, &PersonelYetki_Ds,  &Dosya_Ds,   &DosyaKayit_Ds,
             &Ayar_S,      &Personel_S,      &PersonelGrup_S,    &Dosya_S,    &DosyaKayit_S})
        child->setParent(this);
    Ayar_S.setObjectName(QStringLiteral("Ayar_S"));
    Personel_S.setObjectName(QStringLiteral("Personel_S"));
    PersonelGrup_S.setObjectName(QStringLiteral("PersonelGrup_S"));
    Dosya_S.setObjectName(QStringLiteral("Dosya_S"));
    DosyaKayit_S.setObjectName(QStringLiteral("DosyaKayit_S"));

    ayarKur();
    personelKur();
    departmanKur();
    yetkiKur();
    dosyaKur();
    ozelAlanKur();
    baglantilariKur();
    // The first instance takes the global pointer and a further one leaves it alone; the
    // destructor likewise clears it only when it points to itself.
    if (!D_Genel)
        D_Genel = this;
}

TD_Genel::~TD_Genel()
{
    if (D_Genel == this)
        D_Genel = nullptr;
    // Closed in the destructor body, while the data sets and transactions registered with the
    // connections still exist; the members are destroyed only afterwards. An exception must not
    // leave a destructor, hence a try for each connection, so that one failure does not keep the
    // others from closing.
    for (DbConnection* connection : {&Ana_DB, &Dosya_DB, &CreateDatabase_DB}) {
        try {
            connection->close();
        } catch (...) {
            // The process is ending; a connection that cannot close cleanly is dropped.
        }
    }
}

void TD_Genel::baglantilariKur()
{
    // islemiBitir sees only the data sets registered with the connection. One left out here would
    // not be read to its end, and an edit in it would not hold its transaction open.
    for (fb::Transaction* transaction : {&Ana_Tr, &NewKodu_Tr, &Personel_Tr})
        Ana_DB.addTransaction(transaction);
    for (DataSet* dataSet :
         std::initializer_list<DataSet*>{&Ayar_Ds, &Ayar_Q, &Genel_Q, &Mesaj_Q, &Personel_Q, &OzelGrup_Q, &OzelAlan_Q,
                                         &Personel_Ds, &PersonelGrup_Ds, &PersonelYetki_Ds})
        Ana_DB.addDataSet(dataSet);
    Dosya_DB.addTransaction(&Dosya_Tr);
    Dosya_DB.addDataSet(&Dosya_Ds);
    Dosya_DB.addDataSet(&DosyaKayit_Ds);
    CreateDatabase_DB.addTransaction(&CreateDatabase_Tr);
    // Set before anyone can connect, as this handler is what starts the idle timer and opens the
    // custom field queries.
    Ana_DB.afterConnect = [this] { anaDbBaglandi(); };

    m_boslukZamanlayicisi = new QTimer(this);
    m_boslukZamanlayicisi->setInterval(kBoslukSuresiMs);
    // An exception must not travel through Qt's event loop, so it is caught inside the slot; the
    // timer goes on and the next tick tries again.
    connect(m_boslukZamanlayicisi, &QTimer::timeout, this, [this] {
        // An idle step that fails leaves the transaction as it was; the next
        // statement reports what is wrong with the connection.
        try {
            BoslukAdimi();
        } catch (const std::exception&) {
        }
    });
}

// Ends the transaction only if no data set on it is being edited and no rows are left to fetch.
// The first loop looks at every open data set before the second fetches anything, so an edit in
// one of them stops the attempt without needless reading. A false answer means that the
// transaction was not committed, though some data sets may by then have been read to their end.
bool TD_Genel::islemiBitir(DbConnection& connection, fb::Transaction& transaction)
{
    if (!connection.connected() || !transaction.active())
        return false;
    QList<data::SqlDataSet*> veriler;
    for (DataSet* dataSet : connection.dataSets()) {
        auto* veri = qobject_cast<data::SqlDataSet*>(dataSet);
        if (!veri || veri->transaction() != &transaction || !veri->active())
            continue;
        // Any state other than Browse, such as an insert or edit not yet posted, holds the
        // transaction.
        if (veri->state() != data::DataSetState::Browse)
            return false;
        veriler << veri;
    }
    for (data::SqlDataSet* veri : std::as_const(veriler)) {
        // The data module's own data sets hold a few rows: read to their end.
        if (veri->parent() == this)
            veri->fetchAll();
        else if (!veri->allFetched())
            return false;
    }
    // A cursor of a statement or data set that no registration names (a
    // window's own query, a look-up read in steps) may still be fetched from.
    if (transaction.openCursors() > 0)
        return false;
    transaction.commit();
    return true;
}

int TD_Genel::BoslukAdimi()
{
    // A modal window may be in the middle of work on these transactions, so the whole step is put
    // off to a later tick.
    if (QApplication::activeModalWidget())
        return 0;
    int biten = 0;
    // Ana_DB appears twice because two of its transactions are ended separately: an edit on
    // Personel_Tr does not keep Ana_Tr open. The answer lies between 0 and 3. NewKodu_Tr is not
    // among them.
    for (const auto& [baglanti, islem] :
         {std::pair{&Ana_DB, &Ana_Tr}, std::pair{&Ana_DB, &Personel_Tr}, std::pair{&Dosya_DB, &Dosya_Tr}})
        biten += islemiBitir(*baglanti, *islem) ? 1 : 0;
    return biten;
}

// ---- settings row ------------------------------------------------------------

void TD_Genel::ayarKur()
{
    editableKur(Ayar_Ds, "Ayar_Ds", QStringLiteral("SELECT * FROM AYAR"), QStringLiteral("AYAR"), ayarAlanlari());
    Ayar_Q.setObjectName(QStringLiteral("Ayar_Q"));
    Ayar_Q.setSql(QStringLiteral("SELECT * FROM AYAR"));
    // The statement selects the whole row, but ADMINPASSWORD is the one field declared here.
    Ayar_Q.addField(QStringLiteral("ADMINPASSWORD"), FieldType::String, 32);
    Genel_Q.setObjectName(QStringLiteral("Genel_Q"));
    Mesaj_Q.setObjectName(QStringLiteral("Mesaj_Q"));
    Personel_Q.setObjectName(QStringLiteral("Personel_Q"));

    // Defaults for a new settings row. They are set on insert rather than on post, so a form shows
    // them at once and the user's changes are not overwritten.
    Ayar_Ds.afterInsert = [](DataSet& ds) {
        ds.fieldByName(QStringLiteral("MESAJ_TIPI")).setValue(QStringLiteral("2"));
        ds.fieldByName(QStringLiteral("FORMHEADER_STARTCOLOR")).setValue(13538147);
        ds.fieldByName(QStringLiteral("FORMHEADER_ENDCOLOR")).setValue(16773093);
        ds.fieldByName(QStringLiteral("FORMHEADER_FONTCOLOR")).setValue(16777215);
        ds.fieldByName(QStringLiteral("MAKBUZ_OTONO")).setValue(1);
        ds.fieldByName(QStringLiteral("MAKBUZ_NO")).setValue(1.0);
        ds.fieldByName(QStringLiteral("MAKBUZ_BSMKSAYI")).setValue(5);
    };
    // The order is key, receipt number, company names. The number is settled even when no settings
    // form is open, while the names are asked for only when one is.
    Ayar_Ds.beforePost = [this](DataSet& ds) {
        // The settings table works with a single row, whose key is the constant 1 rather than a
        // number from a generator.
        const auto blkodu = [&ds] {
            if (bos(ds, "BLKODU"))
                ds.fieldByName(QStringLiteral("BLKODU")).setValue(1.0);
        };
        blkodu();
        // The receipts are numbered by the generator: the row stores the number
        // it will hand out next. A row ahead of the generator (a database
        // carried over) keeps its number, which numbering goes on from; a number
        // the settings form set lower moved the generator with it.
        data::Field& makbuzNo = ds.fieldByName(QStringLiteral("MAKBUZ_NO"));
        const qlonglong satirdaki = makbuzNo.isNull() ? 1 : qlonglong(makbuzNo.asFloat());
        // The largest of the three wins. With the generator at 20 and the row at 12 the row gets
        // 20; with the generator at 7 and the row at 12 it keeps 12. A generator at 0 and an empty
        // field give 1, so the stored number is never below 1.
        makbuzNo.setValue(double(std::max({uretecDegeri(NewKodu_Tr, "MAKBUZ_NO_GEN"), satirdaki, qlonglong(1)})));
        // The company names are required only where they are typed in.
        if (ProgramAyarFormuKancasi* form = programAyarFormu) {
            // Brings the company tab to the front before moving the focus, since a control on a
            // hidden tab cannot take it visibly. The test is for null, as in FirmaBilgileriEksik.
            const auto iste = [form, &ds](const char* field, QWidget* control, const QString& text) {
                if (!bos(ds, field))
                    return;
                form->firmaSekmesiniGoster();
                odakla(control);
                bilgiVerDur(text, session::oturum().MesajTipi, control);
            };
            iste("KISAADI", form->kisaAdiEdit(), QStringLiteral("Lütfen Firma Kısa adını giriniz!"));
            iste("TICARIUNVANI", form->ticariUnvaniEdit(), QStringLiteral("Lütfen Ticari Ünvanı giriniz!"));
        }
        blkodu();
    };
    Ayar_Ds.afterPost = [this](DataSet&) {
        if (anaPencere)
            anaPencere->AssignFormHeader();
    };
    // After a cancel the settings form, not the main window, is told to set its header again, as a
    // colour tried out there may differ from the restored row.
    Ayar_Ds.afterCancel = [this](DataSet&) {
        if (programAyarFormu)
            programAyarFormu->AssignFormHeader();
    };
    Ayar_Ds.afterOpen = [this](DataSet&) {
        if (anaPencere)
            anaPencere->AssignFormHeader();
    };
    Ayar_Ds.beforeRefresh = [](DataSet& ds) { KayitYenile(ds); };
}

// Leaves the settings row open. If it was closed, opening it also runs afterOpen and so renews the
// main window's header; if it was open, a refresh fetches what others have stored since.
bool TD_Genel::FirmaBilgileriEksik()
{
    if (Ayar_Ds.active())
        Ayar_Ds.refresh();
    else
        Ayar_Ds.open();
    return bos(Ayar_Ds, "KISAADI") || bos(Ayar_Ds, "TICARIUNVANI");
}

// ---- personnel ---------------------------------------------------------------

void TD_Genel::personelKur()
{
    editableKur(Personel_Ds, "Personel_Ds", QStringLiteral("SELECT * FROM PERSONEL"), QStringLiteral("PERSONEL"),
                personelAlanlari());
    Personel_Ds.addCalculatedField(QStringLiteral("YETKI_CAPTION"), FieldType::String, 200);
    // Builds the caption from the two name fields: ADI "A" and SOYADI "B" give "<A B> adlı
    // kullanıcının". It is calculated, not stored in PERSONEL.
    Personel_Ds.onCalcFields = [](DataSet& ds) {
        ds.fieldByName(QStringLiteral("YETKI_CAPTION"))
            .setValue(QLatin1Char('<') + ds.fieldByName(QStringLiteral("ADI")).asString() + QLatin1Char(' ')
                      + ds.fieldByName(QStringLiteral("SOYADI")).asString() + QStringLiteral("> ")
                      + QStringLiteral("adlı kullanıcının"));
    };
    Personel_Ds.afterInsert = [this](DataSet& ds) {
        if (PersonelKartiKancasi* card = personelKarti) {
            card->ilkSekmeyiGoster();
            odakla(card->adiEdit());
        }
        ds.fieldByName(QStringLiteral("DURUMU")).setValue(1);
        ds.fieldByName(QStringLiteral("ARAC_KULLANMA")).setValue(0);
    };
    // The card is checked before the key is drawn, so a refused card uses up no number. Without an
    // open card the checks are skipped and USERPWD stays as the record has it.
    Personel_Ds.beforePost = [this](DataSet& ds) {
        if (personelKarti)
            personelKartiniDenetle();
        anahtarAl(ds, "BLPERKODU", NewKodu_Tr, "PERSONEL_GEN");
    };
    Personel_Ds.afterPost = [this](DataSet&) { personelAfterScroll(); };
    // A cancel discards what was typed, so the password box, which is filled by hand, has to be
    // filled again from the stored record.
    Personel_Ds.afterCancel = [this](DataSet&) { personelAfterScroll(); };
    Personel_Ds.beforeDelete = silmeyiOnayla;
    Personel_Ds.afterScroll = [this](DataSet&) { personelAfterScroll(); };
}

// Needs an open card. The first failed check stops the post, and USERPWD is written only after all
// of them have passed, so a refused card leaves the stored password untouched.
void TD_Genel::personelKartiniDenetle()
{
    PersonelKartiKancasi& card = *personelKarti;
    if (bosMetin(Personel_Ds, "ADI")) {
        card.ilkSekmeyiGoster();
        odakla(card.adiEdit());
        personelDurdur(QStringLiteral("Personel adını giriniz."), card.adiEdit());
    }
    if (bosMetin(Personel_Ds, "SOYADI")) {
        card.ilkSekmeyiGoster();
        odakla(card.soyadiEdit());
        personelDurdur(QStringLiteral("Personel soyadını girmelisiniz."), card.soyadiEdit());
    }
    if (bosMetin(Personel_Ds, "USERNAME"))
        personelDurdur(QStringLiteral("Personel kullanıcı adını girmelisiniz."), card.kullaniciAdiEdit());
    // The password is read from the box, not from the record, because the field holds the
    // enciphered form. A card without a password box is treated like an empty one and stops the
    // post.
    QLineEdit* password = card.sifreEdit();
    if (!password || password->text().isEmpty())
        personelDurdur(QStringLiteral("Personel kullanıcı parolasını girmelisiniz."), password);
    // A password is stored exactly as typed or not at all.
    if (!SifreSaklanabilir(password->text()))
        personelDurdur(SaklanamayanSifreMetni(), password);
    Personel_Ds.fieldByName(QStringLiteral("USERPWD")).setValue(SifreEncode(password->text()));
}

// Shared by scroll, post and cancel. The card and the rights form are served independently, as
// either can be open without the other.
void TD_Genel::personelAfterScroll()
{
    if (personelKarti)
        sifreKutusunuDoldur();
    if (yetkiFormu)
        yetkiAgaciniDoldur();
}

// Call only while a personnel card is open, since the slot is used without a check.
void TD_Genel::sifreKutusunuDoldur()
{
    QLineEdit* edit = personelKarti->sifreEdit();
    if (!edit)
        return;
    const QString stored = Personel_Ds.fieldByName(QStringLiteral("USERPWD")).asString();
    // A record not yet stored has no key and shows an empty box; so does a person without a
    // password. Only a stored text is deciphered.
    const bool none = bos(Personel_Ds, "BLPERKODU") || stored.isEmpty();
    // The guard must live across setText, which emits textChanged before it returns: handlers run
    // while the tag is still 1 and can tell this filling from typing.
    const EtiketBir filling(edit);
    edit->setText(none ? QString() : SifreDecode(stored));
}

void TD_Genel::yetkiAgaciniDoldur()
{
    QWidget* tree = yetkiFormu->yetkiTree();
    // Optional because the form may have no tree, and a guard cannot be made over null. Declared
    // outside the condition, it keeps the tag set until the method returns, on the early return
    // too.
    std::optional<EtiketBir> filling;
    if (tree)
        filling.emplace(tree);
    // With no person, or one still being inserted, there is no key to look rights up by. Passing
    // an empty text clears the rights of the person shown before.
    if (Personel_Ds.isEmpty() || Personel_Ds.state() == data::DataSetState::Insert) {
        yetkiFormu->YetkiTreeAktar(QString());
        return;
    }
    TabloAc(PersonelYetki_Ds, QStringLiteral("PERSONEL_YETKI"),
            QStringLiteral("BLPERSONELKODU=")
                + anahtarMetni(Personel_Ds.fieldByName(QStringLiteral("BLPERKODU")).asFloat()),
            QString());
    yetkiFormu->YetkiTreeAktar(PersonelYetki_Ds.fieldByName(QStringLiteral("YETKILER")).asString());
}

// ---- departments and rights rows -----------------------------------------------

void TD_Genel::departmanKur()
{
    editableKur(PersonelGrup_Ds, "PersonelGrup_Ds", QStringLiteral("select * from  PERSONEL_DEPARTMAN"),
                QStringLiteral("PERSONEL_DEPARTMAN"), departmanAlanlari());
    PersonelGrup_Ds.beforeInsert = [this](DataSet&) {
        if (departmanFormu)
            odakla(departmanFormu->departmanEdit());
    };
    // The name is checked before the key is drawn. The key is read in Personel_Tr, the transaction
    // this data set itself works in, whereas personnel and rights keys come through NewKodu_Tr.
    PersonelGrup_Ds.beforePost = [this](DataSet& ds) {
        if (bosMetin(ds, "DEPARTMAN"))
            bilgiVerDur(QStringLiteral("Personel Departman Adını Giriniz !"), 1);
        anahtarAl(ds, "BLKODU", Personel_Tr, "PERSONEL_DEPARTMAN_GEN");
    };
    PersonelGrup_Ds.beforeDelete = silmeyiOnayla;
    PersonelGrup_Ds.beforeRefresh = [](DataSet& ds) { KayitYenile(ds); };
}

void TD_Genel::yetkiKur()
{
    editableKur(PersonelYetki_Ds, "PersonelYetki_Ds", QStringLiteral("select * from PERSONEL_YETKI"),
                QStringLiteral("PERSONEL_YETKI"), yetkiAlanlari());
    PersonelYetki_Ds.beforePost = [this](DataSet& ds) { anahtarAl(ds, "BLKODU", NewKodu_Tr, "PERSONEL_YETKI_GEN"); };
    PersonelYetki_Ds.beforeRefresh = [](DataSet& ds) { KayitYenile(ds); };
}

// ---- stored files --------------------------------------------------------------

void TD_Genel::dosyaKur()
{
    // Two data sets cover the same table: this one lists files without loading their contents,
    // while DosyaKayit_Ds adds FILEDATA for work with the file itself.
    editableKur(Dosya_Ds, "Dosya_Ds", QStringLiteral("select ACIKLAMA, BAGKODU, BLKODU, DOSYAADI, OZELKODU from DOSYA"),
                QStringLiteral("DOSYA"), dosyaListeAlanlari());
    editableKur(DosyaKayit_Ds, "DosyaKayit_Ds", QStringLiteral("select * from DOSYA"), QStringLiteral("DOSYA"),
                dosyaKayitAlanlari());
    // Both draw from DOSYA_GEN, so a record stored through either gets a key that the other will
    // not hand out again.
    for (data::EditableDataSet* dataSet : {&Dosya_Ds, &DosyaKayit_Ds}) {
        dataSet->beforePost = [this](DataSet& ds) { anahtarAl(ds, "BLKODU", Dosya_Tr, "DOSYA_GEN"); };
    }
    Dosya_Ds.beforeDelete = silmeyiOnayla;
    Dosya_Ds.beforeRefresh = [](DataSet& ds) { KayitYenile(ds); };
}

// ---- custom fields ---------------------------------------------------------------

void TD_Genel::ozelAlanKur()
{
    OzelGrup_Q.setObjectName(QStringLiteral("OzelGrup_Q"));
    // Sorted in the statement, so groups and fields reach the main window in the order given by
    // SIRALAMA.
    OzelGrup_Q.setSql(QStringList{QStringLiteral("SELECT * FROM OZELALANGRUP"), QStringLiteral("ORDER BY SIRALAMA")});
    alanlariEkle(OzelGrup_Q, ozelGrupAlanlari());
    OzelAlan_Q.setObjectName(QStringLiteral("OzelAlan_Q"));
    OzelAlan_Q.setSql(QStringList{QStringLiteral("SELECT * FROM OZELALANTANIM"), QStringLiteral("ORDER BY SIRALAMA")});
    alanlariEkle(OzelAlan_Q, ozelAlanAlanlari());
}

void TD_Genel::anaDbBaglandi()
{
    // The timer first runs once there is a connection whose transactions could be ended; a later
    // connect merely restarts the interval.
    m_boslukZamanlayicisi->start();
    // Both queries are opened before the main window gets pointers to them. They stay open
    // afterwards, and their rows are read to the end by the idle step.
    OzelGrup_Q.open();
    OzelAlan_Q.open();
    if (!anaPencere)
        return;
    try {
        anaPencere->OzelAlanlariEkle({QStringLiteral("ADRES"),
                                      {QStringLiteral("GENEL"), QStringLiteral("GENEL")},
                                      {QStringLiteral("KAYITLISTE"), QStringLiteral("ETIKET")},
                                      &OzelGrup_Q,
                                      &OzelAlan_Q});
    } catch (...) {
        // The custom fields are an extra of the reports: they never fail a connection.
    }
}

// ---- database creation -------------------------------------------------------------

void TD_Genel::CreateDatabase(const QString& fileName, const QString& section, const QString& collation,
                              const QString& charset)
{
    // Closed first, because the connection's parameters are replaced below and an earlier creation
    // may have left it open.
    CreateDatabase_DB.close();
    // The script is read and checked before the file exists: a missing or empty
    // section or a script that does not split leaves nothing behind.
    // A damaged archive in the home gives way to the shipped one.
    QString script = semaScriptBolumu(section).join(QStringLiteral("\r\n"));
    // The two words in the script are placeholders: with charset "UTF8", each WIN1254 becomes
    // UTF8. ServerModuHazirla passes the placeholder words themselves, which leaves the script as
    // it is.
    script.replace(QStringLiteral("PXW_TURK"), collation);
    script.replace(QStringLiteral("WIN1254"), charset);
    // The result is dropped; the call is made for the error it raises on a script that cannot be
    // split.
    fb::ScriptRunner::split(script);

    const QString hedef = veritabaniDosyasi(fileName);
    if (QFileInfo::exists(hedef))
        throw fb::Error(QStringLiteral("create ") + fileName, QStringLiteral("the database file exists already"));
    const QString yapim = yapimAdi(fileName);
    // The engine is given the database name, while Qt's file functions need the path of the file
    // behind it; veritabaniDosyasi turns one into the other.
    const QString yapimDosyasi = veritabaniDosyasi(yapim);
    // What a creation cut short left behind.
    QFile::remove(yapimDosyasi);

    // A reference to the connection's own parameters, so createDatabase and the following open use
    // the same values. The reset drops whatever an earlier creation set.
    fb::ConnectParams& params = CreateDatabase_DB.params;
    params = fb::ConnectParams{};
    params.database = yapim;
    params.user = QStringLiteral("SYSDBA");
    params.password = session::oturum().VeritabaniSifresi;
    params.lcCtype = charset;

    fb::Attachment& attachment = CreateDatabase_DB.attachment();
    try {
        fb::Attachment::createDatabase(params, 4096, charset);
        CreateDatabase_DB.open();
        // Without automatic commits the script's definitions are not committed one by one by the
        // runner.
        fb::ScriptRunner runner(attachment, CreateDatabase_Tr, fb::ScriptOptions{.autoDdlCommit = false});
        runner.run(script);
        runner.run(QStringLiteral("UPDATE RDB$PROCEDURES SET RDB$PROCEDURE_SOURCE = NULL "
                                  "WHERE RDB$SYSTEM_FLAG = 0 OR RDB$SYSTEM_FLAG IS NULL"));
        // Firebird makes new tables usable at commit, so this has to come before the verifier
        // table is looked for and written. Retaining keeps the transaction running for those
        // steps.
        CreateDatabase_Tr.commitRetaining();
        if (dogrulayiciTablosuVar(CreateDatabase_Tr))
            yoneticiDogrulayiciYaz(CreateDatabase_Tr, session::oturum().VeritabaniSifresi);
        CreateDatabase_Tr.commit();
        // The engine must have let go of the file before it is renamed.
        CreateDatabase_DB.close();
        // rename() does not replace a file that appeared meanwhile.
        if (!QFile::rename(yapimDosyasi, hedef))
            throw fb::Error(QStringLiteral("create ") + fileName,
                            QStringLiteral("the new database could not be renamed into place"));
        // A file the embedded engine made is this user's: for this user alone
        // (the Firebird server's files are its own).
        files::makePrivate(hedef);
    } catch (...) {
        const std::exception_ptr hata = std::current_exception();
        // Measured before the clean-up: deleting the half-made file frees space, and a disk that
        // was full would then no longer look so.
        const bool dolu = diskDolu(hata, QFileInfo(hedef).absolutePath());
        // A half-made database would pass for a good one at the next login.
        yarimDosyayiSil(attachment, CreateDatabase_Tr, yapim);
        if (dolu)
            throw DiskDoluHatasi(QFileInfo(hedef).absolutePath());
        throw;
    }
    // Until here the connection named the temporary file, which the rename has taken away; a later
    // open has to find the finished database.
    params.database = fileName;
}

QString yapimAdi(const QString& databaseName)
{
    // Appending to the whole name keeps the file in the target's folder, so the final rename stays
    // on one file system. ServerModuHazirla finds leftovers through the same function: DATA.FDB
    // leaves DATA.FDB.tmp.
    return databaseName + QStringLiteral(".tmp");
}

// toStdString encodes as UTF-8, so what() must be read as UTF-8 for the Turkish letters to come
// out right.
DiskDoluHatasi::DiskDoluHatasi(const QString& klasor)
    : std::runtime_error(QStringLiteral("Veritabanı oluşturulamadı: diskte yeterli boş alan yok.\n%1\n"
                                        "Diskte yer açtıktan sonra programı yeniden başlatınız.")
                             .arg(QDir::toNativeSeparators(klasor))
                             .toStdString())
{}

// ---- server mode -------------------------------------------------------------------

void TD_Genel::ServerModuHazirla(quint16 serverPort, const std::function<void(const backup::Toparlama&)>& bildir)
{
    // The names below are formed by plain joining, so the folder must end in a slash: "C:/veri"
    // becomes "C:/veri/" and then "C:/veri/DATA.FDB".
    QString folder = session::oturum().VeritabaniYolu;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Before anything is created: a database that a restore's swap left
    // missing must come back rather than be made anew and empty.
    backup::Toparlama toparlama =
        backup::yarimKalanGeriYuklemeyiToparla(folder, {QStringLiteral("DATA.FDB"), QStringLiteral("DOSYA.FDB")});
    // What a rebuild cut short left: a backup and a restored copy beside
    // each file, often tens of megabytes.
    toparlama.kayitlar << maintenance::yarimKalanBakimiTemizle(
        {folder + QStringLiteral("DATA.FDB"), folder + QStringLiteral("DOSYA.FDB")});
    // Calling an empty std::function throws, so the callback is tested first; it is also left
    // alone when there is nothing to report.
    if (bildir && (!toparlama.mesaj.isEmpty() || !toparlama.kayitlar.isEmpty()))
        bildir(toparlama);
    // From here on databases are named through the route, which decides between the server and the
    // embedded engine. The repairs above work on the plain folder.
    const QString route = ServerModuVeritabaniAdi(folder, serverPort);
    const bool server = !gomuluMotor(route);
    const QString data = route + QStringLiteral("DATA.FDB");
    const QString dosya = route + QStringLiteral("DOSYA.FDB");
    for (const auto& [file, section] :
         {std::pair{data, QStringLiteral("DATA.FDB")}, std::pair{dosya, QStringLiteral("DOSYA.FDB")}}) {
        // A creation cut short (a kill, a power cut) left its temporary file.
        QFile::remove(veritabaniDosyasi(yapimAdi(file)));
        // An existing database is left as it is; only a missing one is created, each from the
        // script section that bears its file name.
        if (!QFile::exists(veritabaniDosyasi(file)))
            CreateDatabase(file, section, QStringLiteral("PXW_TURK"), QStringLiteral("WIN1254"));
    }

    fb::ConnectParams params;
    params.database = data;
    params.user = QStringLiteral("SYSDBA");
    params.password = session::oturum().VeritabaniSifresi;
    params.lcCtype = session::oturum().VeritabaniCharset;
    {
        // The trial connection: the server refuses a wrong password itself; the
        // embedded engine has the verifier checked instead.
        fb::Attachment trial(params);
        if (!server) {
            fb::Transaction transaction(trial, fb::TransactionOptions{.readOnly = true});
            const YoneticiSifresi answer = yoneticiSifresiKontrol(transaction, params.password);
            // Ended before the answer is judged, so no transaction is open on the trial connection
            // when the login error is raised.
            transaction.commit();
            if (answer == YoneticiSifresi::Yanlis)
                girisHatasi(data);
        }
    }
    // Reached only after the trial has passed, so a wrong password leaves the parameters of both
    // connections as they were. The two sets differ in the database name alone; DOSYA.FDB itself
    // is not tried here.
    Ana_DB.params = params;
    params.database = dosya;
    Dosya_DB.params = params;
}

} // namespace zv::app
