#include "platform/text/namevaluelines.h"

#include <QRegularExpression>

namespace zv::text {

namespace {

bool sameName(const QString& line, const QString& name)
{
    const qsizetype equals = line.indexOf(u'=');
    return equals > 0 && QStringView(line).left(equals).compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

NameValueLines NameValueLines::fromText(const QString& text)
{
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return NameValueLines(text.split(lineEnd));
}

std::optional<QString> NameValueLines::valueIn(QStringView text, const QString& name)
{
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.mid(start, end - start);
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && line.left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).toString();
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return std::nullopt;
}

QString NameValueLines::nameOf(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    return equals > 0 ? line.left(equals) : QString();
}

qsizetype NameValueLines::find(const QString& name) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (sameName(m_lines[i], name))
            return i;
    return -1;
}

std::optional<QString> NameValueLines::value(const QString& name) const
{
    const qsizetype line = find(name);
    if (line < 0)
        return std::nullopt;
    return m_lines[line].mid(m_lines[line].indexOf(u'=') + 1);
}

void NameValueLines::setValue(const QString& name, const QString& value)
{
    const QString line = name + u'=' + value;
    const qsizetype found = find(name);
    if (found >= 0)
        m_lines[found] = line;
    else
        m_lines.append(line);
}

void NameValueLines::setOrRemove(const QString& name, const QString& value)
{
    bool found = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (!sameName(m_lines[i], name))
            continue;
        found = true;
        if (value.isEmpty())
            m_lines.removeAt(i--);
        else
            m_lines[i] = name + u'=' + value;
    }
    if (!found && !value.isEmpty())
        m_lines.append(name + u'=' + value);
}

void NameValueLines::replaceFrom(const NameValueLines& other)
{
    for (const QString& source : other.m_lines) {
        const QString name = nameOf(source);
        if (name.isEmpty())
            continue;
        for (QString& line : m_lines)
            if (sameName(line, name))
                line = source;
    }
}

} // namespace zv::text
