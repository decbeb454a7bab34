#pragma once

#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <QString>

class QMenuBar;
class QMenu;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace zv {
class ImageList;
}
namespace zv::data {
class DataSet;
}

// Small helpers the forms share.
namespace zv::forms {

// A form: a window of its own, or the widget a child window of the
// multiple-document area shows.
bool isForm(const QWidget* widget);
// The form that holds the control (the control itself when it is a form).
QWidget* formOf(QWidget* control);

// The caption without its first "&".
QString AmpersandSil(const QString& caption);

// nullptr when the control is of the class itself; otherwise the first enclosing
// widget of the class, or the control's form when the walk reaches it first.
QWidget* UstBul(QWidget* control, const QMetaObject& widgetClass);
// The ancestor when it is the control or encloses it; else the control's form.
QWidget* AtaBul(QWidget* control, QWidget* ancestor);

// Moves the tab widget of the control (the control itself when it is one) to its
// next page, from the last page to the first.
void SonrakiSekme(QWidget* control);

// Repaints the controls' backgrounds.
void ArkaPlanYenile(const QList<QWidget*>& controls);

// Drops down the menu of an enabled tool button with its first item chosen, as
// a menu opened from the keyboard: the first Enter runs it.
void ToolButtonMenuAc(QToolButton* button);

// Drops the menu down under the button, as the button's arrow does, with its
// first item that can run (shown, enabled, no separator) chosen: the first
// Enter runs it. No item is chosen when there is none.
void ButonunAltindaAc(QMenu& menu, const QWidget& button);

// Shows a copy of the picture in a modal window captioned like the main window
// (parent's window): its client area the picture's size, at least 300 by 300 and
// at most the desktop's work area, centred there; a picture larger than the window
// is shrunk to fit it, keeping its proportions. Esc closes it.
void ResimGoster(const QPixmap& picture, QWidget* parent);

// The path without every occurrence of the login server's name followed by ":".
QString SunucuAdiniSil(const QString& path);

// The program file's name without its folder and extension.
QString ExeAdi();

// In edit or insert state, clears (to NULL) every number field holding 0; true
// when it cleared any.
bool SifirAlanlariBosalt(zv::data::DataSet& dataSet);

// The default design of a report-slot settings file: the rest of its first line
// beginning "[def]", or "default" when there is no such line or no file.
QString VarsayilanRaporOku(const QString& path);

// The language file Data/Language/<language>.lng when it exists; empty otherwise
// (the translator then keeps its file).
QString DilDosyasi(const QString& language);

// One root node per visible top-level menu entry whose property "Tag" is 2,
// captioned without its first "&", with picture 0 of the list when one is given;
// the first node is selected.
void AnaMenuAgaciDoldur(const QMenuBar& menu, QTreeWidget& tree, const zv::ImageList* images = nullptr);

} // namespace zv::forms
