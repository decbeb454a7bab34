// Helper process of the termination-signal test: the program's main window
// over fresh databases in the installation home given by ZELVANOR_HOME, with
// an unsaved change in the settings row and an uncommitted insert, the
// termination signals handled as the program handles them. It says "HAZIR" and
// runs the event loop; the test then sends it a signal. With "soru" it says
// "HAZIR" while a question box waits for an answer. A failure is printed on
// the standard error with the files the data folder then holds.
//
//   zv_sinyal_kapanis <password> <port with no server> [soru]

#include "app/data/d_genel.h"
#include "app/forms/messages.h"
#include "app/mainwindow/anaf.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"
#include "platform/core/terminationsignals.h"
#include "platform/fb/statement.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zv::forms::installDataModuleMessages();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: zv_sinyal_kapanis <password> <port> [soru]\n", stderr);
        return 2;
    }
    try {
        namespace session = zv::session;
        session::oturum().VeritabaniSifresi = args.at(1);
        session::oturum().VeritabaniYolu = zv::program::ProgramDizini() + QStringLiteral("Data/");
        session::oturum().VeritabaniCharset = QStringLiteral("WIN1254");
        session::oturum().VeritabaniCollate = QStringLiteral("PXW_TURK");
        session::oturum().SysdbaMi = true;
        zv::app::TD_Genel dm;
        zv::app::D_Genel = &dm;
        dm.ServerModuHazirla(static_cast<quint16>(args.at(2).toUInt()));
        dm.Ana_DB.open();
        dm.Dosya_DB.open();
        dm.Ana_DB.attachment().executeImmediate(
            QStringLiteral("UPDATE OR INSERT INTO AYAR (BLKODU, KISAADI) VALUES (1, 'KAYITLI') MATCHING (BLKODU)"));

        zv::mainwindow::TAnaF window;
        window.BaslangicBekliyor = false;
        window.show();
        zv::TerminationSignals sinyaller([&window](int) { window.SorusuzKapat(); });

        // A change being typed, never posted.
        dm.Ayar_Ds.open();
        dm.Ayar_Ds.edit();
        dm.Ayar_Ds.fieldByName(QStringLiteral("KISAADI")).setValue(QStringLiteral("YARIM"));
        // Work run in the data module's transaction and not committed yet.
        zv::fb::Statement insert(dm.Genel_SQL.transaction(),
                                 QStringLiteral("UPDATE AYAR SET TICARIUNVANI='ISLENDI' WHERE BLKODU=1"));
        insert.execute();

        const auto hazir = [] {
            QTextStream out(stdout);
            out << "HAZIR\n";
            out.flush();
        };
        if (args.value(3) == QLatin1String("soru")) {
            QTimer::singleShot(0, &window, [&] {
                QMessageBox box(QMessageBox::Question, QStringLiteral("Soru"), QStringLiteral("Devam?"),
                                QMessageBox::Yes | QMessageBox::No, &window);
                QTimer::singleShot(0, &box, hazir);
                // An answer would save the change; the signal must not give one.
                if (box.exec() == QMessageBox::Yes)
                    dm.Ayar_Ds.post();
            });
        } else {
            hazir();
        }
        const int code = QApplication::exec();
        zv::app::D_Genel = nullptr;
        return code;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        const QStringList files = QDir(zv::program::ProgramDizini() + QStringLiteral("Data/")).entryList(QDir::Files);
        std::fprintf(stderr, "DOSYALAR: %s\n", qPrintable(files.join(QLatin1Char(' '))));
        return 1;
    }
}
