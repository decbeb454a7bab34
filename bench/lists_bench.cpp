// Measures what a user of the transaction list, the transaction search and the
// two analyses waits for, on an ISLEM table that holds 1,000,000 transactions
// (bench/islemseed.h), against SQL written plainly for the same question, run
// directly through the client library in the same process.
//
// The form's side is the user's whole action through the real window inside
// the main window (filters typed with keys into their boxes, then Enter) until
// control is back in the event loop, or, for the analyses, until their rows
// have come while the window kept serving its events. The SQL side is written
// by hand, not taken from the form: the rows the screen shows with the list's
// joins plus one statement of the sums and the count; the best GROUP BY over
// the range for an analysis. The two sides alternate, kRounds rounds each; the
// figures are medians. Every point prints its ratio, its goal and "holds" or
// "falls short"; the list's filters are measured at 100,000 transactions too,
// so that a cost that grows with the table shows.
#include "bench/islemseed.h"

#include "app/startup/startup.h"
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
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QPointer>
#include <QDateTimeEdit>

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

// The one number a statement answers (a count), to check that a plain side
// asks the window's question.
qint64 countOf(zv::fb::Attachment& db, const QString& sql)
{
    zv::fb::Transaction tr(db);
    zv::fb::Statement statement(tr, sql, zv::fb::ParamStyle::Positional);
    statement.execute();
    const qint64 n = statement.fetch() ? statement.value(0).toLongLong() : -1;
    statement.close();
    tr.commit();
    return n;
}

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

// The number a count shows, its group separators left out (-1 when it shows
// none).
qint64 digitsOf(const QString& shown)
{
    QString digits;
    for (const QChar ch : shown)
        if (ch.isDigit())
            digits += ch;
    return digits.isEmpty() ? -1 : digits.toLongLong();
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

// The list's joins as a person writes them, and the sums and the count.
const QString kPlainRows = QStringLiteral(
    "SELECT ISLEM.*, T.ISLEM_TANIMI, OH.TANIM, TH.TANIM FROM ISLEM LEFT JOIN ISLEMTUR T ON T.BLKODU = "
    "ISLEM.BLITKODU LEFT JOIN HESAP OH ON OH.BLKODU = ISLEM.ODEME_HESABI_BLKODU LEFT JOIN HESAP TH ON TH.BLKODU = "
    "ISLEM.TAHSILAT_HESABI_BLKODU");
const QString kPlainSums = QStringLiteral("SELECT SUM(TUTAR_ANA), SUM(TUTAR_UCRET), SUM(TUTAR_KOMISYON), "
                                          "SUM(TUTAR_TOPLAM), COUNT(*) FROM ISLEM");

// A key pressed and released on the widget, as the keyboard delivers it.
void key(QWidget* widget, QChar ch)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(widget, &release);
}

// Keys typed into a control, as the keyboard delivers them (Turkish letters
// too: each a press and a release with its text).
void typeKeys(QWidget* control, const QString& text)
{
    control->setFocus(Qt::TabFocusReason);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : control;
    for (const QChar ch : text)
        key(target, ch);
}

// A date typed into a date box: its day, month and year digits from its first
// section. Answers whether the box shows the date (else it is set, and said).
bool typeDate(zv::TKvFiltreDateEdit* box, QDate date)
{
    box->setFocus(Qt::TabFocusReason);
    box->setSelectedSection(QDateTimeEdit::DaySection);
    typeKeys(box, date.toString(QStringLiteral("ddMMyyyy")));
    if (box->filterDate() == date)
        return true;
    box->setFilterDate(date);
    return false;
}

// One filter of the list: typed with keys into the window's boxes, and the
// plain condition that answers the same question. Each round asks with other
// values of the same kind (another month, another customer, another range of
// receipts), so that every round's screen shows rows it has not shown before.
struct ListFilter
{
    const char* name;
    std::function<bool(QWidget& form, int round)> type;
    std::function<QString(int round)> where;
};

// The round's month: April 2024 in the first round, then the months before it
// (the seed's dates reach four years back).
QDate monthStart(int round)
{
    return QDate(2024, 4, 1).addMonths(-(round % 36));
}

QDate monthEnd(int round)
{
    return monthStart(round).addMonths(1).addDays(-1);
}

QString monthWhere(int round)
{
    return QStringLiteral("ISLEM.TARIH BETWEEN '%1' AND '%2'")
        .arg(monthStart(round).toString(Qt::ISODate), monthEnd(round).toString(Qt::ISODate));
}

bool typeMonth(QWidget& form, int round)
{
    const bool a = typeDate(form.findChild<zv::TKvFiltreDateEdit*>(QStringLiteral("DateTARIH1")), monthStart(round));
    const bool b = typeDate(form.findChild<zv::TKvFiltreDateEdit*>(QStringLiteral("DateTARIH2")), monthEnd(round));
    return a && b;
}

QWidget* child(QWidget& form, const char* name)
{
    return form.findChild<QWidget*>(QString::fromLatin1(name));
}

// The round's customer: every customer of the seed has about as many
// transactions as any other.
int customer(int round)
{
    return 12347 + 101 * (round % 170);
}

// The first receipt of the round's range of 100 (inside the first 100,000).
int firstReceipt(int round)
{
    return 50000 + 1000 * (round % 50);
}

QString receipt(int number)
{
    return QStringLiteral("S%1").arg(number, 8, 10, QLatin1Char('0'));
}

// The round's type among the three smaller ones (each about one in ten).
int smallType(int round)
{
    return 2 + round % 3;
}

const ListFilter kListFilters[] = {
    {"default filter (all transactions)",
     [](QWidget& form, int) {
         child(form, "ComboADISOYADI")->setFocus(Qt::TabFocusReason);
         return true;
     },
     [](int) { return QString(); }},
    {"a month (April 2024, then the months before)", typeMonth,
     [](int round) { return QStringLiteral("WHERE ") + monthWhere(round); }},
    {"a customer name (\"müşteri 12347\", then others)",
     [](QWidget& form, int round) {
         typeKeys(child(form, "ComboADISOYADI"), QStringLiteral("müşteri %1").arg(customer(round)));
         return true;
     },
     [](int round) { return QStringLiteral("WHERE ISLEM.ADI_SOYADI = 'MÜŞTERİ %1'").arg(customer(round)); }},
    {"receipt numbers S00050000 to S00050099, then others",
     [](QWidget& form, int round) {
         typeKeys(child(form, "EditMAKBUZNO1"), receipt(firstReceipt(round)));
         typeKeys(child(form, "EditMAKBUZNO2"), receipt(firstReceipt(round) + 99));
         return true;
     },
     [](int round) {
         return QStringLiteral("WHERE ISLEM.MAKBUZ_NO BETWEEN '%1' AND '%2'")
             .arg(receipt(firstReceipt(round)), receipt(firstReceipt(round) + 99));
     }},
    {"an account collected through (\"BANKA 3\"), a month",
     [](QWidget& form, int round) {
         // The first letters choose the first account that starts so (a blank
         // would drop the list down).
         auto* hesap = static_cast<QComboBox*>(child(form, "ComboTAHSILATHESABI"));
         typeKeys(hesap, QStringLiteral("BANKA"));
         const bool typed = hesap->currentText() == QLatin1String("BANKA 3");
         if (!typed)
             hesap->setCurrentIndex(hesap->findText(QStringLiteral("BANKA 3")));
         return typeMonth(form, round) && typed;
     },
     [](int round) { return QStringLiteral("WHERE ISLEM.TAHSILAT_HESABI_BLKODU = 3 AND ") + monthWhere(round); }},
    {"type \"TÜR 2\" (then 3, 4), a month",
     [](QWidget& form, int round) {
         typeKeys(child(form, "ComboISLEMTURU"), QStringLiteral("TÜR %1").arg(smallType(round)));
         return typeMonth(form, round);
     },
     [](int round) {
         return QStringLiteral("WHERE ISLEM.BLITKODU = %1 AND ").arg(smallType(round)) + monthWhere(round);
     }},
};

// What one filter measured at one table size.
struct FilterFigure
{
    Figure figure;
    QString rows;
    bool typed = true;
};

// Every filter typed into "İşlem Listesi" in the main window and filtered with
// Enter, against its plain SQL: the rows the screen shows with the joins, then
// the sums and the count.
std::vector<FilterFigure> measureListFilters(zv::fb::Attachment& db)
{
    const auto window = zv::test::showMainWindow(zv::test::MainMenu::Tabbed);
    zv::lists::TF_IslemF* form = zv::forms::MDIFormAc(zv::lists::F_IslemF);
    QCoreApplication::processEvents();
    std::vector<FilterFigure> out;
    const QString chosen = qEnvironmentVariable("ZELVANOR_BENCH_FILTER");
    for (const ListFilter& filter : kListFilters) {
        FilterFigure ff;
        if (!QString::fromUtf8(filter.name).contains(chosen)) {
            out.push_back(ff);
            continue;
        }
        std::vector<double> f, d, enter;
        for (int i = 0; i < kRounds; ++i) {
            // The round's rows counted plainly first, untimed: the pages of rows
            // not asked for before are read into the cache here, so that the
            // window and the plain SQL after it both find them there.
            const QString where = filter.where(i);
            const qint64 plain = countOf(db, QStringLiteral("SELECT COUNT(*) FROM ISLEM ") + where);
            // "Temizle" (F3), the filter typed, then Enter in the box it ends in.
            QTest::keyClick(form, Qt::Key_F3);
            ff.typed = filter.type(*form, i) && ff.typed;
            QWidget* box = QApplication::focusWidget();
            QCoreApplication::processEvents();
            f.push_back(secondsOf([&] {
                enter.push_back(secondsOf([&] { QTest::keyClick(box, Qt::Key_Return); }));
                QCoreApplication::processEvents();
            }));
            const int shown = form->Arama_Q.recordCount();
            d.push_back(directRun(db, kPlainRows + QLatin1Char(' ') + where, shown)
                        + directRun(db, kPlainSums + QLatin1Char(' ') + where));
            // The window counts the rows the plain condition counts.
            const QString counted = statusCount(*form->StatusBar1());
            if (digitsOf(counted) != plain) {
                std::printf("WARNING: %s, round %d: the window counts %s rows, the plain SQL %lld\n", filter.name,
                            i + 1, qPrintable(counted), static_cast<long long>(plain));
                std::fflush(stdout);
            }
        }
        ff.figure = {median(f), median(d)};
        ff.rows = statusCount(*form->StatusBar1()) + QStringLiteral(" rows, ")
            + QString::number(form->Arama_Q.recordCount())
            + QStringLiteral(" fetched; Enter %1 ms, the events after it (painting) %2 ms")
                  .arg(median(enter) * 1000, 0, 'f', 1)
                  .arg((ff.figure.form - median(enter)) * 1000, 0, 'f', 1);
        out.push_back(ff);
    }
    zv::test::closeChildWindows(*window);
    return out;
}

void printListFilters(const char* title, const std::vector<FilterFigure>& figures)
{
    printHeader(title);
    for (std::size_t i = 0; i < figures.size(); ++i)
        if (figures[i].figure.sql > 0)
            printRatio(QString::fromUtf8(kListFilters[i].name), figures[i].figure, 1.5,
                       figures[i].rows + (figures[i].typed ? QString() : QStringLiteral(", a box set, not typed")));
}

// The same filters at 100,000 and at 1,000,000 transactions: each must hold at
// both, and its ratio to the plain SQL must not grow with the table (at most
// 1.25 times the ratio at 100,000).
void printGrowth(const std::vector<FilterFigure>& small, const std::vector<FilterFigure>& large)
{
    std::printf("\n\"İşlem Listesi\": 100k vs 1M\n%-50s %10s %10s %10s %10s  %s\n", "", "100k ms", "ratio", "1M ms",
                "ratio", "goal");
    for (std::size_t i = 0; i < std::min(small.size(), large.size()); ++i) {
        if (small[i].figure.sql <= 0 || large[i].figure.sql <= 0)
            continue;
        const double r1 = small[i].figure.form / small[i].figure.sql;
        const double r2 = large[i].figure.form / large[i].figure.sql;
        const bool holds = r1 <= 1.5 && r2 <= 1.5 && r2 <= r1 * 1.25;
        std::printf("%-50s %10.1f %10.2f %10.1f %10.2f  <= 1.5x, flat %s\n", kListFilters[i].name,
                    small[i].figure.form * 1000, r1, large[i].figure.form * 1000, r2, verdict(holds));
    }
    std::fflush(stdout);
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

// The ORDER BY line of the list's statement: the sort the user chose (none on
// a fresh installation).
QString userOrder(const QStringList& statement)
{
    for (const QString& line : statement)
        if (line.trimmed().startsWith(QLatin1String("ORDER BY")))
            return line.trimmed();
    return {};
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
        // The user's sort order is the one input the plain side takes from the
        // window; the rest is written by hand.
        const QString order = userOrder(form->Arama_Q.sql());
        zv::test::closeChildWindows(*window);
        d.push_back(directRun(db, kPlainRows + QLatin1Char(' ') + order));
    }
    printRatio(QStringLiteral("Ctrl+End to the last row"), {median(f), median(d)}, 2.0,
               QStringLiteral("%1 rows, %2").arg(rows).arg(last));
    const double peak = median(peaks);
    std::printf("%-50s %10.0f %10s %7s  <= 600 MB %s\n", "memory the rows took (peak RSS growth, MB)", peak, "", "",
                verdict(peak <= 600));
    std::fflush(stdout);
}

// ---- the transaction search ----------------------------------------------------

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
    while (waits.size() < size_t(word.size()) || form.aramaBekliyor() || form.aramaSuruyor()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QThread::msleep(1);
    }
    Typing out;
    out.longestWait = *std::max_element(waits.begin(), waits.end());
    out.settled = clock.nsecsElapsed() / 1e9 - lastKeyDue;
    out.rows = zv::lists::kayitSayisiMetni(*form.StatusBar1()).toInt();
    return out;
}

// The search's question written plainly: the customer names that contain the
// text in capitals, newest first, the first `rows` rows with the type's name,
// and their count.
QString plainSearchWhere(const QString& capitals)
{
    return QStringLiteral("WHERE UPPER(ISLEM.ADI_SOYADI) LIKE '%%1%'").arg(capitals);
}

double plainSearch(zv::fb::Attachment& db, const QString& capitals, bool reversed, int rows)
{
    const QString where = plainSearchWhere(capitals);
    const QString rowsSql = QStringLiteral("SELECT ISLEM.*, T.ISLEM_TANIMI FROM ISLEM LEFT JOIN ISLEMTUR T ON "
                                           "T.BLKODU = ISLEM.BLITKODU %1 ORDER BY ISLEM.TARIH DESC, ISLEM.SAAT "
                                           "DESC, ISLEM.ADI_SOYADI%2")
                                .arg(where, reversed ? QStringLiteral(" DESC") : QString());
    return directRun(db, rowsSql, rows) + directRun(db, QStringLiteral("SELECT COUNT(*) FROM ISLEM ") + where);
}

void benchSearch(zv::fb::Attachment& db)
{
    using zv::lists::TA_IslemAraF;
    printHeader("\"İşlem Arama\": typing \"teri 1234\", a key every 150 ms (\"Müşteri\")");
    TA_IslemAraF form;
    form.show();
    while (form.aramaSuruyor())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::vector<double> waits, settled, sql;
    int rows = 0;
    for (int i = 0; i < kRounds; ++i) {
        {
            const QSignalBlocker quiet(form.EditARAMA());
            form.EditARAMA()->clear();
        }
        // A pause before typing, as a user's.
        QThread::msleep(300);
        const Typing t = typeInto(form, QStringLiteral("teri 1234"), 150);
        waits.push_back(t.longestWait);
        settled.push_back(t.settled);
        rows = t.rows;
        // The final text's first rows, as many as the window fetched, and the
        // count, written by hand.
        sql.push_back(plainSearch(db, QStringLiteral("TERİ 1234"), false, form.Arama_Q.recordCount()));
    }
    printTime(QStringLiteral("the longest a key waited to show"), median(waits), 0.2);
    printRatio(
        QStringLiteral("the last key to the final list"), {median(settled), median(sql)}, 1.5,
        QStringLiteral("%1 rows, the plain SQL counts %2")
            .arg(rows)
            .arg(countOf(
                db, QStringLiteral("SELECT COUNT(*) FROM ISLEM ") + plainSearchWhere(QStringLiteral("TERİ 1234")))));

    // The reversed order of a frequent text: the descending index serves it.
    form.CheckTersSiralama()->setChecked(true);
    {
        const QSignalBlocker quiet(form.EditARAMA());
        form.EditARAMA()->setText(QStringLiteral("müşteri 1"));
    }
    const Figure f = measure(
        [&] {
            form.FiltreleExecute(true);
            while (form.aramaSuruyor())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        },
        [&] { return plainSearch(db, QStringLiteral("MÜŞTERİ 1"), true, form.Arama_Q.recordCount()); });
    printRatio(
        QStringLiteral("\"müşteri 1\", reversed order, one search"), f, 1.5,
        zv::lists::kayitSayisiMetni(*form.StatusBar1()) + QStringLiteral(" rows, the plain SQL counts ")
            + QString::number(countOf(
                db, QStringLiteral("SELECT COUNT(*) FROM ISLEM ") + plainSearchWhere(QStringLiteral("MÜŞTERİ 1")))));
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

// Runs the analysis once as the user does, Enter in its date box, and waits
// for its rows; answers the time and the longest the interface thread was away
// from its events meanwhile (a timer ticks every 5 ms).
template <class Form>
std::pair<double, double> runAnalysis(Form& form, QWidget* box)
{
    QElapsedTimer tick;
    double longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, tick.nsecsElapsed() / 1e9);
        tick.start();
    });
    ticker.start(5);
    tick.start();
    const double seconds = secondsOf([&] {
        QTest::keyClick(box, Qt::Key_Return);
        while (form.analizSuruyor())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    });
    return {seconds, longest};
}

template <class Form>
void benchAnalysis(const char* baslik, QPointer<Form>& ref, const std::function<double(const QString&)>& sql)
{
    printHeader(baslik);
    const auto window = zv::test::showMainWindow(zv::test::MainMenu::Tabbed);
    Form* form = zv::forms::MDIFormAc(ref);
    QCoreApplication::processEvents();
    for (const Aralik& aralik : kAraliklar) {
        std::vector<double> f, d, pauses;
        bool typed = true;
        for (int i = 0; i < kRounds; ++i) {
            QTest::keyClick(form->DateTARIH1(), Qt::Key_F3);
            QWidget* box = form->DateTARIH1();
            if (aralik.bas.isValid()) {
                typed = typeDate(form->DateTARIH1(), aralik.bas) && typed;
                typed = typeDate(form->DateTARIH2(), aralik.son) && typed;
                box = form->DateTARIH2();
            }
            QCoreApplication::processEvents();
            const auto [seconds, pause] = runAnalysis(*form, box);
            f.push_back(seconds);
            pauses.push_back(pause);
            d.push_back(sql(form->filtreKodu()));
        }
        printRatio(QString::fromUtf8(aralik.ad), {median(f), median(d)}, 1.5,
                   QStringLiteral("%1 rows%2")
                       .arg(zv::lists::kayitSayisiMetni(*form->StatusBar1()))
                       .arg(typed ? QString() : QStringLiteral(", dates set, not typed")));
        printTime(QStringLiteral("  the longest the window was away from its events"), median(pauses), 0.1);
    }
    zv::test::closeChildWindows(*window);
}

QString withFilter(const QString& head, const QString& filter, const QString& tail)
{
    return head + QStringLiteral("\r\n") + filter + QStringLiteral("\r\n") + tail;
}

// The best GROUP BY over the range for every type's count and sums: grouped
// on the column (the type's index walked in order) or on "+0" (the rows read
// in storage order and sorted), whichever is faster.
double islemAnaliziSql(zv::fb::Attachment& db, const QString& filter)
{
    double best = 0;
    for (const char* key : {"BLITKODU", "BLITKODU+0"}) {
        const double seconds = directRun(
            db,
            withFilter(QStringLiteral("SELECT %1, COUNT(*), SUM(TUTAR_ANA), SUM(TUTAR_UCRET), SUM(TUTAR_KOMISYON), "
                                      "SUM(TUTAR_TOPLAM), SUM(IIF(TAHSIL_EDILDI=1, TUTAR_TOPLAM, NULL)), "
                                      "SUM(IIF(COALESCE(TAHSIL_EDILDI,0)=0, TUTAR_TOPLAM, NULL)), SUM(IIF(ODENDI=1, "
                                      "TUTAR_TOPLAM, NULL)), SUM(IIF(COALESCE(ODENDI,0)=0, TUTAR_TOPLAM, NULL)) "
                                      "FROM ISLEM WHERE BLITKODU IS NOT NULL")
                           .arg(QLatin1String(key)),
                       filter, QStringLiteral("GROUP BY %1").arg(QLatin1String(key))));
        best = best == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

// The best plain reading of the range for collected and paid, by account and
// kind: two GROUP BYs (one a side) or one over both sides with conditional
// counts and sums, each grouped on the accounts or on "+0", whichever is
// fastest.
double odmTahSql(zv::fb::Attachment& db, const QString& filter)
{
    double best = 0;
    const auto keep = [&best](double seconds) { best = best == 0 ? seconds : std::min(best, seconds); };
    for (const char* plus : {"", "+0"}) {
        double seconds = 0;
        for (const char* yan : {"TAHSIL_EDILDI=1", "ODENDI=1"}) {
            const bool tahsil = QByteArray(yan).startsWith("TAHSIL");
            const QString hesap = QStringLiteral("%1%2").arg(tahsil ? QStringLiteral("TAHSILAT_HESABI_BLKODU")
                                                                    : QStringLiteral("ODEME_HESABI_BLKODU"),
                                                             QLatin1String(plus));
            const QString tip = tahsil ? QStringLiteral("TAHSILAT_TIPI") : QStringLiteral("ODEME_TIPI");
            seconds +=
                directRun(db,
                          withFilter(QStringLiteral("SELECT %1, %2, COUNT(*), SUM(TUTAR_TOPLAM) FROM ISLEM WHERE %3")
                                         .arg(hesap, tip, QString::fromLatin1(yan)),
                                     filter, QStringLiteral("GROUP BY %1, %2").arg(hesap, tip)));
        }
        keep(seconds);
        const QString keys =
            QStringLiteral("TAHSILAT_HESABI_BLKODU%1, TAHSILAT_TIPI, ODEME_HESABI_BLKODU%1, ODEME_TIPI")
                .arg(QLatin1String(plus));
        keep(directRun(db,
                       withFilter(QStringLiteral("SELECT %1, COUNT(IIF(TAHSIL_EDILDI=1, 1, NULL)), "
                                                 "SUM(IIF(TAHSIL_EDILDI=1, TUTAR_TOPLAM, NULL)), "
                                                 "COUNT(IIF(ODENDI=1, 1, NULL)), SUM(IIF(ODENDI=1, TUTAR_TOPLAM, "
                                                 "NULL)) FROM ISLEM WHERE (TAHSIL_EDILDI=1 OR ODENDI=1)")
                                      .arg(keys),
                                  filter, QStringLiteral("GROUP BY %1").arg(keys))));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The look of the program's windows, as its start sets it.
    zv::startup::GorunumuKur();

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
    std::vector<FilterFigure> large;
    if (secili("list")) {
        large = measureListFilters(db);
        printListFilters("\"İşlem Listesi\" in the main window: filters typed, Enter (1,000,000 transactions)", large);
    }
    if (secili("end"))
        benchListEnd(db);
    if (secili("search"))
        benchSearch(db);
    if (secili("analysis"))
        benchAnalysis<zv::lists::TF_IslemAnaliziF>("\"İşlem Analizi\" in the main window", zv::lists::F_IslemAnaliziF,
                                                   [&db](const QString& f) { return islemAnaliziSql(db, f); });
    if (secili("odmtah"))
        benchAnalysis<zv::lists::TF_OdmTahAnaliziF>("\"Ödeme-Tahsilat Analizi\" in the main window",
                                                    zv::lists::F_OdmTahAnaliziF,
                                                    [&db](const QString& f) { return odmTahSql(db, f); });
    if (secili("list") && !bolumler.contains(QStringLiteral("no100k"))) {
        // The same filters on a table of 100,000 transactions, for the growth.
        dm.Dosya_DB.close();
        dm.Ana_DB.close();
        zv::bench::SeededHome small(100000);
        if (!small.open(dm))
            return 2;
        const std::vector<FilterFigure> figures = measureListFilters(dm.Ana_DB.attachment());
        printListFilters("\"İşlem Listesi\" in the main window: filters typed, Enter (100,000 transactions)", figures);
        printGrowth(figures, large);
        dm.Dosya_DB.close();
        dm.Ana_DB.close();
    }
    return 0;
}
