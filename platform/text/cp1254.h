#pragma once

#include <QByteArray>
#include <QString>

// Windows code page 1254 (Turkish), the encoding of every settings, layout and
// shortcut file and of the databases' WIN1254 text. The table is bijective: the
// bytes that the code page leaves unassigned map to the C1 control characters of
// the same number, so any byte string survives a round trip through QString.
namespace zv::text {

QString fromCp1254(const QByteArray& bytes);
QByteArray toCp1254(const QString& text);

// The character that one byte stands for, and the byte of one character;
// a character outside the code page becomes '?'.
QChar cp1254ToChar(unsigned char byte);
char charToCp1254(QChar ch);

} // namespace zv::text
