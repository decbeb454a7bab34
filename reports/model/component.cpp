#include "reports/model/component.h"

#include "reports/model/barcodes.h"
#include "reports/model/kvcontrols.h"
#include "reports/model/quickrep.h"
#include "reports/model/zreport.h"

#include "platform/text/namevaluelines.h"

#include <QHash>
#include <QMetaObject>

namespace zv::reports {

ReportComponent::ReportComponent(QObject* parent)
    : QObject(parent)
{}
ReportComponent::~ReportComponent() = default;

QString ReportComponent::designClassName() const
{
    const QString full = QString::fromLatin1(metaObject()->className());
    if (!m_source.className.isEmpty() && qobject_cast<const TUnknownComponent*>(this))
        return m_source.className;
    return full.mid(full.lastIndexOf(QLatin1Char(':')) + 1);
}

QList<ReportComponent*> ReportComponent::components() const
{
    QList<ReportComponent*> out;
    for (QObject* child : children())
        if (auto* c = qobject_cast<ReportComponent*>(child))
            out.append(c);
    return out;
}

QList<ReportComponent*> ReportComponent::allComponents() const
{
    QList<ReportComponent*> out;
    for (ReportComponent* c : components()) {
        out.append(c);
        out.append(c->allComponents());
    }
    return out;
}

QString nameValue(const QString& lines, const QString& key, bool* found)
{
    const std::optional<QString> value = text::NameValueLines::valueIn(lines, key);
    if (found)
        *found = value.has_value();
    return value.value_or(QString());
}

QString ReportComponent::hintValue(const QString& key) const
{
    return nameValue(m_hint, key);
}

bool ReportComponent::hintHas(const QString& key) const
{
    bool found = false;
    nameValue(m_hint, key, &found);
    return found;
}

namespace {

const QHash<QString, const QMetaObject*>& registry()
{
    static const QHash<QString, const QMetaObject*> classes = [] {
        QHash<QString, const QMetaObject*> map;
        const QList<const QMetaObject*> all = {
            &TQuickRep::staticMetaObject,         &TQRBand::staticMetaObject,       &TQRChildBand::staticMetaObject,
            &TQRSubDetail::staticMetaObject,      &TQRGroup::staticMetaObject,      &TQRLabel::staticMetaObject,
            &TQRDBText::staticMetaObject,         &TQRExpr::staticMetaObject,       &TQRSysData::staticMetaObject,
            &TQRMemo::staticMetaObject,           &TQRShape::staticMetaObject,      &TQRImage::staticMetaObject,
            &TQRDBImage::staticMetaObject,        &TKvQrLabel::staticMetaObject,    &TKvQrDBText::staticMetaObject,
            &TKvQrBarcodeImage::staticMetaObject, &TStBarCode::staticMetaObject,    &TStDbBarCode::staticMetaObject,
            &TZReport::staticMetaObject,          &TZRBand::staticMetaObject,       &TZRSubDetail::staticMetaObject,
            &TZRLabel::staticMetaObject,          &TZRChildBand::staticMetaObject,  &TZRGroup::staticMetaObject,
            &TZRSystemLabel::staticMetaObject,    &TZRTotalLabel::staticMetaObject, &TCheckBox::staticMetaObject,
        };
        for (const QMetaObject* mo : all) {
            const QString full = QString::fromLatin1(mo->className());
            map.insert(full.mid(full.lastIndexOf(QLatin1Char(':')) + 1).toUpper(), mo);
        }
        return map;
    }();
    return classes;
}

} // namespace

const QMetaObject* componentClass(const QString& className)
{
    return registry().value(className.toUpper(), nullptr);
}

std::unique_ptr<ReportComponent> createComponent(const QString& className)
{
    const QMetaObject* mo = componentClass(className);
    if (!mo)
        return nullptr;
    return std::unique_ptr<ReportComponent>(qobject_cast<ReportComponent*>(mo->newInstance()));
}

bool isEventProperty(const QByteArray& name)
{
    return name.startsWith("On") || name == "BeforePrint" || name == "AfterPrint";
}

} // namespace zv::reports
