#pragma once

#include "library/settings/kvstorage.h"

#include <QColor>
#include <QString>
#include <QStringView>

// The per-computer settings of the main window's store FSAyar, kept in
// "ayar.ini" of the settings folder, and the conversions their readers use.
namespace zv::settings {

// The main window's store while the main window exists: the forms that edit
// per-computer settings read and write it.
inline TKvStorage* ProgramAyarlari = nullptr;

// The store's file in the given settings folder.
QString ayarFileName(const QString& iniDizini);

// Declares the settings with their defaults, in their order, on the store.
void declareAyar(TKvStorage& store);

// A colour setting: a Windows colour integer in decimal or "$"-hexadecimal
// text; anything else (a colour name such as "clWhite") gives the fallback.
QColor colorSetting(const TKvStorage& store, QStringView key, const QColor& fallback);
// Stores a colour as its Windows colour integer in decimal text.
void setColorSetting(TKvStorage& store, QStringView key, const QColor& color);

// "True" or "False" (any case) or an integer (0 is false); else the fallback.
bool boolSetting(const TKvStorage& store, QStringView key, bool fallback);
// Decimal (or "$"-hexadecimal) integer text; else the fallback.
int intSetting(const TKvStorage& store, QStringView key, int fallback);

} // namespace zv::settings
