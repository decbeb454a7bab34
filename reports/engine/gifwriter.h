#pragma once

#include <QImage>
#include <QString>

// Writes a picture as a GIF file (87a, one image, a 256-entry colour table,
// LZW compressed), for the page pictures of e-mailed reports: the platform's
// image writers have no GIF. False when the file cannot be written.
namespace zv::reports {

bool writeGif(const QImage& image, const QString& path);
// The bytes of the GIF file for the picture.
QByteArray gifBytes(const QImage& image);

} // namespace zv::reports
