#include "reports/designer/aligntools.h"

#include "reports/designer/geometry.h"

#include <QObject>

#include <algorithm>

namespace zv::reports::designer {

namespace {

int extentOf(const QObject* parent, bool horizontal)
{
    const auto* c = qobject_cast<const ReportComponent*>(parent);
    if (!c)
        return 0;
    const QRect r = isPage(c) ? contentRect(c) : stageRect(c);
    if (isCellMeasured(c))
        return horizontal ? r.width() / CellWidth : r.height() / CellHeight;
    return horizontal ? r.width() : r.height();
}

template <typename Key>
int indexOfBest(const QList<QObject*>& s, Key key)
{
    int best = -1;
    for (int i = 0; i < s.size(); ++i)
        if (best < 0 || key(s[i]) < key(s[best]))
            best = i;
    return best;
}

bool centreInParent(const QList<QObject*>& s, bool horizontal)
{
    if (s.isEmpty())
        return false;
    const char* pos = horizontal ? "Left" : "Top";
    const char* size = horizontal ? "Width" : "Height";
    const int first = horizontal ? leftObject(s) : topObject(s);
    const int last = horizontal ? rightObject(s) : bottomObject(s);
    const int l = intProp(s[first], pos);
    const int r = intProp(s[last], pos) + intProp(s[last], size);
    const int w = extentOf(s[last]->parent(), horizontal);
    const int shift = l + (r - l - w) / 2;
    for (QObject* o : s)
        setIntProp(o, pos, intProp(o, pos) - shift);
    return shift != 0;
}

bool space(const QList<QObject*>& s, bool horizontal)
{
    if (s.size() < 3)
        return false;
    const char* pos = horizontal ? "Left" : "Top";
    QList<QObject*> ordered = s;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](QObject* a, QObject* b) { return intProp(a, pos) < intProp(b, pos); });
    const int step = (intProp(ordered.last(), pos) - intProp(ordered.first(), pos)) / int(ordered.size() - 1);
    bool changed = false;
    for (int i = 1; i < ordered.size() - 1; ++i) {
        const int value = intProp(ordered[i - 1], pos) + step;
        changed = changed || value != intProp(ordered[i], pos);
        setIntProp(ordered[i], pos, value);
    }
    return changed;
}

} // namespace

int leftObject(const QList<QObject*>& s)
{
    return indexOfBest(s, [](QObject* o) { return leftOf(o); });
}

int rightObject(const QList<QObject*>& s)
{
    return indexOfBest(s, [](QObject* o) { return -(leftOf(o) + widthOf(o)); });
}

int topObject(const QList<QObject*>& s)
{
    return indexOfBest(s, [](QObject* o) { return topOf(o); });
}

int bottomObject(const QList<QObject*>& s)
{
    return indexOfBest(s, [](QObject* o) { return -(topOf(o) + heightOf(o)); });
}

bool alignControls(const QList<QObject*>& s, Align how)
{
    if (how == Align::CentreInParentH || how == Align::CentreInParentV)
        return centreInParent(s, how == Align::CentreInParentH);
    if (how == Align::SpaceH || how == Align::SpaceV)
        return space(s, how == Align::SpaceH);
    if (s.size() < 2)
        return false;
    const QObject* f = s.first();
    bool changed = false;
    for (QObject* o : s) {
        const char* prop = "Left";
        int value = 0;
        switch (how) {
        case Align::Left:
            value = leftOf(f);
            break;
        case Align::Right:
            value = leftOf(f) + widthOf(f) - widthOf(o);
            break;
        case Align::HorizontalCentre:
            value = leftOf(f) + widthOf(f) / 2 - widthOf(o) / 2;
            break;
        case Align::Top:
            prop = "Top";
            value = topOf(f);
            break;
        case Align::Bottom:
            prop = "Top";
            value = topOf(f) + heightOf(f) - heightOf(o);
            break;
        case Align::VerticalCentre:
            prop = "Top";
            value = topOf(f) + heightOf(f) / 2 - heightOf(o) / 2;
            break;
        default:
            return false;
        }
        changed = changed || intProp(o, prop) != value;
        setIntProp(o, prop, value);
    }
    return changed;
}

namespace {
bool restack(QObject* c, bool front)
{
    QObject* parent = c ? c->parent() : nullptr;
    if (!parent)
        return false;
    // Children keep their order of addition: removing and adding again moves
    // a child to the end (the front); the others follow it to send it back.
    if (front) {
        c->setParent(nullptr);
        c->setParent(parent);
        return true;
    }
    const QObjectList others = parent->children();
    for (QObject* o : others)
        if (o != c && qobject_cast<ReportComponent*>(o)) {
            o->setParent(nullptr);
            o->setParent(parent);
        }
    return true;
}
} // namespace

bool bringToFront(QObject* c)
{
    return restack(c, true);
}

bool sendToBack(QObject* c)
{
    return restack(c, false);
}

bool numberCharacters(const QList<QObject*>& s)
{
    if (s.size() < 2)
        return false;
    for (int i = 0; i < s.size(); ++i)
        setIntProp(s[i], "Tag", i + 1);
    return true;
}

} // namespace zv::reports::designer
