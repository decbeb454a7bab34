#pragma once

#include "reports/engine/pages.h"
#include "reports/model/zreport.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// Lays text reports out on a character grid of the report's columns and lines
// and turns the pages into the byte stream of dot-matrix printers (ESC/P). All
// pages are laid out before any output, so a label can tell the last page.
namespace zv::reports {

struct TextCell
{
    QChar ch = QLatin1Char(' ');
    TextStyles::Styles styles;
};

struct TextPage
{
    int width = 0;
    QList<QList<TextCell>> lines;
    QString text() const;
};

using TextPages = QList<TextPage>;

class TextEngine
{
public:
    using BandHandler = std::function<void(TZRBand& band, bool& print)>;
    using LabelHandler = std::function<void(TZRCustomLabel& label, QString& text, bool& print)>;

    QHash<QString, BandHandler> bandHandlers;
    QHash<QString, LabelHandler> labelHandlers;

    // Lays the reports out one after another (a composite takes the first
    // report's width and height), with continuous page numbers; pages are laid
    // out twice so that the second pass knows the page count.
    TextPages prepare(const QList<TZReport*>& reports);

    // While preparing.
    int pageNumber() const { return m_pageNumber; }
    int pageCount() const { return m_pageCount; }
    bool lastPage() const { return m_pageCount > 0 && m_pageNumber == m_pageCount; }
    // Detail records processed so far in the current report.
    int recordCount() const { return m_records; }
    TZReport* currentReport() const { return m_report; }
    // Ends the current page; the next band starts a new one.
    void newPage();

private:
    TextPages layout(const QList<TZReport*>& reports);
    void layoutReport(TZReport& report);
    void startPage();
    void finishPage();
    bool printBand(TZRBand* band);
    void placeLabel(TZRCustomLabel& label, int line);
    void printSubDetails();
    QList<TZRAggregator*> aggregators() const;

    TextPages m_pages;
    TZReport* m_report = nullptr;
    int m_width = 80;
    int m_height = 66;
    int m_line = 0;
    bool m_pageOpen = false;
    bool m_titlePending = false;
    bool m_inFooter = false;
    int m_pageNumber = 0;
    int m_pageCount = 0;
    int m_records = 0;
};

// The printer's byte stream for text pages: reset ESC "@"; ESC "C" with the
// page length (in lines up to 127, else in whole inches of six lines: ESC "C"
// NUL n), SI when wider than 150 columns; the pages with their styles, each but
// the last ended by FF; at the end DC2 (when condensed) and FF. Letters are
// folded to ASCII.
QByteArray escpBytes(const TextPages& pages, int width, int height);

// Text pages drawn as graphical pages (monospaced, one text page per sheet of
// A4 or wider), for the preview.
Pages textPreviewPages(const TextPages& pages, int width);

} // namespace zv::reports
