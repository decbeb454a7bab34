#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;
class QPrinter;
class QTextOption;

// Prepared pages of graphical reports: what each page shows, in the design's
// pixels (96 per inch) from the sheet's top left corner. Output turns them into
// device units only when it paints.
namespace zv::reports {

struct PageItem
{
    enum Kind { Text, Rectangle, Ellipse, Line, Image, Fill } kind = Text;
    QRectF rect;
    QString text;
    QFont font;
    QColor color;      // text or pen colour
    QColor background; // invalid: transparent
    int alignment = 0; // Qt::Alignment
    bool wordWrap = false;
    int escapement = 0; // tenths of a degree, counter-clockwise
    QPointF start;      // start point of rotated text inside rect
    double penWidth = 1;
    Qt::PenStyle penStyle = Qt::SolidLine;        // of lines and outlines
    Qt::BrushStyle brushStyle = Qt::SolidPattern; // of the background of shapes
    QImage image;
    bool stretch = false;
    bool center = false;
};

struct Page
{
    QSizeF paperMm; // width and length of the sheet as printed
    // The name the job gives the sheet's size; empty for a standard size.
    QString paperName;
    QList<PageItem> items;
};

using Pages = QList<Page>;

// The name of a custom paper size for a job: "KORVEDANCF_", the length in
// whole millimetres, "X" and the width.
QString customPaperName(double lengthMm, double widthMm);

// Paints one page on a painter whose coordinates are the device's; scale is
// device units per design pixel.
void paintPage(QPainter& painter, const Page& page, double scale);
// Prints pages on a printer (each page gets its own paper size); false when
// the printer could not start.
bool printPages(const Pages& pages, QPrinter& printer);
// Writes a PDF file; false when it cannot be written.
bool savePdf(const Pages& pages, const QString& path, int dpi = 300);
// One image per page at the given resolution.
QImage pageImage(const Page& page, int dpi);

// How a text item is set in its box: aligned as given, and when it wraps,
// broken between words and, for a word longer than the box is wide, inside the
// word, so that no text runs out of its box into its neighbour's.
QTextOption textOption(int alignment, bool wordWrap);
// The room a text needs when it is set in a box of the given width as
// textOption says, measured as the pages paint it.
QSizeF textExtent(const QFont& font, double width, int alignment, bool wordWrap, const QString& text);
// Paints a text turned by escapement tenths of a degree counter-clockwise,
// starting at start inside rect and clipped to rect.
void paintTurnedText(QPainter& painter, const QRectF& rect, QPointF start, int escapement, const QFont& font,
                     const QString& text);

} // namespace zv::reports
