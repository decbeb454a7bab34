#pragma once

#include "library/controls/imagelist.h"

#include <QPixmap>
#include <QPointer>
#include <QToolButton>

namespace zv {

// A flat tool button whose glyph is a picture of an image list.
class TKvSpeedButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(int imageIndex READ imageIndex WRITE setImageIndex)
public:
    explicit TKvSpeedButton(QWidget* parent = nullptr);

    ImageList* imageList() const { return m_imageList; }
    void setImageList(ImageList* list);
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    // The picture the button shows; null without one.
    QPixmap glyph() const { return m_glyph; }

private:
    void refreshGlyph();

    QPointer<ImageList> m_imageList;
    int m_imageIndex = -1;
    QPixmap m_glyph;
};

} // namespace zv
