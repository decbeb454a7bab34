#include "library/controls/kvspeedbutton.h"

namespace zv {

TKvSpeedButton::TKvSpeedButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
}

void TKvSpeedButton::setImageList(ImageList* list)
{
    if (list == m_imageList)
        return;
    if (m_imageList)
        disconnect(m_imageList, nullptr, this, nullptr);
    m_imageList = list;
    if (list) {
        connect(list, &ImageList::changed, this, &TKvSpeedButton::refreshGlyph);
        connect(list, &QObject::destroyed, this, &TKvSpeedButton::refreshGlyph);
    }
    refreshGlyph();
}

void TKvSpeedButton::setImageIndex(int index)
{
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    refreshGlyph();
}

void TKvSpeedButton::refreshGlyph()
{
    m_glyph = QPixmap();
    if (m_imageList && m_imageIndex >= 0)
        m_glyph = m_imageList->pixmap(m_imageIndex);
    setIcon(m_glyph.isNull() ? QIcon() : QIcon(m_glyph));
    if (!m_glyph.isNull())
        setIconSize(m_glyph.size());
    update();
}

} // namespace zv
