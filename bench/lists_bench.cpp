// Measures what a user of the transaction list, the transaction search and the
// two analyses waits for, on an ISLEM table that holds 1,000,000 transactions
// (bench/islemseed.h), against the least SQL that answers the same question,
// run directly through the client library in the same process.
//
// The form's side is the user's whole action through the real window (opening
// it, filtering, typing keys into it) until control is back in the event loop;
// the SQL side is what a hand-written statement needs for the same answer:
// the first rows the grid shows, the sums and the count without joins that
// cannot change them, one GROUP BY over the range. The two sides alternate,
// kRounds rounds each; the figures are medians. Every point prints its goal
// and whether it holds.
//
// For comparison, the statements the forms ran before are timed too (the names
// grouped over ISLEM, the sums and the count each with the three joins, six
// statements per type, a four-part statement per account row).
#include "bench/islemseed.h"

#include "app/data/recordhelpers.h"
#include "app/forms/formopen.h"
#include "app/forms/lazycombo.h"
#include "app/lists/a_islemaraf.h"
#include "app/lists/analysisstatements.h"
#include "app/lists/f_islemanalizif.h"
#include "app/lists/f_islemf.h"
#include "app/lists/f_odmtahanalizif.h"
#include "app/lists/listcommon.h"
#include "app/mainwindow/anaf.h"
#include "tests/support/mainwindow.h"
#include "app/shell/kvjvtabmenu.h"

#include "library/filters/kvfiltreedit.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/fb/statement.h"
#include "platform/widgets/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using zv::bench::median;
using zv::bench::secondsOf;
using zv::bench::verdict;

// Rounds per side; ZELVANOR_BENCH_ROUNDS overrides (one round for a profile).
const int kRounds = std::max(1,
                             qEnvironmentVariableIntValue("ZELVANOR_BENCH_ROUNDS") > 0
                                 ? qEnvironmentVariableIntValue("ZELVANOR_BENCH_ROUNDS")
                                 : 3);

// One statement run directly: prepared, executed, up to `rows` rows fetched
// (all when negative), in a transaction of its own.
double directRun(zv::fb::Attachment& db, const QString& sql, int rows = -1)
{
    return secondsOf([&] {
        zv::fb::Transaction tr(db);
        zv::fb::Statement statement(tr, sql, zv::fb::ParamStyle::Positional);
        statement.execute();
        for (int n = 0; (rows < 0 || n < rows) && statement.fetch(); ++n) {
        }
        statement.close();
        tr.commit();
    });
}

// The first column of every row of a statement, as record keys.
QStringList column(zv::fb::Attachment& db, const QString& sql)
{
    zv::fb::Transaction tr(db);
    zv::fb::Statement statement(tr, sql, zv::fb::ParamStyle::Positional);
    statement.execute();
    QStringList values;
    while (statement.fetch())
        values << zv::app::anahtarMetni(zv::app::kayitKodu(statement.value(0)));
    statement.close();
    tr.commit();
    return values;
}

struct Figure
{
    double form = 0;
    double sql = 0;
};

// Runs the form's action and the SQL side in turn, kRounds times each; `sql` is
// called after the form's run, when the form's statements are known.
Figure measure(const std::function<void()>& form, const std::function<double()>& sql)
{
    std::vector<double> f, d;
    for (int i = 0; i < kRounds; ++i) {
        f.push_back(secondsOf([&] {
            form();
            QCoreApplication::processEvents();
        }));
        d.push_back(sql());
    }
    return {median(f), median(d)};
}

void printHeader(const char* title)
{
    std::printf("\n%s\n%-50s %10s %10s %7s  %s\n", title, "", "form ms", "SQL ms", "ratio", "goal");
}

// A point whose goal is a ratio to the least SQL.
void printRatio(const QString& what, const Figure& f, double goal, const QString& note = QString())
{
    const double ratio = f.form / f.sql;
    std::printf("%-50s %10.1f %10.1f %7.2f  <= %.1fx %s  %s\n", qPrintable(what), f.form * 1000, f.sql * 1000, ratio,
                goal, verdict(ratio <= goal), qPrintable(note));
    std::fflush(stdout);
}

// A point whose goal is a time.
void printTime(const QString& what, double seconds, double goalSeconds, const QString& note = QString())
{
    std::printf("%-50s %10.1f %10s %7s  < %.0f ms %s  %s\n", qPrintable(what), seconds * 1000, "", "",
                goalSeconds * 1000, verdict(seconds < goalSeconds), qPrintable(note));
    std::fflush(stdout);
}

// A statement the form ran before, for comparison.
void printBefore(const QString& what, double seconds)
{
    std::printf("  before: %-41s %10.1f ms\n", qPrintable(what), seconds * 1000);
    std::fflush(stdout);
}

QString statusCount(QStatusBar& bar)
{
    return bar.findChild<QLabel*>(QStringLiteral("StatusPanel2"))->text();
}

// ---- the transaction list ------------------------------------------------------

const QString kSumsAndCount = QStringLiteral("SELECT SUM(ISLEM.TUTAR_ANA), SUM(ISLEM.TUTAR_UCRET), "
                                             "SUM(ISLEM.TUTAR_KOMISYON), SUM(ISLEM.TUTAR_TOPLAM), COUNT(*) FROM ISLEM");

std::unique_ptr<zv::lists::TF_IslemF> openList()
{
    auto form = std::make_unique<zv::lists::TF_IslemF>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(1200, 760);
    form->show();
    QCoreApplication::processEvents();
    form->WMDefaultAyarYukle();
    QCoreApplication::processEvents();
    return form;
}

void benchListOpening(zv::fb::Attachment& db)
{
    printHeader("\"İşlem Listesi\": opening the window");
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i)
        times.push_back(secondsOf([] { openList(); }));
    const auto form = openList();
    // The names are read when the drop-down is first used: timed apart.
    auto* adlar = form->findChild<QComboBox*>(QStringLiteral("ComboADISOYADI"));
    const double doldurma = secondsOf([&] { zv::forms::BekleyeniDoldur(*adlar); });
    printTime(QStringLiteral("opening"), median(times), 0.3,
              QStringLiteral("the drop-down's %1 names at its first use: %2 ms")
                  .arg(adlar->count() - 1)
                  .arg(doldurma * 1000, 0, 'f', 1));
    printBefore(QStringLiteral("the names grouped over ISLEM"),
                directRun(db,
                          QStringLiteral("SELECT ADI_SOYADI FROM ISLEM WHERE 1=1 GROUP BY ADI_SOYADI ORDER BY "
                                         "ADI_SOYADI")));
}

void benchListFiltering(zv::fb::Attachment& db)
{
    using zv::lists::TF_IslemF;
    printHeader("\"İşlem Listesi\": filtering (first rows, sums, count)");
    const auto form = openList();
    const auto kontrol = [&form](const char* ad) { return form->findChild<QWidget*>(QString::fromLatin1(ad)); };
    const auto ay = [&] {
        static_cast<zv::TKvFiltreDateEdit*>(kontrol("DateTARIH1"))->setFilterDate(QDate(2024, 4, 1));
        static_cast<zv::TKvFiltreDateEdit*>(kontrol("DateTARIH2"))->setFilterDate(QDate(2024, 4, 30));
    };
    struct Durum
    {
        const char* ad;
        std::function<void()> ayarla;
    };
    const Durum durumlar[] = {
        {"default filter (all transactions)", [] {}},
        {"a month (April 2024)", ay},
        {"a customer name (\"müşteri 12347\")",
         [&] {
             static_cast<zv::TKvFiltreComboBox*>(kontrol("ComboADISOYADI"))
                 ->setCurrentText(QStringLiteral("müşteri 12347"));
         }},
        {"receipt numbers S00500000 to S00500099",
         [&] {
             static_cast<zv::TKvFiltreEdit*>(kontrol("EditMAKBUZNO1"))->setText(QStringLiteral("S00500000"));
             static_cast<zv::TKvFiltreEdit*>(kontrol("EditMAKBUZNO2"))->setText(QStringLiteral("S00500099"));
         }},
        {"an account collected through (\"BANKA 3\"), a month",
         [&] {
             auto* hesap = static_cast<zv::TKvFiltreLangCombo*>(kontrol("ComboTAHSILATHESABI"));
             hesap->setCurrentIndex(hesap->findText(QStringLiteral("BANKA 3")));
             ay();
         }},
        {"type \"TÜR 2\", a month",
         [&] {
             static_cast<zv::TKvFiltreComboBox*>(kontrol("ComboISLEMTURU"))->setCurrentText(QStringLiteral("TÜR 2"));
             ay();
         }},
    };
    // ZELVANOR_BENCH_FILTER, when set, runs only the filters whose name holds it.
    const QString secilen = qEnvironmentVariable("ZELVANOR_BENCH_FILTER");
    for (const Durum& durum : durumlar) {
        if (!QString::fromUtf8(durum.ad).contains(secilen))
            continue;
        form->Temizle();
        durum.ayarla();
        // The user presses Enter on a form that shows what was typed.
        QCoreApplication::processEvents();
        QStringList kosullar;
        const Figure f =
            measure([&] { form->Filtrele(); },
                    [&] {
                        // The first rows the grid shows, then the sums and the count
                        // of the conditions, joining a table only where they name it.
                        const QStringList liste = form->Arama_Q.sql();
                        kosullar = liste.mid(2);
                        kosullar.removeIf([](const QString& s) { return s.startsWith(QLatin1String("ORDER BY")); });
                        const bool tur = kosullar.join(QLatin1Char(' ')).contains(QLatin1String("ISLEMTUR."));
                        const QString katilim =
                            tur ? QStringLiteral(" LEFT JOIN ISLEMTUR ON (ISLEMTUR.BLKODU=ISLEM.BLITKODU)") : QString();
                        return directRun(db, liste.join(QStringLiteral("\r\n")), form->Arama_Q.recordCount())
                            + directRun(db,
                                        kSumsAndCount + katilim + QStringLiteral("\r\n")
                                            + kosullar.join(QStringLiteral("\r\n")));
                    });
        printRatio(QString::fromUtf8(durum.ad), f, 1.5, statusCount(*form->StatusBar1()) + QStringLiteral(" rows"));
        // Before: the sums and the count, each with the three joins.
        QStringList eski = form->Arama_Q.sql();
        eski.removeIf([](const QString& s) { return s.startsWith(QLatin1String("ORDER BY")); });
        eski[0] = kSumsAndCount;
        const double toplam = directRun(db, eski.join(QStringLiteral("\r\n")));
        eski[0] = QStringLiteral("SELECT COUNT(ISLEM.BLKODU) FROM ISLEM");
        printBefore(QStringLiteral("sums, then count, each with the joins"),
                    toplam + directRun(db, eski.join(QStringLiteral("\r\n"))));
    }
}

// ---- Ctrl+End in the list: every row fetched ---------------------------------

// The process's resident set and its peak since the last resetPeak(), in MB.
double statusMb(const char* key)
{
    return double(std::max(0L, zv::bench::statusKb(key))) / 1024;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void benchListEnd(zv::fb::Attachment& db)
{
    printHeader("\"İşlem Listesi\" in the main window: Ctrl+End over every transaction");
    const auto window = zv::test::showMainWindow(zv::test::MainMenu::Tabbed);
    std::vector<double> f, d, peaks;
    int rows = 0;
    QString last;
    for (int i = 0; i < kRounds; ++i) {
        zv::lists::TF_IslemF* form = zv::forms::MDIFormAc(zv::lists::F_IslemF);
        QCoreApplication::processEvents();
        form->WMDefaultAyarYukle();
        form->Filtrele();
        QCoreApplication::processEvents();
        zv::TKVRXDBGrid* grid = form->ASRXDBGrid1();
        grid->setFocus();
        QCoreApplication::processEvents();
        // What earlier rounds freed goes back to the system, so that the growth
        // counts this round's rows alone.
        malloc_trim(0);
        resetPeak();
        const double before = statusMb("VmRSS:");
        f.push_back(secondsOf([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::sendEvent(grid, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::sendEvent(grid, &release);
            QCoreApplication::processEvents();
        }));
        peaks.push_back(statusMb("VmHWM:") - before);
        rows = grid->model()->rowCount();
        last = grid->currentIndex().row() == rows - 1 ? QStringLiteral("on the last row")
                                                      : QStringLiteral("NOT on the last row");
        const QString sql = form->Arama_Q.sql().join(QStringLiteral("\r\n"));
        zv::test::closeChildWindows(*window);
        d.push_back(directRun(db, sql));
    }
    printRatio(QStringLiteral("Ctrl+End to the last row"), {median(f), median(d)}, 2.0,
               QStringLiteral("%1 rows, %2").arg(rows).arg(last));
    const double peak = median(peaks);
    std::printf("%-50s %10.0f %10s %7s  <= 600 MB %s\n", "memory the rows took (peak RSS growth, MB)", peak, "", "",
                verdict(peak <= 600));
    std::fflush(stdout);
}

// ---- the transaction search ----------------------------------------------------

// A key pressed and released on the widget, as the keyboard delivers it.
void key(QWidget* widget, QChar ch)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(widget, &release);
}

struct Typing
{
    // The longest time from the moment a key was due to the moment it showed.
    double longestWait = 0;
    // From the last key to the list of the final text.
    double settled = 0;
    int rows = 0;
};

// Types the word into the search box, a key every `gapMs`, and waits until the
// list shows the final text's rows.
Typing typeInto(zv::lists::TA_IslemAraF& form, const QString& word, int gapMs)
{
    QElapsedTimer clock;
    std::vector<double> waits;
    double lastKeyDue = 0;
    clock.start();
    for (int i = 0; i < word.size(); ++i) {
        const double due = i * gapMs / 1000.0;
        lastKeyDue = due;
        QTimer::singleShot(i * gapMs, &form, [&, i, due] {
            key(form.EditARAMA(), word.at(i));
            waits.push_back(clock.nsecsElapsed() / 1e9 - due);
        });
    }
    while (waits.size() < size_t(word.size()) || form.aramaBekliyor()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    Typing out;
    out.longestWait = *std::max_element(waits.begin(), waits.end());
    out.settled = clock.nsecsElapsed() / 1e9 - lastKeyDue;
    out.rows = zv::lists::kayitSayisiMetni(*form.StatusBar1()).toInt();
    return out;
}

void benchSearch(zv::fb::Attachment& db)
{
    using zv::lists::TA_IslemAraF;
    printHeader("\"İşlem Arama\": typing \"mehmet\", a key every 150 ms (\"Müşteri\")");
    TA_IslemAraF form;
    form.show();
    QCoreApplication::processEvents();
    std::vector<double> waits, settled, sql;
    int rows = 0;
    for (int i = 0; i < kRounds; ++i) {
        {
            const QSignalBlocker quiet(form.EditARAMA());
            form.EditARAMA()->clear();
        }
        // A pause before typing, as a user's.
        QThread::msleep(300);
        const Typing t = typeInto(form, QStringLiteral("mehmet"), 150);
        waits.push_back(t.longestWait);
        settled.push_back(t.settled);
        rows = t.rows;
        // The final text's first rows and count, the count without the join.
        const QStringList liste = form.Arama_Q.sql();
        QStringList sayim = {QStringLiteral("SELECT COUNT(*) FROM ISLEM WHERE ISLEM.BLKODU>0"), liste.value(3)};
        sql.push_back(directRun(db, liste.join(QStringLiteral("\r\n")), form.Arama_Q.recordCount())
                      + directRun(db, sayim.join(QStringLiteral("\r\n"))));
    }
    printTime(QStringLiteral("the longest a key waited to show"), median(waits), 0.2);
    printRatio(QStringLiteral("the last key to the final list"), {median(settled), median(sql)}, 1.5,
               QStringLiteral("%1 rows").arg(rows));

    // The reversed order of a frequent text: the descending index serves it.
    form.CheckTersSiralama()->setChecked(true);
    {
        const QSignalBlocker quiet(form.EditARAMA());
        form.EditARAMA()->setText(QStringLiteral("müşteri 1"));
    }
    const Figure f = measure(
        [&] { form.FiltreleExecute(true); },
        [&] {
            const QStringList liste = form.Arama_Q.sql();
            return directRun(db, liste.join(QStringLiteral("\r\n")), form.Arama_Q.recordCount())
                + directRun(db, QStringLiteral("SELECT COUNT(*) FROM ISLEM WHERE ISLEM.BLKODU>0") + liste.value(3));
        });
    printRatio(QStringLiteral("\"müşteri 1\", reversed order, one search"), f, 1.5,
               zv::lists::kayitSayisiMetni(*form.StatusBar1()) + QStringLiteral(" rows"));
}

// ---- the analyses --------------------------------------------------------------

struct Aralik
{
    const char* ad;
    QDate bas;
    QDate son;
};

const Aralik kAraliklar[] = {
    {"a month (April 2024)", QDate(2024, 4, 1), QDate(2024, 4, 30)},
    {"a year (2023)", QDate(2023, 1, 1), QDate(2023, 12, 31)},
    {"all dates", QDate(), QDate()},
};

template <class Form>
void benchAnalysis(const char* baslik, const std::function<double(const QString&)>& sql,
                   const std::function<double(const QString&)>& before)
{
    printHeader(baslik);
    Form form;
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.resize(1200, 760);
    form.show();
    QCoreApplication::processEvents();
    form.WMDefaultAyarYukle();
    for (const Aralik& aralik : kAraliklar) {
        form.Temizle();
        if (aralik.bas.isValid()) {
            form.DateTARIH1()->setFilterDate(aralik.bas);
            form.DateTARIH2()->setFilterDate(aralik.son);
        }
        const Figure f = measure([&] { form.Filtrele(); }, [&] { return sql(form.filtreKodu()); });
        printRatio(QString::fromUtf8(aralik.ad), f, 2.0,
                   QStringLiteral("%1 rows").arg(zv::lists::kayitSayisiMetni(*form.StatusBar1())));
        printBefore(QStringLiteral("the statements per row"), before(form.filtreKodu()));
    }
}

QString withFilter(const QString& head, const QString& filter, const QString& tail)
{
    return head + QStringLiteral("\r\n") + filter + QStringLiteral("\r\n") + tail;
}

// One GROUP BY over the range: every type's count and sums.
double islemAnaliziSql(zv::fb::Attachment& db, const QString& filter)
{
    return directRun(db,
                     withFilter(QStringLiteral("SELECT BLITKODU, COUNT(*), SUM(TUTAR_ANA), SUM(TUTAR_UCRET), "
                                               "SUM(TUTAR_KOMISYON), SUM(TUTAR_TOPLAM), SUM(IIF(TAHSIL_EDILDI=1, "
                                               "TUTAR_TOPLAM, NULL)), SUM(IIF(COALESCE(TAHSIL_EDILDI,0)=0, "
                                               "TUTAR_TOPLAM, NULL)), SUM(IIF(ODENDI=1, TUTAR_TOPLAM, NULL)), "
                                               "SUM(IIF(COALESCE(ODENDI,0)=0, TUTAR_TOPLAM, NULL)) FROM ISLEM "
                                               "WHERE 1=1"),
                                filter, QStringLiteral("GROUP BY BLITKODU")));
}

double islemAnaliziBefore(zv::fb::Attachment& db, const QString& filter)
{
    double seconds = 0;
    for (const QString& tur : column(db, QStringLiteral("SELECT BLKODU FROM ISLEMTUR ORDER BY ISLEM_TANIMI")))
        for (const QString& sorgu : zv::lists::islemAnaliziSorgulari(tur, filter))
            seconds += directRun(db, sorgu);
    return seconds;
}

// Two GROUP BYs over the range: collected and paid, by account and kind.
double odmTahSql(zv::fb::Attachment& db, const QString& filter)
{
    double seconds = 0;
    for (const char* yan : {"TAHSIL_EDILDI=1", "ODENDI=1"}) {
        const bool tahsil = QByteArray(yan).startsWith("TAHSIL");
        const QString hesap = tahsil ? QStringLiteral("TAHSILAT_HESABI_BLKODU") : QStringLiteral("ODEME_HESABI_BLKODU");
        const QString tip = tahsil ? QStringLiteral("TAHSILAT_TIPI") : QStringLiteral("ODEME_TIPI");
        // "+0": the account's index would be walked in order for the grouping,
        // reading the rows in random order; a sort is the best plan.
        seconds +=
            directRun(db,
                      withFilter(QStringLiteral("SELECT %1+0, %2, COUNT(*), SUM(TUTAR_TOPLAM) FROM ISLEM WHERE %3")
                                     .arg(hesap, tip, QString::fromLatin1(yan)),
                                 filter, QStringLiteral("GROUP BY %1+0, %2").arg(hesap, tip)));
    }
    return seconds;
}

double odmTahBefore(zv::fb::Attachment& db, const QString& filter)
{
    double seconds = 0;
    for (int tip = 1; tip <= 4; ++tip) {
        for (const QString& hesap :
             column(db, QStringLiteral("SELECT BLKODU FROM HESAP WHERE HESAP.TIP=%1 ORDER BY TANIM").arg(tip)))
            seconds += directRun(db, zv::lists::hesapSatiriSorgusu(hesap, filter));
        seconds += directRun(db, zv::lists::belirtilmemisSatirSorgusu(tip, filter));
    }
    return seconds;
}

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
    std::printf("transactions in ISLEM: %d; schema upgrade on opening: %.1f s\n", zv::bench::kSeedRows,
                home.upgradeSeconds());
    zv::bench::printMessageBoxes(zv::bench::MessageBoxes::Answer);

    const QStringList bolumler = app.arguments().mid(1);
    const auto secili = [&bolumler](const char* ad) {
        return bolumler.isEmpty() || bolumler.contains(QString::fromLatin1(ad));
    };
    if (secili("open"))
        benchListOpening(db);
    if (secili("list"))
        benchListFiltering(db);
    if (secili("end"))
        benchListEnd(db);
    if (secili("search"))
        benchSearch(db);
    if (secili("analysis"))
        benchAnalysis<zv::lists::TF_IslemAnaliziF>(
            "\"İşlem Analizi\"", [&db](const QString& f) { return islemAnaliziSql(db, f); },
            [&db](const QString& f) { return islemAnaliziBefore(db, f); });
    if (secili("odmtah"))
        benchAnalysis<zv::lists::TF_OdmTahAnaliziF>(
            "\"Ödeme-Tahsilat Analizi\"", [&db](const QString& f) { return odmTahSql(db, f); },
            [&db](const QString& f) { return odmTahBefore(db, f); });
    return 0;
}
