#pragma once

#include "reports/model/component.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// The designer's stage: it holds the design's pages (its child components),
// shows the current page with its bands and controls, and lets the user
// place copies of template controls, select (click, Shift+click, rubber
// band), move and resize them with the mouse (snapped to the grid step),
// cut, copy and paste them through the clipboard format "Dsn_ClipboardFormat"
// and delete them after asking its owner.
namespace zv::reports::designer {

class TDsnStage : public QWidget
{
    Q_OBJECT

public:
    static const QString ClipboardFormat;

    explicit TDsnStage(QWidget* parent = nullptr);

    // The page shown (the others stay hidden); nullptr shows none.
    void setShownPage(ReportComponent* page);
    ReportComponent* shownPage() const { return m_page; }

    // The selection in the order it was made.
    const QList<ReportComponent*>& selection() const { return m_selection; }
    ReportComponent* firstSelected() const { return m_selection.isEmpty() ? nullptr : m_selection.first(); }
    void selectOnly(ReportComponent* c);
    void addToSelection(ReportComponent* c);
    void clearSelection();

    // The millimetre ruler along the top and left edge of a graphical page.
    void setRulerVisible(bool visible)
    {
        m_ruler = visible;
        update();
    }
    bool rulerVisible() const { return m_ruler; }

    // Snap step of moving and sizing, in pixels.
    void setGridStep(int step) { m_gridStep = std::max(1, step); }
    int gridStep() const { return m_gridStep; }

    // The template the next click places a copy of; nullptr: selection mode.
    void setTemplate(const ReportComponent* tmpl) { m_template = tmpl; }
    const ReportComponent* currentTemplate() const { return m_template; }

    // The object whose components' names must stay unique (the designer).
    void setNameScope(QObject* scope) { m_nameScope = scope; }
    // className without a leading "T" plus the lowest free number from 1.
    QString uniqueName(const QString& className) const;

    // A copy of tmpl placed into container at pos (container units); it is
    // named, reported through onControlCreated and answered.
    ReportComponent* placeCopy(const ReportComponent& tmpl, ReportComponent* container, QPoint pos);
    // Turned labels that size themselves take the size their text prints in,
    // as the page gives it them; true when one changed its size.
    bool fitTurnedLabels();

    // Clipboard and delete.
    void copySelection();
    void cutSelection();
    // Pastes into the single selected page or band, or onto the stage when
    // nothing is selected; answers the pasted components.
    QList<ReportComponent*> paste();
    void deleteSelection();

    // The component under a stage point (the deepest one); nullptr for none.
    ReportComponent* componentAt(QPoint p) const;

    // What the owner decides.
    std::function<bool(ReportComponent*)> canMove;
    std::function<bool(ReportComponent*)> canDelete;
    std::function<void(ReportComponent*)> onControlCreated;
    // A key pressed on the stage, offered first to the owner (true: handled).
    std::function<bool(QKeyEvent*)> keyHook;

signals:
    void selectionChanged();
    void movedOrResized();
    void templateUsed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    enum class Drag { None, Move, Resize, Rubber };
    struct Start
    {
        ReportComponent* c;
        int left, top, width, height;
    };

    void paintComponent(class QPainter& p, const ReportComponent* c) const;
    void paintHandles(class QPainter& p) const;
    void paintRuler(class QPainter& p) const;
    QList<QRect> handleRects(const QRect& r) const;
    int handleAt(QPoint p) const;
    void pruneSelection();
    void applyDrag(QPoint now);
    void nameTree(ReportComponent* c);

    ReportComponent* m_page = nullptr;
    QList<ReportComponent*> m_selection;
    const ReportComponent* m_template = nullptr;
    QPointer<QObject> m_nameScope;
    int m_gridStep = 8;
    Drag m_drag = Drag::None;
    int m_handle = -1;
    QPoint m_pressPos;
    QPoint m_lastPos;
    ReportComponent* m_pressed = nullptr;
    QList<Start> m_starts;
    bool m_changed = false;
    bool m_ruler = true;
};

} // namespace zv::reports::designer
