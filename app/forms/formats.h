#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace zv::data {
class Field;
}

// The number and money display formats of the forms, and the formatter that
// shows a number through such a format with Turkish separators ("." groups the
// thousands, "," marks the decimals).
namespace zv::forms {

// Set at login from the settings row (money decimals and symbol).
inline qint16 OndalikHane = 0;
inline QString SayiFormati; // ",0.00;-,0.00" for two decimals
inline QString ParaFormati; // ",0.00' TL';-,0.00' TL'" for two decimals and TL

// Stores the decimals and builds SayiFormati from them (at most five decimal
// places, none for 0 or less) and, when a symbol is given, ParaFormati with the
// symbol after a blank as a quoted text.
void ParaFormatiAyarla(int decimals, const QString& symbol);

// The text of a value in a classic format pattern: up to three sections
// "positive;negative;zero"; "0" a digit always shown, "#" a digit shown when
// there is one, the first "." the decimal separator, "," anywhere thousands
// grouping; text between single or double quotes, in which a doubled quote
// stands for one quote, and any other character appear as they stand. A
// negative section shows the value without its sign; without one, a minus goes
// in front. A value that rounds to zero takes the zero section when there is
// one, else the positive one. An empty pattern gives the value's plain text.
QString formatFloat(QStringView pattern, double value);

// Shows the field's numbers through the pattern (its display format); the text
// to edit stays the plain number, and NULL shows empty.
void setFieldFormat(zv::data::Field& field, const QString& pattern);

} // namespace zv::forms
