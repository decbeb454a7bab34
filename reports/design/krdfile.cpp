#include "reports/design/krdfile.h"

#include "reports/model/charsets.h"
#include "reports/model/colors.h"

#include "platform/stream/references.h"

#include <QFile>
#include <QHash>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSaveFile>

#include <map>
#include <memory>
#include <optional>

namespace zv::reports {

namespace {

using stream::Value;
using stream::ValueType;

QByteArray qtName(const QString& streamName)
{
    return streamName.toLatin1().replace('.', '_');
}

QString streamName(const char* qtPropertyName)
{
    return QString::fromLatin1(qtPropertyName).replace(QLatin1Char('_'), QLatin1Char('.'));
}

bool isColorProperty(const QMetaProperty& p)
{
    return QByteArray(p.name()).endsWith("Color");
}

bool isCharsetProperty(const QMetaProperty& p)
{
    return QByteArray(p.name()).endsWith("Charset");
}

bool isReference(const QMetaProperty& p)
{
    return p.metaType().flags() & QMetaType::PointerToQObject;
}

// The property's value from a stream value; nothing when the value does not fit.
std::optional<QVariant> decode(const Value& v, const QMetaProperty& p)
{
    if (p.isFlagType()) {
        if (v.type != ValueType::Set)
            return std::nullopt;
        const QMetaEnum e = p.enumerator();
        int flags = 0;
        for (const QString& name : v.names) {
            bool ok = false;
            const int bit = e.keyToValue(name.toLatin1().constData(), &ok);
            if (!ok)
                return std::nullopt;
            flags |= bit;
        }
        QVariant out(flags);
        if (!out.convert(p.metaType()))
            return std::nullopt;
        return out;
    }
    if (p.isEnumType()) {
        if (v.type != ValueType::Ident)
            return std::nullopt;
        bool ok = false;
        const int value = p.enumerator().keyToValue(v.text.toLatin1().constData(), &ok);
        if (!ok)
            return std::nullopt;
        QVariant out(value);
        if (!out.convert(p.metaType()))
            return std::nullopt;
        return out;
    }
    switch (p.metaType().id()) {
    case QMetaType::Bool:
        if (!v.isBool())
            return std::nullopt;
        return QVariant(v.toBool());
    case QMetaType::Int:
        if (v.isInteger())
            return QVariant(int(v.integer));
        if (v.type == ValueType::Ident && isColorProperty(p))
            if (auto c = colorFromName(v.text))
                return QVariant(*c);
        if (v.type == ValueType::Ident && isCharsetProperty(p))
            if (auto c = charsetFromName(v.text))
                return QVariant(*c);
        return std::nullopt;
    case QMetaType::Double:
        if (v.isReal() || v.isInteger())
            return QVariant(v.real());
        return std::nullopt;
    case QMetaType::QString:
        if (v.isString() || v.type == ValueType::Ident)
            return QVariant(v.string());
        return std::nullopt;
    case QMetaType::QStringList: {
        if (v.type != ValueType::List)
            return std::nullopt;
        QStringList lines;
        for (const Value& item : v.list) {
            if (!item.isString())
                return std::nullopt;
            lines.append(item.string());
        }
        return QVariant(lines);
    }
    case QMetaType::QByteArray:
        if (v.type != ValueType::Binary)
            return std::nullopt;
        return QVariant(v.bytes);
    default:
        return std::nullopt;
    }
}

// A stream value for a property's value; nothing when it is not written (an
// empty event, an unset reference).
std::optional<Value> encode(const QVariant& value, const QMetaProperty& p)
{
    if (isReference(p)) {
        auto* target = value.value<QObject*>();
        if (!target || target->objectName().isEmpty())
            return std::nullopt;
        return Value::fromIdent(target->objectName());
    }
    if (p.isFlagType()) {
        const QMetaEnum e = p.enumerator();
        QStringList names;
        const int flags = value.toInt();
        for (int i = 0; i < e.keyCount(); ++i)
            if (e.value(i) != 0 && (flags & e.value(i)) == e.value(i))
                names.append(QString::fromLatin1(e.key(i)));
        return Value::fromSet(names);
    }
    if (p.isEnumType())
        return Value::fromIdent(QString::fromLatin1(p.enumerator().valueToKey(value.toInt())));
    switch (p.metaType().id()) {
    case QMetaType::Bool:
        return Value::fromBool(value.toBool());
    case QMetaType::Int:
        if (isColorProperty(p)) {
            const QString name = colorName(value.toInt());
            if (!name.isEmpty())
                return Value::fromIdent(name);
        }
        if (isCharsetProperty(p)) {
            const QString name = charsetName(value.toInt());
            if (!name.isEmpty())
                return Value::fromIdent(name);
        }
        return Value::fromInteger(value.toInt());
    case QMetaType::Double:
        return Value::fromExtended(value.toDouble());
    case QMetaType::QString:
        if (isEventProperty(p.name()))
            return value.toString().isEmpty() ? std::nullopt : std::optional(Value::fromIdent(value.toString()));
        return Value::fromString(value.toString());
    case QMetaType::QStringList: {
        QList<Value> items;
        for (const QString& line : value.toStringList())
            items.append(Value::fromString(line));
        return Value::fromList(items);
    }
    case QMetaType::QByteArray:
        return Value::fromBinary(value.toByteArray());
    default:
        return std::nullopt;
    }
}

bool sameValue(const QVariant& a, const QVariant& b, const QMetaProperty& p)
{
    if (isReference(p)) {
        auto* x = a.value<QObject*>();
        auto* y = b.value<QObject*>();
        return (x ? x->objectName() : QString()) == (y ? y->objectName() : QString());
    }
    if (p.isEnumType() || p.isFlagType())
        return a.toInt() == b.toInt();
    return a == b;
}

void applyProperties(ReportComponent& object, const stream::Component& source, stream::ReferenceFixups& fixups)
{
    const QMetaObject* mo = object.metaObject();
    for (const stream::Property& sp : source.properties) {
        const int index = mo->indexOfProperty(qtName(sp.name).constData());
        if (index < QObject::staticMetaObject.propertyCount())
            continue; // unknown: kept in the source only
        const QMetaProperty p = mo->property(index);
        if (!p.isStored() || !p.isWritable())
            continue;
        if (isReference(p)) {
            if (sp.value.type == ValueType::Ident)
                fixups.add(&object, p.name(), sp.value.text);
            continue;
        }
        if (const auto value = decode(sp.value, p))
            p.write(&object, *value);
    }
}

ReportComponent* build(const stream::Component& source, QObject* parent, stream::ReferenceFixups& fixups)
{
    std::unique_ptr<ReportComponent> object = createComponent(source.className);
    if (!object)
        object = std::make_unique<TUnknownComponent>();
    object->setObjectName(source.name);
    stream::Component kept = source;
    kept.children.clear();
    object->setSource(std::move(kept));
    object->m_loading = true;
    applyProperties(*object, source, fixups);
    object->m_loading = false;
    object->setParent(parent);
    ReportComponent* raw = object.release();
    for (const stream::Component& child : source.children)
        build(child, raw, fixups);
    return raw;
}

// One default instance per class, to leave out properties that hold their default.
class Defaults
{
public:
    const QObject* of(const QMetaObject* mo)
    {
        auto it = m_instances.find(mo);
        if (it == m_instances.end())
            it = m_instances.emplace(mo, std::unique_ptr<QObject>(mo->newInstance())).first;
        return it->second.get();
    }

private:
    std::map<const QMetaObject*, std::unique_ptr<QObject>> m_instances;
};

stream::Component toStream(const ReportComponent& object, Defaults& defaults)
{
    stream::Component out = object.source();
    out.className = object.designClassName();
    out.name = object.objectName();
    out.children.clear();
    out.properties.clear();
    const QMetaObject* mo = object.metaObject();
    QSet<int> written;
    for (const stream::Property& sp : object.source().properties) {
        const int index = mo->indexOfProperty(qtName(sp.name).constData());
        if (index < QObject::staticMetaObject.propertyCount() || !mo->property(index).isStored()) {
            out.properties.append(sp);
            continue;
        }
        written.insert(index);
        const QMetaProperty p = mo->property(index);
        const QVariant current = p.read(&object);
        if (isReference(p)) {
            auto* target = current.value<QObject*>();
            // A value that is no name was never applied: it stays as it was.
            if (sp.value.type != ValueType::Ident
                || (target && target->objectName().compare(sp.value.text, Qt::CaseInsensitive) == 0)) {
                out.properties.append(sp);
                continue;
            }
        } else if (const std::optional<QVariant> before = decode(sp.value, p);
                   !before || sameValue(*before, current, p)) {
            // Unchanged, or a value this class could not take: written as read.
            out.properties.append(sp);
            continue;
        }
        if (const auto value = encode(current, p))
            out.properties.append({sp.name, *value});
    }
    const QObject* fresh = qobject_cast<const TUnknownComponent*>(&object) ? nullptr : defaults.of(mo);
    for (int i = QObject::staticMetaObject.propertyCount(); fresh && i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (written.contains(i) || !p.isStored())
            continue;
        const QVariant current = p.read(&object);
        if (sameValue(current, p.read(fresh), p))
            continue;
        if (const auto value = encode(current, p))
            out.properties.append({streamName(p.name()), *value});
    }
    for (const ReportComponent* child : object.components())
        out.children.push_back(toStream(*child, defaults));
    return out;
}

QString notADesign(const QString& path)
{
    return path.isEmpty() ? QStringLiteral("Dosya bir rapor tasarımı değil ya da eksik; okunamadı.")
                          : QStringLiteral("%1 bir rapor tasarımı değil ya da eksik; okunamadı.").arg(path);
}

} // namespace

QList<ReportComponent*> stageComponents(const QObject* stage)
{
    QList<ReportComponent*> out;
    for (QObject* child : stage->children())
        if (auto* c = qobject_cast<ReportComponent*>(child))
            out.append(c);
    return out;
}

ReportComponent* componentFromStream(const stream::Component& source, QObject* parent)
{
    stream::ReferenceFixups fixups;
    ReportComponent* c = build(source, parent, fixups);
    fixups.resolve(c);
    return c;
}

stream::Component componentToStream(const ReportComponent& component)
{
    Defaults defaults;
    return toStream(component, defaults);
}

QList<ReportComponent*> loadDesign(const QByteArray& bytes, QObject* stage, const QString& path)
{
    std::vector<stream::Component> parsed;
    qsizetype offset = 0;
    try {
        while (offset < bytes.size() && bytes[offset] != '\0')
            parsed.push_back(stream::readComponent(bytes, offset));
    } catch (const stream::StreamError&) {
        throw DesignError(notADesign(path));
    }
    // One zero byte per control ends the file.
    if (parsed.empty() || bytes.size() - offset != qsizetype(parsed.size())
        || bytes.mid(offset).count('\0') != qsizetype(parsed.size()))
        throw DesignError(notADesign(path));

    for (ReportComponent* old : stageComponents(stage))
        delete old;
    stream::ReferenceFixups fixups;
    QList<ReportComponent*> out;
    for (const stream::Component& c : parsed)
        out.append(build(c, stage, fixups));
    fixups.resolve(stage);
    return out;
}

QList<ReportComponent*> readDesignFile(const QString& path, QObject* stage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DesignError(path + QStringLiteral(" can not be read"));
    return loadDesign(file.readAll(), stage, path);
}

QByteArray saveDesign(const QList<ReportComponent*>& components)
{
    Defaults defaults;
    QByteArray out;
    for (const ReportComponent* c : components)
        out.append(stream::writeComponent(toStream(*c, defaults)));
    out.append(QByteArray(components.size(), '\0'));
    return out;
}

void writeDesignFile(const QString& path, const QList<ReportComponent*>& components)
{
    const QByteArray bytes = saveDesign(components);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DesignError(QStringLiteral("%1 yazılamadı.").arg(path));
}

} // namespace zv::reports
