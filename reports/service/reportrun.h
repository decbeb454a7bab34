#pragma once

#include "reports/engine/pages.h"
#include "reports/engine/textengine.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;

namespace zv::data {
class DataSet;
}

// One run of a report design without a window: it reads the design onto a
// stage of its own, binds it to the data sets its caller gives by name (the
// other names, and the parameters, through the report service's events), lays
// it out into pages (a text report into text pages and the bytes of its
// printer) and empties the stage again. The prepared run then
// goes to its output: a printer, a PDF file or page pictures. What the user
// sees around a run (its progress, its messages, the preview) is the business
// of the windows that drive it.
namespace zv::reports {

class PageEngine;
class ReportComponent;
class TKvRapor;
class TQRBand;
class TQRCustomLabel;
class TQRImage;
class TQuickRep;
class TStBarCode;
class TZRCustomLabel;
class TZReport;

// Where a run's pages go.
enum class ReportOutput { Preview, Print, EMail, PDF };

class ReportRun
{
public:
    explicit ReportRun(TKvRapor* service = nullptr);
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    QString FileName;
    // The printer (its index among the system's printers; -1 for none) and
    // the number of copies chosen by the caller; empty: ask the report service
    // (OnGetPrinterIndex, OnGetPrinterCopies).
    std::optional<int> PrinterIndex;
    std::optional<int> Copies;
    // Called for every record a page report lays out; an answer of false
    // cancels the run. Empty: the run is not cancelled.
    std::function<bool()> progress;

    // Reads, binds and lays out the design, and empties the stage again, also
    // when a design that cannot be read throws its DesignError. False when
    // nothing was laid out: the run was refused, cancelled or had no report.
    bool prepare();
    // Gives the run a data set by name: the design's controls bound to that
    // name read it. The names not given the run asks the report service for
    // (OnGetDataSet), once a run. The data set must outlive the run.
    void give(const QString& name, zv::data::DataSet& dataSet);

    TKvRapor* service() const { return m_service; }
    // A data set the design names was not given: the run lays out nothing.
    bool refused() const { return m_refused; }
    bool cancelled() const { return m_cancelled; }
    // Whether the design's output is a text report.
    bool isText() const { return m_isText; }
    const Pages& preparedPages() const { return m_pages; }
    const TextPages& preparedTextPages() const { return m_textPages; }
    const QByteArray& textBytes() const { return m_textBytes; }
    int preparedPageCount() const { return m_pageCount; }
    // The barcodes of the prepared run that could not print their code, one
    // line each (name, kind, code and why); they print a crossed box instead.
    const QStringList& barcodeNotices() const { return m_barcodeNotices; }
    // What a preview shows: the pages, or a text report's pages drawn as pages.
    Pages viewPages() const;
    // The printer of this run's job (null before a run); nothing system-wide
    // is switched for a run.
    QPrinter* jobPrinter() const { return m_printer.get(); }
    int jobCopies() const { return m_copies; }

    // Outputs of a prepared run. print: the pages on the job's printer, a text
    // report as one raw job with its printer codes; false when the printer
    // could not take it.
    bool print();
    // The pages of a page report as a PDF file; false for a text report or
    // when the file cannot be written.
    bool writePdf(const QString& path) const;
    // Each page as the framed picture "Temp" + number + ".Gif" in the folder,
    // in page order; stops at the first file it cannot write and names it in
    // failed.
    QStringList writePagePictures(const QString& folder, QString& failed) const;
    // The folder of the page pictures, made when missing.
    QString tempFolder() const;

    // Called with every job's printer once it was chosen (a run without a real
    // printer sets a PDF output here). Empty by default, unless the environment
    // variable ZELVANOR_PRINT_TO names a folder: every page job is then written
    // there as a PDF file of its own instead of going to a printer.
    static std::function<void(QPrinter&)>& jobPrinterSetup();
    // The setup that writes page jobs into a folder as PDF files.
    static std::function<void(QPrinter&)> printToFolder(const QString& folder);

    // The stage holding the design while a run lasts.
    QObject* stage() const { return m_stage.get(); }
    // Numbers of non-template page and text reports on the stage.
    int QuickRepCount() const;
    int ZRepCount() const;
    // A page or text report whose Hint has a line named HAREKETSAYISI.
    static bool IsFatura(const QObject* report);
    // Whether a label restricts the pages it prints on.
    bool LastYapilsin() const;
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
    void reset();
    void prepareStage();
    void bindComponents();
    void bindComponent(ReportComponent& c);
    void bindTextVariable(ReportComponent& c, const QString& dataSetName, const QString& dataField);
    void setupInvoice();
    void setupBarcodes();
    void paintBarcodes(const TQRBand* onlyBand);
    void noteRefusal(const TStBarCode& code, const QString& refusal);
    void choosePrinter();
    // The data set given for a name, else the service's answer, asked once a
    // run.
    zv::data::DataSet* dataSet(const QString& name);
    // Lays the pages out and puts the main data set back on its row.
    void layOut();
    void layOutReports();
    void layOutPageReports(const QList<TQuickRep*>& reports);
    void addNumberedRecordBand();
    void layOutTextReports(const QList<TZReport*>& reports);
    void emptyStage();
    void registerHandlers(PageEngine& engine);
    void registerHandlers(TextEngine& engine);
    void applyQrEk(TQRBand& band, const zv::data::DataSet& ds);

    TKvRapor* m_service = nullptr;
    std::unique_ptr<QObject> m_stage;
    TQuickRep* m_mainReport = nullptr;
    TZReport* m_mainText = nullptr;
    bool m_refused = false;
    bool m_cancelled = false;
    bool m_isText = false;
    bool m_laidOut = false;
    int m_textWidth = 0;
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
    QList<QPair<TQRImage*, TStBarCode*>> m_twins;
    // The barcode refusals already written to the error log: a run paints a
    // code more than once, the log says it once.
    QSet<QString> m_loggedRefusals;
    QStringList m_barcodeNotices;
    // The service's answers for the data set names the design binds, null
    // answers too: a data set's object stays the same through a run (its
    // row moves, the object does not), so the controls, text variables and
    // barcodes bound to one name ask the program once.
    QHash<QString, zv::data::DataSet*> m_dataSets;
    // The data sets the caller gave by name; they stay through every prepare.
    QHash<QString, zv::data::DataSet*> m_given;
    int m_copies = 1;
};

} // namespace zv::reports
