#pragma once

#include <QColor>
#include <QtGlobal>

// Colours kept as Windows colour integers (settings files, layout files, report
// designs): the low three bytes are red, green and blue from the lowest byte up
// (0x00BBGGRR). A negative value names a system colour by its index in the low
// byte; it is taken from the application's palette.
namespace zv::desktop {

// The colour of a Windows colour integer. Values that name no colour (the
// "none" and "default" markers, unknown flag bytes) give an invalid QColor, so
// that the caller keeps its own default.
QColor fromWinColor(qint32 value);

// The Windows colour integer of a colour (always a plain RGB value); an invalid
// colour gives 0 (black).
qint32 toWinColor(const QColor& color);

} // namespace zv::desktop
