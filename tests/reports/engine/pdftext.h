#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The text of a PDF file through pdftotext, pages separated by form feeds.
namespace zv::test {

inline QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace zv::test
