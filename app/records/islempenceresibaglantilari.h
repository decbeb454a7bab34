#pragma once

class QToolButton;
class QWidget;

namespace zv::records {

class TK_IslemF;

// What a transaction window asks of the program around it: the transaction
// search, the report menu of its print button and the print of its receipt.
// The main window gives its own to every transaction window it opens
// (TK_IslemF::setBaglantilar); a test gives one of its own. A window without
// one has no search command, no report menu and prints no receipt.
class IslemPenceresiBaglantilari
{
public:
    virtual ~IslemPenceresiBaglantilari() = default;

    // Opens the transaction search modally over the window; the key chosen is
    // left in AramaSonucKodu (0: none).
    virtual void islemAra(QWidget& pencere) = 0;
    // Drops the report menu down under the window's print button.
    virtual void raporMenusuAc(QToolButton& buton) = 0;
    // Prints the receipt slot for the window without the menu (the receipt of a
    // save that closes it); answers whether it printed.
    virtual bool makbuzYazdir(TK_IslemF& form) = 0;
};

} // namespace zv::records
