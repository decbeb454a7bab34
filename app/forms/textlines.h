#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace zv::forms {

// The lines of a text ended by CR LF, LF or CR; a final line break ends the
// last line and adds no empty one.
inline QStringList satirlaraBol(const QString& metin)
{
    QStringList satirlar = metin.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!satirlar.isEmpty() && satirlar.last().isEmpty())
        satirlar.removeLast();
    return satirlar;
}

} // namespace zv::forms
