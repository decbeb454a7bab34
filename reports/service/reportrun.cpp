/*
 * Turns a report design into finished pages and hands them to preview, printer, PDF or page
 * pictures. prepare() must succeed first: it reads the design onto a private stage of objects,
 * binds these to data sets and parameters, picks the printer, lets a page engine or a text engine
 * lay the reports out, and empties the stage again. The output methods then work from the kept
 * results alone. During layout the engines call back into the run through handler names:
 * preparation writes a name into a band, label or report, and registerHandlers maps it to a
 * method. Those callbacks share the row counter, the page count and the pointer to the running
 * engine.
 */
#include "reports/service/reportrun.h"

#include "reports/design/krdfile.h"
#include "reports/engine/gifwriter.h"
#include "reports/engine/pageengine.h"
#include "reports/engine/rawprint.h"
#include "reports/model/barcodes.h"
#include "reports/model/colors.h"
#include "reports/model/kvcontrols.h"
#include "reports/model/zreport.h"
#include "reports/service/kvrapor.h"

#include "platform/data/field.h"
#include "platform/data/rowkeeper.h"
#include "platform/text/turkish.h"
#include "platform/widgets/apptitle.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMetaProperty>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zv::reports {

namespace {

// The invoice row height of the last invoice run, tenths of a millimetre.
int g_faturaSatirYuksekligi = 0;

// Marks report objects that are templates: they are not counted, chosen as the main report, bound
// or given a barcode twin, yet emptyStage deletes them with the rest.
constexpr int TemplateTag = -100;
// Put on the images that setupBarcodes adds, to tell them from those the design brought.
constexpr int TwinTag = -1250;

// Asks for a declared property only. The check matters before setProperty, which on an undeclared
// name would quietly attach a dynamic property that the component's own code never reads.
bool hasProperty(const QObject& o, const char* name)
{
    return o.metaObject()->indexOfProperty(name) >= 0;
}

// A positive number of a hint value, or the fallback when it is missing, not a
// number or below the smallest sensible value.
double hintNumber(const ReportComponent& c, const QString& key, double fallback, double minimum)
{
    // A decimal comma is accepted, so "7,5" reads as 7.5. With a thousands point as well,
    // "1.234,5" becomes "1.234.5", which is no number and gives the fallback.
    bool ok = false;
    const double v = c.hintValue(key).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && v >= minimum ? v : fallback;
}

// One bit per pixel with black as colour 0 and white as colour 1: the order
// that PDF output writes as a one-bit grey image as it is; any other order
// makes it convert the picture to full colour and compress it as a photo.
QImage monochrome(const QImage& picture)
{
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    if (picture.format() == QImage::Format_Grayscale8) {
        // A grey picture (the bars) is cut at half grey row by row, as the
        // threshold conversion below cuts it, without its detour through full
        // colour that costs a print a millisecond.
        QImage mono(picture.size(), QImage::Format_Mono);
        // The table fixes the meaning of the bits set below: index 0 is black, index 1 is white.
        mono.setColorTable({black, white});
        mono.setDotsPerMeterX(picture.dotsPerMeterX());
        mono.setDotsPerMeterY(picture.dotsPerMeterY());
        const int width = picture.width();
        const int height = picture.height();
        const qsizetype lineBytes = mono.bytesPerLine();
        for (int y = 0; y < height; ++y) {
            const uchar* grey = picture.constScanLine(y);
            uchar* bits = mono.scanLine(y);
            // A new QImage holds undefined memory. Zeroing the whole line, padding included, makes
            // each pixel black, so the loop needs to set only the white ones.
            std::fill(bits, bits + lineBytes, uchar(0));
            for (int x = 0; x < width; ++x)
                if (grey[x] >= 128)
                    bits[x >> 3] |= uchar(0x80 >> (x & 7));
        }
        return mono;
    }
    // The conversion may number its two colours the other way round. Flipping the bits and
    // swapping the table together leaves the picture looking the same but puts black at index 0.
    QImage mono = picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    if (mono.colorCount() == 2 && mono.color(0) == white && mono.color(1) == black) {
        mono.invertPixels();
        mono.setColorTable({black, white});
    }
    return mono;
}

QList<QString> qrEkItems(const QString& value)
{
    // Only items ended by "|" count; text after the last "|" is not applied.
    QStringList items = value.split(QLatin1Char('|'));
    // "A=1|B=2|" splits into "A=1", "B=2" and an empty rest, which goes. "A=1" without the bar is
    // itself the last piece, so it gives no items. A split yields at least one piece, so there is
    // one to remove.
    items.removeLast();
    return items;
}

} // namespace

ReportRun::ReportRun(TKvRapor* service)
    : m_service(service)
    , m_stage(std::make_unique<QObject>())
{
    // The stage is a plain parent object. Components read from the design become its children, and
    // Qt's ownership frees them with it.
    m_stage->setObjectName(QStringLiteral("DsnStage1"));
}

// Defaulted here, where QPrinter is a complete type, as deleting one through an owning pointer
// needs.
ReportRun::~ReportRun() = default;

// A hook applied to the printer of each run, shared by the whole process. The environment is read
// on the first call only. The result is a reference, so a caller can replace the hook, and an
// empty function means the printer stays as chosen.
std::function<void(QPrinter&)>& ReportRun::jobPrinterSetup()
{
    static std::function<void(QPrinter&)> setup = qEnvironmentVariableIsEmpty("ZELVANOR_PRINT_TO")
        ? std::function<void(QPrinter&)>()
        : printToFolder(qEnvironmentVariable("ZELVANOR_PRINT_TO"));
    return setup;
}

std::function<void(QPrinter&)> ReportRun::printToFolder(const QString& folder)
{
    // The folder is captured by value because the returned function outlives this call. Folder and
    // file name are worked out when a job is set up, not when the function is made.
    return [folder](QPrinter& printer) {
        QDir().mkpath(folder);
        // One file per job, named after the printer and the moment; never an
        // earlier job's file.
        const QString printerName = printer.printerName().isEmpty() ? QStringLiteral("Yazici") : printer.printerName();
        const QString stem = QDir(folder).filePath(
            printerName + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")));
        QString path = stem + QStringLiteral(".pdf");
        // The stem is exact only to the second, so two jobs for one printer can share it. The
        // first takes the bare name, the next "-2", then "-3", until a free name is found.
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    };
}

int ReportRun::faturaSatirYuksekligi()
{
    return g_faturaSatirYuksekligi;
}

// A page or text report counts as an invoice when its hint has the row count key, whatever that
// key's value is. Null or an object of another kind gives false.
bool ReportRun::IsFatura(const QObject* report)
{
    const auto* c = qobject_cast<const ReportComponent*>(report);
    return c && (qobject_cast<const TQuickRep*>(c) || qobject_cast<const TZReport*>(c)) && c->hintHas("HAREKETSAYISI");
}

// Counts page reports at any depth of the stage, templates left out. More than one makes
// layOutReports treat the run as a composite.
int ReportRun::QuickRepCount() const
{
    int n = 0;
    for (QObject* o : stage()->findChildren<TQuickRep*>())
        n += qobject_cast<TQuickRep*>(o)->m_tag != TemplateTag;
    return n;
}

int ReportRun::ZRepCount() const
{
    int n = 0;
    for (QObject* o : stage()->findChildren<TZReport*>())
        n += qobject_cast<TZReport*>(o)->m_tag != TemplateTag;
    return n;
}

// True when a label's hint text holds one of the four page options that CustomLabelPrint applies.
// A single report then has its data set moved to the last row before layout.
bool ReportRun::LastYapilsin() const
{
    for (TQRCustomLabel* l : stage()->findChildren<TQRCustomLabel*>())
        for (const char* option : {"PRINTOPTION=0", "PRINTOPTION=1", "PRINTOPTION=2", "PRINTOPTION=3"})
            if (l->m_hint.contains(QLatin1String(option)))
                return true;
    return false;
}

// Clears what one run produced, so that a ReportRun can be prepared again. The data sets handed in
// through give() and the caller's file, printer and copy choices stay.
void ReportRun::reset()
{
    m_refused = false;
    m_cancelled = false;
    m_isText = false;
    m_laidOut = false;
    m_textWidth = 0;
    m_mainReport = nullptr;
    m_mainText = nullptr;
    m_pageCount = 0;
    m_pages.clear();
    m_textPages.clear();
    m_textBytes.clear();
    m_printer.reset();
    m_dataSets.clear();
    m_loggedRefusals.clear();
    m_barcodeNotices.clear();
}

// Stores a pointer without taking ownership: the data set must outlive the runs that use it. A
// second call with the same name replaces the first.
void ReportRun::give(const QString& name, data::DataSet& dataSet)
{
    m_given.insert(name, &dataSet);
}

// A data set given by the caller wins over the service. The service's answers are kept for the
// run, null ones too, so it is asked once per name and components naming the same set share one
// object.
data::DataSet* ReportRun::dataSet(const QString& name)
{
    if (const auto given = m_given.constFind(name); given != m_given.cend())
        return *given;
    if (!m_service)
        return nullptr;
    if (const auto known = m_dataSets.constFind(name); known != m_dataSets.cend())
        return *known;
    data::DataSet* const answer = m_service->getDataSet(name);
    m_dataSets.insert(name, answer);
    return answer;
}

bool ReportRun::prepare()
{
    reset();
    // Whatever fails (the design, a data set or parameter the program could
    // not answer, the layout), the stage is emptied before the error goes on.
    try {
        prepareStage();
        // A data set that could not be found has set the refusal flag during binding. Such a run
        // is not laid out, and prepare() returns false without an exception.
        if (!m_refused)
            layOut();
    } catch (...) {
        emptyStage();
        throw;
    }
    // The results must not lean on the stage from here on, which is why the text width and the
    // printer bytes are stored during layout.
    emptyStage();
    return !m_refused && !m_cancelled && m_laidOut;
}

// The order of steps matters. Binding finds the main reports that the later steps work on, and the
// detail band's handler name is then replaced in turn: the normal one first, the invoice one over
// it, the barcode one over either. The last name written is the one the engine calls.
void ReportRun::prepareStage()
{
    // A design that cannot be read ends the run with its message, which the
    // program's error handler shows.
    readDesignFile(FileName, stage());
    m_rowCounter = 0;
    m_rowsPerPage = 0;
    m_twins.clear();
    bindComponents();
    if (m_mainReport)
        if (TQRBand* detail = m_mainReport->bandOf(TQRBand::rbDetail))
            detail->m_beforePrint = QStringLiteral("NormalDetailBandBeforePrint");
    setupInvoice();
    m_labelColumns = m_mainReport ? std::max(1, m_mainReport->m_columns) : 1;
    setupBarcodes();
    choosePrinter();
    // setupInvoice handles page reports only, so the detail height of a text invoice is set here.
    if (m_mainText && IsFatura(m_mainText))
        if (TZRBand* detail = m_mainText->bandOf(TZRBand::zbtDetail))
            detail->m_height = 1;
    OnPrintDuzenle();
}

// Chooses the first page report and the first text report that are not templates as the main ones,
// and binds each other component on the way. The list is complete before binding starts, so
// objects that binding creates are not visited.
void ReportRun::bindComponents()
{
    // Creation order: the stage's components depth first, as they were read.
    QList<ReportComponent*> all;
    for (ReportComponent* top : stageComponents(stage())) {
        all.append(top);
        all.append(top->allComponents());
    }
    for (ReportComponent* c : all) {
        if (auto* rep = qobject_cast<TQuickRep*>(c); rep && !m_mainReport && rep->m_tag != TemplateTag)
            m_mainReport = rep;
        if (auto* rep = qobject_cast<TZReport*>(c); rep && !m_mainText && rep->m_tag != TemplateTag)
            m_mainText = rep;
        if (c->m_tag == TemplateTag)
            continue;
        bindComponent(*c);
        if (auto* memo = qobject_cast<TQRMemo*>(c);
            memo && memo->objectName() != QLatin1String("Dpst_TQRMemo") && m_service && m_service->OnGetSQLContent) {
            TQRMemo* handed = memo;
            m_service->OnGetSQLContent(*m_service, handed);
        }
        // A report stands before its own contents in the list, so the main report is already known
        // when its sub-details come up. Their printed rows then count toward the invoice page as
        // detail rows do.
        if (auto* sub = qobject_cast<TQRSubDetail*>(c); sub && m_mainReport && IsFatura(m_mainReport))
            sub->m_afterPrint = QStringLiteral("FaturaSubDetailAfterPrint");
    }
}

// Turns the keys of a component's hint into live bindings. Which of them apply depends on the
// component's class and on the properties it declares, so one routine serves page and text
// components alike.
void ReportRun::bindComponent(ReportComponent& c)
{
    const QString dataSetName = c.hintValue(QStringLiteral("DATASET"));
    const QString dataField = c.hintValue(QStringLiteral("DATAFIELD"));
    const QString parameter = c.hintValue(QStringLiteral("PARAMETRE"));

    // Parameter.
    const bool takesParameter =
        qobject_cast<TQRLabel*>(&c) || qobject_cast<TQRImage*>(&c) || qobject_cast<TZRLabel*>(&c);
    if (takesParameter && !parameter.isEmpty() && m_service) {
        const QString answer = m_service->getParam(&c, parameter);
        // A parameter without an answer prints as "ERROR" instead of leaving a gap on paper. For
        // an image no caption is set, but the service receives the component itself along with the
        // parameter name.
        if (auto* label = qobject_cast<TQRLabel*>(&c))
            label->m_caption = answer.isEmpty() ? QStringLiteral("ERROR") : answer;
        else if (auto* zlabel = qobject_cast<TZRLabel*>(&c))
            zlabel->m_caption = answer.isEmpty() ? QStringLiteral("ERROR") : answer;
    }

    // Data set.
    if (!dataSetName.isEmpty() && hasProperty(c, "DataSet")) {
        data::DataSet* ds = dataSet(dataSetName);
        if (ds)
            c.setProperty("DataSet", QVariant::fromValue(ds));
        else
            m_refused = true;
    }

    // Data field.
    if (!dataField.isEmpty()) {
        if (hasProperty(c, "DataField"))
            c.setProperty("DataField", dataField);
        if (hasProperty(c, "Variable") && !dataSetName.isEmpty())
            bindTextVariable(c, dataSetName, dataField);
    }

    // Mask.
    if (hasProperty(c, "Mask") && c.property("Mask").toString().isEmpty() && m_service && !qobject_cast<TQRDBText*>(&c))
        c.setProperty("Mask", m_service->Hassasiyet);
}

// Text labels do not read a field directly but through a variable object owned by the report. This
// finds the enclosing text report, creates the variable there and links the label to it. A missing
// report, data set or field creates nothing.
void ReportRun::bindTextVariable(ReportComponent& c, const QString& dataSetName, const QString& dataField)
{
    auto* label = qobject_cast<TZRCustomLabel*>(&c);
    TZReport* report = nullptr;
    for (QObject* p = c.parent(); p && !report; p = p->parent())
        report = qobject_cast<TZReport*>(p);
    if (!label || !report)
        return;
    data::DataSet* ds = dataSet(dataSetName);
    if (!ds)
        return;
    const data::Field* field = ds->findField(dataField);
    // The "gfield_" prefix joins creation and cleanup: the label branch below finds the variable
    // by that name, and emptyStage deletes the report's children whose names start with "gfield".
    const auto makeField = [&]() -> TZRField* {
        if (!field)
            return nullptr;
        auto* variable = new TZRField(report);
        variable->m_dataSet = ds;
        variable->m_dataField = dataField;
        variable->setObjectName(QStringLiteral("gfield_") + c.objectName());
        variable->m_mask = field->displayFormat();
        const QString current = field->displayText();
        // A value such as "12:30" in a field named for SAAT or ZAMAN takes a time mask. A point in
        // the text, as in a date with a time, keeps the field's own format.
        if (!current.contains(QLatin1Char('.')) && current.contains(QLatin1Char(':'))
            && (dataField.contains(QLatin1String("SAAT")) || dataField.contains(QLatin1String("ZAMAN"))))
            variable->m_mask = QStringLiteral("hh:mm:ss");
        return variable;
    };
    if (auto* zlabel = qobject_cast<TZRLabel*>(label)) {
        makeField();
        zlabel->m_variable =
            report->findChild<TZRVariable*>(QStringLiteral("gfield_") + c.objectName(), Qt::FindDirectChildrenOnly);
    } else if (auto* total = qobject_cast<TZRTotalLabel*>(label)) {
        TZRField* variable = makeField();
        if (!variable)
            return;
        // A total label prints an aggregator built over the field variable. The aggregator takes
        // its kind from the label and its mask from the field, so a total looks like the values it
        // sums up.
        auto* aggregator = new TZRAggregator(report);
        aggregator->setObjectName(QStringLiteral("gfield_Total") + c.objectName());
        aggregator->m_variable = variable;
        aggregator->m_kind = total->m_kind;
        aggregator->m_mask = variable->m_mask;
        total->m_variable = aggregator;
    }
}

void ReportRun::setupInvoice()
{
    if (!m_mainReport || !IsFatura(m_mainReport))
        return;
    // A count below 1 or an area of 0 or less would divide by zero or make
    // rows of no height: they take the defaults.
    const double area = hintNumber(*m_mainReport, QStringLiteral("HAREKETALANIYUKSEKLIK"), 100, 1e-9);
    const int count = int(hintNumber(*m_mainReport, QStringLiteral("HAREKETSAYISI"), 10, 1));
    // The height is kept as whole tenths of a millimetre. An area of 120 and 16 rows give 7.5 per
    // row, stored as 75; the defaults 100 and 10 give 100. FaturaDetayBeforePrint divides by 10
    // again before converting to pixels.
    g_faturaSatirYuksekligi = int(std::lround(area / count * 10));
    if (TQRBand* detail = m_mainReport->bandOf(TQRBand::rbDetail)) {
        detail->m_afterPrint = QStringLiteral("FaturaDetayAfterPrint");
        if (detail->m_linkBand)
            detail->m_linkBand->m_afterPrint = QStringLiteral("FaturaSubDetailAfterPrint");
        detail->m_beforePrint = QStringLiteral("FaturaDetayBeforePrint");
        detail->m_tag = count;
    }
    m_rowsPerPage = count;
    m_mainReport->m_beforePrint = QStringLiteral("MQRBeforePrint");
}

// Gives each barcode an image of the same place and size under the same parent. paintBarcodes
// later draws the code into that image, and the page shows the image. With no barcode on the
// stage, the handlers chosen earlier stay in force.
void ReportRun::setupBarcodes()
{
    if (!m_mainReport)
        return;
    QList<TStBarCode*> codes = stage()->findChildren<TStBarCode*>();
    bool any = false;
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
        TStBarCode* code = *it;
        if (code->m_tag == TemplateTag)
            continue;
        auto* twin = new TQRImage(code->parent());
        twin->m_left = code->m_left;
        twin->m_top = code->m_top;
        twin->m_width = code->m_width;
        twin->m_height = code->m_height;
        twin->m_hint = code->objectName();
        twin->m_tag = TwinTag;
        // The picture is painted larger than the twin's frame and has to be scaled down into it.
        twin->m_stretch = true;
        m_twins.append({twin, code});
        any = true;
    }
    if (!any)
        return;
    // Bars are painted at two moments: all of them when the report starts, and those of the detail
    // band again for each of its rows.
    m_mainReport->m_beforePrint = QStringLiteral("MQRBeforePrint");
    if (TQRBand* detail = m_mainReport->bandOf(TQRBand::rbDetail))
        detail->m_beforePrint = QStringLiteral("DetayBeforePrint");
}

void ReportRun::noteRefusal(const TStBarCode& code, const QString& refusal)
{
    const QString line =
        QStringLiteral("Barkod basılmadı (%1, \"%2\"): %3").arg(code.objectName(), code.m_code.trimmed(), refusal);
    // The line holds the component, the value and the reason, so the same failure on many rows is
    // logged once, while another value of the same barcode gets its own line.
    if (m_loggedRefusals.contains(line))
        return;
    m_loggedRefusals.insert(line);
    if (m_service)
        m_service->logError(line);
    // The user hears of each barcode once a run, with its first value that failed.
    const QString name = code.objectName() + QLatin1Char(' ');
    for (const QString& notice : std::as_const(m_barcodeNotices))
        if (notice.startsWith(name))
            return;
    m_barcodeNotices.append(
        QStringLiteral("%1 (%2) \"%3\": %4")
            .arg(code.objectName(), TStBarCode::kindName(code.m_type), code.m_code.trimmed(), refusal));
}

// Draws the current value of each barcode into its twin. A null band means all twins, otherwise
// only those lying directly on that band. Without an active data set or a matching field, the code
// keeps the value it already has.
void ReportRun::paintBarcodes(const TQRBand* onlyBand)
{
    // Bars change no layout: the counting pass leaves them out.
    if (m_engine && m_engine->counting)
        return;
    for (const auto& [twin, code] : std::as_const(m_twins)) {
        if (onlyBand && twin->parent() != onlyBand)
            continue;
        const QString dataSetName = code->hintValue(QStringLiteral("DATASET"));
        if (!dataSetName.isEmpty())
            if (data::DataSet* ds = dataSet(dataSetName); ds && ds->active())
                if (const data::Field* f = ds->findField(code->hintValue(QStringLiteral("DATAFIELD"))))
                    code->m_code = f->displayText();
        // Painted at four times the design resolution so that the bars stay
        // sharp, and kept at one bit per pixel: prepared pages hold it.
        // Painted on grey, a quarter of the memory of full colour.
        QImage picture(QSize(twin->m_width * 4, twin->m_height * 4).expandedTo(QSize(1, 1)), QImage::Format_Grayscale8);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            // With this scale the drawing below works in design units and still fills the enlarged
            // picture.
            painter.scale(4, 4);
            QString refusal;
            // A code the kind cannot carry prints no bars rather than wrong ones,
            // but a mark where they would stand.
            if (!code->paint(painter, QRectF(0, 0, twin->m_width, twin->m_height), &refusal)
                && !code->m_code.trimmed().isEmpty()) {
                TStBarCode::paintRefusalMark(painter, QRectF(0, 0, twin->m_width, twin->m_height));
                noteRefusal(*code, refusal);
            }
        }
        // This stands after the inner block so that the painter has ended before the pixels are
        // read.
        twin->setPicture(monochrome(picture));
    }
}

void ReportRun::choosePrinter()
{
    // A run with a page or a text report takes the printer and copies its
    // caller chose, else those the service answers.
    const bool hasReport = m_mainReport || m_mainText;
    std::optional<int> index = PrinterIndex;
    std::optional<int> copies = Copies;
    if (hasReport && m_service) {
        if (!index)
            index = m_service->getPrinterIndex();
        if (!copies)
            copies = m_service->getPrinterCopies();
    }
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // An index below zero or past the end of the printer list leaves the system's default printer
    // in place.
    if (hasReport && index && *index >= 0)
        if (const QStringList names = TKvRapor::printerNames(); *index < names.size())
            m_printer->setPrinterName(names[*index]);
    if (hasReport && copies) {
        // The count is kept as it came, because raw text printing needs it apart from the printer
        // object. Both uses raise it to at least 1.
        m_copies = *copies;
        m_printer->setCopyCount(std::max(1, m_copies));
    }
    // The hook comes last so that it sees the chosen printer's name, which printToFolder puts into
    // the file name, and so that its settings win.
    if (jobPrinterSetup())
        jobPrinterSetup()(*m_printer);
}

// Routes labels through the run's own handlers, page labels and text labels each to theirs. A
// label that already names a handler keeps it.
void ReportRun::OnPrintDuzenle()
{
    for (TQRCustomLabel* l : stage()->findChildren<TQRCustomLabel*>())
        if (l->m_onPrint.isEmpty())
            l->m_onPrint = QStringLiteral("CustomLabelPrint");
    for (TZRCustomLabel* l : stage()->findChildren<TZRCustomLabel*>())
        if (l->m_beforePrint.isEmpty())
            l->m_beforePrint = QStringLiteral("ZrLabelBeforePrint");
}

// Collects the reports of a composite run in stage order. Each detail band gets the normal handler
// here, in place of the one preparation wrote. Only reports directly on the stage take part.
QList<TQuickRep*> ReportRun::QRCompositeReport1AddReports()
{
    QList<TQuickRep*> out;
    for (ReportComponent* c : stageComponents(stage()))
        if (auto* r = qobject_cast<TQuickRep*>(c); r && r->m_tag != TemplateTag) {
            if (TQRBand* detail = r->bandOf(TQRBand::rbDetail))
                detail->m_beforePrint = QStringLiteral("NormalDetailBandBeforePrint");
            out.append(r);
        }
    return out;
}

QList<TZReport*> ReportRun::ZRComposite1AddReports()
{
    QList<TZReport*> out;
    for (ReportComponent* c : stageComponents(stage()))
        if (auto* r = qobject_cast<TZReport*>(c); r && r->m_tag != TemplateTag)
            out.append(r);
    return out;
}

// Maps handler names to methods. A name must match, letter for letter, the text that preparation
// writes or the design carries. The lambdas hold this run's pointer, so an engine must not outlive
// it; the engines are locals of the layout methods.
void ReportRun::registerHandlers(PageEngine& engine)
{
    engine.beforePrintHandlers = {
        {QStringLiteral("NormalDetailBandBeforePrint"),
         [this](TQRBand& b, bool& p) { NormalDetailBandBeforePrint(b, p); }},
        {QStringLiteral("FaturaDetayBeforePrint"), [this](TQRBand& b, bool& p) { FaturaDetayBeforePrint(b, p); }},
        {QStringLiteral("DetayBeforePrint"), [this](TQRBand& b, bool& p) { DetayBeforePrint(b, p); }},
        {QStringLiteral("MQrEtiketDetayBeforePrint"), [this](TQRBand& b, bool& p) { MQrEtiketDetayBeforePrint(b, p); }},
    };
    engine.afterPrintHandlers = {
        {QStringLiteral("FaturaDetayAfterPrint"), [this](TQRBand& b, bool p) { FaturaDetayAfterPrint(b, p); }},
        {QStringLiteral("FaturaSubDetailAfterPrint"), [this](TQRBand& b, bool p) { FaturaSubDetailAfterPrint(b, p); }},
    };
    engine.labelHandlers = {
        {QStringLiteral("CustomLabelPrint"), [this](TQRCustomLabel& l, QString& t) { CustomLabelPrint(l, t); }},
    };
    engine.reportHandlers = {
        {QStringLiteral("MQRBeforePrint"), [this](TQuickRep& r, bool& p) { MQRBeforePrint(r, p); }},
    };
}

void ReportRun::registerHandlers(TextEngine& engine)
{
    engine.labelHandlers = {
        {QStringLiteral("ZrLabelBeforePrint"),
         [this](TZRCustomLabel& l, QString& t, bool& p) { ZrLabelBeforePrint(l, t, p); }},
    };
}
void ReportRun::layOut()
{
    // The run walks the main data set's rows; the window that shows them keeps
    // the row its user stood on, and its controls do not follow the walk.
    data::DataSet* mainData = m_mainReport ? m_mainReport->m_dataSet : nullptr;
    // The keeper is made only for an active data set. It lives until the layout returns or throws,
    // so the row comes back in both cases.
    std::optional<data::RowKeeper> keeper;
    if (mainData && mainData->active())
        keeper.emplace(*mainData);
    layOutReports();
}

void ReportRun::layOutReports()
{
    const QList<TZReport*> texts = ZRComposite1AddReports();
    // One text report on the stage makes the whole run a text run, and page reports beside it are
    // not laid out. With neither kind, nothing is marked as laid out and prepare() returns false.
    if (!texts.isEmpty()) {
        layOutTextReports(texts);
        return;
    }
    const QList<TQuickRep*> pages = QuickRepCount() > 1
        ? QRCompositeReport1AddReports()
        : (m_mainReport ? QList<TQuickRep*>{m_mainReport} : QList<TQuickRep*>{});
    if (!pages.isEmpty())
        layOutPageReports(pages);
}

// Lays the reports out twice with the same engine. The first pass only yields the number of pages,
// which a label needs to know whether it stands on the last one; the pages of the second pass are
// kept.
void ReportRun::layOutPageReports(const QList<TQuickRep*>& reports)
{
    PageEngine engine;
    m_engine = &engine;
    registerHandlers(engine);
    // A label sheet's band fills its columns itself.
    for (TQRBand* band : stage()->findChildren<TQRBand*>())
        if (band->m_beforePrint == QLatin1String("MQrEtiketDetayBeforePrint"))
            engine.acrossColumns.insert(band);
    engine.progress = progress;
    if (reports.size() == 1 && LastYapilsin() && m_mainReport->m_dataSet && m_mainReport->m_dataSet->active())
        m_mainReport->m_dataSet->last();
    // The preparation pass counts the pages the label print options compare against.
    data::DataSet* mainData = m_mainReport ? m_mainReport->m_dataSet : nullptr;
    if (mainData)
        mainData->disableControls();
    engine.counting = true;
    // Until this assignment the page count is 0 from reset(), so during the counting pass no page
    // matches it as the last.
    m_pageCount = int(engine.prepare(reports).size());
    engine.counting = false;
    if (mainData)
        mainData->enableControls();
    if (!engine.cancelled()) {
        // The second pass walks the same rows again, so counting starts over; a leftover count
        // would shift the invoice's page breaks.
        m_rowCounter = 0;
        addNumberedRecordBand();
        engine.expectedPageCount = m_pageCount;
        // The event comes once per run, after the count and before the kept pass. For several
        // reports it gets the stage, for one the report itself.
        if (m_service && m_service->OnBeforeReportPrint)
            m_service->OnBeforeReportPrint(*m_service,
                                           reports.size() > 1 ? stage() : static_cast<QObject*>(reports.first()));
        m_pages = engine.prepare(reports);
    }
    // The engine is a local object, so the pointer the handlers use must not stay behind after
    // this method.
    m_engine = nullptr;
    m_cancelled = engine.cancelled();
    m_laidOut = !m_cancelled;
    // A cancelled pass may have left some pages; dropping them keeps a partial report from being
    // shown or printed.
    if (m_cancelled)
        m_pages.clear();
}

void ReportRun::addNumberedRecordBand()
{
    // Without any of the usual bands or a data set, data texts that read a
    // record by number need a band: a title band of no height carries the
    // largest such number.
    if (!m_mainReport || m_mainReport->m_dataSet)
        return;
    bool usual = false;
    for (TQRBand* b : m_mainReport->bands())
        usual = usual || b->m_bandType == TQRBand::rbTitle || b->m_bandType == TQRBand::rbPageHeader
            || b->m_bandType == TQRBand::rbColumnHeader || b->m_bandType == TQRBand::rbDetail
            || b->m_bandType == TQRBand::rbPageFooter || b->m_bandType == TQRBand::rbSummary;
    int largest = 0;
    // Record numbers are stored as negative tags. Tags of -3, 2 and -7 give 3, -2 and 7, so the
    // largest is 7; positive tags, which pick a character, never raise it above 0.
    for (TQRDBText* t : m_mainReport->findChildren<TQRDBText*>())
        largest = std::max(largest, -t->m_tag);
    if (!usual && largest > 0) {
        auto* title = new TQRBand(m_mainReport); // owned by the report
        title->m_bandType = TQRBand::rbTitle;
        title->m_height = 0;
        title->m_tag = largest;
    }
}

void ReportRun::layOutTextReports(const QList<TZReport*>& reports)
{
    TextEngine engine;
    m_textEngine = &engine;
    registerHandlers(engine);
    TZReport* main = m_mainText ? m_mainText : reports.first();
    if (m_service && m_service->OnBeforeReportPrint)
        m_service->OnBeforeReportPrint(*m_service, reports.size() > 1 ? stage() : static_cast<QObject*>(main));
    // The main report is moved to the front, and the others follow in stage order.
    QList<TZReport*> ordered = reports;
    ordered.removeAll(main);
    ordered.prepend(main);
    m_textPages = engine.prepare(ordered);
    m_textEngine = nullptr;
    m_isText = true;
    m_laidOut = true;
    m_textWidth = main->m_width;
    // The printer bytes are built now, while the report and its measures still exist: prepare()
    // deletes the stage right after the layout.
    m_textBytes = escpBytes(m_textPages, main->m_width, main->m_height);
}

// Text pages are turned into drawable pages on each call; page reports return those already made.
Pages ReportRun::viewPages() const
{
    return m_isText ? textPreviewPages(m_textPages, m_textWidth) : m_pages;
}

// Returns false before a run has chosen a printer. Text goes to the printer as raw bytes, past the
// printer object, so the copy count is passed along. Page reports rely on the count set on the
// printer in choosePrinter.
bool ReportRun::print()
{
    if (!m_printer)
        return false;
    if (m_isText)
        return printRaw(m_printer->printerName(), m_textBytes, std::max(1, m_copies), widgets::applicationTitle());
    return printPages(m_pages, *m_printer);
}

bool ReportRun::writePdf(const QString& path) const
{
    return !m_isText && savePdf(m_pages, path);
}

// Returns a folder path that ends in a slash, so that callers can append a file name directly. The
// service's folder goes before one beside the program.
QString ReportRun::tempFolder() const
{
    QString folder = m_service && !m_service->TempDizini.isEmpty()
        ? m_service->TempDizini
        : QCoreApplication::applicationDirPath() + QStringLiteral("/Temp/");
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

// Writes the pages as Temp1.Gif, Temp2.Gif and so on. The first file that cannot be written stops
// the loop: its path goes into failed, and the list returned holds the files written before it. A
// text run has no such pages and gives an empty list.
QStringList ReportRun::writePagePictures(const QString& folder, QString& failed) const
{
    failed.clear();
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    QStringList files;
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        QImage picture = pageImage(m_pages[i], 96);
        {
            QPainter painter(&picture);
            painter.setPen(QPen(Qt::black, 0));
            // An outline reaches one pixel past the given width and height. For a picture of 100
            // by 50 the frame therefore takes 99 and 49, so that its right and bottom edges stay
            // visible.
            painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
        }
        const QString file = dir + QStringLiteral("Temp") + QString::number(i + 1) + QStringLiteral(".Gif");
        if (!writeGif(picture, file)) {
            failed = file;
            break;
        }
        files << file;
    }
    return files;
}

void ReportRun::emptyStage()
{
    for (TZReport* r : stage()->findChildren<TZReport*>())
        if (r->m_tag != TemplateTag) {
            const QObjectList owned = r->children();
            for (QObject* o : owned)
                if (o->objectName().startsWith(QLatin1String("gfield")))
                    delete o;
        }
    // The child list is copied first because each delete removes the object from the parent's own
    // list. Deleting a top component also frees its contents, the barcode twins among them.
    const QObjectList components = stage()->children();
    for (QObject* o : components)
        if (qobject_cast<ReportComponent*>(o))
            delete o;
    // These point into the stage that was just emptied, so they are cleared together with it.
    m_mainReport = nullptr;
    m_mainText = nullptr;
    m_twins.clear();
}

// Styles a band from the instructions in the current row, such as
// "COLOR=...|FONT.SIZE=12|FONT.STYLE=BOLD|". Without that field the band is left alone. A colour
// or size that cannot be read leaves the band's value as it is.
void ReportRun::applyQrEk(TQRBand& band, const data::DataSet& ds)
{
    const data::Field* ek = ds.findField(QStringLiteral("QR_EK"));
    if (!ek)
        return;
    // The band object is reused from row to row, so a style set by the last row must be taken off
    // first. Several style items in one row then add up: BOLD and ITALIC give both.
    band.m_fontStyle = {};
    for (const QString& item : qrEkItems(ek->asString())) {
        const QString value = item.mid(item.indexOf(QLatin1Char('=')) + 1);
        // The band colour is matched at the start of the item, because "FONT.COLOR=" also contains
        // "COLOR=".
        if (item.startsWith(QLatin1String("COLOR="))) {
            if (auto c = parseColor(value))
                band.m_color = *c;
        }
        if (item.contains(QLatin1String("FONT.SIZE="))) {
            bool ok = false;
            const int size = value.trimmed().toInt(&ok);
            if (ok)
                band.m_fontSize = size;
        }
        if (item.contains(QLatin1String("FONT.COLOR="))) {
            if (auto c = parseColor(value))
                band.m_fontColor = *c;
        }
        if (item.contains(QLatin1String("FONT.STYLE="))) {
            const QString style = value.trimmed().toUpper();
            if (style == QLatin1String("BOLD"))
                band.m_fontStyle |= FontStyles::fsBold;
            else if (style == QLatin1String("ITALIC"))
                band.m_fontStyle |= FontStyles::fsItalic;
            else if (style == QLatin1String("UNDERLINE"))
                band.m_fontStyle |= FontStyles::fsUnderline;
            else if (style == QLatin1String("STRIKEOUT"))
                band.m_fontStyle |= FontStyles::fsStrikeOut;
        }
    }
}

namespace {

// Climbs from the parent upwards to the nearest page report. Null, or an object outside such a
// report, gives null.
TQuickRep* reportOf(const QObject* o)
{
    for (QObject* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (auto* r = qobject_cast<TQuickRep*>(p))
            return r;
    return nullptr;
}

} // namespace

// Lets the data steer its own row. Since this runs before the band is printed, NEWPAGE puts the
// break ahead of the row. A true QR_SATIRIPTAL suppresses the row, but the styling and the page
// break have been applied by then.
void ReportRun::NormalDetailBandBeforePrint(TQRBand& band, bool& print)
{
    TQuickRep* report = reportOf(&band);
    data::DataSet* ds = report ? report->m_dataSet : nullptr;
    if (!ds || !ds->active())
        return;
    applyQrEk(band, *ds);
    if (const data::Field* f = ds->findField(QStringLiteral("QR_KOMUT"));
        f && f->asString() == QLatin1String("NEWPAGE"))
        if (m_engine)
            m_engine->newPage();
    if (const data::Field* f = ds->findField(QStringLiteral("QR_SATIRIPTAL")))
        print = !f->asBoolean();
}

void ReportRun::FaturaDetayBeforePrint(TQRBand& band, bool&)
{
    const int height = int(std::lround(mmToPixels(g_faturaSatirYuksekligi / 10.0)));
    band.m_height = height;
    // A linked band takes the same height, so both keep to the row grid of the invoice form.
    if (band.m_linkBand)
        band.m_linkBand->m_height = height;
}

// Starts a new page after each full set of printed rows. With 10 rows a page and 25 records the
// breaks come after rows 10 and 20. With 20 records only the one after row 10 comes, since a break
// after the last record would add an empty page. Rows that were not printed do not count.
void ReportRun::FaturaDetayAfterPrint(TQRBand& band, bool printed)
{
    if (!printed)
        return;
    ++m_rowCounter;
    TQuickRep* report = reportOf(&band);
    data::DataSet* ds = report ? report->m_dataSet : nullptr;
    // A data set that fetches on demand must know all its rows to tell the last one.
    if (ds && ds->active() && !ds->allFetched())
        ds->fetchAll();
    const int records = ds ? ds->recordCount() : 1;
    if (m_rowCounter != records && m_rowsPerPage > 0 && m_rowCounter % m_rowsPerPage == 0 && m_engine)
        m_engine->newPage();
}

void ReportRun::FaturaSubDetailAfterPrint(TQRBand& band, bool printed)
{
    FaturaDetayAfterPrint(band, printed);
}

// Runs at the start of a report, where the row count must begin at zero and barcodes outside the
// detail band get their picture.
void ReportRun::MQRBeforePrint(TQuickRep&, bool&)
{
    m_rowCounter = 0;
    paintBarcodes(nullptr);
}

void ReportRun::DetayBeforePrint(TQRBand& band, bool& print)
{
    // setupBarcodes has put this handler in place of the invoice one, so the invoice row height
    // must be set from here.
    if (m_mainReport && IsFatura(m_mainReport))
        FaturaDetayBeforePrint(band, print);
    paintBarcodes(&band);
    TQuickRep* report = reportOf(&band);
    data::DataSet* ds = report ? report->m_dataSet : nullptr;
    if (ds && ds->active())
        if (const data::Field* bas = ds->findField(QStringLiteral("BAS"))) {
            // Worked out again for each row, so that contents switched off by one row come back
            // with the next. The band's own print flag is left alone.
            const bool enabled = !bas->asBoolean();
            for (TQRPrintable* p : band.printables())
                p->m_enabled = enabled;
        }
}

// Prepares one strip of labels, where a printable's m_helpContext holds the number of the column
// it belongs to, counted from 0. Each column stands for one row of the data set, and a row with
// BAS set leaves its column blank.
void ReportRun::MQrEtiketDetayBeforePrint(TQRBand& band, bool&)
{
    // A sub-detail sheet runs over its own data set, a detail band over the report's.
    TQuickRep* report = reportOf(&band);
    auto* sub = qobject_cast<TQRSubDetail*>(&band);
    data::DataSet* ds = sub && sub->m_dataSet ? sub->m_dataSet : report ? report->m_dataSet : nullptr;
    if (!ds || !ds->active())
        return;
    const data::Field* bas = ds->findField(QStringLiteral("BAS"));
    int column = 0;
    for (; column < m_labelColumns && !ds->eof(); ++column) {
        const bool disabled = bas && bas->asBoolean();
        for (TQRPrintable* p : band.printables())
            if (p->m_helpContext == column && (disabled || !qobject_cast<TQRDBText*>(p)))
                p->m_enabled = !disabled;
        // The step is left out after the last column, so the data set still stands on that
        // column's row when the strip is done. With 3 columns the loop moves on at most twice.
        if (column + 1 < m_labelColumns)
            ds->next();
    }
    // Reached with columns left over when the rows run out: 7 rows on 3 columns leave columns 1
    // and 2 of the third strip empty.
    for (; column < m_labelColumns; ++column)
        for (TQRPrintable* p : band.printables())
            if (p->m_helpContext == column)
                p->m_enabled = false;
}

// Settles the final text of a page label in three steps: the service's event may change it, a tag
// on a data text may pick a part or another record, and the page option may blank it. The option
// comes last, so it also holds for text from the steps before.
void ReportRun::CustomLabelPrint(TQRCustomLabel& label, QString& text)
{
    if (m_service && m_service->OnLabelPrint)
        m_service->OnLabelPrint(*m_service, &label, text);
    if (auto* db = qobject_cast<TQRDBText*>(&label); db && db->m_tag != 0) {
        if (db->m_tag > 0) {
            // A positive tag picks one character, counted from 1: tag 3 of "ABCD" prints "C", and
            // tag 5 prints nothing. This lets a value be spread over the boxes of a form.
            text = db->m_tag <= text.size() ? QString(text[db->m_tag - 1]) : QString();
        } else if (data::DataSet* ds = db->m_dataSet; ds && ds->active()) {
            const int n = -db->m_tag;
            text.clear();
            if (n <= ds->recordCount()) {
                // Reading another record moves the data set the report is walking. The bookmark
                // brings it back to the row being printed, and the disabled controls keep the jump
                // from showing in windows.
                ds->disableControls();
                const data::Bookmark mark = ds->bookmark();
                ds->setRecNo(n);
                if (const data::Field* f = ds->findField(db->m_dataField))
                    text = f->displayText();
                ds->gotoBookmark(mark);
                ds->enableControls();
            }
        }
    }
    const int page = m_engine ? m_engine->pageNumber() : 1;
    const QString option = label.hintValue(QStringLiteral("PRINTOPTION")).trimmed();
    bool prints = true;
    // 0 prints on the first page only, 1 on the last only, 2 on all but the first, 3 on all but
    // the last. On a report of one page, 0 and 1 print while 2 and 3 stay blank.
    if (option == QLatin1String("0"))
        prints = page == 1;
    else if (option == QLatin1String("1"))
        prints = page == m_pageCount;
    else if (option == QLatin1String("2"))
        prints = page != 1;
    else if (option == QLatin1String("3"))
        prints = page != m_pageCount;
    if (!prints)
        text.clear();
}

// The text report's counterpart of CustomLabelPrint. Row styles go to the label rather than to the
// band, and a page option clears the print flag instead of the text. The flag is never set to true
// here, so an earlier refusal stands.
void ReportRun::ZrLabelBeforePrint(TZRCustomLabel& label, QString& text, bool& print)
{
    if (qobject_cast<TZRLabel*>(&label))
        text = text::foldTurkish(text);
    TZRBand* band = label.band();
    TZReport* report = band ? qobject_cast<TZReport*>(band->parent()) : nullptr;
    if (band && band->m_bandType == TZRBand::zbtDetail && report && report->m_dataSet && report->m_dataSet->active())
        if (const data::Field* ek = report->m_dataSet->findField(QStringLiteral("QR_EK"))) {
            // Cleared for each row, since the label object serves all rows of the detail band and
            // would otherwise carry a style over.
            label.m_fontStyles = {};
            for (const QString& item : qrEkItems(ek->asString())) {
                if (!item.contains(QLatin1String("FONT.STYLE=")))
                    continue;
                const QString style = item.mid(item.indexOf(QLatin1Char('=')) + 1).trimmed().toUpper();
                if (style == QLatin1String("BOLD"))
                    label.m_fontStyles |= TextStyles::zfsBold;
                else if (style == QLatin1String("ITALIC"))
                    label.m_fontStyles |= TextStyles::zfsItalic;
                else if (style == QLatin1String("UNDERLINE"))
                    label.m_fontStyles |= TextStyles::zfsUnderline;
            }
        }
    const QString option = label.hintValue(QStringLiteral("PRINTOPTION")).trimmed();
    const int page = m_textEngine ? m_textEngine->pageNumber() : 1;
    // The engine itself tells whether this is the last page, so text reports need no counting
    // pass.
    const bool last = m_textEngine && m_textEngine->lastPage();
    if (option == QLatin1String("0") && page != 1)
        print = false;
    else if (option == QLatin1String("2") && page == 1)
        print = false;
    else if (option == QLatin1String("1") && !last)
        print = false;
    else if (option == QLatin1String("3") && last)
        print = false;
}

} // namespace zv::reports
