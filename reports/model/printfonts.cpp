#include "reports/model/printfonts.h"

#include <QHash>

namespace zv::reports {

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kMono = QStringLiteral("Liberation Mono");

// Windows names (lower case) and the Liberation family each prints in: the
// names of the shipped designs, of the designer's templates, and the common
// Windows faces that older designs name. The generic names that a font dialog
// answers for a family it did not know go to the sans family too.
const QHash<QString, QString>& families()
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("arial"), kSans},         {QStringLiteral("helvetica"), kSans},
        {QStringLiteral("tahoma"), kSans},        {QStringLiteral("verdana"), kSans},
        {QStringLiteral("ms sans serif"), kSans}, {QStringLiteral("microsoft sans serif"), kSans},
        {QStringLiteral("segoe ui"), kSans},      {QStringLiteral("sans serif"), kSans},
        {QStringLiteral("sans"), kSans},          {QStringLiteral("times new roman"), kSerif},
        {QStringLiteral("times"), kSerif},        {QStringLiteral("ms serif"), kSerif},
        {QStringLiteral("serif"), kSerif},        {QStringLiteral("courier new"), kMono},
        {QStringLiteral("courier"), kMono},       {QStringLiteral("lucida console"), kMono},
        {QStringLiteral("monospace"), kMono},
    };
    return map;
}

} // namespace

QString printFamily(const QString& designName)
{
    const QString name = designName.trimmed();
    if (name.isEmpty())
        return kSans;
    return families().value(name.toLower(), name);
}

QString designFamily(const QString& family)
{
    if (family.compare(kSans, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Arial");
    if (family.compare(kSerif, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Times New Roman");
    if (family.compare(kMono, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Courier New");
    return family;
}

} // namespace zv::reports
