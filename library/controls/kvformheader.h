#pragma once

#include "library/controls/imagelist.h"

#include <QAction>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPointer>

namespace zv {

// The coloured title bar at the top of a form: a horizontal 50-band gradient, the
// form's title in a large font and, at the left, a picture of an image list or a
// round bullet. It can take title and picture from the menu item that opens the
// form, and tells listeners when either changes.
class TKVFormHeader : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QFont titleFont READ titleFont WRITE setTitleFont)
    Q_PROPERTY(QColor titleFontColor READ titleFontColor WRITE setTitleFontColor)
    Q_PROPERTY(int imageIndex READ imageIndex WRITE setImageIndex NOTIFY imageIndexChanged)
    Q_PROPERTY(QString about READ about)
public:
    // A menu item (an action) carries the index of its picture in the program's
    // image list as this dynamic property; without it the item has no picture.
    static constexpr const char* imageIndexProperty = "ImageIndex";

    explicit TKVFormHeader(QWidget* parent = nullptr);

    QColor startColor() const { return m_startColor; }
    void setStartColor(const QColor& colour);
    QColor endColor() const { return m_endColor; }
    void setEndColor(const QColor& colour);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);
    QColor titleFontColor() const { return m_titleColour; }
    void setTitleFontColor(const QColor& colour);
    ImageList* imageList() const { return m_imageList; }
    void setImageList(ImageList* list);
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    QAction* menuItem() const { return m_menuItem; }
    // Takes the item's picture index and its text without "&" as the title.
    void setMenuItem(QAction* item);
    QString about() const { return QStringLiteral("s1.02"); }

    // Copies the other header's colours (title font colour, start and end colour)
    // and, with `withImages`, its image list and index, without repainting.
    void AssignComponent(const TKVFormHeader* other, bool withImages);

    QSize sizeHint() const override;

signals:
    void titleChanged();
    void imageIndexChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void repaintIfVisible();

    QColor m_startColor;
    QColor m_endColor;
    QString m_title;
    QFont m_titleFont;
    QColor m_titleColour;
    QPointer<ImageList> m_imageList;
    int m_imageIndex = -1;
    QPointer<QAction> m_menuItem;
};

} // namespace zv
