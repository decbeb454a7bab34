// Measures the transaction form as a user meets it, on an ISLEM table that
// already holds 1,000,000 transactions, against the same rows stored directly
// through the client library in the same process, and prints the figures.
//
// One form window saves 3,000 transactions one after another. A save counts
// everything the user waits for: the start of the record (its key and
// defaults), the typing (the values and the type picked again, so the fee
// follows the amount), the post (the checks, the audit fields, the INSERT and
// the commit) and everything the form does after it until control is back in
// the event loop (the recent transactions among it). The direct side takes a
// key from ISLEM_GEN, executes the prepared INSERT of the same row and commits
// retaining. Saves alternate between the sides; the figures are the means (and
// medians) over saves 1-10, 991-1,000 and 2,991-3,000 of the window (goal: the
// ratio of the means 1.5 at most).
//
// Then, at the same size: the customer history for a name (goal: under 50 ms)
// and the previous and next record steps of the form (goal: under 50 ms each).
//
// The seeded database: bench/islemseed.h.
#include "bench/islemseed.h"

#include "app/data/d_genel.h"
#include "app/forms/formats.h"
#include "app/records/k_islemf.h"
#include "app/session/loginstate.h"

#include "platform/data/editabledataset.h"
#include "platform/fb/attachment.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/widgets/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using zv::bench::kCustomers;
using zv::bench::kSeedRows;
using zv::bench::secondsOf;

constexpr int kSaves = 3000;

const QStringList kColumns = {
    QStringLiteral("BLKODU"),
    QStringLiteral("BLITKODU"),
    QStringLiteral("TARIH"),
    QStringLiteral("SAAT"),
    QStringLiteral("MAKBUZ_NO"),
    QStringLiteral("ADI_SOYADI"),
    QStringLiteral("TESISAT_NO"),
    QStringLiteral("FATURA_NO"),
    QStringLiteral("TUTAR_ANA"),
    QStringLiteral("TUTAR_UCRET"),
    QStringLiteral("TUTAR_KOMISYON"),
    QStringLiteral("TUTAR_TOPLAM"),
    QStringLiteral("TAHSIL_EDILDI"),
    QStringLiteral("TAHSILAT_TIPI"),
    QStringLiteral("TAHSILAT_HESABI_BLKODU"),
    QStringLiteral("BEDELSIZ"),
    QStringLiteral("ODENDI"),
    QStringLiteral("ODEME_TIPI"),
    QStringLiteral("ODEME_HESABI_BLKODU"),
    QStringLiteral("ACIKLAMA"),
    QStringLiteral("ACIKLAMA_MAKBUZ"),
    QStringLiteral("KAYDEDEN"),
    QStringLiteral("DEGISTIREN"),
    QStringLiteral("DEGISTIRME_TARIHI"),
    QStringLiteral("YAZDIRILDI"),
};

// The values the user gives one transaction (the rest are the form's defaults):
// a returning customer of the seeded ones.
struct Girdi
{
    QString makbuzNo;
    QString ad;
    QString tesisat;
    double tutar;
};

Girdi girdi(int n)
{
    const int musteri = (n * 7919) % kCustomers;
    return {QStringLiteral("MK%1").arg(n, 7, 10, QLatin1Char('0')), QStringLiteral("MÜŞTERİ %1").arg(musteri),
            QStringLiteral("TS-%1").arg(musteri), 100.0 + n % 50};
}

struct Pencere
{
    int ilk;
    int son;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    zv::app::TD_Genel dm;
    zv::bench::SeededHome home;
    if (!home.open(dm))
        return 2;
    zv::fb::Attachment& db = dm.Ana_DB.attachment();
    namespace session = zv::session;

    // A check that stops a save ends the run.
    zv::bench::printMessageBoxes(zv::bench::MessageBoxes::EndRun);

    zv::records::TK_IslemF form;
    form.resize(1000, 700);
    form.show();
    QCoreApplication::processEvents();
    form.WMDefaultAyarYukle(0, 0);
    QCoreApplication::processEvents();
    zv::data::EditableDataSet& ds = form.Islem_Ds;
    const auto alan = [&ds](const char* ad) -> zv::data::Field& { return ds.fieldByName(QString::fromLatin1(ad)); };

    zv::fb::Transaction directTr(db);
    zv::fb::Statement key(directTr, QStringLiteral("SELECT GEN_ID(ISLEM_GEN, 1) FROM RDB$DATABASE"));
    zv::fb::Statement insert(directTr,
                             QStringLiteral("INSERT INTO ISLEM (%1) VALUES (:%2)")
                                 .arg(kColumns.join(QStringLiteral(", ")), kColumns.join(QStringLiteral(", :"))));

    std::vector<double> direct(kSaves + 1);
    std::vector<double> viaForm(kSaves + 1);
    // The parts of one save through the form: start, typing, post, afterwards.
    struct Parcalar
    {
        double baslat = 0, yaz = 0, kaydet = 0, sonra = 0;
    };
    std::vector<Parcalar> parcalar(kSaves + 1);
    int n = 0;
    for (int save = 1; save <= kSaves; ++save) {
        direct[std::size_t(save)] = secondsOf([&] {
            const Girdi g = girdi(n++);
            key.execute();
            const QVariant blkodu = key.fetch() ? key.value(0) : QVariant();
            key.close();
            const double ucret = g.tutar * 2 / 100 + 1.5;
            const QVariantList values = {blkodu.toDouble(),
                                         1.0,
                                         QDate(2024, 5, 10),
                                         QTime::currentTime(),
                                         QStringLiteral("D") + g.makbuzNo,
                                         g.ad,
                                         g.tesisat,
                                         QVariant(),
                                         g.tutar,
                                         ucret,
                                         0.0,
                                         g.tutar + ucret,
                                         1,
                                         QVariant(),
                                         QVariant(),
                                         0,
                                         1,
                                         QVariant(),
                                         QVariant(),
                                         QVariant(),
                                         QVariant(),
                                         QStringLiteral("SYSDBA"),
                                         QStringLiteral("SYSDBA"),
                                         QDate(2024, 5, 10),
                                         0};
            for (int c = 0; c < values.size(); ++c)
                insert.setParam(c, values[c]);
            insert.execute();
            directTr.commitRetaining();
        });
        const Girdi g = girdi(n++);
        Parcalar& p = parcalar[std::size_t(save)];
        p.baslat = secondsOf([&] { ds.insert(); });
        p.yaz = secondsOf([&] {
            alan("TUTAR_ANA").setAsFloat(g.tutar);
            form.ComboISLEMTURUChange(); // the type picked again: the fee follows the amount
            alan("MAKBUZ_NO").setAsString(g.makbuzNo);
            alan("ADI_SOYADI").setAsString(g.ad);
            alan("TESISAT_NO").setAsString(g.tesisat);
        });
        p.kaydet = secondsOf([&] { ds.post(); });
        p.sonra = secondsOf([] { QCoreApplication::processEvents(); });
        viaForm[std::size_t(save)] = p.baslat + p.yaz + p.kaydet + p.sonra;
    }
    directTr.commit();

    zv::fb::Transaction check(db);
    zv::fb::Statement count(check, QStringLiteral("SELECT COUNT(*) FROM ISLEM WHERE BLKODU > %1").arg(kSeedRows));
    count.execute();
    const bool complete = count.fetch() && count.value(0).toInt() == kSaves * 2;
    check.commit();

    bool met = complete;
    std::printf("transactions in ISLEM before the run: %d; saves per side: %d%s\n", kSeedRows, kSaves,
                complete ? "" : " (rows missing!)");
    std::printf("%-16s %12s %12s %8s   %s\n", "saves", "direct ms", "form ms", "ratio",
                "form: start / typing / post / after the post, ms");
    for (const Pencere p : {Pencere{1, 10}, Pencere{991, 1000}, Pencere{2991, 3000}}) {
        double d = 0;
        double f = 0;
        Parcalar toplam;
        for (int i = p.ilk; i <= p.son; ++i) {
            d += direct[std::size_t(i)];
            f += viaForm[std::size_t(i)];
            toplam.baslat += parcalar[std::size_t(i)].baslat;
            toplam.yaz += parcalar[std::size_t(i)].yaz;
            toplam.kaydet += parcalar[std::size_t(i)].kaydet;
            toplam.sonra += parcalar[std::size_t(i)].sonra;
        }
        const int adet = p.son - p.ilk + 1;
        const double ratio = f / d;
        met = met && ratio <= 1.5;
        const double ms = 1000.0 / adet;
        // The disk's flush of a commit varies from save to save; the medians
        // show the typical save beside the means.
        const auto ortanca = [&](const std::vector<double>& sureler) {
            std::vector<double> pencere(sureler.begin() + p.ilk, sureler.begin() + p.son + 1);
            std::sort(pencere.begin(), pencere.end());
            return (pencere[pencere.size() / 2] + pencere[(pencere.size() - 1) / 2]) / 2;
        };
        std::printf("%5d-%-10d %12.3f %12.3f %8.3f   %.2f / %.2f / %.2f / %.2f   medians %.3f / %.3f = %.3f\n", p.ilk,
                    p.son, d * ms, f * ms, ratio, toplam.baslat * ms, toplam.yaz * ms, toplam.kaydet * ms,
                    toplam.sonra * ms, ortanca(direct) * 1000, ortanca(viaForm) * 1000,
                    ortanca(viaForm) / ortanca(direct));
    }
    std::printf("recent transactions listed in the window: %lld\n",
                static_cast<long long>(form.SonIslemler.kodlar().size()));

    // From here on a message of the form (the history's hint) is only noted.
    zv::widgets::setMessageBoxPresenter([](const zv::widgets::MessageBoxRequest&) { return QMessageBox::Ok; });

    // The customer history as the name box's Enter shows it: a whole name of the
    // dominant type, a part of a name, a name nobody has.
    ds.insert();
    for (const QString& ad :
         {QStringLiteral("MÜŞTERİ 12347"), QStringLiteral("ŞTERİ 2999"), QStringLiteral("YOK BÖYLE BİRİ")}) {
        alan("ADI_SOYADI").setAsString(ad);
        double best = 1e9;
        for (int i = 0; i < 5; ++i)
            best = std::min(best, secondsOf([&] { form.OncekiIslemleriGoster(); }));
        met = met && best < 0.05;
        std::printf("customer history for \"%s\": %.2f ms (%lld labels)\n", qPrintable(ad), best * 1000,
                    static_cast<long long>(form.oncekiIslemEtiketleri().size()));
    }
    ds.cancel();

    // The previous and next steps from a record in the middle of the table.
    session::AcilacakKayitKodu = kSeedRows / 2;
    form.WMDefaultAyarYukle(0, 0);
    QAction* onceki = form.action(QStringLiteral("DsPrior"));
    QAction* sonraki = form.action(QStringLiteral("DsNext"));
    for (const auto& [ad, eylem] : {std::pair{"previous", onceki}, std::pair{"next", sonraki}}) {
        double best = 1e9;
        for (int i = 0; i < 5; ++i)
            best = std::min(best, secondsOf([&] {
                                form.DsPriorExecute(eylem);
                                QCoreApplication::processEvents();
                            }));
        met = met && best < 0.05;
        std::printf("%s record step: %.2f ms (now at key %.0f)\n", ad, best * 1000,
                    ds.fieldByName(QStringLiteral("BLKODU")).asFloat());
    }
    std::printf("goals (1.5x at every point, 50 ms for the history and each step): %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
