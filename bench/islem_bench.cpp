// Measures saving transactions through the transaction form's data set against
// the same INSERT and commit run directly through the client library in the
// same process, and prints the ratio.
//
// Both sides store the same rows of ISLEM in a database made from the shipped
// schema script; both take their keys from ISLEM_GEN and commit retaining after
// every row. The form's side is the real save of a transaction window: the
// record is started through the form (its after-insert defaults), the values
// are set, and the post runs the form's checks (the duplicate receipt number
// among them), the audit fields, the INSERT and the commit; the time counted is
// that of the post. The direct side executes the prepared INSERT and commits.
#include "app/data/d_genel.h"
#include "app/forms/formats.h"
#include "app/records/k_islemf.h"
#include "app/session/loginstate.h"

#include "platform/data/editabledataset.h"
#include "platform/fb/attachment.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/widgets/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTime>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 10000;
constexpr int kRounds = 10; // rows are saved in alternating rounds of kRows / kRounds per side

const QStringList kColumns = {
    QStringLiteral("BLKODU"),         QStringLiteral("BLITKODU"),     QStringLiteral("TARIH"),
    QStringLiteral("SAAT"),           QStringLiteral("MAKBUZ_NO"),    QStringLiteral("ADI_SOYADI"),
    QStringLiteral("TESISAT_NO"),     QStringLiteral("FATURA_NO"),    QStringLiteral("TUTAR_ANA"),
    QStringLiteral("TUTAR_UCRET"),    QStringLiteral("TUTAR_KOMISYON"), QStringLiteral("TUTAR_TOPLAM"),
    QStringLiteral("TAHSIL_EDILDI"),  QStringLiteral("TAHSILAT_TIPI"), QStringLiteral("TAHSILAT_HESABI_BLKODU"),
    QStringLiteral("BEDELSIZ"),       QStringLiteral("ODENDI"),       QStringLiteral("ODEME_TIPI"),
    QStringLiteral("ODEME_HESABI_BLKODU"), QStringLiteral("ACIKLAMA"), QStringLiteral("ACIKLAMA_MAKBUZ"),
    QStringLiteral("KAYDEDEN"),       QStringLiteral("DEGISTIREN"),   QStringLiteral("DEGISTIRME_TARIHI"),
    QStringLiteral("YAZDIRILDI"),
};

double secondsOf(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The values the user gives one transaction (the rest are the form's defaults).
struct Girdi
{
    QString makbuzNo;
    QString ad;
    QString tesisat;
    double tutar;
};

Girdi girdi(int n)
{
    return {QStringLiteral("MK%1").arg(n, 7, 10, QLatin1Char('0')), QStringLiteral("MÜŞTERİ ADI SOYADI %1").arg(n),
            QStringLiteral("(0212) 555 12 %1").arg(n % 100), 100.0 + n % 50};
}

quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QString shippedArchive()
{
    const QString share = qEnvironmentVariable("ZELVANOR_SHARE");
    const QString dir = share.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../share") : share;
    return QDir(dir).filePath(QStringLiteral("mts.azt"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir home;
    qputenv("ZELVANOR_HOME", home.path().toUtf8());
    QDir().mkpath(home.filePath(QStringLiteral("Data")));
    if (!QFile::copy(shippedArchive(), home.filePath(QStringLiteral("mts.azt")))) {
        std::fprintf(stderr, "the schema archive %s is missing (set ZELVANOR_SHARE)\n",
                     qPrintable(shippedArchive()));
        return 2;
    }

    namespace session = zv::session;
    session::VeritabaniSifresi = QStringLiteral("masterkey");
    session::VeritabaniYolu = home.filePath(QStringLiteral("Data")) + QLatin1Char('/');
    session::KullaniciAdi = QStringLiteral("SYSDBA");
    session::SysdbaMi = true;
    session::MesajTipi = 1;
    session::SunucuTarihSaati = QDateTime(QDate(2024, 5, 10), QTime(10, 0));
    zv::forms::ParaFormatiAyarla(2, QStringLiteral("TL"));

    zv::app::TD_Genel dm;
    dm.ServerModuHazirla(closedPort());
    dm.Ana_DB.open();
    dm.Dosya_DB.open();
    // The settings row with receipt numbers typed by the user, and one type.
    dm.Ayar_Ds.open();
    dm.Ayar_Ds.insert();
    dm.Ayar_Ds.fieldByName(QStringLiteral("MAKBUZ_OTONO")).setValue(0);
    dm.Ayar_Ds.post();
    zv::fb::Attachment& db = dm.Ana_DB.attachment();
    db.executeImmediate(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, UCRET_ORANI, UCRET_TUTARI, "
                                       "BEDELSIZ) VALUES (1, 'FATURA', 2, 1.5, 0)"));

    // A message box would wait for a user: a check that stops a save ends the run.
    zv::widgets::setMessageBoxPresenter([](const zv::widgets::MessageBoxRequest& request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        std::exit(3);
        return QMessageBox::Ok;
    });

    zv::records::TK_IslemF form;
    form.show();
    QCoreApplication::processEvents();
    form.WMDefaultAyarYukle(0, 0);
    zv::data::EditableDataSet& ds = form.Islem_Ds;
    const auto alan = [&ds](const char* ad) -> zv::data::Field& { return ds.fieldByName(QString::fromLatin1(ad)); };

    zv::fb::Transaction directTr(db);
    zv::fb::Statement key(directTr, QStringLiteral("SELECT GEN_ID(ISLEM_GEN, 1) FROM RDB$DATABASE"));
    zv::fb::Statement insert(directTr, QStringLiteral("INSERT INTO ISLEM (%1) VALUES (:%2)")
                                           .arg(kColumns.join(QStringLiteral(", ")),
                                                kColumns.join(QStringLiteral(", :"))));

    double direct = 0;
    double viaForm = 0;
    double start = 0;
    int n = 0;
    const int perRound = kRows / kRounds;
    for (int round = 0; round < kRounds; ++round) {
        direct += secondsOf([&] {
            for (int i = 0; i < perRound; ++i) {
                const Girdi g = girdi(n++);
                key.execute();
                const QVariant blkodu = key.fetch() ? key.value(0) : QVariant();
                key.close();
                const double ucret = g.tutar * 2 / 100 + 1.5;
                const QVariantList values = {blkodu.toDouble(), 1.0, QDate(2024, 5, 10), QTime::currentTime(),
                                             g.makbuzNo, g.ad, g.tesisat, QVariant(), g.tutar, ucret, 0.0,
                                             g.tutar + ucret, 1, QVariant(), QVariant(), 0, 1, QVariant(),
                                             QVariant(), QVariant(), QVariant(), QStringLiteral("SYSDBA"),
                                             QStringLiteral("SYSDBA"), QDate(2024, 5, 10), 0};
                for (int c = 0; c < values.size(); ++c)
                    insert.setParam(c, values[c]);
                insert.execute();
                directTr.commitRetaining();
            }
        });
        for (int i = 0; i < perRound; ++i) {
            const Girdi g = girdi(n++);
            start += secondsOf([&] { ds.insert(); });
            alan("TUTAR_ANA").setAsFloat(g.tutar);
            form.ComboISLEMTURUChange();  // the type picked again: the fee follows the amount
            alan("MAKBUZ_NO").setAsString(g.makbuzNo);
            alan("ADI_SOYADI").setAsString(g.ad);
            alan("TESISAT_NO").setAsString(g.tesisat);
            viaForm += secondsOf([&] { ds.post(); });
        }
    }
    directTr.commit();
    // The window shows its recent transactions once control is back in the
    // event loop: once for the whole run of saves.
    const double upkeep = secondsOf([] { QCoreApplication::processEvents(); });

    const QString stored = QString::number(kRows * 2);
    zv::fb::Transaction check(db);
    zv::fb::Statement count(check, QStringLiteral("SELECT COUNT(*) FROM ISLEM"));
    count.execute();
    const bool complete = count.fetch() && count.value(0).toString() == stored;
    check.commit();

    const double ratio = viaForm / direct;
    std::printf("transactions saved per side: %d%s\n", kRows, complete ? "" : " (rows missing!)");
    std::printf("save one transaction: direct %.3f ms, form's data set %.3f ms\n", direct * 1000 / kRows,
                viaForm * 1000 / kRows);
    std::printf("not counted: starting a record through the form %.3f ms per transaction; showing the window's "
                "recent transactions afterwards %.3f s\n",
                start * 1000 / kRows, upkeep);
    std::printf("ratio save (form's data set / direct): %.3f (target 1.5)\n", ratio);
    return complete && ratio <= 1.5 ? 0 : 1;
}
