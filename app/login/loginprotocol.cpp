#include "app/login/loginprotocol.h"

#include "platform/text/cp1254.h"

namespace zv::login {

QByteArray buildLine(const Pairs& pairs)
{
    QStringList entries;
    entries.reserve(qsizetype(pairs.size()));
    for (const auto& [name, value] : pairs)
        entries.append(name + QLatin1Char('=') + value);
    return text::toCp1254(entries.join(kPairSeparator)) + kLineEnd;
}

QString withoutLineEnd(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == QLatin1Char('\r') || line[end - 1] == QLatin1Char('\n')))
        --end;
    return line.left(end);
}

LineValues::LineValues(const QString& line)
    : m_entries(withoutLineEnd(line).split(kPairSeparator))
{}

LineValues LineValues::fromBytes(const QByteArray& bytes)
{
    return LineValues(text::fromCp1254(bytes));
}

QString LineValues::value(QStringView name) const
{
    for (const QString& entry : m_entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        const QStringView entryName = equals < 0 ? QStringView(entry) : QStringView(entry).left(equals);
        if (entryName.compare(name, Qt::CaseInsensitive) == 0)
            return equals < 0 ? QString() : entry.mid(equals + 1);
    }
    return {};
}

bool isPlainDatabaseName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    }
    return true;
}

} // namespace zv::login
