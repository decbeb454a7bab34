#pragma once

#include "app/forms/reportslot.h"

class QToolButton;
class QWidget;

namespace zv::records {

// What a transaction window asks of the program around it: the transaction
// search and the report menu of its print button. The main window gives its
// own to every transaction window it opens (TK_IslemF::setBaglantilar); a test
// gives one of its own. A window without one has no search command and no
// report menu.
class IslemPenceresiBaglantilari
{
public:
    virtual ~IslemPenceresiBaglantilari() = default;

    // Opens the transaction search modally over the window; the key chosen is
    // left in AramaSonucKodu (0: none).
    virtual void islemAra(QWidget& pencere) = 0;
    // Drops the report menu down under the window's print button; the menu's
    // reports read the data sets the window hands here by name.
    virtual void raporMenusuAc(QToolButton& buton, const QList<forms::RaporVeriKaynagi>& veriler) = 0;
};

} // namespace zv::records
