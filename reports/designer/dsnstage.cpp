#include "reports/designer/dsnstage.h"

#include "reports/designer/geometry.h"
#include "reports/design/krdfile.h"
#include "reports/engine/pageengine.h"
#include "reports/model/barcodes.h"
#include "reports/model/kvcontrols.h"
#include "reports/model/printfonts.h"
#include "reports/model/zreport.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace zv::reports::designer {

const QString TDsnStage::ClipboardFormat = QStringLiteral("Dsn_ClipboardFormat");

namespace {

constexpr int HandleSize = 5;

bool isDescendantOf(const QObject* o, const QObject* ancestor)
{
    for (const QObject* p = o; p; p = p->parent())
        if (p == ancestor)
            return true;
    return false;
}

QColor colorOf(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The drawn sides of a graphical frame along the inside of r.
void paintFrame(QPainter& p, const QRFrame& frame, const QRect& r)
{
    if (!frame.any() || frame.width <= 0)
        return;
    p.setPen(QPen(colorOf(frame.color), frame.width));
    if (frame.drawTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (frame.drawBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
    if (frame.drawLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.drawRight)
        p.drawLine(r.topRight(), r.bottomRight());
}

void paintShape(QPainter& p, const TQRShape& shape, QRect r)
{
    const PenStyles::Style penStyle = shape.m_penStyle;
    QPen pen(colorOf(shape.m_penColor), shape.m_penWidth);
    pen.setStyle(qtPenStyle(penStyle));
    p.setPen(pen);
    p.setBrush(QBrush(colorOf(shape.m_brushColor), qtBrushStyle(shape.m_brushStyle)));
    r.adjust(0, 0, -1, -1);
    if (penStyle == PenStyles::psInsideFrame) {
        const int half = shape.m_penWidth / 2;
        r.adjust(half, half, -half, -half);
    }
    switch (shape.m_shape) {
    case TQRShape::qrsCircle:
        p.drawEllipse(r);
        break;
    case TQRShape::qrsHorLine:
        p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
        break;
    case TQRShape::qrsVertLine:
        p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
        break;
    case TQRShape::qrsTopAndBottom:
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        break;
    case TQRShape::qrsRightAndLeft:
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.drawLine(r.topRight(), r.bottomRight());
        break;
    case TQRShape::qrsRectangle:
        p.drawRect(r);
        break;
    }
    p.setBrush(Qt::NoBrush);
}

// Snaps a pixel delta to the step.
int snap(int delta, int step)
{
    return delta / step * step;
}

} // namespace

TDsnStage::TDsnStage(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAutoFillBackground(true);
}

void TDsnStage::setShownPage(ReportComponent* page)
{
    m_page = page;
    update();
}

void TDsnStage::pruneSelection()
{
    const QList<ReportComponent*> all = findChildren<ReportComponent*>();
    m_selection.erase(
        std::remove_if(m_selection.begin(), m_selection.end(), [&](ReportComponent* c) { return !all.contains(c); }),
        m_selection.end());
}

void TDsnStage::selectOnly(ReportComponent* c)
{
    m_selection.clear();
    if (c)
        m_selection.append(c);
    update();
    emit selectionChanged();
}

void TDsnStage::addToSelection(ReportComponent* c)
{
    if (!c || m_selection.contains(c))
        return;
    m_selection.append(c);
    update();
    emit selectionChanged();
}

void TDsnStage::clearSelection()
{
    if (m_selection.isEmpty())
        return;
    m_selection.clear();
    update();
    emit selectionChanged();
}

QString TDsnStage::uniqueName(const QString& className) const
{
    const QString base = className.startsWith(QLatin1Char('T')) ? className.mid(1) : className;
    const QObject* scope = m_nameScope ? m_nameScope.data() : this;
    QSet<QString> taken;
    for (const QObject* o : scope->findChildren<QObject*>())
        taken.insert(o->objectName().toLower());
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!taken.contains(name.toLower()))
            return name;
    }
}

void TDsnStage::nameTree(ReportComponent* c)
{
    // Children first lose their copied names so that the search sees only
    // names that stay.
    for (ReportComponent* child : c->allComponents())
        child->setObjectName(QString());
    c->setObjectName(QString());
    c->setObjectName(uniqueName(c->designClassName()));
    for (ReportComponent* child : c->allComponents())
        child->setObjectName(uniqueName(child->designClassName()));
}

ReportComponent* TDsnStage::placeCopy(const ReportComponent& tmpl, ReportComponent* container, QPoint pos)
{
    ReportComponent* copy = componentFromStream(
        componentToStream(tmpl), container ? static_cast<QObject*>(container) : static_cast<QObject*>(this));
    copy->setSource({});
    nameTree(copy);
    setIntProp(copy, "Left", pos.x());
    setIntProp(copy, "Top", pos.y());
    fitTurnedLabels();
    if (onControlCreated)
        onControlCreated(copy);
    update();
    return copy;
}

void TDsnStage::copySelection()
{
    pruneSelection();
    if (m_selection.isEmpty())
        return;
    auto mime = std::make_unique<QMimeData>();
    mime->setData(ClipboardFormat, saveDesign(m_selection));
    QApplication::clipboard()->setMimeData(mime.release());
}

void TDsnStage::cutSelection()
{
    copySelection();
    deleteSelection();
}

QList<ReportComponent*> TDsnStage::paste()
{
    pruneSelection();
    QObject* target = nullptr;
    if (m_selection.isEmpty())
        target = this;
    else if (m_selection.size() == 1 && isContainer(m_selection.first()))
        target = m_selection.first();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!target || !mime || !mime->hasFormat(ClipboardFormat))
        return {};
    QObject holder;
    QList<ReportComponent*> pasted;
    try {
        pasted = loadDesign(mime->data(ClipboardFormat), &holder);
    } catch (const DesignError&) {
        return {};
    }
    for (ReportComponent* c : pasted) {
        c->setParent(target);
        nameTree(c);
        if (onControlCreated)
            onControlCreated(c);
    }
    update();
    return pasted;
}

void TDsnStage::deleteSelection()
{
    pruneSelection();
    QList<ReportComponent*> doomed;
    for (ReportComponent* c : std::as_const(m_selection))
        if (!canDelete || canDelete(c))
            doomed.append(c);
    // A component inside another one that goes is freed with it.
    QList<ReportComponent*> roots;
    for (ReportComponent* c : doomed) {
        bool inner = false;
        for (ReportComponent* other : doomed)
            inner = inner || (other != c && isDescendantOf(c, other));
        if (!inner)
            roots.append(c);
    }
    if (roots.isEmpty())
        return;
    m_selection.clear();
    for (ReportComponent* c : roots)
        delete c; // owned by its Qt parent until here
    update();
    emit selectionChanged();
}

ReportComponent* TDsnStage::componentAt(QPoint p) const
{
    if (!m_page || !stageRect(m_page).contains(p))
        return nullptr;
    ReportComponent* found = m_page;
    // Deepest first: the last child lies on top.
    for (;;) {
        ReportComponent* deeper = nullptr;
        const QList<ReportComponent*> kids = found->components();
        for (auto it = kids.rbegin(); it != kids.rend() && !deeper; ++it)
            if (stageRect(*it).contains(p))
                deeper = *it;
        if (!deeper)
            return found;
        found = deeper;
    }
}

QList<QRect> TDsnStage::handleRects(const QRect& r) const
{
    const int h = HandleSize;
    const QList<QPoint> points{
        r.topLeft(),     QPoint(r.center().x(), r.top()),    r.topRight(),   QPoint(r.right(), r.center().y()),
        r.bottomRight(), QPoint(r.center().x(), r.bottom()), r.bottomLeft(), QPoint(r.left(), r.center().y())};
    QList<QRect> out;
    for (const QPoint& pt : points)
        out.append(QRect(pt.x() - h / 2, pt.y() - h / 2, h, h));
    return out;
}

int TDsnStage::handleAt(QPoint p) const
{
    if (m_selection.size() != 1 || isPage(m_selection.first()))
        return -1;
    const QList<QRect> rects = handleRects(stageRect(m_selection.first()));
    for (int i = 0; i < rects.size(); ++i)
        if (rects[i].adjusted(-1, -1, 1, 1).contains(p) && (!isBand(m_selection.first()) || i == 5))
            return i;
    return -1;
}

void TDsnStage::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    pruneSelection();
    const QPoint p = event->position().toPoint();
    m_pressPos = m_lastPos = p;
    m_changed = false;
    m_drag = Drag::None;
    if (event->button() != Qt::LeftButton)
        return;
    ReportComponent* hit = componentAt(p);
    if (m_template) {
        const bool bandTemplate = isBand(m_template);
        ReportComponent* container = hit;
        while (container && !(bandTemplate ? isPage(container) : isBand(container)))
            container = qobject_cast<ReportComponent*>(container->parent());
        if (container) {
            const QPoint origin = contentRect(container).topLeft();
            QPoint local = p - origin;
            local = QPoint(snap(local.x(), m_gridStep), snap(local.y(), m_gridStep));
            if (isCellMeasured(container))
                local = QPoint((p.x() - origin.x()) / CellWidth, (p.y() - origin.y()) / CellHeight);
            const ReportComponent* tmpl = m_template;
            m_template = nullptr;
            placeCopy(*tmpl, container, local);
            emit templateUsed();
        }
        return;
    }
    m_handle = handleAt(p);
    if (m_handle >= 0) {
        m_drag = Drag::Resize;
    } else if (!hit) {
        clearSelection();
        return;
    } else if (event->modifiers() & Qt::ShiftModifier) {
        if (m_selection.contains(hit)) {
            m_selection.removeAll(hit);
            update();
            emit selectionChanged();
        } else {
            addToSelection(hit);
        }
        return;
    } else if (isContainer(hit) && !m_selection.contains(hit)) {
        m_drag = Drag::Rubber;
        m_pressed = hit;
        return;
    } else {
        if (!m_selection.contains(hit))
            selectOnly(hit);
        m_drag = Drag::Move;
    }
    m_starts.clear();
    for (ReportComponent* c : std::as_const(m_selection))
        m_starts.append({c, leftOf(c), topOf(c), widthOf(c), heightOf(c)});
}

void TDsnStage::applyDrag(QPoint now)
{
    int dx = snap(now.x() - m_pressPos.x(), m_gridStep);
    int dy = snap(now.y() - m_pressPos.y(), m_gridStep);
    for (const Start& s : std::as_const(m_starts)) {
        const int cx = isCellMeasured(s.c) ? (now.x() - m_pressPos.x()) / CellWidth : dx;
        const int cy = isCellMeasured(s.c) ? (now.y() - m_pressPos.y()) / CellHeight : dy;
        if (m_drag == Drag::Move) {
            if (isBand(s.c) || (canMove && !canMove(s.c)))
                continue;
            setIntProp(s.c, "Left", s.left + cx);
            setIntProp(s.c, "Top", s.top + cy);
        } else {
            // Handles: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right,
            // 5 bottom, 6 bottom-left, 7 left.
            int l = s.left, t = s.top, w = s.width, h = s.height;
            if (m_handle == 0 || m_handle == 6 || m_handle == 7) {
                l += cx;
                w -= cx;
            }
            if (m_handle == 2 || m_handle == 3 || m_handle == 4)
                w += cx;
            if (m_handle == 0 || m_handle == 1 || m_handle == 2) {
                t += cy;
                h -= cy;
            }
            if (m_handle == 4 || m_handle == 5 || m_handle == 6)
                h += cy;
            if (w < 1 || h < 1)
                continue;
            if (!isBand(s.c)) {
                setIntProp(s.c, "Left", l);
                setIntProp(s.c, "Top", t);
                setIntProp(s.c, "Width", w);
            }
            setIntProp(s.c, "Height", h);
        }
        m_changed = true;
    }
    update();
}

void TDsnStage::mouseMoveEvent(QMouseEvent* event)
{
    m_lastPos = event->position().toPoint();
    if (m_drag == Drag::Move || m_drag == Drag::Resize)
        applyDrag(m_lastPos);
    else if (m_drag == Drag::Rubber)
        update();
}

void TDsnStage::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::Rubber) {
        const QRect band = QRect(m_pressPos, p).normalized();
        if ((p - m_pressPos).manhattanLength() < 3) {
            selectOnly(m_pressed);
        } else {
            m_selection.clear();
            for (ReportComponent* c : m_pressed->allComponents())
                if (!isContainer(c) && stageRect(c).intersects(band))
                    m_selection.append(c);
            if (m_selection.isEmpty())
                m_selection.append(m_pressed);
            update();
            emit selectionChanged();
        }
        return;
    }
    if ((drag == Drag::Move || drag == Drag::Resize) && m_changed)
        emit movedOrResized();
}

void TDsnStage::keyPressEvent(QKeyEvent* event)
{
    if (keyHook && keyHook(event))
        return;
    if (event->matches(QKeySequence::Copy))
        copySelection();
    else if (event->matches(QKeySequence::Cut))
        cutSelection();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else
        QWidget::keyPressEvent(event);
}

void TDsnStage::keyReleaseEvent(QKeyEvent* event)
{
    // The Delete key acts when it is released.
    if (event->key() == Qt::Key_Delete && !event->isAutoRepeat())
        deleteSelection();
    else
        QWidget::keyReleaseEvent(event);
}

namespace {

// The text a label of the program's own shows on the stage.
QString stageText(const TKvQrLabel& label)
{
    return label.m_caption.isEmpty() ? label.objectName() : label.m_caption;
}

bool turned(const ReportComponent* c)
{
    const auto* label = qobject_cast<const TKvQrLabel*>(c);
    return label && label->m_escapment != 0;
}

// A turned label as it prints: its text turned inside its box, in the font
// and from the start point the page gives it.
void paintTurnedLabel(QPainter& p, const TKvQrLabel& label, const QRect& r)
{
    const QFont font = designPixelFont(label);
    const QString text = stageText(label);
    const TurnedLabelText placed = turnedLabelText(label, font, text);
    p.setPen(colorOf(label.m_fontColor));
    paintTurnedText(p, r, placed.start, placed.escapement, font, text);
}

// A label's text as it lies on its band.
void paintLabelText(QPainter& p, const TQRCustomLabel& label, const QRect& r)
{
    // The stage shows the font the control prints in: its band's while it takes that.
    p.setFont(label.printFont().font);
    p.setPen(colorOf(label.m_fontColor));
    QString text = label.m_caption;
    if (const auto* db = qobject_cast<const TQRDBText*>(&label))
        text = db->m_dataField.isEmpty() ? db->objectName() : db->m_dataField;
    if (const auto* memo = qobject_cast<const TQRMemo*>(&label))
        text = memo->m_lines.join(QLatin1Char('\n'));
    if (const auto* expr = qobject_cast<const TQRExpr*>(&label))
        text = expr->m_expression;
    if (text.isEmpty())
        text = label.objectName();
    const int align = label.m_alignment == TextAlign::taRightJustify ? Qt::AlignRight
        : label.m_alignment == TextAlign::taCenter                   ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft;
    p.drawText(r, align | (label.m_wordWrap ? Qt::TextWordWrap : 0), text);
}

// A barcode with no code to show yet (a data-bound one without a sample
// value): grey bars and the field it prints, so that it can be seen and taken.
void paintBarcodePlaceholder(QPainter& p, const TStBarCode& barcode, const QRect& r)
{
    p.save();
    const QRect bars = r.adjusted(4, 4, -4, -std::max(4, r.height() / 3));
    int x = bars.left();
    for (int i = 0; x < bars.right(); ++i) {
        const int w = 1 + (i * 7 % 3);
        p.fillRect(QRect(x, bars.top(), std::min(w, bars.right() - x + 1), bars.height()), Qt::lightGray);
        x += w + 1 + (i * 5 % 2);
    }
    QString name = barcode.hintValue(QStringLiteral("DATAFIELD"));
    if (const auto* bound = qobject_cast<const TStDbBarCode*>(&barcode); name.isEmpty() && bound)
        name = bound->m_dataField;
    p.setPen(Qt::darkGray);
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignHCenter | Qt::AlignBottom,
               name.isEmpty() ? barcode.objectName() : name);
    p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

} // namespace

void TDsnStage::paintComponent(QPainter& p, const ReportComponent* c) const
{
    const QRect r = stageRect(c);
    if (isPage(c)) {
        p.fillRect(r, Qt::white);
        p.setPen(Qt::gray);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // The printable area inside the margins.
        p.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
        p.drawRect(contentRect(c).adjusted(0, 0, -1, -1));
        if (const auto* page = qobject_cast<const TQuickRep*>(c))
            paintFrame(p, page->frame(), contentRect(c).adjusted(0, 0, -1, -1));
    } else if (isBand(c)) {
        const int color = intProp(c, "Color");
        p.fillRect(r, hasProp(c, "Color") ? colorOf(color) : QColor(Qt::white));
        p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(Qt::gray);
        p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignBottom, c->objectName());
        if (const auto* band = qobject_cast<const TQRBand*>(c))
            paintFrame(p, band->frame(), r.adjusted(0, 0, -1, -1));
    } else if (const auto* label = qobject_cast<const TQRCustomLabel*>(c)) {
        if (!label->m_transparent)
            p.fillRect(r, colorOf(label->m_color));
        if (turned(c))
            paintTurnedLabel(p, *qobject_cast<const TKvQrLabel*>(c), r);
        else
            paintLabelText(p, *label, r);
    } else if (const auto* shape = qobject_cast<const TQRShape*>(c)) {
        paintShape(p, *shape, r);
    } else if (const auto* image = qobject_cast<const TQRImage*>(c)) {
        const QImage picture = image->picture();
        if (!picture.isNull())
            p.drawImage(r, picture);
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (const auto* barcode = qobject_cast<const TStBarCode*>(c)) {
        p.fillRect(r, colorOf(barcode->m_color));
        // A code the kind cannot carry is crossed out as it prints; a bound
        // barcode without a sample value shows the field it prints.
        if (!barcode->paint(p, r)) {
            if (barcode->m_code.trimmed().isEmpty())
                paintBarcodePlaceholder(p, *barcode, r);
            else
                TStBarCode::paintRefusalMark(p, r);
        }
    } else if (const auto* text = qobject_cast<const TZRCustomLabel*>(c)) {
        QFont f(printFamily(QStringLiteral("Courier New")));
        f.setPixelSize(CellHeight - 3);
        p.setFont(f);
        p.setPen(Qt::black);
        QString caption = c->objectName();
        if (const auto* l = qobject_cast<const TZRLabel*>(text); l && !l->m_caption.isEmpty())
            caption = l->m_caption;
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, caption);
        p.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (const auto* printable = qobject_cast<const TQRPrintable*>(c))
        paintFrame(p, printable->frame(), r.adjusted(0, 0, -1, -1));
    for (const ReportComponent* child : c->components())
        paintComponent(p, child);
}

void TDsnStage::paintHandles(QPainter& p) const
{
    const bool single = m_selection.size() == 1;
    for (const ReportComponent* c : m_selection) {
        if (!m_page || !isDescendantOf(c, m_page))
            continue;
        for (const QRect& h : handleRects(stageRect(c)))
            p.fillRect(h, single ? Qt::black : Qt::gray);
    }
    if (m_drag == Drag::Rubber) {
        p.setPen(QPen(Qt::gray, 2));
        p.drawRect(QRect(m_pressPos, m_lastPos).normalized());
    }
}

void TDsnStage::paintRuler(QPainter& p) const
{
    const QRect page = stageRect(m_page);
    p.setPen(Qt::darkGray);
    QFont f = font();
    f.setPixelSize(8);
    p.setFont(f);
    for (int mm = 0;; ++mm) {
        const int x = page.left() + int(std::lround(mmToPixels(mm)));
        if (x > page.right())
            break;
        const int len = mm % 10 == 0 ? 8 : mm % 5 == 0 ? 5 : 2;
        p.drawLine(x, page.top(), x, page.top() + len);
        if (mm % 10 == 0 && mm > 0)
            p.drawText(x + 1, page.top() + 16, QString::number(mm / 10));
    }
    for (int mm = 0;; ++mm) {
        const int y = page.top() + int(std::lround(mmToPixels(mm)));
        if (y > page.bottom())
            break;
        const int len = mm % 10 == 0 ? 8 : mm % 5 == 0 ? 5 : 2;
        p.drawLine(page.left(), y, page.left() + len, y);
        if (mm % 10 == 0 && mm > 0)
            p.drawText(page.left() + 10, y + 4, QString::number(mm / 10));
    }
}

bool TDsnStage::fitTurnedLabels()
{
    if (!m_page)
        return false;
    bool changed = false;
    for (ReportComponent* c : m_page->allComponents())
        if (turned(c)) {
            auto* label = static_cast<TKvQrLabel*>(c);
            const QSize before(label->m_width, label->m_height);
            placeTurnedLabel(*label, designPixelFont(*label), stageText(*label));
            changed = changed || before != QSize(label->m_width, label->m_height);
        }
    return changed;
}

void TDsnStage::paintEvent(QPaintEvent*)
{
    fitTurnedLabels();
    QPainter p(this);
    if (m_page)
        paintComponent(p, m_page);
    if (m_page && m_ruler && qobject_cast<const TQuickRep*>(m_page))
        paintRuler(p);
    paintHandles(p);
}

} // namespace zv::reports::designer
