#pragma once

#include "library/controls/imagelist.h"

#include <QAction>
#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace zv {

// A push button that draws itself completely: a raised frame, an optional banded
// gradient, a glyph beside the caption, a hover colour for the caption, a pressed
// look, a drop-down menu and a modal result that it hands to its dialog. It makes
// its clicks itself: a press dragged off the button and released outside gives no
// click, dragging back in before the release presses it again.
class TKvWinButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(bool tabStop READ tabStop WRITE setTabStop)
    Q_PROPERTY(QColor raiseCol READ raiseCol WRITE setRaiseCol)
    Q_PROPERTY(QColor overCol READ overCol WRITE setOverCol)
    Q_PROPERTY(QPixmap glpyh READ glpyh WRITE setGlpyh)
    Q_PROPERTY(TPicPos glphyAlign READ glphyAlign WRITE setGlphyAlign)
    Q_PROPERTY(int imageIndex READ imageIndex WRITE setImageIndex)
    Q_PROPERTY(int modalResult READ modalResult WRITE setModalResult)
    Q_PROPERTY(QFont grayedFont READ grayedFont WRITE setGrayedFont)
    Q_PROPERTY(QColor grayedFontColor READ grayedFontColor WRITE setGrayedFontColor)
    Q_PROPERTY(bool showCaption READ showCaption WRITE setShowCaption)
    Q_PROPERTY(TKvGradient gradient READ gradient WRITE setGradient)
    Q_PROPERTY(QColor gradStartCl READ gradStartCl WRITE setGradStartCl)
    Q_PROPERTY(QColor gradEndCl READ gradEndCl WRITE setGradEndCl)
    Q_PROPERTY(QString about READ about)

public:
    enum TPicPos { poLeft, poRight, poTop, poBottom };
    Q_ENUM(TPicPos)
    enum TKvGradient { grNone, grTopToBottom, grBottomToTop, grLeftToRight, grRightToLeft };
    Q_ENUM(TKvGradient)

    explicit TKvWinButton(QWidget* parent = nullptr);
    ~TKvWinButton() override;

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // Background colour; follows the parent's colour until set.
    QColor color() const;
    void setColor(const QColor& colour);
    QColor fontColor() const;
    void setFontColor(const QColor& colour);
    bool tabStop() const { return m_tabStop; }
    void setTabStop(bool on);

    QColor raiseCol() const { return m_raiseCol; }
    void setRaiseCol(const QColor& colour);
    QColor overCol() const { return m_overCol; }
    void setOverCol(const QColor& colour) { m_overCol = colour; }
    QPixmap glpyh() const { return m_glyph; }
    void setGlpyh(const QPixmap& glyph);
    TPicPos glphyAlign() const { return m_glyphAlign; }
    void setGlphyAlign(TPicPos align);
    ImageList* images() const { return m_images; }
    void setImages(ImageList* images);
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    QMenu* dropDownMenu() const { return m_dropDownMenu; }
    void setDropDownMenu(QMenu* menu) { m_dropDownMenu = menu; }
    QMenu* popupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu* menu) { m_popupMenu = menu; }
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }
    QFont grayedFont() const { return m_grayedFont; }
    void setGrayedFont(const QFont& font);
    // The caption colour of a disabled button.
    QColor grayedFontColor() const { return m_grayedColour; }
    void setGrayedFontColor(const QColor& colour);
    bool showCaption() const { return m_showCaption; }
    void setShowCaption(bool on);
    TKvGradient gradient() const { return m_gradient; }
    void setGradient(TKvGradient gradient);
    QColor gradStartCl() const { return m_gradStart; }
    void setGradStartCl(const QColor& colour);
    QColor gradEndCl() const { return m_gradEnd; }
    void setGradEndCl(const QColor& colour);
    QString about() const { return QStringLiteral("s1.06"); }

    // An action supplies caption, enabled state and visibility and is triggered on
    // every click.
    QAction* action() const { return m_action; }
    void setAction(QAction* action);

    bool isDown() const { return m_down; }
    QSize sizeHint() const override { return QSize(100, 30); }

    // The control that dropped `menu` last (the "pop-up component" of the menu).
    static QWidget* popupComponent(const QMenu* menu);

public slots:
    // Clears the pressed state, gives the dialog the modal result, then emits clicked.
    void click();

signals:
    void clicked();
    // A left press on an enabled button, after it went down.
    void mouseDown(const QPoint& position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The picture to draw and the size that places it (an embossed picture is
    // one pixel larger than the image it shows).
    struct Glyph
    {
        QPixmap picture;
        QSize size;
    };

    bool canTakeFocus() const;
    void press(const QPoint& position);
    void pointerInside(bool inside);
    void releaseStates();
    void popUp(QMenu* menu, const QPoint& globalPosition);
    void dropDown();
    void syncFromAction();
    Glyph drawnGlyph() const;
    QColor captionColour(const QColor& enabledColour) const;
    void drawContent(QPainter& painter, int offset, const QColor& captionColour) const;
    void drawFrame(QPainter& painter) const;

    QString m_caption;
    bool m_tabStop = true;
    QColor m_raiseCol;
    QColor m_overCol;
    QPixmap m_glyph;
    TPicPos m_glyphAlign = poLeft;
    QPointer<ImageList> m_images;
    int m_imageIndex = -1;
    QPointer<QMenu> m_dropDownMenu;
    QPointer<QMenu> m_popupMenu;
    int m_modalResult = 0;
    QFont m_grayedFont;
    QColor m_grayedColour;
    bool m_showCaption = true;
    TKvGradient m_gradient = grNone;
    QColor m_gradStart;
    QColor m_gradEnd;
    QPointer<QAction> m_action;
    bool m_down = false;
    bool m_tracking = false;
    bool m_hover = false;
};

} // namespace zv
