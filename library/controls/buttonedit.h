#pragma once

#include "library/controls/kvwinbutton.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>

namespace zv {

// The owner-drawn button that sits inside a button edit.
class TKvEditButton : public TKvWinButton
{
    Q_OBJECT
    Q_PROPERTY(TGlyphKind glyphKind READ glyphKind WRITE setGlyphKind)
public:
    enum TGlyphKind { gkCustom, gkDefault };
    Q_ENUM(TGlyphKind)

    explicit TKvEditButton(QWidget* parent = nullptr);

    TGlyphKind glyphKind() const { return m_glyphKind; }
    // gkDefault gives the button the shared "open folder" glyph.
    void setGlyphKind(TGlyphKind kind);

private:
    TGlyphKind m_glyphKind = gkCustom;
};

QString withoutLineBreaks(QString text);

namespace buttonedit {

// Names, colours and empties the embedded button as every button edit has it.
void prepareButton(TKvEditButton& button);
// Puts the button at the right-hand end inside the frame and keeps the text
// clear of it.
void layoutButton(QLineEdit& edit, TKvEditButton& button, int width);
// Replaces the selection with the clipboard's text less its CR and LF characters;
// the caret ends after the text actually inserted. A read-only edit takes nothing.
void pasteWithoutLineBreaks(QLineEdit& edit);
// The edit's own context menu, whose Paste drops line breaks too.
void showContextMenu(QLineEdit& edit, const QPoint& globalPosition);
// Whether arriving this way selects the whole text (not by a click, nor on
// returning from a menu or another window).
bool selectsAllOn(Qt::FocusReason reason);

} // namespace buttonedit

// A one-line edit of type Edit with a button inside its right-hand end. Enter
// never reaches the parent, and pasting drops the clipboard text's line breaks.
// The plain and the data-aware button edits are made of it.
template <class Edit>
class ButtonEdit : public Edit
{
public:
    explicit ButtonEdit(QWidget* parent = nullptr)
        : Edit(parent)
        , m_button(new TKvEditButton(this))
    {
        buttonedit::prepareButton(*m_button);
        QObject::connect(m_button, &TKvWinButton::clicked, this, [this] { editButtonClicked(); });
        buttonedit::layoutButton(*this, *m_button, m_buttonWidth);
    }

    TKvEditButton* kvWinButton() const { return m_button; }
    int buttonWidth() const { return m_buttonWidth; }
    // The button shows when the width is above 1 pixel.
    void setButtonWidth(int width)
    {
        m_button->setVisible(width > 1);
        if (width == m_buttonWidth)
            return;
        m_buttonWidth = width;
        buttonedit::layoutButton(*this, *m_button, m_buttonWidth);
    }
    // Whether the whole text is selected when the focus arrives other than by a click.
    bool autoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }
    void pasteWithoutLineBreaks() { buttonedit::pasteWithoutLineBreaks(*this); }

protected:
    virtual void editButtonClicked() {}

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Paste)) {
            pasteWithoutLineBreaks();
            event->accept();
            return;
        }
        Edit::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
    void contextMenuEvent(QContextMenuEvent* event) override { buttonedit::showContextMenu(*this, event->globalPos()); }
    void focusInEvent(QFocusEvent* event) override
    {
        Edit::focusInEvent(event);
        if (m_autoSelect && buttonedit::selectsAllOn(event->reason()))
            this->selectAll();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        Edit::resizeEvent(event);
        buttonedit::layoutButton(*this, *m_button, m_buttonWidth);
    }

private:
    TKvEditButton* m_button;
    int m_buttonWidth = 21;
    bool m_autoSelect = true;
};

} // namespace zv
