#pragma once

#include <QString>

#include <stdexcept>

// The reversible cipher of the personnel passwords stored in PERSONEL.USERPWD.
//
// The text's code page 1254 bytes are enciphered byte by byte: each byte plus the
// next byte of a fixed 18-byte key, modulo 256, the key starting again after its
// last byte. The enciphered bytes may hold CR and LF, so the stored form writes
// every CR as "|^13|" and every LF as "|^10|". The key is the same in every
// installation: a stored password is readable only with the key that wrote it.
namespace zv::app {

// A password holds a character that code page 1254 has no byte for, so it
// cannot be stored as it was typed.
class SifreSaklanamaz : public std::invalid_argument
{
public:
    SifreSaklanamaz();
};

// True when every character of the text has a code page 1254 byte, so that
// SifreEncode stores it exactly. Forms check this before they store a password.
bool SifreSaklanabilir(const QString& text);

// What a form says when it refuses a password that is not storable.
QString SaklanamayanSifreMetni();

// The stored form of a password. Throws SifreSaklanamaz for a text that is not
// storable: a password is never stored as something else (an empty text would
// let anyone in).
QString SifreEncode(const QString& text);

// The password of a stored form; the empty text when it cannot be deciphered.
QString SifreDecode(const QString& stored);

} // namespace zv::app
