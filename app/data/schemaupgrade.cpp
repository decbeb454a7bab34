#include "app/data/schemaupgrade.h"

#include "platform/fb/error.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

namespace zv::app {

namespace {

const QString kCollate = QStringLiteral("PXW_TURK");

// A probe that fails while the named object of the system table is missing: the
// division by the count raises an error when it is zero.
QString nesneVarMi(const char* tablo, const char* kolon, const char* ad)
{
    return QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER; BEGIN I = 1 / (SELECT COUNT(*) FROM %1 WHERE %2 = "
                          "'%3'); END")
        .arg(QLatin1String(tablo), QLatin1String(kolon), QLatin1String(ad));
}

// Receipt numbers are unique as the duplicate check compares them: in Turkish
// upper case, blank numbers left out. Rows of an older database that already
// share a number stay as they are: the first row of each number (the lowest
// key) takes part in the index and the later ones are left out of it by their
// keys, so that the index can be made and every new number is checked against
// all numbers stored.
const char* const kMakbuzTekil =
    "EXECUTE BLOCK AS "
    "DECLARE LISTE VARCHAR(30000) = ''; "
    "DECLARE KOD DOUBLE PRECISION; "
    "DECLARE IFADE VARCHAR(32000); "
    "BEGIN "
    "FOR SELECT I.BLKODU FROM ISLEM I WHERE NULLIF(UPPER(I.MAKBUZ_NO), '') IS NOT NULL "
    "AND EXISTS(SELECT 1 FROM ISLEM E WHERE UPPER(E.MAKBUZ_NO) = UPPER(I.MAKBUZ_NO) AND E.BLKODU < I.BLKODU) "
    "ORDER BY I.BLKODU INTO :KOD DO "
    "LISTE = LISTE || IIF(LISTE = '', '', ',') || CAST(CAST(KOD AS BIGINT) AS VARCHAR(20)); "
    "IFADE = 'NULLIF(UPPER(MAKBUZ_NO), '''')'; "
    "IF (LISTE <> '') THEN IFADE = 'IIF(BLKODU IN (' || LISTE || '), NULL, ' || IFADE || ')'; "
    "EXECUTE STATEMENT 'CREATE UNIQUE INDEX ISLEM_MAKBUZ_NO_TEKIL ON ISLEM COMPUTED BY (' || IFADE || ')'; "
    "END";

const char* const kMusteriTablosu =
    "CREATE TABLE ISLEM_MUSTERI (BLITKODU DOUBLE PRECISION, ADI_SOYADI VARCHAR(100) COLLATE PXW_TURK, "
    "TESISAT_NO VARCHAR(50) COLLATE PXW_TURK, SONTARIH DATE)";

// Keeps ISLEM_MUSTERI in step with ISLEM: one row per type, name and
// installation number, with the latest date. A customer row that another
// transaction is changing at the same moment is left to it rather than failing
// the save.
const char* const kMusteriTetikleyicisi =
    "CREATE OR ALTER TRIGGER ISLEM_MUSTERI_IZLE FOR ISLEM ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0 AS "
    "DECLARE SON DATE; "
    "DECLARE ADET INTEGER; "
    "BEGIN "
    "IF (UPDATING AND NEW.BLITKODU IS NOT DISTINCT FROM OLD.BLITKODU AND NEW.ADI_SOYADI IS NOT DISTINCT FROM OLD.ADI_SOYADI "
    "AND NEW.TESISAT_NO IS NOT DISTINCT FROM OLD.TESISAT_NO AND NEW.TARIH IS NOT DISTINCT FROM OLD.TARIH) THEN "
    "EXIT; "
    "IF ((UPDATING OR DELETING) AND OLD.ADI_SOYADI IS NOT NULL AND OLD.BLITKODU IS NOT NULL) THEN "
    "BEGIN "
    "SELECT MAX(TARIH), COUNT(*) FROM ISLEM WHERE ADI_SOYADI = OLD.ADI_SOYADI AND BLITKODU = OLD.BLITKODU "
    "AND TESISAT_NO IS NOT DISTINCT FROM OLD.TESISAT_NO INTO :SON, :ADET; "
    "IF (ADET = 0) THEN "
    "DELETE FROM ISLEM_MUSTERI WHERE BLITKODU = OLD.BLITKODU AND ADI_SOYADI = OLD.ADI_SOYADI "
    "AND TESISAT_NO IS NOT DISTINCT FROM OLD.TESISAT_NO; "
    "ELSE "
    "UPDATE ISLEM_MUSTERI SET SONTARIH = :SON WHERE BLITKODU = OLD.BLITKODU AND ADI_SOYADI = OLD.ADI_SOYADI "
    "AND TESISAT_NO IS NOT DISTINCT FROM OLD.TESISAT_NO AND SONTARIH IS DISTINCT FROM :SON; "
    "WHEN GDSCODE lock_conflict, GDSCODE update_conflict, GDSCODE deadlock DO "
    "BEGIN "
    "END "
    "END "
    "IF ((INSERTING OR UPDATING) AND NEW.ADI_SOYADI IS NOT NULL AND NEW.BLITKODU IS NOT NULL) THEN "
    "BEGIN "
    "IF (EXISTS(SELECT 1 FROM ISLEM_MUSTERI WHERE BLITKODU = NEW.BLITKODU AND ADI_SOYADI = NEW.ADI_SOYADI "
    "AND TESISAT_NO IS NOT DISTINCT FROM NEW.TESISAT_NO)) THEN "
    "UPDATE ISLEM_MUSTERI SET SONTARIH = NEW.TARIH WHERE BLITKODU = NEW.BLITKODU AND ADI_SOYADI = NEW.ADI_SOYADI "
    "AND TESISAT_NO IS NOT DISTINCT FROM NEW.TESISAT_NO "
    "AND (SONTARIH < NEW.TARIH OR (SONTARIH IS NULL AND NEW.TARIH IS NOT NULL)); "
    "ELSE "
    "INSERT INTO ISLEM_MUSTERI (BLITKODU, ADI_SOYADI, TESISAT_NO, SONTARIH) "
    "VALUES (NEW.BLITKODU, NEW.ADI_SOYADI, NEW.TESISAT_NO, NEW.TARIH); "
    "WHEN GDSCODE lock_conflict, GDSCODE update_conflict, GDSCODE deadlock DO "
    "BEGIN "
    "END "
    "END "
    "END ";

const char* const kMusteriDoldur =
    "INSERT INTO ISLEM_MUSTERI (BLITKODU, ADI_SOYADI, TESISAT_NO, SONTARIH) "
    "SELECT BLITKODU, ADI_SOYADI, TESISAT_NO, MAX(TARIH) FROM ISLEM "
    "WHERE ADI_SOYADI IS NOT NULL AND BLITKODU IS NOT NULL GROUP BY BLITKODU, ADI_SOYADI, TESISAT_NO";

// The suffixes of the customer names of ISLEM_MUSTERI, in upper case, for the
// customer history's "the name contains the text" lookup: a name contains a
// text exactly when one of its suffixes starts with it, which the index on EK
// answers. Suffixes shorter than three letters are not kept: shorter texts are
// looked up by reading the customer rows of the type. A name's suffixes are
// added when its first customer row comes and are never removed: they are
// found again by the same name, and the lookup reaches the customer rows
// through them, so that suffixes of a name with no rows left find nothing.
// Two counters adding the same new name at once may both add its suffixes;
// the lookup's grouping takes the rows they reach once.
const char* const kMusteriEkTablosu =
    "CREATE TABLE ISLEM_MUSTERI_EK (EK VARCHAR(100) COLLATE PXW_TURK, ADI_SOYADI VARCHAR(100) COLLATE PXW_TURK)";

// Adds the suffixes of a name unless they are there already (the name's whole
// upper-case text is its first suffix); U, I and N are the block's variables.
QString musteriEkleri(const QString& ad)
{
    return QStringLiteral("U = UPPER(%1); "
                          "I = 1; "
                          "N = CHAR_LENGTH(U) - 2; "
                          "IF (NOT EXISTS(SELECT 1 FROM ISLEM_MUSTERI_EK WHERE EK = :U AND ADI_SOYADI = %1)) THEN "
                          "WHILE (I <= N) DO "
                          "BEGIN "
                          "INSERT INTO ISLEM_MUSTERI_EK (EK, ADI_SOYADI) VALUES (SUBSTRING(:U FROM :I), %1); "
                          "I = I + 1; "
                          "END ")
        .arg(ad);
}

const QString kMusteriEkDegiskenleri = QStringLiteral("DECLARE U VARCHAR(100) COLLATE PXW_TURK; "
                                                      "DECLARE I INTEGER; "
                                                      "DECLARE N INTEGER; ");

QString musteriEkTetikleyicisi()
{
    return QStringLiteral(
               "CREATE OR ALTER TRIGGER ISLEM_MUSTERI_EK_IZLE FOR ISLEM_MUSTERI ACTIVE AFTER INSERT POSITION 0 AS ")
        + kMusteriEkDegiskenleri + QStringLiteral("BEGIN IF (NEW.ADI_SOYADI IS NOT NULL) THEN BEGIN ")
        + musteriEkleri(QStringLiteral("NEW.ADI_SOYADI")) + QStringLiteral("END END ");
}

QString musteriEkDoldur()
{
    return QStringLiteral("EXECUTE BLOCK AS DECLARE AD VARCHAR(100) COLLATE PXW_TURK; ") + kMusteriEkDegiskenleri
        + QStringLiteral("BEGIN FOR SELECT DISTINCT ADI_SOYADI FROM ISLEM_MUSTERI WHERE ADI_SOYADI IS NOT NULL INTO "
                         ":AD DO BEGIN ")
        + musteriEkleri(QStringLiteral(":AD")) + QStringLiteral("END END");
}

// The distinct customer names of ISLEM, for the list's name drop-down: a name
// is added when a saved transaction brings one the table does not hold yet.
// When a transaction of a name is deleted or renamed, the name is marked SUPHELI
// (it may have no transaction left) rather than removed: a removal racing with
// another counter's save of the same name could lose it. The reader checks
// only the marked names against ISLEM; a mark that another transaction is
// setting at the same moment is left to it.
const char* const kAdTablosu = "CREATE TABLE ISLEM_ADLAR (ADI_SOYADI VARCHAR(100) COLLATE PXW_TURK, SUPHELI SMALLINT)";

const char* const kAdTetikleyicisi =
    "CREATE OR ALTER TRIGGER ISLEM_ADLAR_IZLE FOR ISLEM ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 1 AS "
    "BEGIN "
    "IF (UPDATING AND NEW.ADI_SOYADI IS NOT DISTINCT FROM OLD.ADI_SOYADI) THEN "
    "EXIT; "
    "IF (UPDATING OR DELETING) THEN "
    "BEGIN "
    "UPDATE ISLEM_ADLAR SET SUPHELI = 1 WHERE ADI_SOYADI IS NOT DISTINCT FROM OLD.ADI_SOYADI AND SUPHELI IS NULL; "
    "WHEN GDSCODE lock_conflict, GDSCODE update_conflict, GDSCODE deadlock DO "
    "BEGIN "
    "END "
    "END "
    "IF ((INSERTING OR UPDATING) AND NOT EXISTS(SELECT 1 FROM ISLEM_ADLAR WHERE ADI_SOYADI IS NOT DISTINCT FROM "
    "NEW.ADI_SOYADI)) THEN "
    "INSERT INTO ISLEM_ADLAR (ADI_SOYADI) VALUES (NEW.ADI_SOYADI); "
    "END ";

const char* const kAdDoldur = "INSERT INTO ISLEM_ADLAR (ADI_SOYADI) SELECT ADI_SOYADI FROM ISLEM GROUP BY ADI_SOYADI";

QString komut(int sira, const QString& metin)
{
    return QStringLiteral("%1)").arg(sira) + metin + QStringLiteral("*|");
}

QString komut(int sira, const char* metin)
{
    return komut(sira, QString::fromUtf8(metin));
}

void komutlariCalistir(fb::Transaction& transaction, const QStringList& satirlar, const QString& collate)
{
    static const QString kSon = QStringLiteral("*|");
    QString metin = satirlar.join(QString()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).trimmed();
    while (!metin.isEmpty()) {
        const qsizetype son = metin.indexOf(kSon);
        if (son < 0)
            return; // no further complete statement
        QString komutMetni = metin.mid(2, son - 2);
        metin = metin.mid(son + kSon.size());
        komutMetni.replace(kCollate, collate);
        try {
            fb::Statement calistir(transaction, komutMetni, fb::ParamStyle::Positional);
            calistir.execute();
        } catch (const fb::Error&) {
            // A statement that fails is skipped; the next one follows.
        }
    }
}

} // namespace

QList<SemaAdimi> SemaAdimlari()
{
    return {
        {QStringLiteral("1.01.01"), {QStringLiteral("SELECT * FROM ISLEM")}},
        {QStringLiteral("1.01.02"),
         {nesneVarMi("RDB$INDICES", "RDB$INDEX_NAME", "ISLEM_MAKBUZ_NO_TEKIL"), komut(1, kMakbuzTekil)}},
        {QStringLiteral("1.01.03"),
         {QStringLiteral("SELECT * FROM ISLEM_MUSTERI"), komut(1, kMusteriTablosu),
          komut(2, "CREATE INDEX ISLEM_MUSTERI_ANAHTAR ON ISLEM_MUSTERI (BLITKODU, ADI_SOYADI)")}},
        {QStringLiteral("1.01.04"),
         {nesneVarMi("RDB$TRIGGERS", "RDB$TRIGGER_NAME", "ISLEM_MUSTERI_IZLE"), komut(1, kMusteriTetikleyicisi),
          komut(2, "DELETE FROM ISLEM_MUSTERI"), komut(3, kMusteriDoldur)}},
        {QStringLiteral("1.01.05"),
         {nesneVarMi("RDB$INDICES", "RDB$INDEX_NAME", "ISLEM_BLKODU_AZALAN"),
          komut(1, "CREATE DESCENDING INDEX ISLEM_BLKODU_AZALAN ON ISLEM (BLKODU)")}},
        // The list's filters on the customer name and the receipt numbers compare
        // in Turkish upper case under the login's collation: indexes on exactly
        // those expressions, so that a narrow filter does not read every row. The
        // payment and collection analysis and the list's account filters pick
        // the transactions of one account, or of a kind without an account.
        {QStringLiteral("1.01.06"),
         {nesneVarMi("RDB$INDICES", "RDB$INDEX_NAME", "ISLEM_ODEME_HESABI"),
          komut(1, "CREATE INDEX ISLEM_ADI_SOYADI_BUYUK ON ISLEM COMPUTED BY (UPPER(ADI_SOYADI COLLATE PXW_TURK))"),
          komut(2, "CREATE INDEX ISLEM_MAKBUZ_NO_BUYUK ON ISLEM COMPUTED BY (UPPER(MAKBUZ_NO COLLATE PXW_TURK))"),
          komut(3, "CREATE INDEX ISLEM_TAHSILAT_HESABI ON ISLEM (TAHSILAT_HESABI_BLKODU, TAHSILAT_TIPI)"),
          komut(4, "CREATE INDEX ISLEM_ODEME_HESABI ON ISLEM (ODEME_HESABI_BLKODU, ODEME_TIPI)")}},
        // The names of the list's name drop-down, kept by a trigger: the table
        // first, filled once it is committed.
        {QStringLiteral("1.01.07"),
         {QStringLiteral("SELECT * FROM ISLEM_ADLAR"), komut(1, kAdTablosu),
          komut(2, "CREATE INDEX ISLEM_ADLAR_ADI ON ISLEM_ADLAR (ADI_SOYADI)")}},
        {QStringLiteral("1.01.08"),
         {nesneVarMi("RDB$TRIGGERS", "RDB$TRIGGER_NAME", "ISLEM_ADLAR_IZLE"), komut(1, kAdTetikleyicisi),
          komut(2, "DELETE FROM ISLEM_ADLAR"), komut(3, kAdDoldur)}},
        // The search's newest-first order with the name reversed reads this
        // index instead of sorting every matching row.
        {QStringLiteral("1.01.09"),
         {nesneVarMi("RDB$INDICES", "RDB$INDEX_NAME", "ISLEM_TARIH_SAAT_AD_AZALAN"),
          komut(1, "CREATE DESCENDING INDEX ISLEM_TARIH_SAAT_AD_AZALAN ON ISLEM (TARIH, SAAT, ADI_SOYADI)")}},
        // The customer names' suffixes of the customer history: the table first,
        // filled once it is committed.
        {QStringLiteral("1.01.10"),
         {QStringLiteral("SELECT * FROM ISLEM_MUSTERI_EK"), komut(1, kMusteriEkTablosu),
          komut(2, "CREATE INDEX ISLEM_MUSTERI_EK_EK ON ISLEM_MUSTERI_EK (EK)")}},
        {QStringLiteral("1.01.11"),
         {nesneVarMi("RDB$TRIGGERS", "RDB$TRIGGER_NAME", "ISLEM_MUSTERI_EK_IZLE"), komut(1, musteriEkTetikleyicisi()),
          komut(2, "DELETE FROM ISLEM_MUSTERI_EK"), komut(3, musteriEkDoldur())}},
    };
}

bool SemaAdimiUygulanmis(fb::Transaction& transaction, const SemaAdimi& adim)
{
    try {
        fb::Statement yokla(transaction, adim.satirlar.front(), fb::ParamStyle::Positional);
        yokla.execute();
        return true;
    } catch (const fb::Error&) {
        return false;
    }
}

void SemaAdimlariniUygula(fb::Transaction& transaction, const QList<SemaAdimi>& adimlar, const QString& collate)
{
    if (!transaction.active())
        transaction.start();
    for (const SemaAdimi& adim : adimlar) {
        if (adim.satirlar.isEmpty())
            continue;
        if (!SemaAdimiUygulanmis(transaction, adim))
            komutlariCalistir(transaction, adim.satirlar.mid(1), collate);
        if (transaction.active())
            transaction.commitRetaining();
    }
}

} // namespace zv::app
