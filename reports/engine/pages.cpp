/*
 * Paints laid-out pages and sends them to a printer, a PDF file or an image. Printer and PDF share
 * one loop over the pages, and the image path paints a single page, but all three end in the same
 * page painter. Items are placed in units of 1/96 inch from the paper's corner, and each caller
 * passes dpi / 96 as the scale. Items are painted in list order, so a later one covers an earlier
 * one. Measuring wrapped text and painting it share one set of text options, so that both break
 * lines alike.
 */
#include "reports/engine/pages.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextOption>

#include <cmath>

namespace zv::reports {

namespace {

void paintItem(QPainter& p, const PageItem& item)
{
    switch (item.kind) {
    case PageItem::Fill:
        p.fillRect(item.rect, item.background);
        break;
    case PageItem::Rectangle:
    case PageItem::Ellipse:
    case PageItem::Line: {
        QPen pen(item.color);
        pen.setWidthF(item.penWidth);
        pen.setStyle(item.penStyle);
        // A width of 0 must mean no outline: Qt would draw a pen of width 0 as a hairline one
        // device pixel wide.
        p.setPen(item.penWidth > 0 ? pen : QPen(Qt::NoPen));
        p.setBrush(item.background.isValid() ? QBrush(item.background, item.brushStyle) : QBrush(Qt::NoBrush));
        if (item.kind == PageItem::Rectangle)
            p.drawRect(item.rect);
        else if (item.kind == PageItem::Ellipse)
            p.drawEllipse(item.rect);
        else
            p.drawLine(item.rect.topLeft(), item.rect.bottomRight());
        break;
    }
    case PageItem::Image: {
        if (item.image.isNull())
            break;
        QRectF target = item.rect;
        // Unstretched, one image pixel takes one page unit, whatever the device's resolution: 192
        // by 96 pixels print 2 by 1 inches. What reaches beyond the control is cut by the clip
        // below.
        if (!item.stretch) {
            QSizeF size = item.image.size();
            if (item.center)
                target = QRectF(item.rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
            else
                target = QRectF(item.rect.topLeft(), size);
        }
        p.save();
        p.setClipRect(item.rect);
        p.drawImage(target, item.image);
        p.restore();
        break;
    }
    case PageItem::Text: {
        if (item.background.isValid())
            p.fillRect(item.rect, item.background);
        p.setPen(item.color);
        p.setFont(item.font);
        // Only upright text follows alignment and word wrap; turned text is one run from its start
        // point.
        if (item.escapement == 0)
            p.drawText(item.rect, item.text, textOption(item.alignment, item.wordWrap));
        else
            paintTurnedText(p, item.rect, item.start, item.escapement, item.font, item.text);
        break;
    }
    }
}

} // namespace

QTextOption textOption(int alignment, bool wordWrap)
{
    QTextOption option{Qt::Alignment(alignment)};
    option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    return option;
}

QSizeF textExtent(const QFont& font, double width, int alignment, bool wordWrap, const QString& text)
{
    // The huge height keeps the room from limiting the result, and the width is at least 1 so that
    // an empty control still gives a valid room.
    const QRectF room(0, 0, std::max(1.0, width), 1e7);
    // While every word fits on a line, breaking inside a word changes nothing:
    // the font's own measure, the quick one, answers.
    const QSizeF quick =
        QFontMetricsF(font).boundingRect(room, alignment | (wordWrap ? Qt::TextWordWrap : 0), text).size();
    if (!wordWrap || quick.width() <= room.width())
        return quick;
    // A word wider than the line: measured by a painter as the pages are
    // painted, with the same breaks inside it.
    static QImage surface(1, 1, QImage::Format_RGB32);
    QPainter painter(&surface);
    painter.setFont(font);
    return painter.boundingRect(room, text, textOption(alignment, wordWrap)).size();
}

void paintTurnedText(QPainter& painter, const QRectF& rect, QPointF start, int escapement, const QFont& font,
                     const QString& text)
{
    // Turned text starts at its start point inside the control, clipped to it.
    painter.save();
    // The clip is set before the painter turns, so it stays upright on the control's rectangle.
    painter.setClipRect(rect);
    painter.setFont(font);
    painter.translate(rect.topLeft() + start);
    // Escapement counts counterclockwise and the painter turns clockwise, hence the sign: 900
    // becomes -90 degrees and the text runs upwards.
    painter.rotate(-escapement / 10.0);
    const QFontMetricsF metrics(font);
    // Text is drawn from its baseline, so moving down by the ascent puts the top of the line at
    // the start point.
    painter.drawText(QPointF(0, metrics.ascent()), text);
    painter.restore();
}

// Length comes first, both in whole millimetres: 297.4 by 210 gives KORVEDANCF_297X210.
QString customPaperName(double lengthMm, double widthMm)
{
    return QStringLiteral("KORVEDANCF_") + QString::number(std::lround(lengthMm)) + QLatin1Char('X')
        + QString::number(std::lround(widthMm));
}

void paintPage(QPainter& painter, const Page& page, double scale)
{
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PageItem& item : page.items)
        paintItem(painter, item);
    painter.restore();
}

namespace {

QPageLayout layoutOf(const Page& page)
{
    // The size is always given upright and the orientation turns it: paper 297 wide and 210 high
    // becomes 210 by 297, landscape.
    const bool landscape = page.paperMm.width() > page.paperMm.height();
    const QSizeF portrait = landscape ? page.paperMm.transposed() : page.paperMm;
    // A custom size is a size of this job alone, under its own name: no form
    // of the system's printers is added or changed for it.
    const QPageSize size = page.paperName.isEmpty()
        ? QPageSize(portrait, QPageSize::Millimeter)
        : QPageSize(portrait, QPageSize::Millimeter, page.paperName, QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

bool paintAll(const Pages& pages, QPagedPaintDevice& device, int dpi)
{
    if (pages.isEmpty())
        return false;
    // Beginning to paint opens the first page, so its layout has to be set before that, and the
    // loop asks for a new page only from the second on.
    device.setPageLayout(layoutOf(pages.first()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // A printer keeps the first page's paper for the whole job; a PDF
            // takes each page's own.
            const QPageLayout layout = layoutOf(pages[i]);
            if (!dynamic_cast<QPrinter*>(&device) && !layout.isEquivalentTo(device.pageLayout()))
                device.setPageLayout(layout);
            device.newPage();
        }
        paintPage(painter, pages[i], dpi / 96.0);
    }
    return painter.end();
}

} // namespace

bool printPages(const Pages& pages, QPrinter& printer)
{
    // Puts the origin at the paper's corner instead of the printable area's, as the items'
    // positions expect.
    printer.setFullPage(true);
    return paintAll(pages, printer, printer.resolution());
}

bool savePdf(const Pages& pages, const QString& path, int dpi)
{
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    writer.setCreator(QStringLiteral("Zelvanor"));
    return paintAll(pages, writer, dpi);
}

QImage pageImage(const Page& page, int dpi)
{
    const double scale = dpi / 96.0;
    // A4 at 96 dpi: 210 / 25.4 * 96 = 793.7, so 794 pixels wide, and 1123 high.
    const QSize size(int(std::lround(page.paperMm.width() / 25.4 * dpi)),
                     int(std::lround(page.paperMm.height() / 25.4 * dpi)));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    // A new image's pixels are uninitialized, and the page paints no background of its own.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, scale);
    return image;
}

} // namespace zv::reports
