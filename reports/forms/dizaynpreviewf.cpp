#include "reports/forms/dizaynpreviewf.h"
#include "ui_dizaynpreviewf.h"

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
#include "platform/text/turkish.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/inputbox.h"
#include "platform/widgets/messagebox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPainter>
#include <QProcess>
#include <QProgressDialog>
#include <QMetaProperty>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace zv::reports {

namespace {

// The invoice row height of the last invoice run, tenths of a millimetre.
int g_faturaSatirYuksekligi = 0;

constexpr int TemplateTag = -100;
constexpr int TwinTag = -1250;

const QString RefusedMessage = QStringLiteral("Bu raporu yazdirmak icin uygun raporlama formunda degilsiniz");

bool hasProperty(const QObject& o, const char* name)
{
    return o.metaObject()->indexOfProperty(name) >= 0;
}

// A positive number of a hint value, or the fallback when it is missing, not a
// number or below the smallest sensible value.
double hintNumber(const ReportComponent& c, const QString& key, double fallback, double minimum)
{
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
        mono.setColorTable({black, white});
        mono.setDotsPerMeterX(picture.dotsPerMeterX());
        mono.setDotsPerMeterY(picture.dotsPerMeterY());
        for (int y = 0; y < picture.height(); ++y) {
            const uchar* grey = picture.constScanLine(y);
            uchar* bits = mono.scanLine(y);
            std::fill(bits, bits + mono.bytesPerLine(), uchar(0));
            for (int x = 0; x < picture.width(); ++x)
                if (grey[x] >= 128)
                    bits[x >> 3] |= uchar(0x80 >> (x & 7));
        }
        return mono;
    }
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
    items.removeLast();
    return items;
}

} // namespace

TDizaynPreviewF::TDizaynPreviewF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TDizaynPreviewF>())
{
    ui->setupUi(this);
}

TDizaynPreviewF::~TDizaynPreviewF() = default;

std::function<void(QPrinter&)>& TDizaynPreviewF::jobPrinterSetup()
{
    static std::function<void(QPrinter&)> setup = qEnvironmentVariableIsEmpty("ZELVANOR_PRINT_TO")
        ? std::function<void(QPrinter&)>()
        : printToFolder(qEnvironmentVariable("ZELVANOR_PRINT_TO"));
    return setup;
}

std::function<void(QPrinter&)> TDizaynPreviewF::printToFolder(const QString& folder)
{
    return [folder](QPrinter& printer) {
        QDir().mkpath(folder);
        // One file per job, named after the printer and the moment; never an
        // earlier job's file.
        const QString printerName = printer.printerName().isEmpty() ? QStringLiteral("Yazici") : printer.printerName();
        const QString stem = QDir(folder).filePath(
            printerName + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")));
        QString path = stem + QStringLiteral(".pdf");
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    };
}

int& TDizaynPreviewF::progressDelay()
{
    static int delay = 700;
    return delay;
}

QObject* TDizaynPreviewF::stage() const
{
    return ui->DsnStage1;
}

int TDizaynPreviewF::faturaSatirYuksekligi()
{
    return g_faturaSatirYuksekligi;
}

bool TDizaynPreviewF::IsFatura(const QObject* report)
{
    const auto* c = qobject_cast<const ReportComponent*>(report);
    return c && (qobject_cast<const TQuickRep*>(c) || qobject_cast<const TZReport*>(c)) && c->hintHas("HAREKETSAYISI");
}

int TDizaynPreviewF::QuickRepCount() const
{
    int n = 0;
    for (QObject* o : stage()->findChildren<TQuickRep*>())
        n += qobject_cast<TQuickRep*>(o)->m_tag != TemplateTag;
    return n;
}

int TDizaynPreviewF::ZRepCount() const
{
    int n = 0;
    for (QObject* o : stage()->findChildren<TZReport*>())
        n += qobject_cast<TZReport*>(o)->m_tag != TemplateTag;
    return n;
}

bool TDizaynPreviewF::LastYapilsin() const
{
    for (TQRCustomLabel* l : stage()->findChildren<TQRCustomLabel*>())
        for (const char* option : {"PRINTOPTION=0", "PRINTOPTION=1", "PRINTOPTION=2", "PRINTOPTION=3"})
            if (l->m_hint.contains(QLatin1String(option)))
                return true;
    return false;
}

void TDizaynPreviewF::showMessage(const QString& text)
{
    widgets::MessageBoxRequest request;
    request.icon = QMessageBox::Information;
    request.caption = widgets::applicationTitle();
    request.text = ReportService ? ReportService->translate(text) : text;
    request.parent = this;
    widgets::showMessageBox(request);
}

bool TDizaynPreviewF::loadDesign()
{
    // A design that cannot be read ends the run with its message, which the
    // program's error handler shows.
    readDesignFile(FileName, stage());
    return true;
}

void TDizaynPreviewF::Button1Click()
{
    m_refused = false;
    m_succeeded = false;
    m_mainReport = nullptr;
    m_mainText = nullptr;
    m_pages.clear();
    m_textPages.clear();
    m_textBytes.clear();
    m_printer.reset();
    // Whatever fails (the design, a data set or parameter the program could
    // not answer, the output), the run ends before the error goes on.
    try {
        prepareAndOutput();
    } catch (...) {
        endRun();
        throw;
    }
    endRun();
}

void TDizaynPreviewF::prepareAndOutput()
{
    loadDesign();
    m_rowCounter = 0;
    m_rowsPerPage = 0;
    m_twins.clear();
    bindComponents();
    if (ReportService && ReportService->OnFormCevir)
        ReportService->OnFormCevir(this);
    if (m_mainReport)
        if (TQRBand* detail = m_mainReport->bandOf(TQRBand::rbDetail))
            detail->m_beforePrint = QStringLiteral("NormalDetailBandBeforePrint");
    setupInvoice();
    m_labelColumns = m_mainReport ? std::max(1, m_mainReport->m_columns) : 1;
    setupBarcodes();
    choosePrinter();
    if (m_mainText && IsFatura(m_mainText))
        if (TZRBand* detail = m_mainText->bandOf(TZRBand::zbtDetail))
            detail->m_height = 1;
    if (m_refused) {
        showMessage(RefusedMessage);
        return;
    }
    OnPrintDuzenle();
    output();
}

void TDizaynPreviewF::bindComponents()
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
        if (auto* memo = qobject_cast<TQRMemo*>(c); memo && memo->objectName() != QLatin1String("Dpst_TQRMemo")
            && ReportService && ReportService->OnGetSQLContent) {
            TQRMemo* handed = memo;
            ReportService->OnGetSQLContent(*ReportService, handed);
        }
        if (auto* sub = qobject_cast<TQRSubDetail*>(c); sub && m_mainReport && IsFatura(m_mainReport))
            sub->m_afterPrint = QStringLiteral("FaturaSubDetailAfterPrint");
    }
}

void TDizaynPreviewF::bindComponent(ReportComponent& c)
{
    const QString dataSetName = c.hintValue(QStringLiteral("DATASET"));
    const QString dataField = c.hintValue(QStringLiteral("DATAFIELD"));
    const QString parameter = c.hintValue(QStringLiteral("PARAMETRE"));

    // Parameter.
    const bool takesParameter =
        qobject_cast<TQRLabel*>(&c) || qobject_cast<TQRImage*>(&c) || qobject_cast<TZRLabel*>(&c);
    if (takesParameter && !parameter.isEmpty() && ReportService) {
        const QString answer = ReportService->getParam(&c, parameter);
        if (auto* label = qobject_cast<TQRLabel*>(&c))
            label->m_caption = answer.isEmpty() ? QStringLiteral("ERROR") : answer;
        else if (auto* zlabel = qobject_cast<TZRLabel*>(&c))
            zlabel->m_caption = answer.isEmpty() ? QStringLiteral("ERROR") : answer;
    }

    // Data set.
    if (!dataSetName.isEmpty() && hasProperty(c, "DataSet")) {
        data::DataSet* ds = ReportService ? ReportService->getDataSet(dataSetName) : nullptr;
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
    if (hasProperty(c, "Mask") && c.property("Mask").toString().isEmpty() && ReportService
        && !qobject_cast<TQRDBText*>(&c))
        c.setProperty("Mask", ReportService->Hassasiyet);
}

void TDizaynPreviewF::bindTextVariable(ReportComponent& c, const QString& dataSetName, const QString& dataField)
{
    auto* label = qobject_cast<TZRCustomLabel*>(&c);
    TZReport* report = nullptr;
    for (QObject* p = c.parent(); p && !report; p = p->parent())
        report = qobject_cast<TZReport*>(p);
    if (!label || !report || !ReportService)
        return;
    data::DataSet* ds = ReportService->getDataSet(dataSetName);
    if (!ds)
        return;
    const data::Field* field = ds->findField(dataField);
    const auto makeField = [&]() -> TZRField* {
        if (!field)
            return nullptr;
        auto* variable = new TZRField(report);
        variable->m_dataSet = ds;
        variable->m_dataField = dataField;
        variable->setObjectName(QStringLiteral("gfield_") + c.objectName());
        variable->m_mask = field->displayFormat();
        const QString current = field->displayText();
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
        auto* aggregator = new TZRAggregator(report);
        aggregator->setObjectName(QStringLiteral("gfield_Total") + c.objectName());
        aggregator->m_variable = variable;
        aggregator->m_kind = total->m_kind;
        aggregator->m_mask = variable->m_mask;
        total->m_variable = aggregator;
    }
}

void TDizaynPreviewF::setupInvoice()
{
    if (!m_mainReport || !IsFatura(m_mainReport))
        return;
    // A count below 1 or an area of 0 or less would divide by zero or make
    // rows of no height: they take the defaults.
    const double area = hintNumber(*m_mainReport, QStringLiteral("HAREKETALANIYUKSEKLIK"), 100, 1e-9);
    const int count = int(hintNumber(*m_mainReport, QStringLiteral("HAREKETSAYISI"), 10, 1));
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

void TDizaynPreviewF::setupBarcodes()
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
        twin->m_stretch = true;
        m_twins.append({twin, code});
        any = true;
    }
    if (!any)
        return;
    m_mainReport->m_beforePrint = QStringLiteral("MQRBeforePrint");
    if (TQRBand* detail = m_mainReport->bandOf(TQRBand::rbDetail))
        detail->m_beforePrint = QStringLiteral("DetayBeforePrint");
}

void TDizaynPreviewF::paintBarcodes(const TQRBand* onlyBand)
{
    // Bars change no layout: the counting pass leaves them out.
    if (m_engine && m_engine->counting)
        return;
    for (const auto& [twin, code] : std::as_const(m_twins)) {
        if (onlyBand && twin->parent() != onlyBand)
            continue;
        const QString dataSetName = code->hintValue(QStringLiteral("DATASET"));
        if (!dataSetName.isEmpty() && ReportService)
            if (data::DataSet* ds = ReportService->getDataSet(dataSetName); ds && ds->active())
                if (const data::Field* f = ds->findField(code->hintValue(QStringLiteral("DATAFIELD"))))
                    code->m_code = f->displayText();
        // Painted at four times the design resolution so that the bars stay
        // sharp, and kept at one bit per pixel: prepared pages hold it.
        // Painted on grey, a quarter of the memory of full colour.
        QImage picture(QSize(twin->m_width * 4, twin->m_height * 4).expandedTo(QSize(1, 1)), QImage::Format_Grayscale8);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.scale(4, 4);
            QString refusal;
            // A code the kind cannot carry prints no bars rather than wrong ones.
            if (!code->paint(painter, QRectF(0, 0, twin->m_width, twin->m_height), &refusal)
                && !code->m_code.trimmed().isEmpty() && ReportService) {
                const QString line = QStringLiteral("Barkod basılmadı (%1, \"%2\"): %3")
                                         .arg(code->objectName(), code->m_code.trimmed(), refusal);
                if (!m_loggedRefusals.contains(line)) {
                    m_loggedRefusals.insert(line);
                    ReportService->logError(line);
                }
            }
        }
        twin->setPicture(monochrome(picture));
    }
}

void TDizaynPreviewF::choosePrinter()
{
    const auto printerFor = [this](int index) {
        const QStringList names = TKvRapor::printerNames();
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (index >= 0 && index < names.size())
            printer->setPrinterName(names[index]);
        return printer;
    };
    if (m_mainReport && ReportService) {
        m_printerIndex = PrinterIndex != -1 ? PrinterIndex : ReportService->getPrinterIndex();
        m_copies = ReportService->getPrinterCopies();
        m_printer = printerFor(m_printerIndex);
        m_printer->setCopyCount(std::max(1, m_copies));
    }
    if (m_mainText && ReportService) {
        m_printerIndex = PrinterIndex != -1 ? PrinterIndex : ReportService->getPrinterIndex();
        m_copies = ReportService->getPrinterCopies();
        m_printer = printerFor(m_printerIndex);
        m_printer->setCopyCount(std::max(1, m_copies));
    }
    if (!m_printer)
        m_printer = printerFor(-1);
    if (jobPrinterSetup())
        jobPrinterSetup()(*m_printer);
}

void TDizaynPreviewF::OnPrintDuzenle()
{
    for (TQRCustomLabel* l : stage()->findChildren<TQRCustomLabel*>())
        if (l->m_onPrint.isEmpty())
            l->m_onPrint = QStringLiteral("CustomLabelPrint");
    for (TZRCustomLabel* l : stage()->findChildren<TZRCustomLabel*>())
        if (l->m_beforePrint.isEmpty())
            l->m_beforePrint = QStringLiteral("ZrLabelBeforePrint");
}

QList<TQuickRep*> TDizaynPreviewF::QRCompositeReport1AddReports()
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

QList<TZReport*> TDizaynPreviewF::ZRComposite1AddReports()
{
    QList<TZReport*> out;
    for (ReportComponent* c : stageComponents(stage()))
        if (auto* r = qobject_cast<TZReport*>(c); r && r->m_tag != TemplateTag)
            out.append(r);
    return out;
}

void TDizaynPreviewF::registerHandlers(PageEngine& engine)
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

void TDizaynPreviewF::registerHandlers(TextEngine& engine)
{
    engine.labelHandlers = {
        {QStringLiteral("ZrLabelBeforePrint"),
         [this](TZRCustomLabel& l, QString& t, bool& p) { ZrLabelBeforePrint(l, t, p); }},
    };
}

void TDizaynPreviewF::output()
{
    const QList<TZReport*> texts = ZRComposite1AddReports();
    if (!texts.isEmpty()) {
        outputTextReports(texts);
        return;
    }
    const QList<TQuickRep*> pages = QuickRepCount() > 1
        ? QRCompositeReport1AddReports()
        : (m_mainReport ? QList<TQuickRep*>{m_mainReport} : QList<TQuickRep*>{});
    if (!pages.isEmpty())
        outputPageReports(pages);
}

void TDizaynPreviewF::outputPageReports(const QList<TQuickRep*>& reports)
{
    PageEngine engine;
    m_engine = &engine;
    registerHandlers(engine);
    // A label sheet's band fills its columns itself.
    for (TQRBand* band : stage()->findChildren<TQRBand*>())
        if (band->m_beforePrint == QLatin1String("MQrEtiketDetayBeforePrint"))
            engine.acrossColumns.insert(band);
    // A run longer than a moment shows its progress and can be cancelled.
    QProgressDialog progress(QStringLiteral("Rapor hazırlanıyor..."), QStringLiteral("İptal"), 0, 0, this);
    progress.setWindowTitle(widgets::applicationTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(progressDelay());
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QElapsedTimer sinceUpdate;
    sinceUpdate.start();
    int records = 0;
    engine.progress = [&] {
        ++records;
        if (records == 1 || sinceUpdate.elapsed() >= 30) {
            progress.setValue(records);
            sinceUpdate.restart();
        }
        return !progress.wasCanceled();
    };
    if (reports.size() == 1 && LastYapilsin() && m_mainReport->m_dataSet && m_mainReport->m_dataSet->active())
        m_mainReport->m_dataSet->last();
    // The preparation pass counts the pages the label print options compare against.
    data::DataSet* mainData = m_mainReport ? m_mainReport->m_dataSet : nullptr;
    if (mainData)
        mainData->disableControls();
    engine.counting = true;
    m_pageCount = int(engine.prepare(reports).size());
    engine.counting = false;
    if (mainData)
        mainData->enableControls();
    if (engine.cancelled()) {
        m_engine = nullptr;
        return;
    }
    m_rowCounter = 0;
    // Without any of the usual bands or a data set, data texts that read a
    // record by number need a band: a title band of no height carries the
    // largest such number.
    if (m_mainReport && !m_mainReport->m_dataSet) {
        bool usual = false;
        for (TQRBand* b : m_mainReport->bands())
            usual = usual || b->m_bandType == TQRBand::rbTitle || b->m_bandType == TQRBand::rbPageHeader
                || b->m_bandType == TQRBand::rbColumnHeader || b->m_bandType == TQRBand::rbDetail
                || b->m_bandType == TQRBand::rbPageFooter || b->m_bandType == TQRBand::rbSummary;
        int largest = 0;
        for (TQRDBText* t : m_mainReport->findChildren<TQRDBText*>())
            largest = std::max(largest, -t->m_tag);
        if (!usual && largest > 0) {
            auto* title = new TQRBand(m_mainReport);
            title->m_bandType = TQRBand::rbTitle;
            title->m_height = 0;
            title->m_tag = largest;
        }
    }
    engine.expectedPageCount = m_pageCount;
    if (ReportService && ReportService->OnBeforeReportPrint)
        ReportService->OnBeforeReportPrint(*ReportService,
                                           reports.size() > 1 ? static_cast<QObject*>(stage())
                                                              : static_cast<QObject*>(reports.first()));
    m_pages = engine.prepare(reports);
    m_engine = nullptr;
    progress.close();
    if (engine.cancelled()) {
        m_pages.clear();
        return;
    }
    if (Mode == QLatin1String("Preview")) {
        previewPages(m_pages, *m_printer, widgets::applicationTitle(), this);
        m_succeeded = true;
    } else if (Mode == QLatin1String("Print")) {
        m_succeeded = printPages(m_pages, *m_printer);
        if (!m_succeeded)
            showMessage(QStringLiteral("Rapor yazıcıya gönderilemedi."));
    } else if (Mode == QLatin1String("EMail")) {
        m_succeeded = SendReportMail(m_pages);
    } else if (Mode == QLatin1String("PDF")) {
        const QString file = askPdfFile();
        if (!file.trimmed().isEmpty())
            m_succeeded = savePdf(m_pages, file);
    }
}

QString TDizaynPreviewF::tempFolder() const
{
    QString folder = ReportService && !ReportService->TempDizini.isEmpty()
        ? ReportService->TempDizini
        : QCoreApplication::applicationDirPath() + QStringLiteral("/Temp/");
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

bool TDizaynPreviewF::SendReportMail(const Pages& pages)
{
    const QString folder = tempFolder();
    widgets::InputBoxRequest request;
    request.caption = widgets::applicationTitle();
    request.prompt = QStringLiteral("Email Adresi");
    request.text = ReportService ? ReportService->getMailAdress() : QString();
    request.parent = this;
    const std::optional<QString> answer = widgets::showInputBox(request);
    if (!answer || answer->trimmed().isEmpty())
        return false;

    QStringList arguments;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QImage picture = pageImage(pages[i], 96);
        {
            QPainter painter(&picture);
            painter.setPen(QPen(Qt::black, 0));
            painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
        }
        const QString file = folder + QStringLiteral("Temp") + QString::number(i + 1) + QStringLiteral(".Gif");
        if (!writeGif(picture, file)) {
            showMessage(QStringLiteral("Rapor sayfası dosyaya yazılamadı: ") + file);
            return false;
        }
        arguments << QStringLiteral("--attach") << file;
    }
    // An empty subject and body: the user writes them in the mail client.
    arguments << answer->trimmed();
    QProcess mail;
    mail.start(QStringLiteral("xdg-email"), arguments);
    const bool ok = mail.waitForStarted(5000) && mail.waitForFinished(30000)
        && mail.exitStatus() == QProcess::NormalExit && mail.exitCode() == 0;
    if (!ok)
        showMessage(QStringLiteral("E-posta programı açılamadı."));
    return ok;
}

QString TDizaynPreviewF::askPdfFile()
{
    if (ReportService && !ReportService->OutputFileName.isEmpty())
        return ReportService->OutputFileName;
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF Dosyalari (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

void TDizaynPreviewF::outputTextReports(const QList<TZReport*>& reports)
{
    TextEngine engine;
    m_textEngine = &engine;
    registerHandlers(engine);
    TZReport* main = m_mainText ? m_mainText : reports.first();
    if (ReportService && ReportService->OnBeforeReportPrint)
        ReportService->OnBeforeReportPrint(
            *ReportService, reports.size() > 1 ? static_cast<QObject*>(stage()) : static_cast<QObject*>(main));
    QList<TZReport*> ordered = reports;
    ordered.removeAll(main);
    ordered.prepend(main);
    m_textPages = engine.prepare(ordered);
    m_textEngine = nullptr;
    m_textBytes = escpBytes(m_textPages, main->m_width, main->m_height);
    if (Mode == QLatin1String("Preview")) {
        previewPages(textPreviewPages(m_textPages, main->m_width), *m_printer, widgets::applicationTitle(), this);
        m_succeeded = true;
    } else if (Mode == QLatin1String("Print")) {
        m_succeeded =
            printRaw(m_printer->printerName(), m_textBytes, std::max(1, m_copies), widgets::applicationTitle());
        if (!m_succeeded)
            showMessage(QStringLiteral("Rapor yazıcıya gönderilemedi."));
    } else if (Mode == QLatin1String("EMail")) {
        showMessage(QStringLiteral("Dot Matrix raporlar icin email gonderilemez"));
    }
}

void TDizaynPreviewF::endRun()
{
    for (TZReport* r : stage()->findChildren<TZReport*>())
        if (r->m_tag != TemplateTag) {
            const QObjectList owned = r->children();
            for (QObject* o : owned)
                if (o->objectName().startsWith(QLatin1String("gfield")))
                    delete o;
        }
    const QObjectList components = stage()->children();
    for (QObject* o : components)
        if (qobject_cast<ReportComponent*>(o))
            delete o;
    m_mainReport = nullptr;
    m_mainText = nullptr;
    m_twins.clear();
    close();
}

void TDizaynPreviewF::applyQrEk(TQRBand& band, const data::DataSet& ds)
{
    const data::Field* ek = ds.findField(QStringLiteral("QR_EK"));
    if (!ek)
        return;
    band.m_fontStyle = {};
    for (const QString& item : qrEkItems(ek->asString())) {
        const QString value = item.mid(item.indexOf(QLatin1Char('=')) + 1);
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

TQuickRep* reportOf(const QObject* o)
{
    for (QObject* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (auto* r = qobject_cast<TQuickRep*>(p))
            return r;
    return nullptr;
}

} // namespace

void TDizaynPreviewF::NormalDetailBandBeforePrint(TQRBand& band, bool& print)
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

void TDizaynPreviewF::FaturaDetayBeforePrint(TQRBand& band, bool&)
{
    const int height = int(std::lround(mmToPixels(g_faturaSatirYuksekligi / 10.0)));
    band.m_height = height;
    if (band.m_linkBand)
        band.m_linkBand->m_height = height;
}

void TDizaynPreviewF::FaturaDetayAfterPrint(TQRBand& band, bool printed)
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

void TDizaynPreviewF::FaturaSubDetailAfterPrint(TQRBand& band, bool printed)
{
    FaturaDetayAfterPrint(band, printed);
}

void TDizaynPreviewF::MQRBeforePrint(TQuickRep&, bool&)
{
    m_rowCounter = 0;
    paintBarcodes(nullptr);
}

void TDizaynPreviewF::DetayBeforePrint(TQRBand& band, bool& print)
{
    if (m_mainReport && IsFatura(m_mainReport))
        FaturaDetayBeforePrint(band, print);
    paintBarcodes(&band);
    TQuickRep* report = reportOf(&band);
    data::DataSet* ds = report ? report->m_dataSet : nullptr;
    if (ds && ds->active())
        if (const data::Field* bas = ds->findField(QStringLiteral("BAS"))) {
            const bool enabled = !bas->asBoolean();
            for (TQRPrintable* p : band.printables())
                p->m_enabled = enabled;
        }
}

void TDizaynPreviewF::MQrEtiketDetayBeforePrint(TQRBand& band, bool&)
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
        if (column + 1 < m_labelColumns)
            ds->next();
    }
    for (; column < m_labelColumns; ++column)
        for (TQRPrintable* p : band.printables())
            if (p->m_helpContext == column)
                p->m_enabled = false;
}

void TDizaynPreviewF::CustomLabelPrint(TQRCustomLabel& label, QString& text)
{
    if (ReportService && ReportService->OnLabelPrint)
        ReportService->OnLabelPrint(*ReportService, &label, text);
    if (auto* db = qobject_cast<TQRDBText*>(&label); db && db->m_tag != 0) {
        if (db->m_tag > 0) {
            text = db->m_tag <= text.size() ? QString(text[db->m_tag - 1]) : QString();
        } else if (data::DataSet* ds = db->m_dataSet; ds && ds->active()) {
            const int n = -db->m_tag;
            text.clear();
            if (n <= ds->recordCount()) {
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

void TDizaynPreviewF::ZrLabelBeforePrint(TZRCustomLabel& label, QString& text, bool& print)
{
    if (qobject_cast<TZRLabel*>(&label))
        text = text::foldTurkish(text);
    TZRBand* band = label.band();
    TZReport* report = band ? qobject_cast<TZReport*>(band->parent()) : nullptr;
    if (band && band->m_bandType == TZRBand::zbtDetail && report && report->m_dataSet && report->m_dataSet->active())
        if (const data::Field* ek = report->m_dataSet->findField(QStringLiteral("QR_EK"))) {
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
