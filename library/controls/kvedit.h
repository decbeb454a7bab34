#pragma once

#include "library/controls/buttonedit.h"

#include <QLineEdit>

namespace zv {

// The plain button edit: its text never holds a line break, and a click on the
// button is reported as btnClick of the edit.
class TKvBtnEdit : public ButtonEdit<QLineEdit>
{
    Q_OBJECT
    Q_PROPERTY(int buttonWidht READ buttonWidth WRITE setButtonWidth)
    Q_PROPERTY(QString about READ about)
public:
    explicit TKvBtnEdit(QWidget* parent = nullptr);
    QString about() const { return QStringLiteral("s1.04"); }

signals:
    void btnClick();

protected:
    void editButtonClicked() override { emit btnClick(); }

private:
    void dropLineBreaks();
};

// A masked edit for a time of day, "hh:mm" or "hh:mm:ss". Leaving it tidies what
// was typed; a blank hour means no time, read as the empty time 1.0.
class TKvTimeEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QChar timeSeperator READ timeSeperator WRITE setTimeSeperator)
    Q_PROPERTY(QChar maskChar READ maskChar WRITE setMaskChar)
    Q_PROPERTY(TKvTimeFormat timeFormat READ timeFormat WRITE setTimeFormat)
    Q_PROPERTY(double time READ time WRITE setTime)
    Q_PROPERTY(QString about READ about)
public:
    enum TKvTimeFormat { AtfSSDD, AtfSSDDSS };
    Q_ENUM(TKvTimeFormat)

    // One whole day: the value of a time edit that holds no time.
    static constexpr double emptyTime = 1.0;

    explicit TKvTimeEdit(QWidget* parent = nullptr);

    QChar timeSeperator() const { return m_separator; }
    void setTimeSeperator(QChar separator);
    QChar maskChar() const { return m_maskChar; }
    void setMaskChar(QChar maskChar);
    TKvTimeFormat timeFormat() const { return m_format; }
    void setTimeFormat(TKvTimeFormat format);
    QString about() const { return QStringLiteral("s1.03"); }

    // The text with a blank in every position not filled in, e.g. " 7: 3".
    QString maskedText() const;
    void setMaskedText(const QString& text);

    // The time of day as a fraction of a day, or emptyTime. Reading works on a
    // tidied copy of the text, so it never fails on what the user is typing.
    double time() const;
    // Shows the time of day of `value` (its fraction of a day), or blanks for
    // emptyTime. The text is not tidied afterwards.
    void setTime(double value);

    // Tidies the text as leaving the edit does.
    void tidy();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void rebuildMask();

    QChar m_separator = QLatin1Char(':');
    QChar m_maskChar = QLatin1Char('_');
    TKvTimeFormat m_format = AtfSSDD;
};

} // namespace zv
