#pragma once

#include <QChar>
#include <QList>
#include <QString>

// Edit masks of installation numbers (ISLEMTUR.TESISAT_NO_MASK). They are stored
// in the classic masked-edit syntax, "pattern;save literals;blank", and shown
// through Qt's input masks, whose placeholders differ: a required digit is "0"
// in the stored syntax and "9" in Qt's, an optional digit "9" and "0".
//
// Stored pattern signs and what they become:
//   0 required digit -> 9        9 optional digit -> 0      # digit or sign -> #
//   L required letter -> A       l optional letter -> a
//   A required letter or digit -> N                          a optional -> n
//   C required any sign -> X     c optional -> x
//   > upper case, < lower case -> the same; "<>" case off -> !
//   ! (blanks trimmed at the front) -> left out: Qt's masks have no such switch
//   _ a blank shown in the text -> the literal " "
//   \ the next sign is literal; every other sign is literal (escaped for Qt when
//   it is one of Qt's mask signs). A literal ";" cannot stand in a Qt mask and
//   is left out.
// The second part is "0" when the literal signs are not kept in the value (any
// other text keeps them); the third part is the blank sign, "_" when empty.
namespace zv::records {

struct EditMask
{
    // One shown place of the masked text: a literal sign, or a place for input.
    struct Place
    {
        bool literal = false;
        QChar sign;
    };

    // The Qt input mask with ";" and the blank sign; empty for no mask.
    QString inputMask;
    bool saveLiterals = true;
    QChar blank = QLatin1Char('_');
    QList<Place> places;

    bool isEmpty() const { return inputMask.isEmpty(); }
};

// Reads a stored edit mask; an empty pattern gives an empty mask.
EditMask MaskeCevir(const QString& storedMask);

// The Qt input mask of a stored edit mask (empty when there is none).
QString QtGirisMaskesi(const QString& storedMask);

// The text a masked edit shows for a stored value. With literals kept, the value
// is read place by place (a blank in it is an empty place); without them, its
// signs fill the input places in order.
QString MaskeliMetin(const EditMask& mask, const QString& value);

// The value to store for the text a masked edit shows: with literals kept, the
// text with empty places as blanks; without them, the input places alone. The
// trailing blanks are cut off, and a text without any input gives an empty value.
QString MaskeDegeri(const EditMask& mask, const QString& shownText);

} // namespace zv::records
