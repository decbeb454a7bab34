#include "reports/model/kvcontrols.h"

#include "platform/data/field.h"

#include <QPoint>

namespace zv::reports {

TKvQrLabel::TKvQrLabel(QObject* parent)
    : TQRCustomLabel(parent)
{
    m_autoSize = true;
}

int TKvQrLabel::escapementOf(LabelDir direction)
{
    switch (direction) {
    case fldLeftRight:
        return 0;
    case fldRightLeft:
        return -1800;
    case fldUpDown:
        return -900;
    case fldDownUp:
        return 900;
    }
    return 0;
}

void TKvQrLabel::setDirection(LabelDir direction)
{
    const bool wasVertical = vertical();
    m_direction = direction;
    m_escapment = escapementOf(direction);
    if (m_autoSize && !m_loading && wasVertical != vertical())
        std::swap(m_width, m_height);
}

void TKvQrLabel::autoSizeTo(int w, int h)
{
    if (!m_autoSize)
        return;
    if (vertical()) {
        m_width = h;
        m_height = w;
    } else {
        m_width = w;
        m_height = h;
    }
}

QPoint TKvQrLabel::startPoint(int w, int h) const
{
    const int W = m_width;
    const int H = m_height;
    const int a = m_alignment == TextAlign::taLeftJustify ? 0 : m_alignment == TextAlign::taRightJustify ? 1 : 2;
    switch (m_direction) {
    case fldLeftRight: {
        const int x[] = {0, W - w, (W - w) / 2};
        return {x[a], 0};
    }
    case fldRightLeft: {
        const int x[] = {W - 2, w, (W + w) / 2};
        return {x[a], h};
    }
    case fldUpDown: {
        const int y[] = {1, H - w, (H - w) / 2};
        return {h, y[a]};
    }
    case fldDownUp: {
        const int y[] = {H - 2, w - 4, (H + w) / 2};
        return {0, y[a]};
    }
    }
    return {};
}

void TKvQrDBText::setDataField(const QString& field)
{
    if (field == m_dataField)
        return;
    m_dataField = field;
    if (!m_loading)
        m_caption = field;
}

QString TKvQrDBText::printCaption()
{
    if (m_dataSet && !m_dataField.isEmpty() && m_dataSet->active())
        if (const data::Field* f = m_dataSet->findField(m_dataField))
            m_caption = f->asString();
    return m_caption;
}

void TKvQrBarcodeImage::setDataField(const QString& field)
{
    if (field == m_dataField)
        return;
    m_dataField = field;
    if (!m_loading)
        m_text = field;
}

} // namespace zv::reports
