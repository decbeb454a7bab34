// Measures the transaction form as a user meets it, on an ISLEM table that
// already holds 1,000,000 transactions, against the same rows stored directly
// through the client library in the same process, and prints the figures.
//
// The real main window is open and the "İşlem Kayıt" window inside it, opened
// as the menu opens it. One window saves 3,000 transactions one after another,
// each as the user keys it in: Ctrl+F2 starts the record (its key, its receipt
// number from the generator, its defaults), then the name, Tab to the
// installation number, the number, Tab past the invoice number to the amount,
// the amount, Tab, the fee, and Alt+F2 saves (the checks, the audit fields, the
// INSERT and the commit, and everything the window does after it until control
// is back in the event loop, the recent transactions among it). The direct side
// is the least SQL that stores the same row: one transaction with the prepared
// INSERT whose key and receipt number come from their generators, and its
// commit. Saves alternate between the sides; the figures are the medians (and
// means) over saves 1-9, 991-1,009 and 2,981-3,000 of the window, the ratio the
// median of the ratios of each form save to the direct save beside it (goal:
// 1.5x at most at each point).
//
// Then, at the same size: the customer history for a name (goal: under 50 ms)
// and the previous and next record steps of the form (goal: under 50 ms each).
//
//   islem_bench [saves, default 3000]
//
// The seeded database: bench/islemseed.h.
#include "bench/islemseed.h"

#include "app/data/d_genel.h"
#include "app/forms/formats.h"
#include "app/mainwindow/anaf.h"
#include "tests/support/mainwindow.h"
#include "app/records/k_islemf.h"
#include "app/session/loginstate.h"

#include "platform/data/dblineedit.h"
#include "platform/data/dbnumberedit.h"
#include "platform/data/editabledataset.h"
#include "platform/fb/attachment.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/widgets/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using zv::bench::kCustomers;
using zv::bench::kSeedRows;
using zv::bench::secondsOf;

// The values the user keys in for one transaction (the rest are the form's
// defaults): a returning customer of the seeded ones, an amount, a fee.
struct Girdi
{
    QString ad;
    QString tesisat;
    int tutar;
    int ucret;
};

Girdi girdi(int n)
{
    const int musteri = (n * 7919) % kCustomers;
    return {QStringLiteral("MÜŞTERİ %1").arg(musteri), QStringLiteral("TS-%1").arg(musteri), 100 + n % 50, 3 + n % 2};
}

// The widget the keys go to: the one with the focus.
QWidget* odak(QWidget* yedek)
{
    QWidget* w = QApplication::focusWidget();
    return w ? w : yedek;
}

void tus(QWidget* yedek, Qt::Key key, Qt::KeyboardModifiers kipler = Qt::NoModifier)
{
    QTest::keyClick(odak(yedek), key, kipler);
}

// Types text key by key into the focused control, with the text of each key
// (Turkish letters have no key code of their own).
void yaz(QWidget* yedek, const QString& metin)
{
    for (const QChar harf : metin) {
        QWidget* w = odak(yedek);
        QKeyEvent basma(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(harf));
        QApplication::sendEvent(w, &basma);
        QKeyEvent birakma(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(harf));
        QApplication::sendEvent(w, &birakma);
    }
}

// Tab until the control has the focus, as the user moves through the card.
void tabTo(QWidget* hedef)
{
    for (int i = 0; i < 40 && QApplication::focusWidget() != hedef; ++i)
        tus(hedef, Qt::Key_Tab);
    if (QApplication::focusWidget() != hedef) {
        std::fprintf(stderr, "Tab does not reach %s\n", qPrintable(hedef->objectName()));
        std::exit(3);
    }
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
    // A shorter run (for a profile) saves fewer and reports the points it reaches.
    const int kSaves = argc > 1 ? std::max(10, std::atoi(argv[1])) : 3000;

    zv::app::TD_Genel dm;
    zv::bench::SeededHome home;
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
    QCoreApplication::processEvents();
    zv::data::EditableDataSet& ds = form.Islem_Ds;
    if (ds.editing())
        ds.cancel();
    QWidget* ad = form.EditADISOYADI();

    // The least SQL that stores the same row: a transaction, the INSERT with the
    // key and the receipt number from their generators, the commit.
    zv::fb::Transaction directTr(db);
    directTr.ensureStarted();
    zv::fb::Statement insert(
        directTr,
        QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, TARIH, SAAT, MAKBUZ_NO, ADI_SOYADI, TESISAT_NO, "
                       "TUTAR_ANA, TUTAR_UCRET, TUTAR_KOMISYON, TUTAR_TOPLAM, TAHSIL_EDILDI, ODENDI, BEDELSIZ, "
                       "KAYDEDEN, DEGISTIREN, DEGISTIRME_TARIHI, YAZDIRILDI) VALUES (GEN_ID(ISLEM_GEN, 1), 1, "
                       ":TARIH, :SAAT, LPAD(GEN_ID(MAKBUZ_NO_GEN, 1) - 1, 8, '0'), :AD, :TESISAT, :ANA, :UCRET, 0, "
                       ":TOPLAM, 1, 1, 0, 'SYSDBA', 'SYSDBA', :TARIH2, 0)"));
    directTr.commit();

    std::vector<double> direct(kSaves + 1);
    std::vector<double> viaForm(kSaves + 1);
    // The parts of one save through the form: the new record, the typing, the save.
    struct Parcalar
    {
        double baslat = 0, yaz = 0, kaydet = 0;
    };
    std::vector<Parcalar> parcalar(std::size_t(kSaves) + 1);
    int n = 0;
    for (int save = 1; save <= kSaves; ++save) {
        const bool formFirst = save % 2 == 0;
        const auto directSave = [&] {
            const Girdi g = girdi(n++);
            direct[std::size_t(save)] = secondsOf([&] {
                directTr.ensureStarted();
                const QTime simdi = QTime::currentTime();
                insert.setParam(QStringLiteral("TARIH"), QDate(2024, 5, 10));
                insert.setParam(QStringLiteral("SAAT"), QTime(simdi.hour(), simdi.minute(), simdi.second()));
                insert.setParam(QStringLiteral("AD"), g.ad);
                insert.setParam(QStringLiteral("TESISAT"), g.tesisat);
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
            Parcalar& p = parcalar[std::size_t(save)];
            p.baslat = secondsOf([&] { tus(ad, Qt::Key_F2, Qt::ControlModifier); }); // a new record
            p.yaz = secondsOf([&] {
                yaz(ad, g.ad);
                tabTo(form.DBEditTESISATNO());
                yaz(ad, g.tesisat);
                tabTo(form.CalcTUTARANA());
                yaz(ad, QString::number(g.tutar));
                tabTo(form.CalcTUTARUCRET());
                yaz(ad, QString::number(g.ucret));
            });
            p.kaydet = secondsOf([&] {
                tus(ad, Qt::Key_F2, Qt::AltModifier); // save
                QCoreApplication::processEvents();
            });
            viaForm[std::size_t(save)] = p.baslat + p.yaz + p.kaydet;
            if (ds.editing()) {
                std::fprintf(stderr, "save %d did not store the record\n", save);
                std::exit(3);
            }
        };
        if (formFirst) {
            formSave();
            directSave();
        } else {
            directSave();
            formSave();
        }
    }

    zv::fb::Transaction check(db);
    zv::fb::Statement count(check,
                            QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT MAKBUZ_NO), SUM(IIF(TUTAR_TOPLAM = "
                                           "TUTAR_ANA + TUTAR_UCRET AND TUTAR_UCRET > 0, 1, 0)) FROM ISLEM WHERE "
                                           "BLKODU > %1")
                                .arg(kSeedRows));
    count.execute();
    const bool complete = count.fetch() && count.value(0).toInt() == kSaves * 2 && count.value(1).toInt() == kSaves * 2
        && count.value(2).toInt() == kSaves * 2;
    check.commit();

    bool met = complete;
    std::printf("transactions in ISLEM before the run: %d; saves per side: %d%s\n", kSeedRows, kSaves,
                complete ? "" : " (rows missing or wrong!)");
    std::printf("%-16s %12s %12s %8s   %s\n", "saves", "direct ms", "form ms", "ratio",
                "(ratio: median of the pairs; means: direct / form = ratio)");
    for (const Pencere p : {Pencere{1, 9}, Pencere{991, 1009}, Pencere{2981, 3000}}) {
        if (p.son > kSaves)
            continue;
        const std::vector<double> d(direct.begin() + p.ilk, direct.begin() + p.son + 1);
        const std::vector<double> f(viaForm.begin() + p.ilk, viaForm.begin() + p.son + 1);
        // Each form save against the direct save next to it: the disk of a
        // shared machine speeds up and slows down from minute to minute, and a
        // pair taken together meets the same disk.
        std::vector<double> ciftler;
        for (std::size_t i = 0; i < d.size(); ++i)
            ciftler.push_back(f[i] / d[i]);
        const double ratio = zv::bench::median(ciftler);
        double dt = 0;
        double ft = 0;
        for (std::size_t i = 0; i < d.size(); ++i) {
            dt += d[i];
            ft += f[i];
        }
        met = met && ratio <= 1.5;
        std::vector<double> baslat, yazma, kaydet;
        for (int i = p.ilk; i <= p.son; ++i) {
            baslat.push_back(parcalar[std::size_t(i)].baslat);
            yazma.push_back(parcalar[std::size_t(i)].yaz);
            kaydet.push_back(parcalar[std::size_t(i)].kaydet);
        }
        std::printf("%5d-%-10d %12.3f %12.3f %8.3f   (%.3f / %.3f = %.3f)   form medians: new record %.2f, typing "
                    "%.2f, save %.2f ms\n",
                    p.ilk, p.son, zv::bench::median(d) * 1000, zv::bench::median(f) * 1000, ratio,
                    dt * 1000 / double(d.size()), ft * 1000 / double(f.size()), ft / dt,
                    zv::bench::median(baslat) * 1000, zv::bench::median(yazma) * 1000,
                    zv::bench::median(kaydet) * 1000);
        std::printf("goal: a save at %d of one window <= 1.5x the direct save: %.2fx %s\n", (p.ilk + p.son + 1) / 2,
                    ratio, zv::bench::verdict(ratio <= 1.5));
    }
    std::printf("recent transactions listed in the window: %lld\n",
                static_cast<long long>(form.SonIslemler.kodlar().size()));

    // From here on a message of the form (the history's hint) is only noted.
    zv::widgets::setMessageBoxPresenter([](const zv::widgets::MessageBoxRequest&) { return QMessageBox::Ok; });

    // The customer history as the name box's Enter shows it: a whole name of the
    // dominant type, a part of a name, a name nobody has.
    const auto alan = [&ds](const char* ad) -> zv::data::Field& { return ds.fieldByName(QString::fromLatin1(ad)); };
    ds.insert();
    for (const QString& musteri :
         {QStringLiteral("MÜŞTERİ 12347"), QStringLiteral("ŞTERİ 2999"), QStringLiteral("YOK BÖYLE BİRİ")}) {
        alan("ADI_SOYADI").setAsString(musteri);
        double best = 1e9;
        for (int i = 0; i < 5; ++i)
            best = std::min(best, secondsOf([&] { form.OncekiIslemleriGoster(); }));
        met = met && best < 0.05;
        std::printf("customer history for \"%s\": %.2f ms (%lld labels)\n", qPrintable(musteri), best * 1000,
                    static_cast<long long>(form.oncekiIslemEtiketleri().size()));
    }
    ds.cancel();

    // The previous and next steps from a record in the middle of the table.
    session::oturum().AcilacakKayitKodu = kSeedRows / 2;
    form.WMDefaultAyarYukle(0, 0);
    QAction* onceki = form.action(QStringLiteral("DsPrior"));
    QAction* sonraki = form.action(QStringLiteral("DsNext"));
    for (const auto& [yon, eylem] : {std::pair{"previous", onceki}, std::pair{"next", sonraki}}) {
        double best = 1e9;
        for (int i = 0; i < 5; ++i)
            best = std::min(best, secondsOf([&] {
                                form.DsPriorExecute(eylem);
                                QCoreApplication::processEvents();
                            }));
        met = met && best < 0.05;
        std::printf("%s record step: %.2f ms (now at key %.0f)\n", yon, best * 1000,
                    ds.fieldByName(QStringLiteral("BLKODU")).asFloat());
    }
    std::printf("goals (1.5x at every point, 50 ms for the history and each step): %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
