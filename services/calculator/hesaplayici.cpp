#include "services/calculator/hesaplayici.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zv::calculator {

QString ekranMetni(const QString& value)
{
    const QString text = value.left(Hesaplayici::kEnUzun);
    if (text.trimmed() == QStringLiteral("0"))
        return text;
    const qsizetype comma = text.indexOf(u',');
    QString whole = comma < 0 ? text : text.left(comma);
    QString sign;
    if (whole.startsWith(u'-')) {
        sign = QStringLiteral("-");
        whole.remove(0, 1);
    }
    // Only digits are grouped: "Hata" and exponents stay as they are.
    const bool digits = std::all_of(whole.cbegin(), whole.cend(), [](QChar c) { return c.isDigit(); });
    for (qsizetype i = whole.size() - 3; digits && i > 0; i -= 3)
        whole.insert(i, u'.');
    QString result = sign + whole;
    if (comma >= 0)
        result += text.mid(comma);
    return result;
}

QString sayiMetni(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', u',');
    text.replace(u'e', u'E');
    return text;
}

double sayiDegeri(const QString& text)
{
    QString plain = text.trimmed();
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' geçerli bir sayı değil.").arg(text).toStdString());
    return value;
}

void Hesaplayici::yeniDegerBasla()
{
    if (m_mod == Sonuc) {
        m_deger = QStringLiteral("0");
        m_mod = Giris;
    }
}

void Hesaplayici::rakam(QChar digit)
{
    if (m_mod == Hata)
        return;
    yeniDegerBasla();
    if (ekran() == QStringLiteral("0"))
        m_deger.clear();
    if (m_deger.size() < kEnUzun)
        m_deger += digit;
}

void Hesaplayici::virgul()
{
    if (m_mod == Hata)
        return;
    yeniDegerBasla();
    if (!m_deger.contains(u',') && m_deger.size() < kEnUzun)
        m_deger += u',';
}

void Hesaplayici::geriSil()
{
    if (m_mod == Hata)
        return;
    yeniDegerBasla();
    if (ekran().size() > 1)
        m_deger.chop(1);
    else
        m_deger = QStringLiteral("0");
}

void Hesaplayici::seritSatiri(const QString& previous, QChar op, const QString& value, const QString& result)
{
    m_serit.append(ekranMetni(previous) + u' ' + op + u' ' + ekranMetni(value) + QStringLiteral(" = ")
                   + ekranMetni(result));
}

void Hesaplayici::islem(QChar op)
{
    if (m_mod == Hata)
        return;
    if (m_mod == Giris) {
        const bool computes = m_islem == u'+' || m_islem == u'-' || m_islem == u'*' || m_islem == u'/';
        double value = sayiDegeri(m_deger);
        const double previous = computes ? sayiDegeri(m_onceki) : 0;
        m_mod = Sonuc;
        if (op == u'%') {
            if (m_islem == u'*' || m_islem == u'/')
                value = value / 100;
            else if (m_islem == u'+' || m_islem == u'-')
                value = value * previous / 100;
            if (computes)
                m_deger = sayiMetni(value);
        }
        if (computes) {
            if (m_islem == u'/' && value == 0) {
                m_deger = QStringLiteral("Hata");
                m_mod = Hata;
                return;
            }
            double result = 0;
            switch (m_islem.unicode()) {
            case u'+':
                result = previous + value;
                break;
            case u'-':
                result = previous - value;
                break;
            case u'*':
                result = previous * value;
                break;
            default:
                result = previous / value;
                break;
            }
            const QString resultText = sayiMetni(result);
            seritSatiri(m_onceki, m_islem, m_deger, resultText);
            m_deger = resultText;
        }
    }
    m_onceki = m_deger;
    m_islem = op;
    if (sonucBildir)
        sonucBildir(m_deger);
}

void Hesaplayici::karekok()
{
    if (m_mod == Hata)
        return;
    const double value = sayiDegeri(m_deger);
    if (value < 0)
        throw std::runtime_error(QStringLiteral("Negatif sayının karekökü alınamaz: %1").arg(ekran()).toStdString());
    m_deger = sayiMetni(std::sqrt(value));
}

void Hesaplayici::sil()
{
    if (m_mod == Hata)
        return;
    m_deger = QStringLiteral("0");
}

void Hesaplayici::sifirla()
{
    m_deger = QStringLiteral("0");
    m_onceki = QStringLiteral("0");
    m_islem = QChar();
    m_mod = Giris;
    m_serit.clear();
}

void Hesaplayici::hafizayaEkle()
{
    if (m_mod != Hata)
        m_hafiza += sayiDegeri(m_deger);
}

void Hesaplayici::hafizadanCikar()
{
    if (m_mod != Hata)
        m_hafiza -= sayiDegeri(m_deger);
}

void Hesaplayici::hafizayiGoster()
{
    if (m_mod != Hata)
        m_deger = sayiMetni(m_hafiza);
}

void Hesaplayici::hafizayiSifirla()
{
    if (m_mod != Hata)
        m_hafiza = 0;
}

} // namespace zv::calculator
