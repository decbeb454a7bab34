#include "platform/stream/references.h"

#include <QVariant>

namespace zv::stream {

void ReferenceFixups::add(QObject* owner, const QByteArray& property, const QString& name)
{
    m_pending.append({owner, property, name});
}

QStringList ReferenceFixups::resolve(QObject* root)
{
    QStringList missing;
    for (const Pending& p : std::as_const(m_pending)) {
        if (!p.owner)
            continue;
        QObject* target = nullptr;
        if (root->objectName().compare(p.name, Qt::CaseInsensitive) == 0)
            target = root;
        else
            for (QObject* candidate : root->findChildren<QObject*>())
                if (candidate->objectName().compare(p.name, Qt::CaseInsensitive) == 0) {
                    target = candidate;
                    break;
                }
        if (!target) {
            missing.append(p.name);
            continue;
        }
        p.owner->setProperty(p.property.constData(), QVariant::fromValue(target));
    }
    m_pending.clear();
    return missing;
}

} // namespace zv::stream
