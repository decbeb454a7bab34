#pragma once

#include "reports/engine/pages.h"
#include "reports/model/quickrep.h"

#include <QHash>
#include <QSet>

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
//
// A band grows to hold the texts of its stretching controls (AutoStretch):
// such a control takes the height its text needs at its width (wrapped when
// it wraps), never less than its own, and the band grows by as much as the
// control outgrows it. The page breaks on the grown height, measured from the
// texts the controls hold before their print handlers run, so that a pass
// that counts pages and the pass that prints them break alike.
//
// A page of several columns (Page_Columns, with Page_ColumnSpace millimetres
// between them) lays its data bands (detail, sub-detail, group header and
// footer, their child bands and the column header) into columns of equal
// width: down the first column, then down the next, the column header at the
// top of each; a page is full when its last column is. Title, page header,
// summary and page footer take the whole width, a summary below the lowest
// column.
namespace zv::reports {

class Expression;
class TKvQrLabel;

// The font a control prints in, sized in design pixels (its points at 96
// pixels to the inch).
QFont designPixelFont(const TQRPrintable& control);

// Where the text of one of the program's own labels stands: a label that
// sizes itself takes its text's size first (turned: upright), then the
// text starts at start inside it, turned by escapement tenths of a degree.
struct TurnedLabelText
{
    QPointF start;
    int escapement = 0;
};
TurnedLabelText placeTurnedLabel(TKvQrLabel& label, const QFont& font, const QString& text);
// The same for the label as it is sized now, leaving its size alone (the
// designer's stage paints it so).
TurnedLabelText turnedLabelText(const TKvQrLabel& label, const QFont& font, const QString& text);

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
    // Bands that carry every column of their row themselves (label sheets):
    // laid across the whole width of a page of several columns.
    QSet<const TQRBand*> acrossColumns;
    // Column of the page being filled (from 0).
    int column() const { return m_column; }

private:
    void layoutReport(TQuickRep& report);
    void startPage();
    void finishPage();
    void nextColumn();
    bool printBand(TQRBand* band, bool withChildren = true);
    void placeBand(TQRBand& band, const QList<TQRPrintable*>& controls, double height, bool inColumn);
    double bandHeight(const TQRBand& band, const QList<TQRPrintable*>& controls);
    bool inColumns(const TQRBand& band) const;
    int columnCount() const;
    double printWidth() const;
    double columnWidth() const;
    double columnGap() const;
    double textHeight(const TQRCustomLabel& label, const QFont& font, const QString& text) const;
    bool stretches(const TQRPrintable& control) const;
    // The height a printed control takes on its band.
    double addItem(const TQRPrintable& control, QPointF origin);
    // A label's text before its print handler: no side effects.
    QString rawText(TQRCustomLabel& label);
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
    // Columns of the page being filled: the current one, where they start and
    // the lowest point any of them reached.
    int m_column = 0;
    double m_columnTop = 0;
    double m_columnBottom = 0;
    int m_pageNumber = 0;
    int m_detailCount = 0;
    bool m_cancelled = false;
    std::map<const TQRExpr*, std::unique_ptr<Expression>> m_expressions;
    QList<Expression*> m_aggregates;
};

} // namespace zv::reports
