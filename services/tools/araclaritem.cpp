#include "services/tools/araclaritem.h"

#include "library/general/keytext.h"

namespace zv::tools {

QKeySequence TAraclarItem::shortcutKey() const
{
    const QKeySequence key = keytext::fromText(ShortCut);
    return key.isEmpty() ? QKeySequence::fromString(ShortCut, QKeySequence::PortableText) : key;
}

void TAraclarItem::setShortcutKey(const QKeySequence& key)
{
    const QString text = keytext::toText(key);
    ShortCut = text.isEmpty() ? key.toString(QKeySequence::PortableText) : text;
}

TAraclarItem& TAraclarItems::Add()
{
    m_items.append(TAraclarItem{});
    return m_items.last();
}

QString TAraclarItems::DisplayName(int index) const
{
    const QString& caption = m_items.at(index).Caption;
    return caption.isEmpty() ? QStringLiteral("Item %1").arg(index) : caption;
}

} // namespace zv::tools
