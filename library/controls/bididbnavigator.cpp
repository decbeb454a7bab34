/*
 * Shows a strip of ten record buttons and keeps eight shortcut actions for the same kinds of step.
 * The two halves have separate sources: buttons run and enable themselves from the source held by
 * m_watch, while the actions get m_sourceAct and are entered in an ActionList. A change reported
 * by m_watch refreshes the enabled states, and a click goes through buttonClicked to
 * runNavigation. Geometry is recomputed from the unhidden buttons on every resize or visibility
 * change. Right-to-left order is read back from the button positions, not kept in a flag.
 */
#include "library/controls/bididbnavigator.h"

#include "platform/core/guard.h"
#include "platform/widgets/messagebox.h"

#include <QEvent>
#include <QPainter>
#include <QToolButton>

#include <utility>

namespace zv {
namespace {

// Indexed by the NavigateBtn value, so the order must follow the enum; the entries become the
// buttons' object names.
const char* const buttonNames[navigateButtonCount] = {"First",  "Prior", "Next", "Last",   "Insert",
                                                      "Delete", "Edit",  "Post", "Cancel", "Refresh"};

// A plain cast without a range check: callers stay within 0 to navigateButtonCount - 1.
NavigateBtn buttonAt(int index)
{
    return NavigateBtn(index);
}

// The tip lies at x when pointing left and at x + 5 when pointing right: triangle(true, 6) has its
// tip at (6, 7) and its back edge at x = 11.
QPolygon triangle(bool pointsLeft, int x)
{
    return pointsLeft ? QPolygon({QPoint(x + 5, 3), QPoint(x + 5, 12), QPoint(x, 7)})
                      : QPolygon({QPoint(x, 3), QPoint(x, 12), QPoint(x + 5, 7)});
}

// The built-in 16 x 16 picture of a button.
QPixmap defaultGlyph(NavigateBtn which)
{
    QPixmap glyph(16, 16);
    // A new pixmap has undefined contents, so it is cleared before the shapes are drawn.
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    switch (which) {
    case NavigateBtn::First:
        painter.drawRect(3, 3, 2, 10);
        painter.drawPolygon(triangle(true, 6));
        break;
    case NavigateBtn::Prior:
        painter.drawPolygon(triangle(true, 5));
        break;
    case NavigateBtn::Next:
        painter.drawPolygon(triangle(false, 6));
        break;
    case NavigateBtn::Last:
        painter.drawPolygon(triangle(false, 5));
        painter.drawRect(11, 3, 2, 10);
        break;
    case NavigateBtn::Insert:
        painter.drawRect(3, 7, 10, 2);
        painter.drawRect(7, 3, 2, 10);
        break;
    case NavigateBtn::Delete:
        painter.drawRect(3, 7, 10, 2);
        break;
    case NavigateBtn::Edit:
        painter.drawPolygon(QPolygon({QPoint(3, 11), QPoint(13, 11), QPoint(8, 5)}));
        break;
    case NavigateBtn::Post:
        painter.setPen(QPen(QColor(0, 128, 0), 2));
        painter.drawPolyline(QPolygon({QPoint(3, 8), QPoint(6, 11), QPoint(12, 4)}));
        break;
    case NavigateBtn::Cancel:
        painter.setPen(QPen(QColor(128, 0, 0), 2));
        painter.drawLine(4, 4, 11, 11);
        painter.drawLine(11, 4, 4, 11);
        break;
    case NavigateBtn::Refresh: {
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock:
        // this one starts at the top and runs 270 degrees round to three o'clock, leaving the
        // upper right quarter open.
        painter.drawArc(QRect(3, 3, 10, 10), 90 * 16, 270 * 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygon({QPoint(8, 1), QPoint(12, 3), QPoint(8, 6)}));
        break;
    }
    }
    return glyph;
}

struct ActionSpec
{
    NavigateBtn kind;
    const char* shortcut;
};

// Edit and Refresh have no entry, so they exist as buttons only.
const ActionSpec actionSpecs[] = {
    {NavigateBtn::First, "Ctrl+PgUp"},  {NavigateBtn::Prior, "PgUp"},     {NavigateBtn::Next, "PgDown"},
    {NavigateBtn::Last, "Ctrl+PgDown"}, {NavigateBtn::Insert, "Ctrl+F2"}, {NavigateBtn::Delete, "Ctrl+F3"},
    {NavigateBtn::Post, "Alt+F2"},      {NavigateBtn::Cancel, "F3"},
};

} // namespace

// The order matters: the size is set first so that createButtons shares out 240 pixels, 24 for
// each button, and updateButtons needs every button to exist.
TBiDiDBNavigator::TBiDiDBNavigator(QWidget* parent)
    : QWidget(parent)
{
    resize(sizeHint());
    connect(&m_watch, &DataSourceWatch::changed, this, &TBiDiDBNavigator::updateButtons);
    createButtons();
    createActions();
    bindActions();
    updateButtons();
}

// The member list is emptied before the deletes start, so it never holds a dangling action.
TBiDiDBNavigator::~TBiDiDBNavigator()
{
    // The actions leave the form's action list before the navigator goes.
    qDeleteAll(std::exchange(m_actions, {}));
}

QSize TBiDiDBNavigator::sizeHint() const
{
    return QSize(240, 25);
}

// A layout may squeeze the width to nothing, but the height stays at 25.
QSize TBiDiDBNavigator::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void TBiDiDBNavigator::createButtons()
{
    for (int i = 0; i < navigateButtonCount; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(buttonNames[i]));
        // A click must not take the keyboard focus from the control being edited.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
        m_buttons[std::size_t(i)] = button;
        setGlyph(buttonAt(i), defaultGlyph(buttonAt(i)));
        connect(button, &QToolButton::clicked, this, [this, i] { buttonClicked(buttonAt(i)); });
    }
    // Done after the loop, because the layout walks the whole of m_buttons.
    layoutButtons();
}

void TBiDiDBNavigator::createActions()
{
    for (const ActionSpec& spec : actionSpecs) {
        auto* action = new DataSetAction(spec.kind, this);
        action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        m_actions.append(action);
    }
}

// Brings all actions in line with the current source, list and m_leftToForm. It can be repeated
// freely, and the setters rely on that; while m_oldCreator is false it does nothing.
void TBiDiDBNavigator::bindActions()
{
    if (!m_oldCreator)
        return;
    for (DataSetAction* action : std::as_const(m_actions)) {
        // Clearing first detaches the action even when the same source is set again.
        action->setDataSource(nullptr);
        action->setDataSource(m_sourceAct);
        if (m_boundList && m_boundList != m_actionList)
            m_boundList->removeAction(action);
        if (!m_actionList)
            continue;
        if (m_leftToForm.contains(action->kind()))
            m_actionList->removeAction(action);
        else
            m_actionList->addAction(action);
    }
    // Remembered only after the loop, since each action has to be taken out of the previous list
    // first.
    m_boundList = m_actionList;
}

// The action stays alive and keeps its source; it is only kept out of the action list. Repeated
// calls add no duplicate.
void TBiDiDBNavigator::leaveActionToForm(NavigateBtn kind)
{
    if (!m_leftToForm.contains(kind))
        m_leftToForm.append(kind);
    bindActions();
}

void TBiDiDBNavigator::setDataSourceAct(data::DataSource* source)
{
    // Without this, the former source would still trigger a rebind when destroyed, and setting one
    // source twice would stack connections.
    if (m_sourceAct)
        disconnect(m_sourceAct, &QObject::destroyed, this, nullptr);
    m_sourceAct = source;
    if (source)
        connect(source, &QObject::destroyed, this, [this] { bindActions(); });
    bindActions();
}

void TBiDiDBNavigator::setActionList(ActionList* list)
{
    if (m_actionList)
        disconnect(m_actionList, &QObject::destroyed, this, nullptr);
    m_actionList = list;
    if (list)
        connect(list, &QObject::destroyed, this, [this] { bindActions(); });
    bindActions();
}

void TBiDiDBNavigator::updateButtons()
{
    for (int i = 0; i < navigateButtonCount; ++i)
        m_buttons[std::size_t(i)]->setEnabled(navigationEnabled(buttonAt(i), m_watch.source()));
}

void TBiDiDBNavigator::buttonClicked(NavigateBtn which)
{
    data::DataSource* source = m_watch.source();
    if (!source)
        return;
    if (which == NavigateBtn::Delete && m_confirmDelete) {
        widgets::MessageBoxRequest question;
        question.icon = QMessageBox::Question;
        question.text = QStringLiteral("Kayıt silinsin mi?");
        question.buttons = QMessageBox::Yes | QMessageBox::No;
        // No is the default, so a stray Enter deletes nothing.
        question.defaultButton = QMessageBox::No;
        question.parent = this;
        if (widgets::showMessageBox(question) != QMessageBox::Yes)
            return;
    }
    zv::guarded([&] { runNavigation(which, *source); });
    m_watch.touch();
}

bool TBiDiDBNavigator::isButtonVisible(NavigateBtn which) const
{
    return !button(which)->isHidden();
}

void TBiDiDBNavigator::setButtonVisible(NavigateBtn which, bool visible)
{
    button(which)->setHidden(!visible);
    layoutButtons();
}

QStringList TBiDiDBNavigator::hints() const
{
    QStringList result;
    for (const QToolButton* button : m_buttons)
        result << button->toolTip();
    return result;
}

// A shorter list leaves the remaining tooltips as they were; surplus entries are ignored.
void TBiDiDBNavigator::setHints(const QStringList& hints)
{
    for (int i = 0; i < navigateButtonCount && i < hints.size(); ++i)
        m_buttons[std::size_t(i)]->setToolTip(hints.at(i));
}

void TBiDiDBNavigator::setGlyph(NavigateBtn which, const QPixmap& glyph)
{
    m_glyphs[std::size_t(which)] = glyph;
    QToolButton* target = button(which);
    // A null pixmap removes the icon but leaves the icon size unchanged.
    target->setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
    if (!glyph.isNull())
        target->setIconSize(glyph.size());
}

// Tests isHidden, not isVisible: before the navigator is first shown its buttons are not visible,
// yet they must be laid out.
QList<QToolButton*> TBiDiDBNavigator::visibleButtons() const
{
    QList<QToolButton*> shown;
    for (QToolButton* button : m_buttons)
        if (!button->isHidden())
            shown << button;
    return shown;
}

// Compares the outer two buttons; with fewer than two the answer is always false.
bool TBiDiDBNavigator::isMirrored() const
{
    const QList<QToolButton*> shown = visibleButtons();
    return shown.size() > 1 && shown.last()->x() < shown.first()->x();
}

// The visible buttons side by side from the left, sharing the width; a right-to-
// left navigator then mirrors them.
void TBiDiDBNavigator::layoutButtons()
{
    const QList<QToolButton*> shown = visibleButtons();
    if (shown.isEmpty())
        return;
    const int count = int(shown.size());
    const int each = width() / count;
    const int spare = width() % count;
    int x = 0;
    for (int i = 0; i < count; ++i) {
        // The first buttons take the leftover pixels: nine buttons in 240 give 26 each with 6
        // spare, so six are 27 wide and three 26.
        const int w = each + (i < spare ? 1 : 0);
        shown[i]->setGeometry(x, 0, w, height());
        x += w;
    }
    if (layoutDirection() == Qt::RightToLeft && !isMirrored())
        mirrorPositions();
}

// Swaps the places of the visible buttons pairwise from both ends; doing it
// twice restores the order.
void TBiDiDBNavigator::mirrorPositions()
{
    const QList<QToolButton*> shown = visibleButtons();
    // Whole geometries are exchanged, widths included, so no gaps or overlaps arise; with an odd
    // count the middle button stays.
    for (qsizetype low = 0, high = shown.size() - 1; low < high; ++low, --high) {
        const QRect left = shown[low]->geometry();
        shown[low]->setGeometry(shown[high]->geometry());
        shown[high]->setGeometry(left);
    }
}

void TBiDiDBNavigator::swapDirectionGlyphs()
{
    // Both pixmaps are saved before setGlyph overwrites their slots. Glyphs set by the caller are
    // swapped too.
    const QPixmap first = glyph(NavigateBtn::First);
    const QPixmap prior = glyph(NavigateBtn::Prior);
    setGlyph(NavigateBtn::First, glyph(NavigateBtn::Last));
    setGlyph(NavigateBtn::Last, first);
    setGlyph(NavigateBtn::Prior, glyph(NavigateBtn::Next));
    setGlyph(NavigateBtn::Next, prior);
}

void TBiDiDBNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void TBiDiDBNavigator::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LayoutDirectionChange)
        return;
    for (QToolButton* button : m_buttons)
        button->setLayoutDirection(layoutDirection());
    // Mirroring is a toggle, so it runs only when positions and direction disagree. Glyphs are
    // swapped here and not in layoutButtons, which runs at every resize and would flip them
    // repeatedly.
    if ((layoutDirection() == Qt::RightToLeft) != isMirrored()) {
        mirrorPositions();
        swapDirectionGlyphs();
    }
}

} // namespace zv
