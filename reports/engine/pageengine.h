#pragma once

#include "reports/engine/pages.h"
#include "reports/model/quickrep.h"

#include <QHash>

#include <functional>
#include <map>
#include <memory>

// Lays graphical reports out into pages. Bands print in the order of their
// kinds: page header and column header on every page, title on the first,
// detail once per record of the report's data set (once without one) with its
// child band and the sub-details whose master is the report, group headers and
// footers around changes of their field, summary at the end, page footer at
// the foot of every page. Event properties name handlers that the caller
// registers; a handler may hide a band, change its height or start a page.
namespace zv::reports {

class Expression;

class PageEngine
{
public:
    using BandHandler = std::function<void(TQRBand& band, bool& print)>;
    using AfterBandHandler = std::function<void(TQRBand& band, bool printed)>;
    using LabelHandler = std::function<void(TQRCustomLabel& label, QString& text)>;
    using ReportHandler = std::function<void(TQuickRep& report, bool& print)>;

    PageEngine();
    ~PageEngine();

    // Handlers by the names that event properties hold.
    QHash<QString, BandHandler> beforePrintHandlers;
    QHash<QString, AfterBandHandler> afterPrintHandlers;
    QHash<QString, LabelHandler> labelHandlers;
    QHash<QString, ReportHandler> reportHandlers;

    // Lays out the reports one after another with continuous page numbers.
    Pages prepare(const QList<TQuickRep*>& reports);

    // While preparing: ends the current page; the next band starts a new one.
    void newPage();
    // 1-based number of the page being filled (continuous over a composite).
    int pageNumber() const { return m_pageNumber; }
    // The report being laid out.
    TQuickRep* currentReport() const { return m_report; }
    // Detail rows printed so far in the current report.
    int detailCount() const { return m_detailCount; }
    // The page count a label compares against (the preparation pass's); set by the caller.
    int expectedPageCount = 0;
    // Set by the caller for a pass that only counts pages: handlers may leave
    // out work that changes no layout.
    bool counting = false;
    // Called after every record; answering false stops the preparation, which
    // then answers the pages so far and reports cancelled().
    std::function<bool()> progress;
    bool cancelled() const { return m_cancelled; }

private:
    void layoutReport(TQuickRep& report);
    void startPage();
    void finishPage();
    bool printBand(TQRBand* band, bool withChildren = true);
    void placeBand(TQRBand& band);
    void addItem(const TQRPrintable& control, double top);
    QString labelText(TQRCustomLabel& label);
    void printRecords(TQRBand* detail);
    void printSubDetails();
    void feedExpressions();
    double bottomLimit() const;
    Expression& expressionOf(const class TQRExpr& expr);
    QVariant resolveName(const QString& name) const;

    Pages m_pages;
    TQuickRep* m_report = nullptr;
    bool m_pageOpen = false;
    bool m_titlePending = false;
    bool m_inPageFooter = false;
    double m_y = 0;
    int m_pageNumber = 0;
    int m_detailCount = 0;
    bool m_cancelled = false;
    std::map<const TQRExpr*, std::unique_ptr<Expression>> m_expressions;
    QList<Expression*> m_aggregates;
};

} // namespace zv::reports
