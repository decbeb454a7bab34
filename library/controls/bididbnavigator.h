#pragma once

#include "library/controls/datasetaction.h"
#include "platform/data/datasource.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>

class QToolButton;

namespace zv {

// The record navigator: ten buttons (first, prior, next, last, insert, delete,
// edit, post, cancel, refresh) on a data source, each enabled while its
// operation can run. It keeps one glyph per button, owns eight data-set actions
// with keyboard shortcuts that it places into a form's action list, and mirrors
// its buttons and direction glyphs when it reads right to left.
class TBiDiDBNavigator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool confirmDelete READ confirmDelete WRITE setConfirmDelete)
    Q_PROPERTY(bool oldCreator READ oldCreator WRITE setOldCreator)
    Q_PROPERTY(QStringList hints READ hints WRITE setHints)
    Q_PROPERTY(QPixmap glyphFirst READ glyphFirst WRITE setGlyphFirst)
    Q_PROPERTY(QPixmap glyphPrior READ glyphPrior WRITE setGlyphPrior)
    Q_PROPERTY(QPixmap glyphNext READ glyphNext WRITE setGlyphNext)
    Q_PROPERTY(QPixmap glyphLast READ glyphLast WRITE setGlyphLast)
    Q_PROPERTY(QPixmap glyphInsert READ glyphInsert WRITE setGlyphInsert)
    Q_PROPERTY(QPixmap glyphDelete READ glyphDelete WRITE setGlyphDelete)
    Q_PROPERTY(QPixmap glyphEdit READ glyphEdit WRITE setGlyphEdit)
    Q_PROPERTY(QPixmap glyphPost READ glyphPost WRITE setGlyphPost)
    Q_PROPERTY(QPixmap glyphCancel READ glyphCancel WRITE setGlyphCancel)
    Q_PROPERTY(QPixmap glyphRefresh READ glyphRefresh WRITE setGlyphRefresh)
public:
    explicit TBiDiDBNavigator(QWidget* parent = nullptr);
    ~TBiDiDBNavigator() override;

    data::DataSource* dataSource() const { return m_watch.source(); }
    void setDataSource(data::DataSource* source) { m_watch.setSource(source); }
    QToolButton* button(NavigateBtn which) const { return m_buttons[std::size_t(which)]; }
    bool isButtonVisible(NavigateBtn which) const;
    void setButtonVisible(NavigateBtn which, bool visible);
    // Asks before a delete through the navigator's own button.
    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    // One hint per button, first to refresh.
    QStringList hints() const;
    void setHints(const QStringList& hints);

    QPixmap glyph(NavigateBtn which) const { return m_glyphs[std::size_t(which)]; }
    void setGlyph(NavigateBtn which, const QPixmap& glyph);
    QPixmap glyphFirst() const { return glyph(NavigateBtn::First); }
    void setGlyphFirst(const QPixmap& g) { setGlyph(NavigateBtn::First, g); }
    QPixmap glyphPrior() const { return glyph(NavigateBtn::Prior); }
    void setGlyphPrior(const QPixmap& g) { setGlyph(NavigateBtn::Prior, g); }
    QPixmap glyphNext() const { return glyph(NavigateBtn::Next); }
    void setGlyphNext(const QPixmap& g) { setGlyph(NavigateBtn::Next, g); }
    QPixmap glyphLast() const { return glyph(NavigateBtn::Last); }
    void setGlyphLast(const QPixmap& g) { setGlyph(NavigateBtn::Last, g); }
    QPixmap glyphInsert() const { return glyph(NavigateBtn::Insert); }
    void setGlyphInsert(const QPixmap& g) { setGlyph(NavigateBtn::Insert, g); }
    QPixmap glyphDelete() const { return glyph(NavigateBtn::Delete); }
    void setGlyphDelete(const QPixmap& g) { setGlyph(NavigateBtn::Delete, g); }
    QPixmap glyphEdit() const { return glyph(NavigateBtn::Edit); }
    void setGlyphEdit(const QPixmap& g) { setGlyph(NavigateBtn::Edit, g); }
    QPixmap glyphPost() const { return glyph(NavigateBtn::Post); }
    void setGlyphPost(const QPixmap& g) { setGlyph(NavigateBtn::Post, g); }
    QPixmap glyphCancel() const { return glyph(NavigateBtn::Cancel); }
    void setGlyphCancel(const QPixmap& g) { setGlyph(NavigateBtn::Cancel, g); }
    QPixmap glyphRefresh() const { return glyph(NavigateBtn::Refresh); }
    void setGlyphRefresh(const QPixmap& g) { setGlyph(NavigateBtn::Refresh, g); }

    // The data source of the eight actions and the list that receives them.
    data::DataSource* dataSourceAct() const { return m_sourceAct; }
    void setDataSourceAct(data::DataSource* source);
    ActionList* actionList() const { return m_actionList; }
    void setActionList(ActionList* list);
    // When off, the actions are bound to neither.
    bool oldCreator() const { return m_oldCreator; }
    void setOldCreator(bool on) { m_oldCreator = on; }
    // The navigator's actions: first, prior, next, last, insert, delete, post, cancel.
    QList<DataSetAction*> actions() const { return m_actions; }
    // The form carries its own command for this button: the navigator's action
    // stays off the action list, so that its key has one owner in the window.
    void leaveActionToForm(NavigateBtn kind);

    // Whether the last visible button lies left of the first visible one.
    bool isMirrored() const;

    QSize sizeHint() const override;
    // A layout short of room may narrow the buttons but never flattens them.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createButtons();
    void createActions();
    void bindActions();
    void layoutButtons();
    void mirrorPositions();
    void swapDirectionGlyphs();
    void updateButtons();
    void buttonClicked(NavigateBtn which);
    QList<QToolButton*> visibleButtons() const;

    std::array<QToolButton*, navigateButtonCount> m_buttons{};
    std::array<QPixmap, navigateButtonCount> m_glyphs;
    DataSourceWatch m_watch;
    QPointer<data::DataSource> m_sourceAct;
    QPointer<ActionList> m_actionList;
    QPointer<ActionList> m_boundList;
    QList<DataSetAction*> m_actions;
    QList<NavigateBtn> m_leftToForm;
    bool m_confirmDelete = true;
    bool m_oldCreator = true;
};

} // namespace zv
