#pragma once

namespace zv::mainwindow {

class TAnaF;

// Connects the main menu's collection items to the record windows they open
// ("İşlem Menüsü", "İşlem Kayıt", "İşlem Türleri", "Hesaplar") and lets the
// transaction-type menu's tiles open a new transaction window.
void KayitMenuleriniBagla(TAnaF& anaPencere);

} // namespace zv::mainwindow
