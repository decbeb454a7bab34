#include "services/tools/araclaritem.h"

namespace zv::tools {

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
