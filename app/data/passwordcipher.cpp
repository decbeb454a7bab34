#include "app/data/passwordcipher.h"

#include "platform/text/cp1254.h"

#include <array>
#include <optional>

namespace zv::app {
namespace {

// 17 printable characters and the control character 26.
constexpr std::array<unsigned char, 18> kKey = {'Z', '7', 'L', 'V', '-', 'Q', 'N', '4', 'R',
                                                '+', 'K', '2', 'T', 'B', '8', 'X', 'D', 26};

const QString kCrEscape = QStringLiteral("|^13|");
const QString kLfEscape = QStringLiteral("|^10|");

// The code page 1254 bytes of the text; nothing when a character has no byte.
std::optional<QByteArray> bytesOf(const QString& text)
{
    QByteArray bytes = text::toCp1254(text);
    if (text::fromCp1254(bytes) != text)
        return std::nullopt;
    return bytes;
}

// Adds (sign 1) or subtracts (sign -1) the key over the bytes, modulo 256.
QByteArray applyKey(QByteArray bytes, int sign)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int key = kKey[std::size_t(i) % kKey.size()];
        bytes[i] = char((static_cast<unsigned char>(bytes[i]) + sign * key) & 0xFF);
    }
    return bytes;
}

} // namespace

SifreSaklanamaz::SifreSaklanamaz()
    : std::invalid_argument("the password holds a character outside code page 1254")
{}

bool SifreSaklanabilir(const QString& text)
{
    return bytesOf(text).has_value();
}

QString SaklanamayanSifreMetni()
{
    return QStringLiteral("Parolada Türkçe klavyede bulunmayan bir karakter var; bu parola saklanamaz.^M"
                          "Lütfen yalnızca Türkçe harfler, rakamlar ve işaretler kullanınız.");
}

QString SifreEncode(const QString& text)
{
    const auto bytes = bytesOf(text);
    if (!bytes)
        throw SifreSaklanamaz();
    QString stored = text::fromCp1254(applyKey(*bytes, 1));
    stored.replace(QLatin1Char('\r'), kCrEscape);
    stored.replace(QLatin1Char('\n'), kLfEscape);
    return stored;
}

QString SifreDecode(const QString& stored)
{
    QString enciphered = stored;
    enciphered.replace(kCrEscape, QStringLiteral("\r"));
    enciphered.replace(kLfEscape, QStringLiteral("\n"));
    const auto bytes = bytesOf(enciphered);
    if (!bytes)
        return {};
    return text::fromCp1254(applyKey(*bytes, -1));
}

} // namespace zv::app
