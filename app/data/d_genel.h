#pragma once

#include "app/data/dbconnection.h"
#include "app/data/formhooks.h"
#include "app/data/servermode.h"

#include "platform/data/datasource.h"
#include "platform/data/editabledataset.h"
#include "platform/data/query.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QObject>
#include <QString>

class QTimer;

namespace zv::backup {
struct Toparlama;
}

#include <functional>
#include <stdexcept>

namespace zv::app {

// The data module: the database objects the whole program shares. It owns the
// connections to DATA.FDB and DOSYA.FDB with their transactions, the data sets
// of the settings row, the personnel, departments and rights and the stored
// files, a few free queries other forms borrow, and the creation of a database
// from the schema script archive. Creating it opens nothing: the login fills in
// the connection parameters and connects.
//
// Its rules that involve forms (the settings form, the personnel card, the
// rights and department forms, the main window) act through the form slots
// below, which those forms fill while they exist.
// Creating a database failed for want of disk space.
class DiskDoluHatasi : public std::runtime_error
{
public:
    explicit DiskDoluHatasi(const QString& klasor);
};

// The temporary name a database is made under before it is renamed into place.
QString yapimAdi(const QString& databaseName);

class TD_Genel : public QObject
{
    Q_OBJECT

public:
    explicit TD_Genel(QObject* parent = nullptr);
    ~TD_Genel() override;

    // ---- connections and transactions (all read_committed, rec_version, nowait)
    DbConnection Ana_DB{QStringLiteral("Ana_DB")};
    DbConnection Dosya_DB{QStringLiteral("Dosya_DB")};
    DbConnection CreateDatabase_DB{QStringLiteral("CreateDatabase_DB")};

    fb::Transaction Ana_Tr{Ana_DB.attachment()};
    fb::Transaction NewKodu_Tr{Ana_DB.attachment()}; // generator and server-time reads
    fb::Transaction Personel_Tr{Ana_DB.attachment()};
    fb::Transaction Dosya_Tr{Dosya_DB.attachment()};
    fb::Transaction CreateDatabase_Tr{CreateDatabase_DB.attachment()};

    // ---- data sets and statements
    data::EditableDataSet Ayar_Ds{Ana_Tr};
    data::Query Ayar_Q{Ana_Tr};
    data::Query Genel_Q{Ana_Tr};
    data::Query Mesaj_Q{Ana_Tr};
    data::Query Personel_Q{Ana_Tr};
    data::Query OzelGrup_Q{Ana_Tr};
    data::Query OzelAlan_Q{Ana_Tr};
    fb::Statement Genel_SQL{Ana_Tr};
    // The receipt counter's statements, kept prepared from one receipt number
    // to the next: the step of the counter and the settings row's mirror of it
    // (NewKodu_Tr), and the look whether the mirror is behind (Ana_Tr).
    data::SqlText MakbuzNoCek_SQL;
    data::SqlText MakbuzAyna_SQL;
    data::SqlText MakbuzAynaKontrol_SQL;
    data::EditableDataSet Personel_Ds{Personel_Tr};
    data::EditableDataSet PersonelGrup_Ds{Personel_Tr};
    data::EditableDataSet PersonelYetki_Ds{Personel_Tr};
    data::EditableDataSet Dosya_Ds{Dosya_Tr};
    data::EditableDataSet DosyaKayit_Ds{Dosya_Tr};

    data::DataSource Ayar_S{&Ayar_Ds};
    data::DataSource Personel_S{&Personel_Ds};
    data::DataSource PersonelGrup_S{&PersonelGrup_Ds};
    data::DataSource Dosya_S{&Dosya_Ds};
    data::DataSource DosyaKayit_S{&DosyaKayit_Ds};

    // ---- forms that may be open (see formhooks.h)
    AnaPencereKancasi* anaPencere = nullptr;
    ProgramAyarFormuKancasi* programAyarFormu = nullptr;
    PersonelKartiKancasi* personelKarti = nullptr;
    YetkiFormuKancasi* yetkiFormu = nullptr;
    DepartmanFormuKancasi* departmanFormu = nullptr;

    // Creates a database file and runs one section of the schema script archive
    // (ProgramDizini + "mts.azt") in it, with "PXW_TURK" replaced by the
    // collation and "WIN1254" by the character set: user SYSDBA with the login's
    // database password, page size 4096, that default character set. The source
    // of the database's own stored procedures is removed afterwards, and a
    // database with the table ZV_YONETICI gets the verifier of the password.
    // Fails when the file exists. The database is made under a temporary name
    // in the same folder (the name followed by ".tmp") and renamed into place
    // only when it is complete, so that a creation cut short (a failure, a kill,
    // a full disk) never leaves a file that passes for a database; a failure
    // removes what it made and raises the error, a full disk as
    // DiskDoluHatasi.
    void CreateDatabase(const QString& fileName, const QString& section, const QString& collation,
                        const QString& charset);

    // The server installation's databases: leftovers of a creation cut short
    // are removed, a restore cut short is put in order first (a database that
    // its swap left missing is put back; `bildir` is told at once what was
    // done, for the user and the error log), DATA.FDB and DOSYA.FDB in
    // session::oturum().VeritabaniYolu are created when missing, the administrator
    // password (session::oturum().VeritabaniSifresi) is checked, and Ana_DB and Dosya_DB
    // get their names and parameters (not connected yet). The files are opened
    // through the Firebird server on this computer when one answers on the port,
    // else with the embedded engine, where the password is checked against the
    // verifier kept in DATA.FDB. A wrong password raises the engine's login error.
    void ServerModuHazirla(quint16 serverPort = kFirebirdPort,
                           const std::function<void(const backup::Toparlama&)>& bildir = {});

    // Reads the settings row anew; true when the company short name or trade
    // title is missing.
    bool FirmaBilgileriEksik();

    // Saves and deletes commit retaining, which keeps the data module's
    // transactions alive all day and the engine's garbage collection waiting
    // for them. While the program is idle (every kBoslukSuresiMs once Ana_DB is
    // connected) each of Ana_Tr, Personel_Tr and Dosya_Tr that nothing holds
    // ends with a hard commit and starts again with its next statement. A
    // transaction is held while a data set on it is being edited or still has
    // rows to fetch (its cursor must stay open), while any statement on it has a
    // cursor open, and while a modal window runs.
    // The data module's own small data sets are read to their end first.
    // Answers how many transactions ended.
    int BoslukAdimi();
    static constexpr int kBoslukSuresiMs = 30000;

private:
    void ayarKur();
    void personelKur();
    void departmanKur();
    void yetkiKur();
    void dosyaKur();
    void ozelAlanKur();
    void baglantilariKur();
    void personelAfterScroll();
    void sifreKutusunuDoldur();
    void yetkiAgaciniDoldur();
    void personelKartiniDenetle();
    void anaDbBaglandi();
    // Ends the transaction when nothing on the connection holds it.
    bool islemiBitir(DbConnection& connection, fb::Transaction& transaction);

    QTimer* m_boslukZamanlayicisi = nullptr;
};

// The one data module of the program; null while none exists.
inline TD_Genel* D_Genel = nullptr;

} // namespace zv::app
