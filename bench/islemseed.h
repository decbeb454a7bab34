// The database the transaction benches measure on: an installation home of its
// own (a temporary folder) whose DATA.FDB holds 1,000,000 transactions.
//
// Seeding a million rows takes a while: the seeded DATA.FDB is kept in
// $ZELVANOR_BENCH_SEED (default: zelvanor-islem-bench-1m-2 in the temporary
// folder) and copied from there on later runs. The folder's name changes with
// what the seed holds, so that a seed of an earlier kind is never reused.
#pragma once

#include "bench/benchcommon.h"

#include "app/data/d_genel.h"
#include "app/data/schemaupgrade.h"
#include "app/forms/formats.h"
#include "app/session/loginstate.h"

#include "platform/fb/attachment.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/widgets/messagebox.h"
#include "tests/support/closedport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace zv::bench {

constexpr int kSeedRows = 1000000;
constexpr int kCustomers = 30000;
// The accounts: two of each kind (1 Nakit, 2 Banka, 3 POS, 4 Kredi Kartı), keys
// 1-8, kind k holding the keys 2k-1 and 2k.
constexpr int kAccounts = 8;

inline QString shareFolder()
{
    const QString share = qEnvironmentVariable("ZELVANOR_SHARE");
    return share.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../share") : share;
}

inline QString seedFolder()
{
    const QString folder = qEnvironmentVariable("ZELVANOR_BENCH_SEED");
    return folder.isEmpty() ? QDir::temp().filePath(QStringLiteral("zelvanor-islem-bench-1m-2")) : folder;
}

// A million transactions of 30,000 customers over four types (the first takes
// seven in ten), dates over four years up to 10 May 2024 at times through the
// office day, receipt and invoice numbers of their own. Nine in ten are
// collected and six in seven paid on, by all four kinds in turn; one in five of
// each names no account, the others one of the two accounts of the kind.
inline void seed(fb::Attachment& db, int rows = kSeedRows)
{
    for (int tur = 1; tur <= 4; ++tur)
        db.executeImmediate(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, UCRET_ORANI, UCRET_TUTARI, "
                                           "BEDELSIZ) VALUES (%1, 'TÜR %1', 2, 1.5, 0)")
                                .arg(tur));
    const char* const kinds[] = {"NAKİT", "BANKA", "POS", "KREDİ KARTI"};
    for (int hesap = 1; hesap <= kAccounts; ++hesap)
        db.executeImmediate(QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM, ODEME, TAHSILAT) VALUES (%1, %2, "
                                           "'%3 %4', 1, 1)")
                                .arg(hesap)
                                .arg((hesap + 1) / 2)
                                .arg(QString::fromUtf8(kinds[(hesap - 1) / 2]))
                                .arg(hesap));
    // The customer table is filled once at the end, as the schema upgrade does,
    // rather than row by row through its trigger; the indexes of ISLEM other
    // than its key are built once at the end too (row by row, their random
    // page writes take many times longer).
    QStringList indexes;
    {
        fb::Transaction tr(db);
        fb::Statement list(tr,
                           QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME "
                                          "= 'ISLEM' AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$INDEX_NAME NOT "
                                          "IN (SELECT RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS WHERE "
                                          "RDB$INDEX_NAME IS NOT NULL)"));
        list.execute();
        while (list.fetch())
            indexes << list.value(0).toString();
        list.close();
        tr.commit();
    }
    for (const QString& index : indexes)
        db.executeImmediate(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(index));
    db.executeImmediate(QStringLiteral("ALTER TRIGGER ISLEM_MUSTERI_IZLE INACTIVE"));
    db.executeImmediate(
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE C INTEGER; DECLARE TT INTEGER; DECLARE OT INTEGER; BEGIN "
            "WHILE (I <= %1) DO BEGIN "
            "C = MOD(I * 7919, %2); TT = MOD(I, 4) + 1; OT = MOD(I / 3, 4) + 1; "
            "INSERT INTO ISLEM (BLKODU, BLITKODU, TARIH, SAAT, MAKBUZ_NO, ADI_SOYADI, TESISAT_NO, FATURA_NO, TUTAR_ANA, "
            "TUTAR_UCRET, TUTAR_KOMISYON, TUTAR_TOPLAM, TAHSIL_EDILDI, TAHSILAT_TIPI, TAHSILAT_HESABI_BLKODU, ODENDI, "
            "ODEME_TIPI, ODEME_HESABI_BLKODU, BEDELSIZ, KAYDEDEN, DEGISTIREN, DEGISTIRME_TARIHI, YAZDIRILDI) "
            "VALUES (:I, IIF(MOD(:C, 10) < 7, 1, MOD(:C, 3) + 2), DATEADD(-MOD(:I, 1500) DAY TO DATE '2024-05-10'), "
            "DATEADD(MOD(:I * 37, 36000) SECOND TO TIME '08:00'), 'S' || LPAD(:I, 8, '0'), 'MÜŞTERİ ' || :C, "
            "'TS-' || :C, 'F' || :I, 100, 3.5, 0, 103.5, IIF(MOD(:I, 10) < 9, 1, 0), :TT, "
            "IIF(MOD(:I, 5) = 0, NULL, 2 * :TT - MOD(:I / 4, 2)), IIF(MOD(:I, 7) < 6, 1, 0), :OT, "
            "IIF(MOD(:I, 5) = 1, NULL, 2 * :OT - MOD(:I / 12, 2)), 0, 'SYSDBA', 'SYSDBA', DATE '2024-05-10', "
            "IIF(MOD(:I, 3) = 0, 0, 1)); "
            "I = I + 1; END END")
            .arg(rows)
            .arg(kCustomers));
    for (const QString& index : indexes)
        db.executeImmediate(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(index));
    db.executeImmediate(QStringLiteral("SET GENERATOR ISLEM_GEN TO %1").arg(rows));
    db.executeImmediate(QStringLiteral(
        "INSERT INTO ISLEM_MUSTERI (BLITKODU, ADI_SOYADI, TESISAT_NO, SONTARIH) SELECT BLITKODU, ADI_SOYADI, "
        "TESISAT_NO, MAX(TARIH) FROM ISLEM GROUP BY BLITKODU, ADI_SOYADI, TESISAT_NO"));
    db.executeImmediate(QStringLiteral("ALTER TRIGGER ISLEM_MUSTERI_IZLE ACTIVE"));
}

// A message box would wait for a user who is not there: each one is printed on
// the standard error and answered OK, or, when it means the measured action
// failed (a check that stops a save), ends the run with exit code 3.
enum class MessageBoxes { Answer, EndRun };
inline void printMessageBoxes(MessageBoxes then)
{
    widgets::setMessageBoxPresenter([then](const widgets::MessageBoxRequest& request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        if (then == MessageBoxes::EndRun)
            std::exit(3);
        return QMessageBox::Ok;
    });
}

// The installation home with the seeded DATA.FDB (seeded on the first run and
// kept), the login state of SYSDBA in server mode, and the data module open on
// it. The schema upgrade runs as the server's login runs it, so a kept seed of
// an earlier schema comes along.
class SeededHome
{
public:
    SeededHome() = default;
    // A home of a smaller database seeded afresh (for short runs): the kept
    // seed is neither used nor written.
    explicit SeededHome(int rows)
        : m_rows(rows)
    {}

    // False (with the reason on the standard error) when the home cannot be made.
    bool open(app::TD_Genel& dm)
    {
        qputenv("ZELVANOR_HOME", m_home.path().toUtf8());
        const QString dataFolder = m_home.filePath(QStringLiteral("Data"));
        QDir().mkpath(dataFolder);
        if (!QFile::copy(QDir(shareFolder()).filePath(QStringLiteral("mts.azt")),
                         m_home.filePath(QStringLiteral("mts.azt")))) {
            std::fprintf(stderr, "the schema archive is missing in %s (set ZELVANOR_SHARE)\n",
                         qPrintable(shareFolder()));
            return false;
        }
        const QString seedData = QDir(seedFolder()).filePath(QStringLiteral("DATA.FDB"));
        const bool seeded = m_rows == kSeedRows && QFile::exists(seedData);
        if (seeded) {
            std::printf("using the seeded database %s\n", qPrintable(seedData));
            if (!QFile::copy(seedData, QDir(dataFolder).filePath(QStringLiteral("DATA.FDB")))) {
                std::fprintf(stderr, "cannot copy %s\n", qPrintable(seedData));
                return false;
            }
        }

        namespace session = zv::session;
        session::oturum().VeritabaniSifresi = QStringLiteral("masterkey");
        session::oturum().VeritabaniYolu = dataFolder + QLatin1Char('/');
        session::oturum().VeritabaniCharset = QStringLiteral("WIN1254");
        session::oturum().VeritabaniCollate = QStringLiteral("PXW_TURK");
        session::oturum().KullaniciAdi = QStringLiteral("SYSDBA");
        session::oturum().SysdbaMi = true;
        session::oturum().MesajTipi = 1;
        session::oturum().SunucuTarihSaati = QDateTime(QDate(2024, 5, 10), QTime(10, 0));
        forms::ParaFormatiAyarla(2, QStringLiteral("TL"));

        dm.ServerModuHazirla(zv::test::closedPort());
        dm.Ana_DB.open();
        dm.Dosya_DB.open();
        fb::Attachment& db = dm.Ana_DB.attachment();
        if (!seeded) {
            // The settings row with receipt numbers typed by the user.
            dm.Ayar_Ds.open();
            dm.Ayar_Ds.insert();
            dm.Ayar_Ds.fieldByName(QStringLiteral("MAKBUZ_OTONO")).setValue(0);
            dm.Ayar_Ds.post();
            dm.Ayar_Ds.close();
            std::printf("seeding %d transactions%s...\n", m_rows, m_rows == kSeedRows ? " (once)" : "");
            std::fflush(stdout);
            const double seconds = secondsOf([&] { seed(db, m_rows); });
            std::printf("seeded in %.1f s\n", seconds);
            if (m_rows != kSeedRows)
                return upgrade(dm);
            dm.Dosya_DB.close();
            dm.Ana_DB.close();
            QDir().mkpath(seedFolder());
            if (!QFile::copy(QDir(dataFolder).filePath(QStringLiteral("DATA.FDB")), seedData))
                std::fprintf(stderr, "could not keep the seed in %s\n", qPrintable(seedData));
            dm.Ana_DB.open();
            dm.Dosya_DB.open();
        }
        return upgrade(dm);
    }

    QString path() const { return m_home.path(); }
    // How long the schema upgrade took on opening (next to nothing when the
    // seed already holds the shipped schema).
    double upgradeSeconds() const { return m_upgradeSeconds; }

private:
    bool upgrade(app::TD_Genel& dm)
    {
        m_upgradeSeconds = secondsOf([&] {
            fb::Transaction tr(dm.Ana_DB.attachment());
            app::SemaAdimlariniUygula(tr, app::SemaAdimlari(), session::oturum().VeritabaniCollate);
            tr.commit();
        });
        return true;
    }

    QTemporaryDir m_home;
    const int m_rows = kSeedRows;
    double m_upgradeSeconds = 0;
};

} // namespace zv::bench
