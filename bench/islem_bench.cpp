// Measures a save of the transaction form as a user keys it in, on an ISLEM
// table that already holds 1,000,000 transactions (and, in a child run of the
// same program, 100,000), against the least SQL that stores the same row,
// written plainly and run directly through the client library in the same
// process, and prints the figures.
//
// The real main window is open and the "İşlem Kayıt" window inside it, opened
// as the menu opens it. Each save through the form is typed with keys in the
// form's own order: Ctrl+F2 starts the record (its key, its receipt number, its
// defaults), then the name and Enter (which looks the customer's history up and
// moves on), the installation number and Enter, the invoice number and Enter,
// the amount and Enter, the fee and Enter, and Alt+F2 saves (the checks, the
// audit fields, the INSERT, the settings row's mirror of the receipt counter
// and the one commit, and everything the window does after it until control is
// back in the event loop). The direct side is one INSERT, its key and receipt
// number from their generators inside the statement, and its commit. The sides
// alternate save by save; each round gives the median of each side and the
// median of the ratios of each form save to the direct save beside it; the
// figures are the medians of the rounds. Goal: a keyed save <= 2x the direct
// save, at 100k and at 1M, and flat from 100k to 1M (the form's save at 1M
// within 1.25x of its save at 100k). The application runs on the program's
// style, set as the program's start sets it.
//
// Then, at 1M: the customer history for a name as the window shows it without
// Enter (on a change of type or record; goal: under 50 ms) and the previous
// and next record steps of the form (goal: under 50 ms each).
//
//   islem_bench [saves per round, default 200] [rounds, default 5]
//   islem_bench <saves> <rounds> --rows <n>     (one size only, seeded afresh)
//
// The seeded database: bench/islemseed.h.
#include "bench/benchkeys.h"
#include "bench/islemseed.h"
#include "bench/keyedtransaction.h"

#include "app/startup/startup.h"
#include "app/data/d_genel.h"
#include "app/forms/formats.h"
#include "app/mainwindow/anaf.h"
#include "tests/support/children.h"
#include "tests/support/mainwindow.h"
#include "app/records/k_islemf.h"
#include "app/session/loginstate.h"

#include "platform/data/dblineedit.h"
#include "platform/data/dbnumberedit.h"
#include "platform/data/editabledataset.h"
#include "platform/fb/attachment.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/widgets/keyhold.h"
#include "platform/widgets/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using zv::bench::kCustomers;
using zv::bench::secondsOf;

constexpr double kGoal = 2.0;
constexpr double kFlat = 1.25;

// The values the user keys in for one transaction (the rest are the form's
// defaults): a returning customer of the seeded ones, an invoice number, an
// amount, a fee.
struct Girdi
{
    QString ad;
    QString tesisat;
    QString fatura;
    int tutar;
    int ucret;
};

Girdi girdi(int n)
{
    const int musteri = (n * 7919) % kCustomers;
    return {QStringLiteral("MÜŞTERİ %1").arg(musteri), QStringLiteral("TS-%1").arg(musteri),
            QStringLiteral("FT%1").arg(n), 100 + n % 50, 3 + n % 2};
}

// Types the transaction's values with Enter in the form's order; every Enter
// must bring the focus to the next box.
void yaz(const zv::bench::TransactionBoxes& kutular, const Girdi& g)
{
    if (QWidget* kalan =
            kutular.type({g.ad, g.tesisat, g.fatura, QString::number(g.tutar), QString::number(g.ucret)})) {
        std::fprintf(stderr, "Enter does not lead to %s\n", qPrintable(kalan->objectName()));
        std::exit(3);
    }
}

// The figures of one size: the medians over the rounds.
struct Olcum
{
    double direct = 0;
    double form = 0;
    double ratio = 0;
};

Olcum olc(zv::records::TK_IslemF& form, zv::fb::Attachment& db, int perRound, int rounds, int rows)
{
    zv::data::EditableDataSet& ds = form.Islem_Ds;
    const zv::bench::TransactionBoxes kutular(form);
    QWidget* ad = kutular.name();

    // The least SQL that stores the same row: a transaction, the INSERT with the
    // key and the receipt number from their generators, the commit.
    zv::fb::Transaction directTr(db);
    directTr.ensureStarted();
    zv::fb::Statement insert(
        directTr,
        QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, TARIH, SAAT, MAKBUZ_NO, ADI_SOYADI, TESISAT_NO, "
                       "FATURA_NO, TUTAR_ANA, TUTAR_UCRET, TUTAR_KOMISYON, TUTAR_TOPLAM, TAHSIL_EDILDI, ODENDI, "
                       "BEDELSIZ, KAYDEDEN, DEGISTIREN, DEGISTIRME_TARIHI, YAZDIRILDI) VALUES (GEN_ID(ISLEM_GEN, "
                       "1), 1, :TARIH, :SAAT, LPAD(GEN_ID(MAKBUZ_NO_GEN, 1) - 1, 8, '0'), :AD, :TESISAT, :FATURA, "
                       ":ANA, :UCRET, 0, :TOPLAM, 1, 1, 0, 'SYSDBA', 'SYSDBA', :TARIH2, 0)"));
    directTr.commit();

    // The parts of a save through the form, for the profile of a round.
    struct Parcalar
    {
        std::vector<double> baslat, yaz, kaydet;
    };
    std::vector<double> roundDirect, roundForm, roundRatio;
    int n = 0;
    for (int round = 1; round <= rounds; ++round) {
        std::vector<double> direct, viaForm, ciftler;
        Parcalar parcalar;
        for (int save = 0; save < perRound; ++save) {
            double d = 0;
            double f = 0;
            const auto directSave = [&] {
                const Girdi g = girdi(n++);
                d = secondsOf([&] {
                    directTr.ensureStarted();
                    const QTime simdi = QTime::currentTime();
                    insert.setParam(QStringLiteral("TARIH"), QDate(2024, 5, 10));
                    insert.setParam(QStringLiteral("SAAT"), QTime(simdi.hour(), simdi.minute(), simdi.second()));
                    insert.setParam(QStringLiteral("AD"), g.ad);
                    insert.setParam(QStringLiteral("TESISAT"), g.tesisat);
                    insert.setParam(QStringLiteral("FATURA"), g.fatura);
                    insert.setParam(QStringLiteral("ANA"), double(g.tutar));
                    insert.setParam(QStringLiteral("UCRET"), double(g.ucret));
                    insert.setParam(QStringLiteral("TOPLAM"), double(g.tutar + g.ucret));
                    insert.setParam(QStringLiteral("TARIH2"), QDate(2024, 5, 10));
                    insert.execute();
                    directTr.commit();
                });
            };
            const auto formSave = [&] {
                const Girdi g = girdi(n++);
                const double baslat = secondsOf([&] { zv::bench::pressKey(ad, Qt::Key_F2, Qt::ControlModifier); });
                const double yazma = secondsOf([&] { yaz(kutular, g); });
                const double kaydet = secondsOf([&] {
                    zv::bench::pressKey(ad, Qt::Key_F2, Qt::AltModifier); // save
                    QCoreApplication::processEvents();
                });
                parcalar.baslat.push_back(baslat);
                parcalar.yaz.push_back(yazma);
                parcalar.kaydet.push_back(kaydet);
                f = baslat + yazma + kaydet;
                if (ds.editing()) {
                    std::fprintf(stderr, "a save did not store the record\n");
                    std::exit(3);
                }
            };
            if (save % 2 == 0) {
                formSave();
                directSave();
            } else {
                directSave();
                formSave();
            }
            direct.push_back(d);
            viaForm.push_back(f);
            // Each form save against the direct save next to it: the disk of a
            // shared machine speeds up and slows down from minute to minute, and
            // a pair taken together meets the same disk.
            ciftler.push_back(f / d);
        }
        roundDirect.push_back(zv::bench::median(direct));
        roundForm.push_back(zv::bench::median(viaForm));
        roundRatio.push_back(zv::bench::median(ciftler));
        std::printf("%d rows, round %d of %d saves per side: direct %.3f ms, form %.3f ms (new record %.2f, typing "
                    "with Enter %.2f, save %.2f), ratio %.2f\n",
                    rows, round, perRound, roundDirect.back() * 1000, roundForm.back() * 1000,
                    zv::bench::median(parcalar.baslat) * 1000, zv::bench::median(parcalar.yaz) * 1000,
                    zv::bench::median(parcalar.kaydet) * 1000, roundRatio.back());
        std::fflush(stdout);
    }

    // Every row of both sides stored whole, each with its own receipt number and
    // the fee as typed (3 or 4, not appended to the default fee).
    const int saves = perRound * rounds;
    zv::fb::Transaction check(db);
    zv::fb::Statement count(check,
                            QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT MAKBUZ_NO), SUM(IIF(TUTAR_TOPLAM = "
                                           "TUTAR_ANA + TUTAR_UCRET AND TUTAR_UCRET IN (3, 4), 1, 0)) FROM ISLEM "
                                           "WHERE BLKODU > %1")
                                .arg(rows));
    count.execute();
    const bool complete = count.fetch() && count.value(0).toInt() == 2 * saves && count.value(1).toInt() == 2 * saves
        && count.value(2).toInt() == 2 * saves;
    if (!complete) {
        std::fprintf(stderr, "rows missing or wrong after the saves: %d rows, %d receipt numbers, %d fees as typed\n",
                     count.value(0).toInt(), count.value(1).toInt(), count.value(2).toInt());
        std::exit(3);
    }
    check.commit();
    return {zv::bench::median(roundDirect), zv::bench::median(roundForm), zv::bench::median(roundRatio)};
}

// The smaller size in a child run of this program: its lines are passed on, its
// figures read from its last line.
bool kucukBoy(int perRound, int rounds, int rows, Olcum& olcum)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::number(perRound), QString::number(rounds), QStringLiteral("--rows"), QString::number(rows)});
    if (!child.waitForStarted(30000))
        return false;
    bool found = false;
    while (child.state() != QProcess::NotRunning || child.canReadLine()) {
        if (!child.canReadLine() && !child.waitForReadyRead(1000))
            continue;
        const QByteArray line = child.readLine().trimmed();
        // The figures line: all three numbers, or the run counts as failed.
        Olcum gelen;
        if (std::sscanf(line.constData(), "OLCUM %lf %lf %lf", &gelen.direct, &gelen.form, &gelen.ratio) == 3) {
            olcum = gelen;
            found = true;
        } else {
            std::printf("  | %s\n", line.constData());
            std::fflush(stdout);
        }
    }
    return found && child.exitCode() == 0;
}

void satir(int rows, const Olcum& o)
{
    std::printf("goal: a keyed save with Enter at %d rows <= %.1fx the direct INSERT + commit: direct %.3f ms, form "
                "%.3f ms, %.2fx %s\n",
                rows, kGoal, o.direct * 1000, o.form * 1000, o.ratio, zv::bench::verdict(o.ratio <= kGoal));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The look of the program's windows, as its start sets it.
    zv::startup::GorunumuKur();
    const QStringList args = app.arguments();
    const int perRound = args.size() > 1 ? std::max(10, args.at(1).toInt()) : 200;
    const int rounds = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 5;
    const int rowsAt = args.indexOf(QStringLiteral("--rows"));
    const int rows = rowsAt > 0 ? args.value(rowsAt + 1).toInt() : zv::bench::kSeedRows;
    const bool child = rowsAt > 0;

    Olcum kucuk;
    if (!child && !kucukBoy(perRound, rounds, 100000, kucuk)) {
        std::fprintf(stderr, "the run at 100,000 rows failed\n");
        return 2;
    }

    zv::app::TD_Genel dm;
    zv::bench::SeededHome home(rows);
    if (!home.open(dm))
        return 2;
    zv::app::D_Genel = &dm;
    zv::fb::Attachment& db = dm.Ana_DB.attachment();
    namespace session = zv::session;
    // Hints show as balloons, which wait for no one.
    session::oturum().MesajTipi = 2;
    // Receipt numbers come from the generator, as in an office.
    db.executeImmediate(QStringLiteral("UPDATE AYAR SET MAKBUZ_OTONO = 1, MAKBUZ_BSMKSAYI = 8"));
    db.executeImmediate(QStringLiteral("SET GENERATOR MAKBUZ_NO_GEN TO 5000000"));
    dm.Ayar_Ds.close();
    dm.Ayar_Ds.open();

    // A check that stops a save ends the run.
    zv::bench::printMessageBoxes(zv::bench::MessageBoxes::EndRun);

    // The main window, and the transaction window inside it as the menu opens it.
    const auto ana = zv::test::showMainWindow();
    auto* acilan = qobject_cast<zv::records::TK_IslemF*>(zv::records::YeniIslemFormuAc());
    if (!acilan || !ana->mdiArea()->activeSubWindow()) {
        std::fprintf(stderr, "the transaction window did not open inside the main window\n");
        return 2;
    }
    zv::records::TK_IslemF& form = *acilan;
    // The window is ready once it has handled what it posted itself: until
    // then the program holds the keys typed, as a user's would be.
    if (!QTest::qWaitFor([] { return !zv::widgets::keysHeld(); }, 30000)) {
        std::fprintf(stderr, "the transaction window did not get ready\n");
        return 2;
    }
    zv::data::EditableDataSet& ds = form.Islem_Ds;
    if (ds.editing())
        ds.cancel();

    const Olcum olcum = olc(form, db, perRound, rounds, rows);
    if (child) {
        std::printf("OLCUM %.6f %.6f %.4f\n", olcum.direct, olcum.form, olcum.ratio);
        return 0;
    }

    bool met = true;
    satir(100000, kucuk);
    satir(rows, olcum);
    met = kucuk.ratio <= kGoal && olcum.ratio <= kGoal;
    const double buyume = olcum.form / kucuk.form;
    std::printf("goal: flat from 100k to 1M (the form's save at 1M <= %.2fx at 100k): 100k %.3f ms, 1M %.3f ms, "
                "%.2fx %s\n",
                kFlat, kucuk.form * 1000, olcum.form * 1000, buyume, zv::bench::verdict(buyume <= kFlat));
    met = met && buyume <= kFlat;
    std::printf("recent transactions listed in the window: %lld\n",
                static_cast<long long>(form.Kayit.SonIslemler.kodlar().size()));

    // From here on a message of the form (the history's hint) is only noted.
    zv::widgets::setMessageBoxPresenter([](const zv::widgets::MessageBoxRequest&) { return QMessageBox::Ok; });

    // The customer history as the window shows it on a change of type or record:
    // a whole name of the dominant type, a part of a name, a name nobody has.
    const auto alan = [&ds](const char* ad) -> zv::data::Field& { return ds.fieldByName(QString::fromLatin1(ad)); };
    ds.insert();
    for (const QString& musteri :
         {QStringLiteral("MÜŞTERİ 12347"), QStringLiteral("ŞTERİ 2999"), QStringLiteral("YOK BÖYLE BİRİ")}) {
        alan("ADI_SOYADI").setAsString(musteri);
        double best = 1e9;
        for (int i = 0; i < 5; ++i)
            best = std::min(best, secondsOf([&] { form.Gecmis.OncekiIslemleriGoster(); }));
        met = met && best < 0.05;
        std::printf("customer history for \"%s\": %.2f ms (%lld labels) %s\n", qPrintable(musteri), best * 1000,
                    static_cast<long long>(form.Gecmis.oncekiIslemEtiketleri().size()),
                    zv::bench::verdict(best < 0.05));
    }
    ds.cancel();

    // The previous and next steps from a record in the middle of the table.
    session::oturum().AcilacakKayitKodu = rows / 2;
    form.WMDefaultAyarYukle(0, 0);
    QAction* onceki = zv::test::child<QAction>(form, QStringLiteral("DsPrior"));
    QAction* sonraki = zv::test::child<QAction>(form, QStringLiteral("DsNext"));
    for (const auto& [yon, eylem] : {std::pair{"previous", onceki}, std::pair{"next", sonraki}}) {
        double best = 1e9;
        for (int i = 0; i < 5; ++i)
            best = std::min(best, secondsOf([&] {
                                form.DsPriorExecute(eylem);
                                QCoreApplication::processEvents();
                            }));
        met = met && best < 0.05;
        std::printf("%s record step: %.2f ms (now at key %.0f) %s\n", yon, best * 1000,
                    ds.fieldByName(QStringLiteral("BLKODU")).asFloat(), zv::bench::verdict(best < 0.05));
    }
    std::printf("goals (%.1fx at 100k and 1M, flat, 50 ms for the history and each step): %s\n", kGoal,
                met ? "hold" : "fall short");
    return met ? 0 : 1;
}
