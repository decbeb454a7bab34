// Measures the transaction list, the transaction search and the two analyses as
// a user meets them, on an ISLEM table that holds 1,000,000 transactions
// (bench/islemseed.h), against the same SQL run directly through the client
// library in the same process, and prints the figures.
//
// Each point is the whole operation as the form does it (building the
// statements, opening the data sets, the rows the grid shows, the sums, the
// count, the status bar) until control is back in the event loop; the direct
// side runs the same statements the form ran, fetching as many rows as the
// form fetched. Both sides run three times, in turn; the figures are the
// medians. The ratio form / direct shows what the forms add; the direct time
// shows what the statements themselves cost.
#include "bench/islemseed.h"

#include "app/data/recordhelpers.h"
#include "app/lists/a_islemaraf.h"
#include "app/lists/analysisstatements.h"
#include "app/lists/f_islemanalizif.h"
#include "app/lists/f_islemf.h"
#include "app/lists/f_odmtahanalizif.h"
#include "app/lists/listcommon.h"

#include "library/filters/kvfiltreedit.h"
#include "platform/fb/statement.h"
#include "platform/widgets/messagebox.h"

#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using zv::bench::secondsOf;

constexpr int kRepeats = 3;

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

// The first column of every row of a statement.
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figure
{
    double form = 0;
    double direct = 0;
};

void printHeader(const char* title)
{
    std::printf("\n%s\n%-52s %10s %10s %7s\n", title, "", "form ms", "direct ms", "ratio");
}

void print(const QString& what, const Figure& f, const QString& note = QString())
{
    std::printf("%-52s %10.1f %10.1f %7.2f  %s\n", qPrintable(what), f.form * 1000, f.direct * 1000, f.form / f.direct,
                qPrintable(note));
    std::fflush(stdout);
}

// Runs the form's operation and the direct statements in turn, kRepeats times
// each; `direct` is called after the form's run, when the statements are known.
Figure measure(const std::function<void()>& form, const std::function<double()>& direct)
{
    std::vector<double> f, d;
    for (int i = 0; i < kRepeats; ++i) {
        f.push_back(secondsOf([&] {
            form();
            QCoreApplication::processEvents();
        }));
        d.push_back(direct());
    }
    return {median(f), median(d)};
}

// ---- the transaction list ------------------------------------------------------

void benchList(zv::fb::Attachment& db)
{
    using zv::lists::TF_IslemF;
    printHeader("Transaction list (TF_IslemF)");

    // Opening: the window, its combos (names, types, accounts) and defaults.
    std::vector<double> acilis;
    std::unique_ptr<TF_IslemF> form;
    for (int i = 0; i < kRepeats; ++i) {
        form.reset();
        acilis.push_back(secondsOf([&] {
            form = std::make_unique<TF_IslemF>();
            form->setAttribute(Qt::WA_DeleteOnClose, false);
            form->resize(1200, 760);
            form->show();
            QCoreApplication::processEvents();
            form->WMDefaultAyarYukle();
            QCoreApplication::processEvents();
        }));
    }
    const auto listeSql = [](const QString& tablo, const QString& alan, const QString& grup) {
        return QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1").arg(alan, tablo, grup);
    };
    std::vector<double> acilisDirekt;
    for (int i = 0; i < kRepeats; ++i)
        acilisDirekt.push_back(
            directRun(
                db,
                listeSql(QStringLiteral("ISLEM"), QStringLiteral("ADI_SOYADI"), QStringLiteral(" GROUP BY ADI_SOYADI")))
            + directRun(db, listeSql(QStringLiteral("ISLEMTUR"), QStringLiteral("ISLEM_TANIMI"), QString()))
            + directRun(db, QStringLiteral("SELECT TANIM, BLKODU FROM HESAP ORDER BY TANIM")));
    print(QStringLiteral("opening (the three combo lists)"), {median(acilis), median(acilisDirekt)});

    const auto kontrol = [&form](const char* ad) { return form->findChild<QWidget*>(QString::fromLatin1(ad)); };
    struct Durum
    {
        const char* ad;
        std::function<void()> ayarla;
    };
    const Durum durumlar[] = {
        {"default filter (all transactions)", [] {}},
        {"a month (April 2024)",
         [&] {
             static_cast<zv::TKvFiltreDateEdit*>(kontrol("DateTARIH1"))->setFilterDate(QDate(2024, 4, 1));
             static_cast<zv::TKvFiltreDateEdit*>(kontrol("DateTARIH2"))->setFilterDate(QDate(2024, 4, 30));
         }},
        {"a customer name (\"müşteri 12347\")",
         [&] {
             static_cast<zv::TKvFiltreComboBox*>(kontrol("ComboADISOYADI"))
                 ->setCurrentText(QStringLiteral("müşteri 12347"));
         }},
        {"a name and a month",
         [&] {
             static_cast<zv::TKvFiltreComboBox*>(kontrol("ComboADISOYADI"))
                 ->setCurrentText(QStringLiteral("MÜŞTERİ 12347"));
             static_cast<zv::TKvFiltreDateEdit*>(kontrol("DateTARIH1"))->setFilterDate(QDate(2024, 4, 1));
             static_cast<zv::TKvFiltreDateEdit*>(kontrol("DateTARIH2"))->setFilterDate(QDate(2024, 4, 30));
         }},
        {"receipt numbers S00500000 to S00500099",
         [&] {
             static_cast<zv::TKvFiltreEdit*>(kontrol("EditMAKBUZNO1"))->setText(QStringLiteral("S00500000"));
             static_cast<zv::TKvFiltreEdit*>(kontrol("EditMAKBUZNO2"))->setText(QStringLiteral("S00500099"));
         }},
        {"keys 500000 to 500099",
         [&] {
             static_cast<zv::TKvFiltreEdit*>(kontrol("EditBLKODU1"))->setText(QStringLiteral("500000"));
             static_cast<zv::TKvFiltreEdit*>(kontrol("EditBLKODU2"))->setText(QStringLiteral("500099"));
         }},
        {"an account collected through (\"BANKA 3\") in a month",
         [&] {
             auto* hesap = static_cast<zv::TKvFiltreLangCombo*>(kontrol("ComboTAHSILATHESABI"));
             hesap->setCurrentIndex(hesap->findText(QStringLiteral("BANKA 3")));
             static_cast<zv::TKvFiltreDateEdit*>(kontrol("DateTARIH1"))->setFilterDate(QDate(2024, 4, 1));
             static_cast<zv::TKvFiltreDateEdit*>(kontrol("DateTARIH2"))->setFilterDate(QDate(2024, 4, 30));
         }},
        {"installation number containing \"TS-1234\"",
         [&] { static_cast<zv::TKvFiltreEdit*>(kontrol("EditTESISATNO"))->setText(QStringLiteral("TS-1234")); }},
    };
    for (const Durum& durum : durumlar) {
        form->Temizle();
        durum.ayarla();
        const Figure f =
            measure([&] { form->Filtrele(); },
                    [&] {
                        const QStringList liste = form->Arama_Q.sql();
                        const int satir = form->Arama_Q.recordCount();
                        QStringList sayim = liste;
                        sayim[0] = QStringLiteral("SELECT COUNT(ISLEM.BLKODU) FROM ISLEM");
                        sayim.removeIf([](const QString& s) { return s.contains(QLatin1String("ORDER BY")); });
                        return directRun(db, liste.join(QStringLiteral("\r\n")), satir)
                            + directRun(db, TF_IslemF::toplamSatirlari(liste).join(QStringLiteral("\r\n")))
                            + directRun(db, sayim.join(QStringLiteral("\r\n")));
                    });
        const QString sayi = form->StatusBar1()->findChild<QLabel*>(QStringLiteral("StatusPanel2"))->text();
        print(QString::fromUtf8(durum.ad), f, sayi + QStringLiteral(" rows"));
    }
    // The statements of the last filtering, for the record.
    std::printf("  e.g. %s\n", qPrintable(form->Arama_Q.sql().mid(3).join(QLatin1Char(' '))));
}

// ---- the transaction search ----------------------------------------------------

void benchSearch(zv::fb::Attachment& db)
{
    using zv::lists::TA_IslemAraF;
    printHeader("Transaction search (TA_IslemAraF), \"Müşteri\", typing a name");
    std::unique_ptr<TA_IslemAraF> form;
    std::vector<double> acilis;
    for (int i = 0; i < kRepeats; ++i) {
        form.reset();
        acilis.push_back(secondsOf([&] {
            form = std::make_unique<TA_IslemAraF>();
            form->show();
            QCoreApplication::processEvents();
        }));
    }
    const auto direkt = [&] {
        const QStringList liste = form->Arama_Q.sql();
        QStringList sayim = liste;
        sayim[0] = QStringLiteral("SELECT COUNT(ISLEM.BLKODU) FROM ISLEM");
        for (QString& satir : sayim)
            if (const qsizetype sira = satir.indexOf(QLatin1String("ORDER BY")); sira >= 0)
                satir.truncate(sira);
        return directRun(db, liste.join(QStringLiteral("\r\n")), form->Arama_Q.recordCount())
            + directRun(db, sayim.join(QStringLiteral("\r\n")));
    };
    std::vector<double> acilisDirekt;
    for (int i = 0; i < kRepeats; ++i)
        acilisDirekt.push_back(direkt());
    print(QStringLiteral("opening (every transaction listed)"), {median(acilis), median(acilisDirekt)});

    const QString ad = QStringLiteral("müşteri 12347");
    for (const int boy : {1, 3, 8, 10, 13}) {
        const QString metin = ad.left(boy);
        {
            const QSignalBlocker sessiz(form->EditARAMA());
            form->EditARAMA()->setText(metin);
        }
        const Figure f = measure([&] { form->FiltreleExecute(true); }, direkt);
        const QString sayi = form->StatusBar1()->findChild<QLabel*>(QStringLiteral("StatusPanel2"))->text();
        print(QStringLiteral("typed \"%1\"").arg(metin), f, sayi + QStringLiteral(" rows"));
    }
    // "Hepsi": the text looked for in the four columns.
    form->RadioKRITER()->setItemIndex(4);
    {
        const QSignalBlocker sessiz(form->EditARAMA());
        form->EditARAMA()->setText(QStringLiteral("S00500001"));
    }
    const Figure f = measure([&] { form->FiltreleExecute(true); }, direkt);
    print(QStringLiteral("\"Hepsi\", typed \"S00500001\""), f,
          form->StatusBar1()->findChild<QLabel*>(QStringLiteral("StatusPanel2"))->text() + QStringLiteral(" rows"));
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
void benchAnalysis(const char* baslik, const std::function<double(const QString&)>& direkt)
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
        const Figure f = measure([&] { form.Filtrele(); }, [&] { return direkt(form.filtreKodu()); });
        const double toplam = form.MemAnalizTop.fieldCount() > 0
            ? zv::lists::sayiDegeri(form.MemAnalizTop, form.MemAnalizTop.field(0).name())
            : 0;
        print(QString::fromUtf8(aralik.ad), f,
              QStringLiteral("%1 rows, first total %2")
                  .arg(zv::lists::kayitSayisiMetni(*form.StatusBar1()))
                  .arg(toplam, 0, 'f', 0));
    }
}

double islemAnaliziDirekt(zv::fb::Attachment& db, const QString& filtre)
{
    double sure = 0;
    QStringList turler;
    sure +=
        secondsOf([&] { turler = column(db, QStringLiteral("SELECT BLKODU FROM ISLEMTUR ORDER BY ISLEM_TANIMI")); });
    for (const QString& tur : turler)
        for (const QString& sorgu : zv::lists::islemAnaliziSorgulari(tur, filtre))
            sure += directRun(db, sorgu);
    return sure;
}

double odmTahAnaliziDirekt(zv::fb::Attachment& db, const QString& filtre)
{
    double sure = 0;
    for (int tip = 1; tip <= 4; ++tip) {
        QStringList hesaplar;
        sure += secondsOf([&] {
            hesaplar =
                column(db, QStringLiteral("SELECT BLKODU FROM HESAP WHERE HESAP.TIP=%1 ORDER BY TANIM").arg(tip));
        });
        for (const QString& hesap : hesaplar)
            sure += directRun(db, zv::lists::hesapSatiriSorgusu(hesap, filtre));
        sure += directRun(db, zv::lists::belirtilmemisSatirSorgusu(tip, filtre));
    }
    return sure;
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
    zv::widgets::setMessageBoxPresenter([](const zv::widgets::MessageBoxRequest& request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return QMessageBox::Ok;
    });

    const QStringList bolumler = app.arguments().mid(1);
    const auto secili = [&bolumler](const char* ad) {
        return bolumler.isEmpty() || bolumler.contains(QString::fromLatin1(ad));
    };
    if (secili("list"))
        benchList(db);
    if (secili("search"))
        benchSearch(db);
    if (secili("analysis"))
        benchAnalysis<zv::lists::TF_IslemAnaliziF>("Transaction analysis (TF_IslemAnaliziF)",
                                                   [&db](const QString& f) { return islemAnaliziDirekt(db, f); });
    if (secili("odmtah"))
        benchAnalysis<zv::lists::TF_OdmTahAnaliziF>("Payment and collection analysis (TF_OdmTahAnaliziF)",
                                                    [&db](const QString& f) { return odmTahAnaliziDirekt(db, f); });
    return 0;
}
