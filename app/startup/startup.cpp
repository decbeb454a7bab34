#include "app/startup/startup.h"

#include "app/data/d_genel.h"
#include "app/forms/errorhandler.h"
#include "app/forms/messages.h"
#include "app/mainwindow/anaf.h"
#include "app/program/folders.h"
#include "app/program/shippedfiles.h"
#include "app/startup/tsplashf.h"

#include "library/general/fbclientcheck.h"
#include "platform/core/terminationsignals.h"
#include "platform/data/field.h"
#include "platform/fb/client.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/panelcache.h"
#include "platform/widgets/qttranslations.h"
#include "platform/widgets/rowheights.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>

// The program's pictures are linked in from a static library: their resource
// must be registered by name.
static void programResimleriniYukle()
{
    Q_INIT_RESOURCE(zelvanor);
}

namespace zv::startup {

namespace {

// The setup note is shipped; before the first start has copied it into the
// home, it is read from where the program's files are installed.
QString notKlasoru()
{
    const QString home = program::ProgramDizini();
    if (QFile::exists(QDir(home).filePath(QLatin1String(general::kFirebirdSetupNote))))
        return home;
    const QString shipped = program::shippedFolder();
    return shipped.isEmpty() ? home : shipped;
}

void kurulumUyarisi()
{
    widgets::MessageBoxRequest request;
    request.icon = QMessageBox::Warning;
    request.caption = kProgramBasligi;
    request.text = QStringLiteral("Öncelikle Firebird veritabanı sistemini kurmalısınız. "
                                  "(Please install Firebird SQL Server first)");
    widgets::showMessageBox(request);
}

} // namespace

std::unique_ptr<mainwindow::TAnaF> AnaPencereOlustur()
{
    return std::make_unique<mainwindow::TAnaF>();
}

bool istemciKutuphanesiCevapVeriyor()
{
    QString hata;
    if (fb::ClientLibrary::standard().load(&hata))
        return true;
    qWarning("The Firebird client library cannot be loaded: %s", qPrintable(hata));
    return false;
}

void GorunumuKur()
{
    // Rows of lists tall enough for the marks of Turkish capitals.
    zv::widgets::installFullHeightRows();
    // Edit boxes repainted as the focus moves cost a copy of their panel.
    zv::widgets::installCachedPanels();
    // Dates show as the Turkish short date, as the counters' computers are set;
    // numbers are typed with a decimal comma and "." grouping, as they show.
    data::setDisplayFormats(
        {QStringLiteral("dd.MM.yyyy"), QStringLiteral("hh:mm:ss"), QStringLiteral("dd.MM.yyyy hh:mm:ss"), u',', u'.'});
}

std::optional<Program> ProgramiHazirla(const QStringList& arguments)
{
    if (!general::FirebirdSurumKontrol(notKlasoru()))
        return std::nullopt;
    // The client library is loaded at run time; one that answers its version but
    // lacks a function the program calls cannot be used either.
    if (!istemciKutuphanesiCevapVeriyor()) {
        kurulumUyarisi();
        return std::nullopt;
    }
    zv::widgets::setApplicationTitle(kProgramBasligi);
    // Qt's own dialogs (colour, font, file, print) in Turkish too.
    zv::widgets::installQtTranslations(QStringLiteral("tr"));
    GorunumuKur();
    programResimleriniYukle();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zelvanor/zelvanor.png")));

    Program program;
    auto splash = std::make_unique<TSplashF>();
    program.splashGosterildi = splashGosterilsin(arguments);
    if (program.splashGosterildi)
        splash->show();
    splash->repaint();

    // Nothing the splash shows needs the shipped files or the data module's
    // messages: they come once it stands.
    forms::bozukDosyaGunlugunuKur();
    program::copyShippedFiles();
    // Settings, databases and backup lists that an earlier version left
    // readable by every user of the computer.
    program::ozelDosyalariDuzelt();
    forms::installDataModuleMessages();

    program.D_Genel = std::make_unique<app::TD_Genel>();
    program.AnaF = AnaPencereOlustur();
    program.AnaF->setArguments(arguments);

    if (splash->isVisible())
        splash->close(); // fades out where a compositor shows it, then returns
    splash.reset();
    return program;
}

int ProgramiCalistir()
{
    std::optional<Program> program = ProgramiHazirla(QCoreApplication::arguments());
    if (!program)
        return 1;
    // SIGTERM, SIGINT and SIGHUP end the program as closing it does, without
    // questions.
    mainwindow::TAnaF* anaF = program->AnaF.get();
    TerminationSignals sinyaller([anaF](int) { anaF->SorusuzKapat(); });
    anaF->show();
    return QApplication::exec();
}

} // namespace zv::startup
