#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>

namespace zv {

// A list of pictures of one size that controls refer to by index (button glyphs,
// header pictures, menu images). Controls listen to `changed` to repaint and hold
// the list through a QPointer, so a deleted list reads as none.
class ImageList : public QObject
{
    Q_OBJECT
public:
    explicit ImageList(QSize imageSize = QSize(16, 16), QObject* parent = nullptr);

    QSize imageSize() const { return m_size; }
    int count() const { return int(m_images.size()); }
    // The picture at `index`, or a null pixmap when there is none.
    QPixmap pixmap(int index) const;

    int add(const QPixmap& image);
    void replace(int index, const QPixmap& image);
    void remove(int index);
    void clear();

signals:
    void changed();

private:
    QSize m_size;
    QList<QPixmap> m_images;
};

} // namespace zv
