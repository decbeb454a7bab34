#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv::calculator {

// The shown form of a value: at most its first 15 characters, the digits of
// the whole part grouped by three with "." (a minus sign stays in front), then
// "," and the decimals when the value has a ","; a value that reads "0" stays
// as it is, and so does a whole part that is not all digits ("Hata").
QString ekranMetni(const QString& value);

// The desk calculator's arithmetic: the value being entered or shown (text with
// "," as decimal separator, at most 15 characters as typed), the previous value,
// the pending operator, the mode, the memory and the tape of operations.
//
// Values that are not numbers (a lone "-" left by Backspace) and the square
// root of a negative value raise std::runtime_error; the state stays as it was.
class Hesaplayici
{
public:
    enum Mod { Giris = 0, Sonuc = 1, Hata = 2 };
    static constexpr int kEnUzun = 15;

    QString deger() const { return m_deger; }
    QString ekran() const { return ekranMetni(m_deger); }
    Mod mod() const { return m_mod; }
    // The pending operator: none (a null character), '+', '-', '*', '/', '%'
    // or '=' for Enter.
    QChar bekleyenIslem() const { return m_islem; }
    double hafiza() const { return m_hafiza; }
    const QStringList& serit() const { return m_serit; }

    // Told of the value each operator key leaves, to copy it to the clipboard.
    std::function<void(const QString&)> sonucBildir;

    void rakam(QChar digit);
    void virgul();
    void geriSil();
    // '+', '-', '*', '/', '%' or '=' (Enter).
    void islem(QChar op);
    void karekok();
    // Delete: the value becomes "0".
    void sil();
    // Value and previous "0", no pending operator, entering; the tape emptied.
    void sifirla();
    void hafizayaEkle();
    void hafizadanCikar();
    void hafizayiGoster();
    void hafizayiSifirla();

private:
    void yeniDegerBasla();
    void seritSatiri(const QString& previous, QChar op, const QString& value, const QString& result);

    QString m_deger = QStringLiteral("0");
    QString m_onceki = QStringLiteral("0");
    QChar m_islem;
    Mod m_mod = Giris;
    double m_hafiza = 0;
    QStringList m_serit;
};

// A number in the calculator's text form: up to 15 significant digits, ","
// as decimal separator.
QString sayiMetni(double value);
// The value of a calculator text; std::runtime_error when it is not a number.
double sayiDegeri(const QString& text);

} // namespace zv::calculator
