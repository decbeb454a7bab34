#pragma once

#include "platform/desktop/opener.h"

#include <QString>

class QWidget;

// What the user is told when the program handed a file, a folder or an
// address to the desktop and nothing opened it.
namespace zv::general {

// The Turkish text for a hand-over that opened nothing, naming what was
// handed over (a path or an address); empty when it opened.
QString AcilamadiMesaji(desktop::OpenResult sonuc, const QString& neyi);

// Shows that text in an information box when the hand-over opened nothing;
// answers whether it opened.
bool AcildiMi(desktop::OpenResult sonuc, const QString& neyi, QWidget* parent = nullptr);

} // namespace zv::general
