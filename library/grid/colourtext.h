#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Colours of the layout files as text: the colour's standard name ("clWindow",
// "clRed", ...) when it has one, otherwise "$" and its 32-bit value in eight
// hexadecimal digits. Values are Windows colour integers (see
// platform/desktop/wincolor.h); system colours carry the flag byte $FF.
namespace zv::grid {

inline constexpr qint32 kClWindow = qint32(0xFF000005u);
inline constexpr qint32 kClWindowText = qint32(0xFF000008u);
inline constexpr qint32 kClBtnFace = qint32(0xFF00000Fu);

QString colourToText(qint32 colour);

// A name (compared without regard to case) or an integer in decimal or "$"-hex
// form; nothing for any other text.
std::optional<qint32> colourFromText(const QString& text);

} // namespace zv::grid
