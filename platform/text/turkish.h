#pragma once

#include <QString>
#include <QStringView>

// Turkish letter case and folding. Qt's own case mapping knows nothing of the
// dotted and dotless i: in Turkish "i" goes up to "İ" and "I" down to "ı".
namespace zv::text {

// Upper case in Turkish: "i" -> "İ", "ı" -> "I", every other character by its
// own upper case. A character keeps its form when its other case has no place
// in code page 1254, so the text stays storable; the length never changes.
QString turkishUpper(QStringView text);

// Upper case of the Turkish alphabet only: "i" -> "İ", "ı" -> "I", ç ğ ö ü ş
// to their capitals and a to z to A to Z; every other character stays as it is
// (the capitals, digits, signs and letters of other alphabets).
QChar turkishUpperLetter(QChar ch);
QString turkishUpperLetters(QStringView text);

// Lower case in Turkish: "I" -> "ı", "İ" -> "i", the others as above.
QString turkishLower(QStringView text);

// The Turkish letters Ç Ğ Ö Ü İ Ş ç ğ ö ü ı ş turned into their plain Latin
// letters C G O U I S c g o u i s; every other character stays.
QString foldTurkish(QStringView text);

// Names compared without regard to case: equal either under Qt's case folding
// or in Turkish upper case (so "userpwd" finds "USERPWD" and "şifre" "ŞİFRE").
bool sameTextIgnoringCase(QStringView a, QStringView b);

// Texts compared in Turkish alphabetical order without regard to case: digits
// and signs first, then A B C Ç D E F G Ğ H I İ J K L M N O Ö P Q R S Ş T U Ü V
// W X Y Z, then the other characters; texts equal so far compare by their code
// points, so the order is total. Negative, zero or positive, like compare().
int compareTurkish(QStringView a, QStringView b);

} // namespace zv::text
