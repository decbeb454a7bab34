#include "reports/forms/runwindows.h"

#include "reports/forms/dizaynpreviewf.h"
#include "reports/forms/raporsecf.h"
#include "reports/service/kvrapor.h"

#include "platform/widgets/apptitle.h"
#include "platform/widgets/inputbox.h"
#include "platform/widgets/messagebox.h"

#include <QScopeGuard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>

namespace zv::reports {

namespace {

const QString RefusedMessage = QStringLiteral("Bu raporu yazdirmak icin uygun raporlama formunda degilsiniz");
const QString NotPrintedMessage = QStringLiteral("Rapor yazıcıya gönderilemedi.");

void showMessage(const ReportRun& run, const QString& text, QWidget* parent)
{
    widgets::MessageBoxRequest request;
    request.icon = QMessageBox::Information;
    request.caption = widgets::applicationTitle();
    request.text = run.service() ? run.service()->translate(text) : text;
    request.parent = parent;
    widgets::showMessageBox(request);
}

// Prepares the run under a progress window that shows once the run lasts
// longer than a moment and can cancel it.
bool prepareWithProgress(ReportRun& run, QWidget* parent)
{
    QProgressDialog progress(QStringLiteral("Rapor hazırlanıyor..."), QStringLiteral("İptal"), 0, 0, parent);
    progress.setWindowTitle(widgets::applicationTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(progressDelay());
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QElapsedTimer sinceUpdate;
    sinceUpdate.start();
    int records = 0;
    run.progress = [&] {
        ++records;
        if (records == 1 || sinceUpdate.elapsed() >= 30) {
            progress.setValue(records);
            sinceUpdate.restart();
        }
        return !progress.wasCanceled();
    };
    const auto ends = qScopeGuard([&run] { run.progress = {}; });
    const bool prepared = run.prepare();
    progress.close();
    return prepared;
}

// The PDF file of the run: the service's output file, or one the user names.
QString askPdfFile(const ReportRun& run, QWidget* parent)
{
    if (run.service() && !run.service()->OutputFileName.isEmpty())
        return run.service()->OutputFileName;
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF Dosyalari (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

// E-mail of the prepared pages: the address of OnGetMailAdress, confirmed in
// an input box; each page as a framed picture in the temporary folder; one
// mail with them attached, in page order, through the desktop's mail client.
// False when nothing was sent.
bool sendMail(const ReportRun& run, QWidget* parent)
{
    const QString folder = run.tempFolder();
    widgets::InputBoxRequest request;
    request.caption = widgets::applicationTitle();
    request.prompt = QStringLiteral("Email Adresi");
    request.text = run.service() ? run.service()->getMailAdress() : QString();
    request.parent = parent;
    const std::optional<QString> answer = widgets::showInputBox(request);
    if (!answer || answer->trimmed().isEmpty())
        return false;

    QString failed;
    const QStringList files = run.writePagePictures(folder, failed);
    if (!failed.isEmpty()) {
        showMessage(run, QStringLiteral("Rapor sayfası dosyaya yazılamadı: ") + failed, parent);
        return false;
    }
    QStringList arguments;
    for (const QString& file : files)
        arguments << QStringLiteral("--attach") << file;
    // An empty subject and body: the user writes them in the mail client.
    arguments << answer->trimmed();
    QProcess mail;
    mail.start(QStringLiteral("xdg-email"), arguments);
    const bool ok = mail.waitForStarted(5000) && mail.waitForFinished(30000)
        && mail.exitStatus() == QProcess::NormalExit && mail.exitCode() == 0;
    if (!ok)
        showMessage(run, QStringLiteral("E-posta programı açılamadı."), parent);
    return ok;
}

// Barcodes that could not print their code are crossed out on the pages; the
// user hears of them once a run, before the pages go anywhere.
void tellBarcodeNotices(const ReportRun& run, QWidget* parent)
{
    if (run.barcodeNotices().isEmpty())
        return;
    QStringList lines = run.barcodeNotices().mid(0, 5);
    if (run.barcodeNotices().size() > lines.size())
        lines << QStringLiteral("...");
    showMessage(run,
                QStringLiteral("Barkod basılamadı, yerinde çarpı işareti var:\n\n") + lines.join(QLatin1Char('\n'))
                    + QStringLiteral("\n\nRapor tasarımında barkodun \"Barkod Tipi\" değerini bu koda uyan bir "
                                     "tiple (örneğin Code128) değiştirin."),
                parent);
}

bool showPreview(const ReportRun& run, QWidget* parent)
{
    TDizaynPreviewF window(run.viewPages(), *run.jobPrinter(), parent);
    if (run.service() && run.service()->OnFormCevir)
        run.service()->OnFormCevir(&window);
    window.exec();
    return true;
}

bool printRun(ReportRun& run, QWidget* parent)
{
    const bool printed = run.print();
    if (!printed)
        showMessage(run, NotPrintedMessage, parent);
    return printed;
}

} // namespace

int& progressDelay()
{
    static int delay = 700;
    return delay;
}

bool outputReport(ReportRun& run, ReportOutput output, QWidget* parent)
{
    if (!prepareWithProgress(run, parent)) {
        if (run.refused())
            showMessage(run, RefusedMessage, parent);
        return false;
    }
    tellBarcodeNotices(run, parent);
    switch (output) {
    case ReportOutput::Preview:
        return showPreview(run, parent);
    case ReportOutput::Print:
        return printRun(run, parent);
    case ReportOutput::EMail:
        if (run.isText()) {
            showMessage(run, QStringLiteral("Dot Matrix raporlar icin email gonderilemez"), parent);
            return false;
        }
        return sendMail(run, parent);
    case ReportOutput::PDF:
        if (run.isText())
            return false;
        if (const QString file = askPdfFile(run, parent); !file.trimmed().isEmpty())
            return run.writePdf(file);
        return false;
    }
    return false;
}

bool outputReport(TKvRapor* service, const QString& fileName, ReportOutput output, QWidget* parent)
{
    ReportRun run(service);
    run.FileName = fileName;
    return outputReport(run, output, parent);
}

void installRunWindows(TKvRapor& service)
{
    service.RunHook = [](TKvRapor& sender, const QString& fileName, ReportOutput output) {
        return outputReport(&sender, fileName, output);
    };
    service.SettingsHook = [](TKvRapor& sender, const QString& slotFile, const QString& defaultReport) {
        TRaporSecF form;
        form.setup(slotFile, defaultReport, &sender, TRaporSecF::Mode::Settings);
        form.exec();
    };
    service.PickerHook = [](TKvRapor& sender, const QString& slotFile, const QString& defaultReport) {
        TRaporSecF form;
        form.setup(slotFile, defaultReport, &sender, TRaporSecF::Mode::Picker);
        form.exec();
        return form.pickedReport();
    };
}

} // namespace zv::reports
