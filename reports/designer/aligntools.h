#pragma once

#include <QList>

class QObject;

// Arranging selected controls: alignment to the first selected, centring in
// the parent, equal spacing, stacking order and character numbering. Each
// answers whether it changed anything.
namespace zv::reports::designer {

enum class Align {
    Left,
    Right,
    HorizontalCentre,
    Top,
    Bottom,
    VerticalCentre,
    CentreInParentH,
    CentreInParentV,
    SpaceH,
    SpaceV
};

bool alignControls(const QList<QObject*>& selection, Align how);

// Indexes in the selection of the control with the smallest Left, largest
// Left + Width, smallest Top and largest Top + Height (-1 for none).
int leftObject(const QList<QObject*>& selection);
int rightObject(const QList<QObject*>& selection);
int topObject(const QList<QObject*>& selection);
int bottomObject(const QList<QObject*>& selection);

// Brings a control to the front of its parent's children or sends it to the back.
bool bringToFront(QObject* c);
bool sendToBack(QObject* c);

// With two or more selected: every Tag becomes the position in the selection, from 1.
bool numberCharacters(const QList<QObject*>& selection);

} // namespace zv::reports::designer
