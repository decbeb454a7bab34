#pragma once

#include <QString>

// The reversible cipher of the personnel passwords stored in PERSONEL.USERPWD.
//
// The text's code page 1254 bytes are enciphered byte by byte: each byte plus the
// next byte of a fixed 18-byte key, modulo 256, the key starting again after its
// last byte. The enciphered bytes may hold CR and LF, so the stored form writes
// every CR as "|^13|" and every LF as "|^10|". The key is the same in every
// installation: a stored password is readable only with the key that wrote it.
namespace zv::app {

// The stored form of a password; the empty text when it cannot be enciphered
// (a character outside code page 1254).
QString SifreEncode(const QString& text);

// The password of a stored form; the empty text when it cannot be deciphered.
QString SifreDecode(const QString& stored);

} // namespace zv::app
