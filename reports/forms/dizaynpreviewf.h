#pragma once

#include "reports/engine/pages.h"
#include "reports/engine/textengine.h"

#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;

namespace Ui {
class TDizaynPreviewF;
}

namespace zv::data {
class DataSet;
}

// One run of a report design: loads the design onto the form's hidden stage,
// binds it to the program's data through the report service's events, lays it
// out and outputs it in the run's mode ("Preview", "Print", "EMail", "PDF").
namespace zv::reports {

class PageEngine;
class TKvRapor;
class TQRBand;
class TQRCustomLabel;
class TQuickRep;
class TZRCustomLabel;
class TZReport;

class TDizaynPreviewF : public QDialog
{
    Q_OBJECT

public:
    explicit TDizaynPreviewF(QWidget* parent = nullptr);
    ~TDizaynPreviewF() override;

    QString FileName;
    QString Mode;
    TKvRapor* ReportService = nullptr;
    // The printer chosen by the caller; -1: ask the report service.
    int PrinterIndex = -1;

    // The run: load, bind, output, close.
    void Button1Click();

    // Numbers of non-template page and text reports.
    int QuickRepCount() const;
    int ZRepCount() const;
    // A page or text report whose Hint has a line named HAREKETSAYISI.
    static bool IsFatura(const QObject* report);
    // Whether a label restricts the pages it prints on.
    bool LastYapilsin() const;

    // What the last run did, for whoever drives a run without a window.
    bool refused() const { return m_refused; }
    // Whether the output was done: previewed, printed, sent or written.
    bool succeeded() const { return m_succeeded; }
    const Pages& preparedPages() const { return m_pages; }
    const TextPages& preparedTextPages() const { return m_textPages; }
    const QByteArray& textBytes() const { return m_textBytes; }
    int preparedPageCount() const { return m_pageCount; }
    // The printer of this run's job (null before output); nothing system-wide
    // is switched for a run.
    QPrinter* jobPrinter() const { return m_printer.get(); }
    int jobCopies() const { return m_copies; }
    // Called with every job's printer once it was chosen (a run without a real
    // printer sets a PDF output here). Empty by default, unless the environment
    // variable ZELVANOR_PRINT_TO names a folder: every page job is then written
    // there as a PDF file of its own instead of going to a printer.
    static std::function<void(QPrinter&)>& jobPrinterSetup();
    // The setup that writes page jobs into a folder as PDF files.
    static std::function<void(QPrinter&)> printToFolder(const QString& folder);
    // How long a run prepares its pages before its progress window shows, ms.
    static int& progressDelay();

    // E-mail of prepared pages: the address of OnGetMailAdress, confirmed in
    // an input box; each page as the framed picture "Temp" + number + ".Gif"
    // in the temporary folder; one mail with them attached, in page order,
    // through the desktop's mail client. False when nothing was sent.
    bool SendReportMail(const Pages& pages);
    // The folder of the page pictures, made when missing.
    QString tempFolder() const;

    // The stage holding the loaded design while the run lasts.
    QObject* stage() const;
    // The process-wide invoice row height, tenths of a millimetre.
    static int faturaSatirYuksekligi();

    // Handlers a design may name.
    void NormalDetailBandBeforePrint(TQRBand& band, bool& print);
    void FaturaDetayBeforePrint(TQRBand& band, bool& print);
    void FaturaDetayAfterPrint(TQRBand& band, bool printed);
    void FaturaSubDetailAfterPrint(TQRBand& band, bool printed);
    void MQRBeforePrint(TQuickRep& report, bool& print);
    void DetayBeforePrint(TQRBand& band, bool& print);
    void CustomLabelPrint(TQRCustomLabel& label, QString& text);
    void ZrLabelBeforePrint(TZRCustomLabel& label, QString& text, bool& print);
    void MQrEtiketDetayBeforePrint(TQRBand& band, bool& print);
    QList<TQuickRep*> QRCompositeReport1AddReports();
    QList<TZReport*> ZRComposite1AddReports();
    void OnPrintDuzenle();

private:
    // One run from the design to its output; Button1Click ends it.
    void prepareAndOutput();
    bool loadDesign();
    void bindComponents();
    void bindComponent(class ReportComponent& c);
    void bindTextVariable(class ReportComponent& c, const QString& dataSetName, const QString& dataField);
    void setupInvoice();
    void setupBarcodes();
    void paintBarcodes(const TQRBand* onlyBand);
    void choosePrinter();
    void output();
    void outputPageReports(const QList<TQuickRep*>& reports);
    void outputTextReports(const QList<TZReport*>& reports);
    void endRun();
    void showMessage(const QString& text);
    QString askPdfFile();
    void registerHandlers(PageEngine& engine);
    void registerHandlers(TextEngine& engine);
    void applyQrEk(TQRBand& band, const zv::data::DataSet& ds);

    std::unique_ptr<Ui::TDizaynPreviewF> ui;
    TQuickRep* m_mainReport = nullptr;
    TZReport* m_mainText = nullptr;
    bool m_refused = false;
    bool m_succeeded = false;
    int m_rowCounter = 0;
    int m_rowsPerPage = 0;
    int m_labelColumns = 1;
    int m_pageCount = 0;
    PageEngine* m_engine = nullptr;
    TextEngine* m_textEngine = nullptr;
    Pages m_pages;
    TextPages m_textPages;
    QByteArray m_textBytes;
    std::unique_ptr<QPrinter> m_printer;
    // The image twins of the design's barcodes and their barcodes.
    QList<QPair<class TQRImage*, class TStBarCode*>> m_twins;
    // The barcode refusals already written to the error log: a run paints a
    // code more than once, the log says it once.
    QSet<QString> m_loggedRefusals;
    int m_printerIndex = -1;
    int m_copies = 1;
};

} // namespace zv::reports
