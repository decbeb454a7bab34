/*
 * Runs a list statement and its count on a worker, then lets a data set serve the rows read ahead
 * and carry on from the still open cursor. calistir starts isiYap on the worker, and bitti tells
 * when ArkaPlanSorgusu may be opened.
 */
#include "app/lists/backgroundrun.h"

namespace zv::lists {

ArkaPlanCalismasi::ArkaPlanCalismasi(const fb::ConnectParams& baglanti, QObject* parent)
    : QObject(parent)
    , m_baglanti(baglanti)
    , m_tr(m_db, fb::TransactionOptions{.readOnly = true})
    , m_liste(m_tr)
    , m_is(m_db)
{
    connect(&m_is, &DurdurulabilirIs::bitti, this, [this](std::exception_ptr error) {
        // A release that birak had to put off happens before bitti goes out.
        if (std::exchange(m_birakilacak, false))
            birak();
        emit bitti(error);
    });
}

ArkaPlanCalismasi::~ArkaPlanCalismasi() = default;

bool ArkaPlanCalismasi::calistir(const QString& listeSql, const QString& sayimSql, int ondenSatir)
{
    if (m_is.suruyor())
        return false;
    // Old results go first, so a failed run leaves no earlier count behind.
    m_onde.clear();
    m_sayi = 0;
    m_liste.close();
    return m_is.baslat(m_baglanti, [this, listeSql, sayimSql, ondenSatir] { isiYap(listeSql, sayimSql, ondenSatir); });
}

void ArkaPlanCalismasi::isiYap(const QString& listeSql, const QString& sayimSql, int ondenSatir)
{
    try {
        // A transaction per run: each search sees what was committed before it.
        if (m_tr.active())
            m_tr.commit();
        // A stop asked for between two statements is noticed here, before the next one begins.
        m_is.durdurulduysaBitir();
        m_liste.prepare(listeSql, fb::ParamStyle::Positional);
        m_liste.execute();
        // The limit is tested before the fetch: with 50, row 51 stays in the cursor instead of
        // being fetched and lost.
        for (int n = 0; n < ondenSatir && m_liste.fetch(); ++n) {
            QVector<QVariant> satir;
            satir.reserve(m_liste.columnCount());
            for (int c = 0; c < m_liste.columnCount(); ++c)
                satir.append(m_liste.value(c));
            m_onde.push_back(std::move(satir));
        }
        m_is.durdurulduysaBitir();
        // A statement of its own, so the list's cursor stays open for the later rows.
        fb::Statement sayim(m_tr, sayimSql, fb::ParamStyle::Positional);
        sayim.execute();
        m_sayi = sayim.fetch() ? sayim.value(0).toInt() : 0;
        sayim.close();
    } catch (...) {
        m_liste.close();
        m_tr.rollbackQuietly();
        throw;
    }
}

void ArkaPlanCalismasi::birak()
{
    if (m_is.suruyor()) {
        m_birakilacak = true;
        m_is.durdur();
        return;
    }
    // Cursor, transaction, attachment: each one needs the next, so they end in this order.
    m_liste.close();
    m_tr.rollbackQuietly();
    m_is.baglantiyiBirak();
}

void ArkaPlanCalismasi::iptalEt()
{
    m_is.durdur();
}

void ArkaPlanSorgusu::executeSelect(fb::Statement&)
{
    // The rows are moved out, so one run can supply them only once.
    m_onde = m_calisma.ondekiSatirlar();
    m_siradaki = 0;
}

void ArkaPlanSorgusu::closeSource()
{
    m_onde.clear();
    m_siradaki = 0;
    data::Query::closeSource();
}

bool ArkaPlanSorgusu::fetchRow(data::Values& values)
{
    if (m_siradaki < m_onde.size()) {
        const QVector<QVariant>& satir = m_onde[m_siradaki++];
        for (int c = 0; c < satir.size(); ++c)
            storeColumn(values, c, satir[c]);
        return true;
    }
    fb::Statement& liste = m_calisma.liste();
    // The run test stands first, because during a new run the cursor belongs to the worker.
    if (m_calisma.suruyor() || !liste.fetch())
        return false;
    for (int c = 0; c < liste.columnCount(); ++c)
        storeColumn(values, c, liste.value(c));
    return true;
}

data::DataSet::Fetched ArkaPlanSorgusu::fetchRecord(data::PackedRecordWriter& packed, data::Values& values)
{
    // Every row as values: the data set's own statement holds no rows.
    return data::DataSet::fetchRecord(packed, values);
}

} // namespace zv::lists
