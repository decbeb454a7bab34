#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QObject;

// The designer's palette: each button names a template control on the
// designer's hidden template panel; placing copies one of them.
namespace zv::reports::designer {

struct PaletteEntry
{
    QString hint;         // the button's hint
    QString templateName; // "Dpst_TQRLabel"
    bool textKind;        // usable in text designs (else in graphical ones)
};

const QList<PaletteEntry>& paletteEntries();

// The picture of a palette button: a small drawing of the control it places.
QIcon paletteIcon(const QString& templateName);

// Creates every template control, with its starting values, under holder.
void createTemplates(QObject* holder);

} // namespace zv::reports::designer
