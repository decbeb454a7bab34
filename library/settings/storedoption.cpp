#include "library/settings/storedoption.h"

#include "platform/desktop/wincolor.h"
#include "platform/text/integer.h"

namespace zv::settings {

std::optional<bool> SettingText<bool>::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    const auto number = text::parseInteger(trimmed);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

QString SettingText<bool>::text(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<int> SettingText<int>::parse(const QString& text)
{
    return text::parseInteger(text);
}

QString SettingText<int>::text(int value)
{
    return QString::number(value);
}

std::optional<QColor> SettingText<QColor>::parse(const QString& text)
{
    const auto value = text::parseInteger(text);
    if (!value)
        return std::nullopt;
    const QColor color = desktop::fromWinColor(*value);
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

QString SettingText<QColor>::text(const QColor& value)
{
    return QString::number(desktop::toWinColor(value));
}

} // namespace zv::settings
