#include "app/forms/receiptnumbers.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"

#include "platform/data/dataerror.h"
#include "platform/fb/error.h"
#include "platform/fb/generator.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QElapsedTimer>

namespace zv::forms {

namespace {

const QString kGenerator = QStringLiteral("MAKBUZ_NO_GEN");

// How long a counter goes on bringing AYAR.MAKBUZ_NO up to the generator
// while other installations keep numbering.
constexpr qint64 kAynaSuresiMs = 5000;

// One atomic step of the generator and, in the same round trip, the number the
// settings row says the next receipt takes.
const QString& stepSql()
{
    static const QString sql =
        QStringLiteral("SELECT GEN_ID(%1, 1), (SELECT MAX(MAKBUZ_NO) FROM AYAR) FROM RDB$DATABASE").arg(kGenerator);
    return sql;
}

// A second step of a given size, past a settings row that is ahead.
const QString& catchUpSql()
{
    static const QString sql = QStringLiteral("SELECT GEN_ID(%1, CAST(? AS BIGINT)) FROM RDB$DATABASE").arg(kGenerator);
    return sql;
}

// The row only ever goes up to the generator's value: a row ahead of it (a
// database carried over, a hand edit) keeps its number.
const QString& aynaSql()
{
    static const QString sql = QStringLiteral("UPDATE AYAR SET MAKBUZ_NO = GEN_ID(%1, 0) "
                                              "WHERE MAKBUZ_NO IS NULL OR MAKBUZ_NO < GEN_ID(%1, 0)")
                                   .arg(kGenerator);
    return sql;
}

const QString& aynaKontrolSql()
{
    static const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM AYAR WHERE MAKBUZ_NO IS NULL OR MAKBUZ_NO < GEN_ID(%1, 0)")
            .arg(kGenerator);
    return sql;
}

const QString& siradakiSql()
{
    static const QString sql =
        QStringLiteral("SELECT GEN_ID(%1, 0), (SELECT MAX(MAKBUZ_NO) FROM AYAR) FROM RDB$DATABASE").arg(kGenerator);
    return sql;
}

// A statement of the counter, kept prepared from one receipt number to the next.
fb::Statement& hazir(data::SqlText& kayitli, fb::Transaction& transaction, const QString& sql)
{
    kayitli.set(sql);
    return kayitli.statement(transaction);
}

// The number the settings row gives the next receipt: at least 1.
qlonglong ayardakiNo(const QVariant& deger)
{
    return deger.isNull() ? 1 : std::max<qlonglong>(qlonglong(deger.value<double>()), 1);
}

// A read of the generator in the data module's key transaction, which is
// started for the call and committed again when it was not active. Errors are
// raised with the engine's codes.
qlonglong anahtarIslemindeOku(app::TD_Genel& dm, const std::function<qlonglong(fb::Transaction&)>& oku)
{
    fb::Transaction& transaction = dm.NewKodu_Tr;
    const bool started = !transaction.active();
    try {
        transaction.ensureStarted();
        const qlonglong value = oku(transaction);
        if (started)
            transaction.commit();
        return value;
    } catch (...) {
        if (started)
            transaction.rollbackQuietly();
        throw;
    }
}

bool kilitCatismasi(const fb::Error& error)
{
    return error.hasCode(isc_lock_conflict) || error.hasCode(isc_update_conflict) || error.hasCode(isc_deadlock)
        || error.hasCode(isc_lock_timeout);
}

// AYAR.MAKBUZ_NO goes up to the generator's value (the next number) unless it
// shows it already or more, in the given transaction (nowait). False when
// another installation holds the row: that one is writing the mirror now.
bool aynayiYaz(fb::Statement& update)
{
    try {
        update.execute();
        return true;
    } catch (const fb::Error& error) {
        if (!kilitCatismasi(error))
            throw;
        return false;
    }
}

bool aynayiYaz(fb::Transaction& transaction)
{
    fb::Statement update(transaction, aynaSql(), fb::ParamStyle::Positional);
    return aynayiYaz(update);
}

// Whether AYAR.MAKBUZ_NO shows the generator's value, read in the data module's
// read-committed Ana_Tr, which sees every commit at once (no row is locked,
// nothing is written).
bool aynaGuncel(app::TD_Genel& dm)
{
    const QVariant geride = fb::singleValue(hazir(dm.MakbuzAynaKontrol_SQL, dm.Ana_Tr, aynaKontrolSql()));
    return geride.toInt() == 0;
}

// Brings AYAR.MAKBUZ_NO up to the generator after this counter's own write (or
// when it had none). Counters numbering at the same moment all want this one
// row, and none waits for it: a counter that finds the row held leaves it to the
// holder, and every writer looks again after its commit, so a number drawn while
// the row was held is taken up by the holder's next look. The row is written
// only while it is behind, in short transactions of their own.
void aynayiTamamla(app::TD_Genel& dm)
{
    QElapsedTimer waited;
    waited.start();
    while (!aynaGuncel(dm) && waited.elapsed() < kAynaSuresiMs) {
        fb::Transaction transaction(dm.Ana_DB.attachment());
        try {
            const bool yazildi = aynayiYaz(transaction);
            if (!yazildi) {
                transaction.rollbackQuietly();
                return;
            }
            transaction.commit();
        } catch (...) {
            transaction.rollbackQuietly();
            throw;
        }
    }
}

// The number for a new receipt and the mirror written in one short transaction
// (one commit), when the key transaction is free; otherwise the number alone in
// it as before, and the mirror on its own.
qlonglong numaraVeAyna(app::TD_Genel& dm)
{
    fb::Transaction& transaction = dm.NewKodu_Tr;
    if (transaction.active()) {
        const qlonglong number = MakbuzNumarasiCek(dm.MakbuzNoCek_SQL, transaction);
        aynayiTamamla(dm);
        return number;
    }
    qlonglong number = 0;
    try {
        transaction.start();
        number = MakbuzNumarasiCek(dm.MakbuzNoCek_SQL, transaction);
        if (MakbuzAynasiniYaz(dm.MakbuzAyna_SQL, transaction))
            transaction.commit();
        else
            transaction.rollback();
    } catch (...) {
        transaction.rollbackQuietly();
        throw;
    }
    aynayiTamamla(dm);
    return number;
}

// The settings data set shows the current row again, unless a form is editing it.
void ayariYenile(app::TD_Genel& dm)
{
    data::EditableDataSet& ayar = dm.Ayar_Ds;
    if (ayar.active() && !ayar.editing() && !ayar.isEmpty())
        ayar.refresh();
}

QString tamSayiMetni(double number)
{
    return QString::number(number, 'f', 0);
}

} // namespace

void SifirDoldur(const QString& front, const QString& body, int length, QString& result, const QString& place)
{
    const qsizetype count = length - body.size() - front.size();
    const QString zeros = count > 0 ? QString(count, QLatin1Char('0')) : QString();
    if (app::TurkceBuyukHarf(place) == u"SOL")
        result = front + zeros + body;
    else
        result = zeros + front + body;
}

void MakbuzNoOlustur(const QString& kind, const QString& prefix, const QString& suffix, double number, int length,
                     QString& result)
{
    if (app::TurkceBuyukHarf(kind) == u"MAKBUZ" && !app::D_Genel)
        throw data::DataError(QStringLiteral("MakbuzNoOlustur: veri modülü yok"));
    if (app::TurkceBuyukHarf(kind) == u"MAKBUZ")
        MakbuzNoOlustur(*app::D_Genel, kind, prefix, suffix, number, length, result);
    else
        SifirDoldur(prefix, tamSayiMetni(number) + suffix, length, result, QStringLiteral("sol"));
}

void MakbuzNoOlustur(app::TD_Genel& dataModule, const QString& kind, const QString& prefix, const QString& suffix,
                     double number, int length, QString& result)
{
    if (app::TurkceBuyukHarf(kind) != u"MAKBUZ") {
        SifirDoldur(prefix, tamSayiMetni(number) + suffix, length, result, QStringLiteral("sol"));
        return;
    }
    const QString text = MakbuzNoMetni(prefix, suffix, numaraVeAyna(dataModule), length);
    ayariYenile(dataModule);
    result = text;
}

qlonglong MakbuzNumarasiCek(data::SqlText& kayitli, fb::Transaction& transaction)
{
    fb::Statement& step = hazir(kayitli, transaction, stepSql());
    step.execute();
    if (!step.fetch())
        throw data::DataError(QStringLiteral("MakbuzNumarasiCek: the generator gave no value"));
    const qlonglong number = step.value(0).toLongLong() - 1;
    const qlonglong floor = ayardakiNo(step.value(1));
    step.close();
    if (number >= floor)
        return number;
    // The settings row is ahead: one more step takes the generator past it. The
    // numbers of a step are its caller's alone, the last of them this one.
    fb::Statement catchUp(transaction, catchUpSql(), fb::ParamStyle::Positional);
    catchUp.setParam(0, floor - number);
    return fb::singleValue(catchUp).toLongLong() - 1;
}

bool MakbuzAynasiniYaz(data::SqlText& kayitli, fb::Transaction& transaction)
{
    return aynayiYaz(hazir(kayitli, transaction, aynaSql()));
}

QString MakbuzNoMetni(const QString& prefix, const QString& suffix, qlonglong number, int length)
{
    QString text;
    SifirDoldur(prefix, QString::number(number) + suffix, length, text, QStringLiteral("sol"));
    return text;
}

qlonglong SiradakiMakbuzNo(app::TD_Genel& dataModule)
{
    return anahtarIslemindeOku(dataModule, [](fb::Transaction& transaction) {
        fb::Statement read(transaction, siradakiSql(), fb::ParamStyle::Positional);
        read.execute();
        if (!read.fetch())
            return qlonglong(1);
        return std::max(read.value(0).toLongLong(), ayardakiNo(read.value(1)));
    });
}

void MakbuzUreteciniAyarla(app::TD_Genel& dataModule, qlonglong number)
{
    fb::Transaction transaction(dataModule.Ana_DB.attachment());
    try {
        fb::Statement set(transaction,
                          QStringLiteral("SET GENERATOR %1 TO %2").arg(kGenerator, QString::number(number)));
        set.execute();
        transaction.commit();
    } catch (...) {
        transaction.rollback();
        throw;
    }
}

void MakbuzNoAyaraYaz(app::TD_Genel& dataModule)
{
    aynayiTamamla(dataModule);
    ayariYenile(dataModule);
}

} // namespace zv::forms
