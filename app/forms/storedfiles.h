#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QLabel;

namespace zv::data {
class Field;
}

// Files kept in the stored-file table DOSYA of DOSYA.FDB (the company logo and
// the like): each file is one zlib stream in DOSYA.FILEDATA, and pictures come
// back as images to show.
namespace zv::forms {

// The picture classes a stored picture may be, in the order AkistanResimOku
// tries them.
enum class ResimSinifi { Jpeg, Metafile, Icon, Gif, Bitmap };

// Stores a file into the current (newRecord false) or a new appended (newRecord
// true) record of the data set of fileData, the blob field FILEDATA of a DOSYA
// data set (D_Genel->DosyaKayit_Ds), and posts it; the data set is opened first
// when it is closed. FILEDATA takes the whole file as one zlib stream (default
// level), DOSYAADI the file name without its folder, BAGKODU the owner code when
// one is given. A bitmap (".bmp", any case) is stored as JPEG instead, encoded
// in memory, and its stored name gets the extension ".jpg"; nothing is written
// beside the source file. Every failure (missing file, unreadable bitmap,
// database) is raised to the caller.
void DosyaSakla(const QString& fileName, const QString& ownerCode, data::Field& fileData, bool newRecord);

// Inflates the stored file of the blob field and answers its bytes (empty for
// an empty field). When the stored file name is a picture name (ResimDosyasiMi)
// and a control is given, the control drops what it shows and shows the picture
// (AkistanResimOku), or nothing when the bytes are not a picture of a known
// kind. Damaged stored data raises std::runtime_error. Makes sure Temp/ exists.
QByteArray DosyaCikar(const QString& storedName, QLabel* control, const data::Field& fileData);

// True for names ending in ".jpg", ".bmp" or ".gif" (any case).
bool ResimDosyasiMi(const QString& fileName);

// The picture that the first of the classes JPEG, metafile, icon, GIF, bitmap
// (in this order) can read from the bytes; a null image when none can. The class
// that read it goes to readAs when given.
QImage AkistanResimOku(const QByteArray& bytes, ResimSinifi* readAs = nullptr);

// The bytes read as a picture of that class (JPEG through libjpeg); a null image
// when they are not one. Metafiles cannot be drawn here: that class never reads.
QImage GrafikOku(ResimSinifi pictureClass, const QByteArray& bytes);

// The whole of the bytes as one zlib stream (RFC 1950, default level), and back.
// Inflating raises std::runtime_error for data that is not a complete stream.
QByteArray zlibSikistir(const QByteArray& bytes);
QByteArray zlibAc(const QByteArray& compressed);

} // namespace zv::forms
