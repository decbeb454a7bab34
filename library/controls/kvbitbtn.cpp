#include "library/controls/kvbitbtn.h"

namespace zv {

TKvBitBtn::TKvBitBtn(QWidget* parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TKvBitBtn::setBold(bool bold)
{
    QFont changed = font();
    changed.setBold(bold);
    setFont(changed);
}

void TKvBitBtn::enterEvent(QEnterEvent* event)
{
    setBold(true);
    QPushButton::enterEvent(event);
}

void TKvBitBtn::leaveEvent(QEvent* event)
{
    setBold(false);
    QPushButton::leaveEvent(event);
}

} // namespace zv
