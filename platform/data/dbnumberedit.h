#pragma once

#include "platform/data/dblineedit.h"

namespace zv::data {

// A number edit bound to a numeric field: right-aligned, it shows the field's
// display text (its display format) and the plain number while it has the
// focus. What the user types is read by the separators of the display formats
// (displayFormats()), the ones the display uses: with a decimal comma, "1.500"
// is one thousand five hundred. The keypad's decimal key types the decimal
// point, and entering the edit selects its whole text, so that typing replaces
// the number shown. value() is the number the edit holds now, typed input included, so
// that a form can compute with what the user is typing. changed() is emitted on
// every change of the shown number, whether typed or coming from the field.
class DBNumberEdit : public DBLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)

public:
    explicit DBNumberEdit(QWidget* parent = nullptr);

    // Decimal places the user may type (-1: any).
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    // The typed number while the user has typed something not yet stored,
    // else the field's value; 0 for an empty or unreadable text or no field.
    double value() const;
    // Stores the value into the field (the data set must be editing).
    void setValue(double value);

signals:
    void changed();

protected:
    QString editText(const Field& field) const override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void textWasChanged();

    int m_decimals = -1;
    double m_lastValue = 0;
    bool m_lastValid = false;
};

// The number in a text as people type it, by the separators of the display
// formats: with "," decimals and "." grouping, "1234,5", "1.234,5" and
// "1.500" (1500); false when it is not a number.
bool parseTypedNumber(const QString& text, double& result);
// A number as the edit shows it for typing: no grouping, the decimal point of
// the display formats.
QString typedNumberText(double value);

} // namespace zv::data
