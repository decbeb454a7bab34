#include "reports/designer/geometry.h"

#include "reports/model/zreport.h"

#include <QMetaProperty>

#include <cmath>

namespace zv::reports::designer {

bool isPage(const QObject* o)
{
    return qobject_cast<const TQuickRep*>(o) || qobject_cast<const TZReport*>(o);
}

bool isBand(const QObject* o)
{
    return qobject_cast<const TQRBand*>(o) || qobject_cast<const TZRBand*>(o);
}

bool isContainer(const QObject* o)
{
    return isPage(o) || isBand(o);
}

bool isCellMeasured(const QObject* o)
{
    return qobject_cast<const TZReport*>(o) || qobject_cast<const TZRBand*>(o)
        || qobject_cast<const TZRCustomLabel*>(o);
}

int intProp(const QObject* o, const char* name)
{
    if (!o)
        return 0;
    const int i = o->metaObject()->indexOfProperty(name);
    return i < 0 ? 0 : o->metaObject()->property(i).read(o).toInt();
}

bool setIntProp(QObject* o, const char* name, int value)
{
    const int i = o ? o->metaObject()->indexOfProperty(name) : -1;
    if (i < 0)
        return false;
    return o->metaObject()->property(i).write(o, value);
}

bool hasProp(const QObject* o, const char* name)
{
    return o && o->metaObject()->indexOfProperty(name) >= 0;
}

QSize zReportSize(const QObject* zreport)
{
    const auto* z = qobject_cast<const TZReport*>(zreport);
    if (!z)
        return {0, 0};
    return {z->m_width * CellWidth, z->m_height * CellHeight};
}

namespace {

int px(double mm)
{
    return int(std::lround(mmToPixels(mm)));
}

QRect pageRect(const ReportComponent* page)
{
    if (const auto* q = qobject_cast<const TQuickRep*>(page))
        return {q->m_left, q->m_top, px(q->paperWidthMm()), px(q->paperLengthMm())};
    const auto* z = qobject_cast<const TZReport*>(page);
    return {QPoint(z->m_left, z->m_top), zReportSize(z)};
}

QRect bandRect(const ReportComponent* band)
{
    const auto* page = qobject_cast<const ReportComponent*>(band->parent());
    if (!isPage(page))
        return {};
    const QRect content = contentRect(page);
    int y = content.top();
    for (QObject* child : page->children()) {
        if (!isBand(child))
            continue;
        const int h = isCellMeasured(child) ? heightOf(child) * CellHeight : heightOf(child);
        if (child == band)
            return {content.left(), y, content.width(), h};
        y += h;
    }
    return {};
}

} // namespace

QRect contentRect(const ReportComponent* container)
{
    if (const auto* q = qobject_cast<const TQuickRep*>(container)) {
        const QRect r = pageRect(q);
        return r.adjusted(px(q->m_leftMargin), px(q->m_topMargin), -px(q->m_rightMargin), -px(q->m_bottomMargin));
    }
    if (const auto* z = qobject_cast<const TZReport*>(container))
        return pageRect(z).adjusted(z->m_marginLeft * CellWidth, z->m_marginTop * CellHeight,
                                    -z->m_marginRight * CellWidth, -z->m_marginBottom * CellHeight);
    return stageRect(container);
}

QRect stageRect(const ReportComponent* c)
{
    if (!c)
        return {};
    if (isPage(c))
        return pageRect(c);
    if (isBand(c))
        return bandRect(c);
    const auto* parent = qobject_cast<const ReportComponent*>(c->parent());
    const QPoint origin = isContainer(parent) ? contentRect(parent).topLeft() : QPoint(0, 0);
    if (isCellMeasured(c))
        return {origin.x() + leftOf(c) * CellWidth, origin.y() + topOf(c) * CellHeight, widthOf(c) * CellWidth,
                heightOf(c) * CellHeight};
    return {origin.x() + leftOf(c), origin.y() + topOf(c), widthOf(c), heightOf(c)};
}

} // namespace zv::reports::designer
