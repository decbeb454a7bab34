#include "reports/model/barcodes.h"
#include "reports/model/mask.h"
#include "reports/model/papers.h"
#include "reports/model/printfonts.h"
#include "reports/model/quickrep.h"
#include "reports/model/zreport.h"

#include "platform/data/field.h"
#include "platform/desktop/wincolor.h"

#include <algorithm>

namespace zv::reports {

QFont TQRPrintable::font() const
{
    QFont f(printFamily(m_fontName));
    f.setPointSize(std::max(1, m_fontSize));
    f.setBold(m_fontStyle & FontStyles::fsBold);
    f.setItalic(m_fontStyle & FontStyles::fsItalic);
    f.setUnderline(m_fontStyle & FontStyles::fsUnderline);
    f.setStrikeOut(m_fontStyle & FontStyles::fsStrikeOut);
    return f;
}

QFont TQRBand::font() const
{
    QFont f(printFamily(m_fontName));
    f.setPointSize(std::max(1, m_fontSize));
    f.setBold(m_fontStyle & FontStyles::fsBold);
    f.setItalic(m_fontStyle & FontStyles::fsItalic);
    f.setUnderline(m_fontStyle & FontStyles::fsUnderline);
    f.setStrikeOut(m_fontStyle & FontStyles::fsStrikeOut);
    return f;
}

QImage TQRImage::picture() const
{
    if (!m_runPicture.isNull())
        return m_runPicture;
    if (m_decodedFrom != m_picture || (m_decoded.isNull() && !m_picture.isEmpty())) {
        m_decoded = QImage::fromData(m_picture);
        m_decodedFrom = m_picture;
    }
    return m_decoded;
}

namespace {

// The first band of the kind, nullptr when the report has none.
template <class Band, class Kind>
Band* ilkBant(const QList<Band*>& bands, Kind kind)
{
    for (Band* b : bands)
        if (b->m_bandType == kind)
            return b;
    return nullptr;
}

} // namespace

TQRBand* TQRPrintable::band() const
{
    return qobject_cast<TQRBand*>(parent());
}

TQRPrintable::PrintFont TQRPrintable::printFont() const
{
    if (const TQRBand* owner = band(); m_parentFont && owner)
        return {owner->font(), owner->m_fontSize};
    return {font(), m_fontSize};
}

QList<TQRPrintable*> TQRBand::printables() const
{
    return findChildren<TQRPrintable*>(Qt::FindDirectChildrenOnly);
}

QList<TQRBand*> TQuickRep::bands() const
{
    return findChildren<TQRBand*>(Qt::FindDirectChildrenOnly);
}

TQRBand* TQuickRep::bandOf(TQRBand::Kind kind) const
{
    return ilkBant(bands(), kind);
}

namespace {
PaperMm paperOf(const TQuickRep& r)
{
    const PaperMm standard = paperSizeMm(r.m_paperSize);
    return standard.known() ? standard : PaperMm{r.m_pageWidth, r.m_pageLength};
}
} // namespace

void TQuickRep::setPaperSize(PaperKind paper)
{
    m_paperSize = paper;
    if (m_loading)
        return;
    if (const PaperMm size = paperSizeMm(paper); size.known()) {
        m_pageWidth = size.width;
        m_pageLength = size.length;
    }
}

void TQuickRep::setPageWidth(double mm)
{
    m_pageWidth = mm;
    if (!m_loading && paperSizeMm(m_paperSize).known() && !qFuzzyCompare(paperSizeMm(m_paperSize).width, mm))
        m_paperSize = Custom;
}

void TQuickRep::setPageLength(double mm)
{
    m_pageLength = mm;
    if (!m_loading && paperSizeMm(m_paperSize).known() && !qFuzzyCompare(paperSizeMm(m_paperSize).length, mm))
        m_paperSize = Custom;
}

Qt::BrushStyle qtBrushStyle(BrushStyles::Style style)
{
    switch (style) {
    case BrushStyles::bsSolid:
        return Qt::SolidPattern;
    case BrushStyles::bsClear:
        return Qt::NoBrush;
    case BrushStyles::bsHorizontal:
        return Qt::HorPattern;
    case BrushStyles::bsVertical:
        return Qt::VerPattern;
    case BrushStyles::bsFDiagonal:
        return Qt::FDiagPattern;
    case BrushStyles::bsBDiagonal:
        return Qt::BDiagPattern;
    case BrushStyles::bsCross:
        return Qt::CrossPattern;
    case BrushStyles::bsDiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

Qt::PenStyle qtPenStyle(PenStyles::Style style)
{
    switch (style) {
    case PenStyles::psSolid:
    case PenStyles::psInsideFrame:
        return Qt::SolidLine;
    case PenStyles::psDash:
        return Qt::DashLine;
    case PenStyles::psDot:
        return Qt::DotLine;
    case PenStyles::psDashDot:
        return Qt::DashDotLine;
    case PenStyles::psDashDotDot:
        return Qt::DashDotDotLine;
    case PenStyles::psClear:
        return Qt::NoPen;
    }
    return Qt::SolidLine;
}

double TQuickRep::paperWidthMm() const
{
    const PaperMm p = paperOf(*this);
    return m_orientation == poLandscape ? p.length : p.width;
}

double TQuickRep::paperLengthMm() const
{
    const PaperMm p = paperOf(*this);
    return m_orientation == poLandscape ? p.width : p.length;
}

TZRBand* TZRCustomLabel::band() const
{
    return qobject_cast<TZRBand*>(parent());
}

QList<TZRCustomLabel*> TZRBand::labels() const
{
    return findChildren<TZRCustomLabel*>(Qt::FindDirectChildrenOnly);
}

QList<TZRBand*> TZReport::bands() const
{
    return findChildren<TZRBand*>(Qt::FindDirectChildrenOnly);
}

TZRBand* TZReport::bandOf(TZRBand::Kind kind) const
{
    return ilkBant(bands(), kind);
}

QVariant TZRField::value() const
{
    if (!m_dataSet || !m_dataSet->active())
        return {};
    const data::Field* f = m_dataSet->findField(m_dataField);
    return f ? f->value() : QVariant();
}

QString TZRField::text() const
{
    if (m_mask.isEmpty()) {
        const data::Field* f = m_dataSet && m_dataSet->active() ? m_dataSet->findField(m_dataField) : nullptr;
        return f ? f->displayText() : QString();
    }
    return formatMasked(value(), m_mask);
}

void TZRAggregator::reset()
{
    m_sum = m_min = m_max = 0;
    m_count = 0;
}

void TZRAggregator::update()
{
    if (!m_variable)
        return;
    const QVariant v = m_variable->value();
    if (!v.isValid())
        return;
    const double d = v.toDouble();
    m_min = m_count == 0 ? d : std::min(m_min, d);
    m_max = m_count == 0 ? d : std::max(m_max, d);
    m_sum += d;
    ++m_count;
}

double TZRAggregator::value() const
{
    switch (m_kind) {
    case ztkSum:
        return m_sum;
    case ztkCount:
        return m_count;
    case ztkMin:
        return m_min;
    case ztkMax:
        return m_max;
    case ztkAvg:
        return m_count ? m_sum / m_count : 0;
    }
    return 0;
}

QString TZRAggregator::text() const
{
    return m_mask.isEmpty()
        ? QString::number(value(), 'f', m_kind == ztkCount ? 0 : 2).replace(QLatin1Char('.'), QLatin1Char(','))
        : formatNumber(value(), m_mask);
}

} // namespace zv::reports
