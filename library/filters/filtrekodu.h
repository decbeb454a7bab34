#pragma once

#include <QDate>
#include <QObject>
#include <QString>

// The filter code of the filter editors: an empty text, or a SQL condition that
// begins with " AND " and is appended to the WHERE part of a list query.
namespace zv::filters {
Q_NAMESPACE

// How the values typed into an edit are compared: as quoted texts, or as
// numbers written unquoted.
enum TFieldType { FtString, ftInteger };
Q_ENUM_NS(TFieldType)

enum TFilterType {
    ftEsit,
    ftKucuk,
    ftBuyuk,
    ftEsitDegil,
    ftKucukEsit,
    ftBuyukEsit,
    ftLike1,
    ftNotLike1,
    ftLike2,
    ftNotLike2,
    ftIsNull,
    ftIsNotNull
};
Q_ENUM_NS(TFilterType)

enum TDateFilterType { dftEsit, dftKucuk, dftBuyuk, dftEsitDegil, dftKucukEsit, dftBuyukEsit, dftIsNull, dftIsNotNull };
Q_ENUM_NS(TDateFilterType)

// Which side of a text comparison is upper-cased: none, the field, the value, both.
enum TKVFSQLUpperType { sutYok, sutVT, sutSART, sutVTSART };
Q_ENUM_NS(TKVFSQLUpperType)

// The condition for one text typed into an edit or a free-text combo. The text
// is split on the separator into values (blank parts dropped, the others kept as
// typed); several values are joined with OR (AND for the negative comparisons)
// inside parentheses. Text values are written as SQL literals whatever they
// hold; ftLike2 and ftNotLike2 ("contains") find a typed "%" or "_" as typed,
// as ftLike1 and ftNotLike1 ("starts with") do. For ftInteger a value that is a plain number is written unquoted and
// any other value as a quoted literal, so typed text never becomes SQL of its own. IS NULL and IS NOT NULL ignore the
// text. Empty when the field is blank or no value remains.
QString FiltreKoduOlustur(const QString& field, const QString& text, QChar separator, const QString& collation,
                          TFieldType fieldType, TFilterType filterType, TKVFSQLUpperType upperType);

// Whether every value of the text is one the field can hold, so that the
// condition never fails in the database: for ftInteger (other than the LIKE
// comparisons) a plain number whose whole part fits in 64 bits; for text at
// most `length` characters when `length` is above zero.
bool FiltreDegeriUygun(const QString& text, QChar separator, TFieldType fieldType, TFilterType filterType, int length);

// The comparison operator of a date, time or number filter ("=", "<", ...);
// empty for the IS NULL forms.
QString dateOperator(TDateFilterType type);

// A date as the filters write it: day, English month abbreviation and year
// without leading zeros ("5.Jan.2011").
QString filterDateText(const QDate& date);
// A time of day given as a fraction of a day: hours, minutes and seconds
// without leading zeros ("9.5.0").
QString filterTimeText(double dayFraction);

} // namespace zv::filters
