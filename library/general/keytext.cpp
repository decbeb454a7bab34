#include "library/general/keytext.h"

#include <array>
#include <optional>

namespace zv::keytext {
namespace {

struct NamedKey
{
    const char* name;
    Qt::Key key;
};

// Keys whose text is not their character or F number.
constexpr std::array kNamedKeys{
    NamedKey{"BkSp", Qt::Key_Backspace}, NamedKey{"Tab", Qt::Key_Tab},     NamedKey{"Esc", Qt::Key_Escape},
    NamedKey{"Enter", Qt::Key_Return},   NamedKey{"Space", Qt::Key_Space}, NamedKey{"PgUp", Qt::Key_PageUp},
    NamedKey{"PgDn", Qt::Key_PageDown},  NamedKey{"End", Qt::Key_End},     NamedKey{"Home", Qt::Key_Home},
    NamedKey{"Left", Qt::Key_Left},      NamedKey{"Up", Qt::Key_Up},       NamedKey{"Right", Qt::Key_Right},
    NamedKey{"Down", Qt::Key_Down},      NamedKey{"Ins", Qt::Key_Insert},  NamedKey{"Del", Qt::Key_Delete},
};

struct NamedModifier
{
    const char* prefix;
    Qt::KeyboardModifier modifier;
};

// In the order they are written.
constexpr std::array kModifiers{
    NamedModifier{"Shift+", Qt::ShiftModifier},
    NamedModifier{"Ctrl+", Qt::ControlModifier},
    NamedModifier{"Alt+", Qt::AltModifier},
};

constexpr int kLastFunctionKey = 24;

std::optional<Qt::Key> keyOfName(QStringView name)
{
    for (const NamedKey& named : kNamedKeys) {
        if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.key;
    }
    if (name.size() == 1) {
        const QChar ch = name.front().toUpper();
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9'))
            return Qt::Key(ch.unicode());
    }
    if (name.size() >= 2 && (name.front() == u'F' || name.front() == u'f')) {
        bool ok = false;
        const int number = name.sliced(1).toInt(&ok);
        if (ok && number >= 1 && number <= kLastFunctionKey && !name.sliced(1).startsWith(u'0'))
            return Qt::Key(Qt::Key_F1 + number - 1);
    }
    return std::nullopt;
}

QString nameOfKey(Qt::Key key)
{
    if (key == Qt::Key_Enter)
        return QStringLiteral("Enter"); // the keypad's Enter reads as the main one
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key)
            return QLatin1String(named.name);
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QString(QChar(key));
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kLastFunctionKey)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    return {};
}

} // namespace

QKeySequence fromText(QStringView text)
{
    Qt::KeyboardModifiers modifiers;
    QStringView rest = text.trimmed();
    for (bool found = true; found;) {
        found = false;
        for (const NamedModifier& named : kModifiers) {
            const QLatin1String prefix(named.prefix);
            if (rest.size() > prefix.size() && rest.startsWith(prefix, Qt::CaseInsensitive)) {
                modifiers |= named.modifier;
                rest = rest.sliced(prefix.size());
                found = true;
            }
        }
    }
    const std::optional<Qt::Key> key = keyOfName(rest);
    return key ? QKeySequence(QKeyCombination(modifiers, *key)) : QKeySequence();
}

QString toText(const QKeySequence& shortcut)
{
    if (shortcut.isEmpty())
        return {};
    const QKeyCombination combination = shortcut[0];
    const QString name = nameOfKey(combination.key());
    if (name.isEmpty())
        return {};
    QString text;
    for (const NamedModifier& named : kModifiers) {
        if (combination.keyboardModifiers().testFlag(named.modifier))
            text += QLatin1String(named.prefix);
    }
    return text + name;
}

} // namespace zv::keytext
