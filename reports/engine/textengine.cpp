#include "reports/engine/textengine.h"

#include "platform/text/turkish.h"

#include <QDateTime>

#include <cmath>

namespace zv::reports {

QString TextPage::text() const
{
    QStringList out;
    for (const QList<TextCell>& line : lines) {
        QString s;
        for (const TextCell& c : line)
            s += c.ch;
        out << s;
    }
    return out.join(QLatin1Char('\n'));
}

TextPages TextEngine::prepare(const QList<TZReport*>& reports)
{
    m_pageCount = 0;
    const int counted = int(layout(reports).size());
    m_pageCount = counted;
    return layout(reports);
}

TextPages TextEngine::layout(const QList<TZReport*>& reports)
{
    m_pages.clear();
    m_pageNumber = 0;
    m_pageOpen = false;
    if (reports.isEmpty())
        return {};
    m_width = std::max(1, reports.first()->m_width);
    m_height = std::max(1, reports.first()->m_height);
    for (TZReport* r : reports)
        layoutReport(*r);
    m_report = nullptr;
    return m_pages;
}

QList<TZRAggregator*> TextEngine::aggregators() const
{
    return m_report->findChildren<TZRAggregator*>();
}

void TextEngine::startPage()
{
    TextPage page;
    page.width = m_width;
    m_pages.append(page);
    ++m_pageNumber;
    m_pageOpen = true;
    m_line = std::max(0, m_report->m_marginTop);
    for (TZRBand* b : m_report->bands())
        if (b->m_bandType == TZRBand::zbtPageHeader)
            printBand(b);
    // The title opens the report's first page, between page header and column header.
    if (m_titlePending) {
        m_titlePending = false;
        printBand(m_report->bandOf(TZRBand::zbtTitle));
    }
    for (TZRBand* b : m_report->bands())
        if (b->m_bandType == TZRBand::zbtColumnHeader)
            printBand(b);
}

void TextEngine::finishPage()
{
    if (!m_pageOpen)
        return;
    m_inFooter = true;
    for (TZRBand* b : m_report->bands())
        if (b->m_bandType == TZRBand::zbtPageFooter) {
            m_line = std::max(m_line, m_height - std::max(0, m_report->m_marginBottom) - b->m_height);
            printBand(b);
        }
    m_inFooter = false;
    m_pageOpen = false;
}

void TextEngine::newPage()
{
    finishPage();
}

bool TextEngine::printBand(TZRBand* band)
{
    if (!band || !band->m_enabled)
        return false;
    bool print = true;
    if (!band->m_beforePrint.isEmpty())
        if (auto h = bandHandlers.value(band->m_beforePrint))
            h(*band, print);
    if (!print)
        return false;
    const bool pageBand = band->m_bandType == TZRBand::zbtPageHeader || band->m_bandType == TZRBand::zbtPageFooter
        || band->m_bandType == TZRBand::zbtColumnHeader;
    if (!pageBand) {
        int footer = 0;
        for (TZRBand* b : m_report->bands())
            if (b->m_bandType == TZRBand::zbtPageFooter && b->m_enabled)
                footer += b->m_height;
        if (!m_pageOpen || m_line + band->m_height > m_height - std::max(0, m_report->m_marginBottom) - footer) {
            finishPage();
            startPage();
        }
    }
    for (TZRCustomLabel* label : band->labels())
        if (label->m_enabled)
            placeLabel(*label, m_line + label->m_top);
    m_line += band->m_height;
    if (!band->m_afterPrint.isEmpty())
        if (auto h = bandHandlers.value(band->m_afterPrint)) {
            bool ignored = true;
            h(*band, ignored);
        }
    for (TZRBand* b : m_report->bands())
        if (auto* child = qobject_cast<TZRChildBand*>(b); child && child->m_parentBand == band)
            printBand(child);
    return true;
}

void TextEngine::placeLabel(TZRCustomLabel& label, int line)
{
    QString text;
    if (auto* l = qobject_cast<TZRLabel*>(&label))
        text = l->m_variable ? l->m_variable->text() : l->m_caption;
    else if (auto* t = qobject_cast<TZRTotalLabel*>(&label))
        text = t->m_variable ? t->m_variable->text() : QString();
    else if (auto* s = qobject_cast<TZRSystemLabel*>(&label)) {
        const QDateTime now = QDateTime::currentDateTime();
        switch (s->m_kind) {
        case TZRSystemLabel::zsPageNumber:
            text = QString::number(m_pageNumber);
            break;
        case TZRSystemLabel::zsDate:
            text = now.date().toString(QStringLiteral("dd.MM.yyyy"));
            break;
        case TZRSystemLabel::zsTime:
            text = now.time().toString(QStringLiteral("hh:mm"));
            break;
        case TZRSystemLabel::zsDateTime:
            text = now.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
            break;
        case TZRSystemLabel::zsReportTitle:
            break; // a text page carries no title: nothing prints
        case TZRSystemLabel::zsDetailCount:
            text = QString::number(
                m_report->m_dataSet && m_report->m_dataSet->active() ? m_report->m_dataSet->recordCount() : 0);
            break;
        case TZRSystemLabel::zsDetailNo:
            text = QString::number(m_records);
            break;
        }
        if (!s->m_format.isEmpty())
            text = s->m_format.contains(QLatin1String("%s")) ? QString(s->m_format).replace(QLatin1String("%s"), text)
                                                             : s->m_format + text;
    }
    bool print = true;
    if (!label.m_beforePrint.isEmpty())
        if (auto h = labelHandlers.value(label.m_beforePrint))
            h(label, text, print);
    if (!print || line < 0 || line >= m_height)
        return;
    TextPage& page = m_pages.last();
    while (page.lines.size() <= line)
        page.lines.append(QList<TextCell>(m_width));
    const int width = std::max(1, label.m_width);
    text = text.left(width);
    // Columns count from the left margin; nothing prints in the right one.
    const int left = std::max(0, m_report->m_marginLeft);
    const int right = m_width - std::max(0, m_report->m_marginRight);
    int start = left + label.m_left;
    if (label.m_alignment == TextAlign::taRightJustify)
        start += width - int(text.size());
    else if (label.m_alignment == TextAlign::taCenter)
        start += (width - int(text.size())) / 2;
    QList<TextCell>& cells = page.lines[line];
    for (int i = 0; i < text.size(); ++i) {
        const int col = start + i;
        if (col < left || col >= right)
            continue;
        cells[col].ch = text[i];
        cells[col].styles = label.m_fontStyles;
    }
}

void TextEngine::printSubDetails()
{
    for (TZRBand* b : m_report->bands()) {
        auto* sub = qobject_cast<TZRSubDetail*>(b);
        if (!sub || !sub->m_dataSet || !sub->m_dataSet->active() || sub->m_dataSet->isEmpty())
            continue;
        printBand(sub->m_headerBand);
        sub->m_dataSet->first();
        while (!sub->m_dataSet->eof()) {
            printBand(sub);
            sub->m_dataSet->next();
        }
        printBand(sub->m_footerBand);
    }
}

void TextEngine::layoutReport(TZReport& report)
{
    m_report = &report;
    m_records = 0;
    for (TZRAggregator* a : aggregators())
        a->reset();
    m_titlePending = true;
    startPage();
    TZRBand* detail = report.bandOf(TZRBand::zbtDetail);
    data::DataSet* ds = report.m_dataSet;
    QList<TZRGroup*> groups;
    for (TZRBand* b : report.bands())
        if (auto* g = qobject_cast<TZRGroup*>(b))
            groups.append(g);
    QList<QVariant> groupValues(groups.size());
    bool firstRow = true;
    const auto groupValue = [&](const TZRGroup& g) {
        const data::Field* f = ds && ds->active() ? ds->findField(g.m_expression) : nullptr;
        return f ? f->value() : QVariant();
    };
    const auto oneRecord = [&] {
        for (qsizetype i = 0; i < groups.size(); ++i) {
            if (!firstRow && groupValue(*groups[i]) == groupValues[i])
                continue;
            if (!firstRow)
                for (qsizetype j = groups.size() - 1; j >= i; --j)
                    printBand(groups[j]->m_footerBand);
            for (qsizetype j = i; j < groups.size(); ++j) {
                groupValues[j] = groupValue(*groups[j]);
                printBand(groups[j]);
            }
            break;
        }
        firstRow = false;
        for (TZRAggregator* a : aggregators())
            a->update();
        printBand(detail);
        ++m_records;
        printSubDetails();
    };
    if (detail) {
        if (!ds)
            oneRecord();
        else if (ds->active()) {
            ds->first();
            while (!ds->eof()) {
                oneRecord();
                ds->next();
            }
        }
    }
    if (!firstRow)
        for (qsizetype j = groups.size() - 1; j >= 0; --j)
            printBand(groups[j]->m_footerBand);
    printBand(report.bandOf(TZRBand::zbtSummary));
    finishPage();
}

namespace {

constexpr char ESC = 0x1B;
constexpr char SI = 0x0F;
constexpr char DC2 = 0x12;
constexpr char FF = 0x0C;

QByteArray styleSwitch(TextStyles::Styles from, TextStyles::Styles to, bool condensedReport)
{
    QByteArray out;
    const auto changed = [&](TextStyles::Style s) { return (from & s) != (to & s); };
    if (changed(TextStyles::zfsBold))
        out += (to & TextStyles::zfsBold) ? QByteArray("\x1B"
                                                       "E")
                                          : QByteArray("\x1B"
                                                       "F");
    if (changed(TextStyles::zfsItalic))
        out += (to & TextStyles::zfsItalic) ? QByteArray("\x1B"
                                                         "4")
                                            : QByteArray("\x1B"
                                                         "5");
    if (changed(TextStyles::zfsUnderline))
        out += (to & TextStyles::zfsUnderline) ? QByteArray("\x1B-\x01", 3) : QByteArray("\x1B-\x00", 3);
    if (changed(TextStyles::zfsCondensed) && !condensedReport)
        out += (to & TextStyles::zfsCondensed) ? QByteArray(1, SI) : QByteArray(1, DC2);
    return out;
}

char asciiOf(QChar c)
{
    const QString folded = text::foldTurkish(QString(c));
    const QChar f = folded.isEmpty() ? QLatin1Char(' ') : folded[0];
    return f.unicode() < 128 ? char(f.unicode()) : '?';
}

} // namespace

QByteArray escpBytes(const TextPages& pages, int width, int height)
{
    const bool condensed = width > 150;
    QByteArray out;
    out += ESC;
    out += '@';
    out += ESC;
    out += 'C';
    if (height >= 1 && height <= 127) {
        out += char(height);
    } else {
        // Longer pages are given in inches at the printer's six lines per inch.
        out += '\0';
        out += char(std::clamp((height + 5) / 6, 1, 22));
    }
    if (condensed)
        out += SI;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const TextPage& page = pages[p];
        for (const QList<TextCell>& line : page.lines) {
            qsizetype end = line.size();
            while (end > 0 && line[end - 1].ch == QLatin1Char(' ') && !line[end - 1].styles)
                --end;
            TextStyles::Styles current;
            for (qsizetype i = 0; i < end; ++i) {
                out += styleSwitch(current, line[i].styles, condensed);
                current = line[i].styles;
                out += asciiOf(line[i].ch);
            }
            out += styleSwitch(current, {}, condensed);
            out += "\r\n";
        }
        if (p + 1 < pages.size())
            out += FF;
    }
    if (condensed)
        out += DC2;
    out += FF;
    return out;
}

Pages textPreviewPages(const TextPages& pages, int width)
{
    Pages out;
    const double charWidth = 7.2;   // pixels at 96 per inch: 10 characters per inch less a little
    const double lineHeight = 16.0; // six lines per inch
    const double sheetWidth = std::max(210.0, (width * charWidth + 40) * 25.4 / 96.0);
    for (const TextPage& page : pages) {
        Page p;
        p.paperMm = QSizeF(sheetWidth, 297.0);
        const double sheetHeight = std::max(297.0, (page.lines.size() * lineHeight + 40) * 25.4 / 96.0);
        p.paperMm.setHeight(sheetHeight);
        QFont font(QStringLiteral("Monospace"));
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(12);
        for (qsizetype l = 0; l < page.lines.size(); ++l) {
            const QList<TextCell>& line = page.lines[l];
            for (qsizetype i = 0; i < line.size(); ++i) {
                if (line[i].ch == QLatin1Char(' '))
                    continue;
                PageItem item;
                item.kind = PageItem::Text;
                item.rect = QRectF(20 + i * charWidth, 20 + l * lineHeight, charWidth + 2, lineHeight);
                item.text = QString(line[i].ch);
                QFont f = font;
                f.setBold(line[i].styles & TextStyles::zfsBold);
                f.setItalic(line[i].styles & TextStyles::zfsItalic);
                f.setUnderline(line[i].styles & TextStyles::zfsUnderline);
                item.font = f;
                item.color = Qt::black;
                item.alignment = Qt::AlignLeft | Qt::AlignTop;
                p.items.append(item);
            }
        }
        out.append(p);
    }
    return out;
}

} // namespace zv::reports
