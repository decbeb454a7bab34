#include "library/controls/imagelist.h"

namespace zv {

ImageList::ImageList(QSize imageSize, QObject* parent)
    : QObject(parent)
    , m_size(imageSize)
{}

QPixmap ImageList::pixmap(int index) const
{
    return index >= 0 && index < count() ? m_images.at(index) : QPixmap();
}

int ImageList::add(const QPixmap& image)
{
    m_images.append(image);
    emit changed();
    return count() - 1;
}

void ImageList::replace(int index, const QPixmap& image)
{
    if (index < 0 || index >= count())
        return;
    m_images[index] = image;
    emit changed();
}

void ImageList::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    m_images.removeAt(index);
    emit changed();
}

void ImageList::clear()
{
    if (m_images.isEmpty())
        return;
    m_images.clear();
    emit changed();
}

} // namespace zv
