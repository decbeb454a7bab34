#include "reports/engine/pageengine.h"

#include "reports/engine/expression.h"
#include "reports/model/kvcontrols.h"
#include "reports/model/mask.h"

#include "platform/data/field.h"
#include "platform/desktop/wincolor.h"

#include <QDateTime>
#include <QFontMetricsF>

#include <cmath>

namespace zv::reports {

namespace {

QColor colorOf(int winColor, const QColor& fallback = QColor())
{
    const QColor c = desktop::fromWinColor(winColor);
    return c.isValid() ? c : fallback;
}

int alignmentOf(TextAlign::Alignment a)
{
    switch (a) {
    case TextAlign::taRightJustify:
        return Qt::AlignRight | Qt::AlignTop;
    case TextAlign::taCenter:
        return Qt::AlignHCenter | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

// A font in design pixels: point sizes at 96 pixels per inch.
QFont designFont(QFont f, int pointSize)
{
    f.setPixelSize(std::max(1, int(std::lround(pointSize * 96.0 / 72.0))));
    return f;
}

// The drawn sides of a frame around r, as lines.
void addFrame(Page& page, const QRFrame& frame, const QRectF& r)
{
    if (!frame.any() || frame.width <= 0)
        return;
    const auto line = [&](QPointF from, QPointF to) {
        PageItem item;
        item.kind = PageItem::Line;
        item.rect = QRectF(from, to);
        item.color = colorOf(frame.color, Qt::black);
        item.penWidth = frame.width;
        page.items.append(item);
    };
    if (frame.drawTop)
        line(r.topLeft(), r.topRight());
    if (frame.drawBottom)
        line(r.bottomLeft(), r.bottomRight());
    if (frame.drawLeft)
        line(r.topLeft(), r.bottomLeft());
    if (frame.drawRight)
        line(r.topRight(), r.bottomRight());
}

// A shape's outline and fill with its pen and brush; lines stand in the
// middle of the control, pairs of lines on its edges.
void addShape(Page& page, const TQRShape& shape, QRectF r)
{
    PageItem item;
    item.color = colorOf(shape.m_penColor, Qt::black);
    item.penWidth = shape.m_penWidth;
    item.penStyle = qtPenStyle(shape.m_penStyle);
    item.background = colorOf(shape.m_brushColor);
    item.brushStyle = qtBrushStyle(shape.m_brushStyle);
    if (shape.m_penStyle == PenStyles::psInsideFrame) {
        const double half = shape.m_penWidth / 2.0;
        r.adjust(half, half, -half, -half);
    }
    item.rect = r;
    const auto line = [&](QPointF from, QPointF to) {
        PageItem l = item;
        l.kind = PageItem::Line;
        l.rect = QRectF(from, to);
        page.items.append(l);
    };
    switch (shape.m_shape) {
    case TQRShape::qrsCircle:
        item.kind = PageItem::Ellipse;
        page.items.append(item);
        break;
    case TQRShape::qrsHorLine:
        line({r.left(), r.center().y()}, {r.right(), r.center().y()});
        break;
    case TQRShape::qrsVertLine:
        line({r.center().x(), r.top()}, {r.center().x(), r.bottom()});
        break;
    case TQRShape::qrsTopAndBottom:
        line(r.topLeft(), r.topRight());
        line(r.bottomLeft(), r.bottomRight());
        break;
    case TQRShape::qrsRightAndLeft:
        line(r.topLeft(), r.bottomLeft());
        line(r.topRight(), r.bottomRight());
        break;
    case TQRShape::qrsRectangle:
        item.kind = PageItem::Rectangle;
        page.items.append(item);
        break;
    }
}

bool hasKind(const QList<TQRBand*>& bands, TQRBand::Kind kind)
{
    for (const TQRBand* b : bands)
        if (b->m_bandType == kind)
            return true;
    return false;
}

} // namespace

PageEngine::PageEngine() = default;
PageEngine::~PageEngine() = default;

Pages PageEngine::prepare(const QList<TQuickRep*>& reports)
{
    m_pages.clear();
    m_pageNumber = 0;
    m_pageOpen = false;
    m_cancelled = false;
    for (TQuickRep* report : reports)
        if (!m_cancelled)
            layoutReport(*report);
    m_report = nullptr;
    return m_pages;
}

double PageEngine::bottomLimit() const
{
    double limit = mmToPixels(m_report->paperLengthMm() - m_report->m_bottomMargin);
    if (!m_inPageFooter)
        for (TQRBand* b : m_report->bands())
            if (b->m_bandType == TQRBand::rbPageFooter && b->m_enabled)
                limit -= b->m_height;
    return limit;
}

int PageEngine::columnCount() const
{
    return std::max(1, m_report->m_columns);
}

double PageEngine::printWidth() const
{
    return mmToPixels(m_report->paperWidthMm() - m_report->m_leftMargin - m_report->m_rightMargin);
}

double PageEngine::columnGap() const
{
    return columnCount() > 1 ? mmToPixels(std::max(0.0, m_report->m_columnSpace)) : 0.0;
}

double PageEngine::columnWidth() const
{
    const int n = columnCount();
    return std::max(0.0, (printWidth() - (n - 1) * columnGap()) / n);
}

bool PageEngine::inColumns(const TQRBand& band) const
{
    if (columnCount() < 2 || acrossColumns.contains(&band))
        return false;
    switch (band.m_bandType) {
    case TQRBand::rbDetail:
    case TQRBand::rbSubDetail:
    case TQRBand::rbGroupHeader:
    case TQRBand::rbGroupFooter:
    case TQRBand::rbColumnHeader:
        return true;
    case TQRBand::rbChild: {
        // A child band goes where its parent goes.
        const auto* child = qobject_cast<const TQRChildBand*>(&band);
        return child && child->m_parentBand && child->m_parentBand != &band && inColumns(*child->m_parentBand);
    }
    default:
        return false;
    }
}

void PageEngine::startPage()
{
    Page page;
    page.paperMm = QSizeF(m_report->paperWidthMm(), m_report->paperLengthMm());
    if (m_report->m_paperSize == TQuickRep::Custom)
        page.paperName = customPaperName(m_report->m_pageLength, m_report->m_pageWidth);
    // The page's frame lines run along its margins.
    const double top = mmToPixels(m_report->m_topMargin);
    addFrame(page, m_report->frame(),
             QRectF(mmToPixels(m_report->m_leftMargin), top,
                    mmToPixels(m_report->paperWidthMm() - m_report->m_leftMargin - m_report->m_rightMargin),
                    mmToPixels(m_report->paperLengthMm() - m_report->m_topMargin - m_report->m_bottomMargin)));
    m_pages.append(page);
    ++m_pageNumber;
    m_pageOpen = true;
    m_y = top;
    m_column = 0;
    m_columnTop = m_columnBottom = m_y;
    for (TQRBand* b : m_report->bands())
        if (b->m_bandType == TQRBand::rbPageHeader)
            printBand(b);
    // The title opens the report's first page, between page header and column header.
    if (m_titlePending) {
        m_titlePending = false;
        printBand(m_report->bandOf(TQRBand::rbTitle));
    }
    for (TQRBand* b : m_report->bands())
        if (b->m_bandType == TQRBand::rbColumnHeader)
            printBand(b);
}

void PageEngine::nextColumn()
{
    ++m_column;
    m_y = m_columnTop;
    for (TQRBand* b : m_report->bands())
        if (b->m_bandType == TQRBand::rbColumnHeader)
            printBand(b);
}

void PageEngine::finishPage()
{
    if (!m_pageOpen)
        return;
    m_inPageFooter = true;
    m_y = std::max(m_y, m_columnBottom);
    for (TQRBand* b : m_report->bands())
        if (b->m_bandType == TQRBand::rbPageFooter) {
            // The footer stands at the foot of the page.
            m_y = std::max(m_y, bottomLimit() - b->m_height);
            printBand(b);
        }
    m_inPageFooter = false;
    m_pageOpen = false;
}

void PageEngine::newPage()
{
    finishPage();
}

bool PageEngine::printBand(TQRBand* band, bool withChildren)
{
    if (!band || !band->m_enabled)
        return false;
    bool print = true;
    if (!band->m_beforePrint.isEmpty())
        if (auto handler = beforePrintHandlers.value(band->m_beforePrint))
            handler(*band, print);
    const bool pageBand = band->m_bandType == TQRBand::rbPageHeader || band->m_bandType == TQRBand::rbPageFooter
        || band->m_bandType == TQRBand::rbColumnHeader;
    if (print) {
        const QList<TQRPrintable*> controls = band->printables();
        const bool column = inColumns(*band);
        if (!pageBand && (!m_pageOpen || band->m_forceNewPage)) {
            finishPage();
            startPage();
        }
        // A band across the page comes below every column.
        if (!column)
            m_y = std::max(m_y, m_columnBottom);
        const double height = bandHeight(*band, controls);
        if (!pageBand && m_y + height > bottomLimit() && height > 0) {
            if (column && m_column + 1 < columnCount()) {
                nextColumn();
            } else {
                finishPage();
                startPage();
            }
        }
        placeBand(*band, controls, height, column);
    }
    if (!band->m_afterPrint.isEmpty())
        if (auto handler = afterPrintHandlers.value(band->m_afterPrint))
            handler(*band, print);
    if (print && withChildren)
        for (TQRBand* child : m_report->bands())
            if (auto* c = qobject_cast<TQRChildBand*>(child); c && c->m_parentBand == band)
                printBand(c);
    return print;
}

QFont designPixelFont(const TQRPrintable& control)
{
    const TQRPrintable::PrintFont f = control.printFont();
    return designFont(f.font, f.size);
}

namespace {

// The upright extent of a label's text, as its turned text is placed by.
QSize uprightExtent(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    return {int(metrics.horizontalAdvance(text)) + 1, int(metrics.height()) + 1};
}

TurnedLabelText textAt(const TKvQrLabel& label, QSize extent)
{
    // An escapement set on its own turns the text of a left-to-right label
    // too; its start point still follows the direction.
    return {label.startPoint(extent.width(), extent.height()), label.m_escapment};
}

} // namespace

TurnedLabelText placeTurnedLabel(TKvQrLabel& label, const QFont& font, const QString& text)
{
    const QSize extent = uprightExtent(font, text);
    label.autoSizeTo(extent.width(), extent.height());
    return textAt(label, extent);
}

TurnedLabelText turnedLabelText(const TKvQrLabel& label, const QFont& font, const QString& text)
{
    return textAt(label, uprightExtent(font, text));
}

bool PageEngine::stretches(const TQRPrintable& control) const
{
    // Rotated labels size themselves to their text instead.
    const auto* label = qobject_cast<const TQRCustomLabel*>(&control);
    return label && label->m_autoStretch && control.m_enabled && !qobject_cast<const TKvQrLabel*>(label);
}

double PageEngine::textHeight(const TQRCustomLabel& label, const QFont& font, const QString& text) const
{
    if (text.isEmpty())
        return 0;
    const bool wraps = label.m_wordWrap || qobject_cast<const TQRMemo*>(&label);
    return std::ceil(textExtent(font, label.m_width, alignmentOf(label.m_alignment), wraps, text).height());
}

double PageEngine::bandHeight(const TQRBand& band, const QList<TQRPrintable*>& controls)
{
    double height = band.m_height;
    for (TQRPrintable* control : controls) {
        if (!stretches(*control))
            continue;
        auto& label = static_cast<TQRCustomLabel&>(*control);
        const double needed = textHeight(label, designPixelFont(label), rawText(label));
        if (needed <= label.m_height)
            continue;
        // The band keeps the room it had below the control.
        const double below = std::max(0, band.m_height - (label.m_top + label.m_height));
        height = std::max(height, label.m_top + needed + below);
    }
    return height;
}

void PageEngine::placeBand(TQRBand& band, const QList<TQRPrintable*>& controls, double height, bool inColumn)
{
    Page& page = m_pages.last();
    const double left = mmToPixels(m_report->m_leftMargin) + (inColumn ? m_column * (columnWidth() + columnGap()) : 0);
    const double width = inColumn ? columnWidth() : printWidth();
    const QColor fill = colorOf(band.m_color);
    qsizetype fillAt = -1;
    if (fill.isValid() && fill != QColor(Qt::white) && height > 0) {
        PageItem item;
        item.kind = PageItem::Fill;
        item.rect = QRectF(left, m_y, width, height);
        item.background = fill;
        fillAt = page.items.size();
        page.items.append(item);
    }
    // A text that its print handler made longer than measured grows the band
    // further instead of running into the next one.
    double grown = height;
    for (TQRPrintable* control : controls)
        if (control->m_enabled) {
            const double taken = addItem(*control, QPointF(left, m_y));
            if (taken > control->m_height) {
                const double below = std::max(0, band.m_height - (control->m_top + control->m_height));
                grown = std::max(grown, control->m_top + taken + below);
            }
        }
    if (fillAt >= 0)
        page.items[fillAt].rect.setHeight(grown);
    addFrame(page, band.frame(), QRectF(left, m_y, width, grown));
    m_y += grown;
    if (inColumn) {
        m_columnBottom = std::max(m_columnBottom, m_y);
    } else if (band.m_bandType != TQRBand::rbPageFooter) {
        // Columns below a band across the page start under it.
        m_column = 0;
        m_columnTop = m_columnBottom = m_y;
    }
}

QVariant PageEngine::resolveName(const QString& name) const
{
    data::DataSet* ds = m_report ? m_report->m_dataSet : nullptr;
    QString field = name;
    if (field.contains(QLatin1Char('.')))
        field = field.section(QLatin1Char('.'), -1);
    if (ds && ds->active())
        if (const data::Field* f = ds->findField(field))
            return f->value();
    return {};
}

Expression& PageEngine::expressionOf(const TQRExpr& expr)
{
    auto it = m_expressions.find(&expr);
    if (it == m_expressions.end())
        it = m_expressions.emplace(&expr, std::make_unique<Expression>(expr.m_expression)).first;
    return *it->second;
}

void PageEngine::feedExpressions()
{
    const auto resolve = [this](const QString& n) { return resolveName(n); };
    for (Expression* e : m_aggregates)
        e->feed(resolve);
}

QString PageEngine::rawText(TQRCustomLabel& label)
{
    if (auto* db = qobject_cast<TQRDBText*>(&label)) {
        if (db->m_dataSet && db->m_dataSet->active())
            if (const data::Field* f = db->m_dataSet->findField(db->m_dataField))
                return db->m_mask.isEmpty() ? f->displayText() : formatMasked(f->value(), db->m_mask);
        return {};
    }
    if (auto* kvdb = qobject_cast<TKvQrDBText*>(&label))
        return kvdb->printCaption();
    if (auto* expr = qobject_cast<TQRExpr*>(&label)) {
        const QVariant v = expressionOf(*expr).evaluate([this](const QString& n) { return resolveName(n); });
        return formatMasked(v, expr->m_mask);
    }
    if (auto* sys = qobject_cast<TQRSysData*>(&label)) {
        const QDateTime now = QDateTime::currentDateTime();
        QString value;
        switch (sys->m_data) {
        case TQRSysData::qrsTime:
            value = now.time().toString(QStringLiteral("hh:mm"));
            break;
        case TQRSysData::qrsDate:
            value = now.date().toString(QStringLiteral("dd.MM.yyyy"));
            break;
        case TQRSysData::qrsDateTime:
            value = now.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
            break;
        case TQRSysData::qrsPageNumber:
            value = QString::number(m_pageNumber);
            break;
        case TQRSysData::qrsReportTitle:
            value = m_report->m_reportTitle;
            break;
        case TQRSysData::qrsDetailCount:
            value = QString::number(m_report->m_dataSet ? m_report->m_dataSet->recordCount() : 0);
            break;
        case TQRSysData::qrsDetailNo:
            value = QString::number(m_detailCount);
            break;
        }
        return sys->m_text + value;
    }
    if (auto* memo = qobject_cast<TQRMemo*>(&label))
        return memo->m_lines.join(QLatin1Char('\n'));
    return label.m_caption;
}

QString PageEngine::labelText(TQRCustomLabel& label)
{
    QString text = rawText(label);
    if (auto* expr = qobject_cast<TQRExpr*>(&label); expr && expr->m_resetAfterPrint)
        expressionOf(*expr).reset();
    if (!label.m_onPrint.isEmpty())
        if (auto handler = labelHandlers.value(label.m_onPrint))
            handler(label, text);
    return text;
}

double PageEngine::addItem(const TQRPrintable& constControl, QPointF origin)
{
    auto& control = const_cast<TQRPrintable&>(constControl);
    PageItem item;
    item.rect = QRectF(origin.x() + control.m_left, origin.y() + control.m_top, control.m_width, control.m_height);
    if (auto* label = qobject_cast<TQRCustomLabel*>(&control)) {
        item.kind = PageItem::Text;
        // A stretching control is as tall as its text before and after the print handler.
        const bool stretching = stretches(control);
        const double measured = stretching ? textHeight(*label, designPixelFont(control), rawText(*label)) : 0;
        item.text = labelText(*label);
        const TQRBand* owner = control.band();
        const bool inherit = control.m_parentFont && owner;
        item.font = designPixelFont(control);
        if (stretching)
            item.rect.setHeight(
                std::max({double(control.m_height), measured, textHeight(*label, item.font, item.text)}));
        item.color = colorOf(inherit ? owner->m_fontColor : control.m_fontColor, Qt::black);
        if (!control.m_transparent)
            item.background = colorOf(control.m_color);
        item.alignment = alignmentOf(label->m_alignment);
        item.wordWrap = label->m_wordWrap || qobject_cast<TQRMemo*>(label);
        if (auto* kv = qobject_cast<TKvQrLabel*>(label)) {
            const TurnedLabelText turned = placeTurnedLabel(*kv, item.font, item.text);
            item.rect.setSize(QSizeF(kv->m_width, kv->m_height));
            item.escapement = turned.escapement;
            item.start = turned.start;
        }
    } else if (auto* shape = qobject_cast<TQRShape*>(&control)) {
        addShape(m_pages.last(), *shape, item.rect);
        addFrame(m_pages.last(), control.frame(), item.rect);
        return item.rect.height();
    } else if (auto* image = qobject_cast<TQRImage*>(&control)) {
        item.kind = PageItem::Image;
        item.image = image->picture();
        item.stretch = image->m_stretch;
        item.center = image->m_center;
    } else if (auto* dbImage = qobject_cast<TQRDBImage*>(&control)) {
        item.kind = PageItem::Image;
        if (dbImage->m_dataSet && dbImage->m_dataSet->active())
            if (const data::Field* f = dbImage->m_dataSet->findField(dbImage->m_dataField))
                item.image = QImage::fromData(f->value().toByteArray());
        item.stretch = dbImage->m_stretch;
        item.center = dbImage->m_center;
    } else {
        return control.m_height;
    }
    m_pages.last().items.append(item);
    addFrame(m_pages.last(), control.frame(), item.rect);
    return item.rect.height();
}

void PageEngine::printSubDetails()
{
    for (TQRBand* b : m_report->bands()) {
        auto* sub = qobject_cast<TQRSubDetail*>(b);
        if (!sub || sub->m_master != m_report)
            continue;
        data::DataSet* ds = sub->m_dataSet;
        const bool empty = !ds || !ds->active() || ds->isEmpty();
        if (empty && !sub->m_printIfEmpty)
            continue;
        printBand(sub->m_headerBand, true);
        if (empty) {
            printBand(sub);
        } else {
            ds->first();
            while (!ds->eof()) {
                printBand(sub);
                ds->next();
            }
        }
        printBand(sub->m_footerBand, true);
    }
}

void PageEngine::printRecords(TQRBand* detail)
{
    data::DataSet* ds = m_report->m_dataSet;
    QList<TQRGroup*> groups;
    for (TQRBand* b : m_report->bands())
        if (auto* g = qobject_cast<TQRGroup*>(b))
            groups.append(g);
    QList<QVariant> groupValues(groups.size());
    bool firstRow = true;

    const auto oneRecord = [&] {
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QVariant v = resolveName(groups[i]->m_expression);
            if (firstRow || v != groupValues[i]) {
                if (!firstRow)
                    for (qsizetype j = groups.size() - 1; j >= i; --j)
                        printBand(groups[j]->m_footerBand);
                for (qsizetype j = i; j < groups.size(); ++j) {
                    groupValues[j] = resolveName(groups[j]->m_expression);
                    printBand(groups[j], true);
                }
                break;
            }
        }
        firstRow = false;
        ++m_detailCount;
        if (printBand(detail))
            feedExpressions();
        printSubDetails();
    };

    if (!ds) {
        oneRecord();
    } else if (ds->active()) {
        ds->first();
        while (!ds->eof() && !m_cancelled) {
            oneRecord();
            ds->next();
            if (progress && !progress())
                m_cancelled = true;
        }
    }
    if (!firstRow)
        for (qsizetype j = groups.size() - 1; j >= 0; --j)
            printBand(groups[j]->m_footerBand);
}

void PageEngine::layoutReport(TQuickRep& report)
{
    m_report = &report;
    m_detailCount = 0;
    m_expressions.clear();
    m_aggregates.clear();
    for (TQRExpr* e : report.findChildren<TQRExpr*>())
        if (expressionOf(*e).hasAggregates())
            m_aggregates.append(&expressionOf(*e));
    bool print = true;
    if (!report.m_beforePrint.isEmpty())
        if (auto handler = reportHandlers.value(report.m_beforePrint))
            handler(report, print);
    if (!print)
        return;
    m_titlePending = true;
    startPage();
    const QList<TQRBand*> bands = report.bands();
    TQRBand* detail = report.bandOf(TQRBand::rbDetail);
    if (detail || hasKind(bands, TQRBand::rbSubDetail))
        printRecords(detail);
    printBand(report.bandOf(TQRBand::rbSummary));
    finishPage();
    m_report = nullptr;
}

} // namespace zv::reports
