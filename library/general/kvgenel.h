#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QImage;
class QWidget;

namespace zv::image {
class JpegImage;
}
namespace zv::fb {
class Transaction;
}
namespace zv::data {
class Query;
class SqlDataSet;
} // namespace zv::data

namespace zv::general {

// General helpers of the library: record counts and queries for lists, Turkish
// upper-casing for searches, picture loading and conversion, the splash text
// layer and Enter as Tab.

// The Turkish upper case of one code page 1254 sign: "i" becomes "İ", "ı" becomes
// "I", ç ğ ö ü ş their capitals, the apostrophe the sign 0 (so that searches
// compare it alike on both sides), a-z A-Z; every other sign stays.
QChar BuyukKarakter(QChar sign);

// BuyukKarakter applied to every sign; the length is unchanged.
QString BuyukHarfCevir(const QString& text);

// Loads a picture file into a JPEG image by its extension (.bmp, .gif converted;
// .jpg/.jpeg taken as they are). A missing file or an unknown extension is told
// through the information box and leaves the image unchanged; a damaged picture
// raises std::runtime_error.
void ResimYukle(const QString& fileName, zv::image::JpegImage& image);

// When the source exists and is a ".bmp" file, writes it as JPEG to the target
// (the encoder's default quality); otherwise does nothing.
void BmpJpegCevir(const QString& sourceFile, const QString& targetFile);

// Draws a text layer over a picture: bold, centred horizontally at the given row,
// a grey shadow two pixels down and right, white text, blended with the opacity
// (0 to 255).
void YaziKatmaniEkle(QImage& picture, int row, const QString& text, const QString& fontName, int fontSize, int opacity);

// Enter as Tab: clears the key and moves the focus on from the form's focused
// control as if Tab had been pressed.
void EnterTab(QWidget* form, int& key);

// The lines of the statement that counts the rows the select lines select: the
// first line becomes "SELECT COUNT(field) FROM table" and the ORDER BY, GROUP BY
// and DESC clauses are cut off.
QStringList KayitSayisiSatirlari(const QStringList& selectLines, const QString& table, const QString& field);

// Runs the statement's execution and fetch (a caller's background run, say).
using SayimCalistirici = std::function<void(const std::function<void()>&)>;

// The count the counting lines answer, run by the runner when one is given and
// in place otherwise. A transaction that is not active is started and committed
// again. -1 when anything fails; never raises.
int KayitSayisi(const QStringList& countLines, zv::fb::Transaction& transaction, const SayimCalistirici& runner = {});

// The number of rows the data set's select statement selects, counted by the
// server with the lines KayitSayisiSatirlari makes of it.
int KayitSayisi(const zv::data::SqlDataSet& dataSet, zv::fb::Transaction& transaction, const QString& table,
                const QString& field);

// A read-only query on the transaction with the SQL text, already open; the
// database layer's error passes to the caller.
std::unique_ptr<zv::data::Query> SorguAc(const QString& sql, zv::fb::Transaction& transaction);

} // namespace zv::general
