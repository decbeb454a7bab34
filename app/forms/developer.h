#pragma once

#include <QString>

class QStatusBar;
class QWidget;

namespace zv {
class ImageList;
class TKvSpeedButton;
} // namespace zv

namespace zv::shell {
class TK_MesajF;
}

// The developer mode: on a developer's computer (its name holds "ZOZUDOZ3")
// that has the marker file programci_dil_dosyasi.txt in the program folder.
// It changes where designs come from, how receipts print, the closing question
// of the main window, and gives list forms a button that shows their SQL.
namespace zv::forms {

// ProgramDizini + "programci_dil_dosyasi.txt".
QString programciDosyasi();

// Whether a computer of that name, with that marker file, is in developer mode.
bool ProgramciModu(const QString& computerName, const QString& markerFile);
// This computer, tested anew on each call.
bool ProgramciModu();

// For each query and editable data set of the form, in their order: a line of
// 62 dashes, the data set's name and its (select) statement.
QString SqlKodMetni(const QWidget* form);
// Shows SqlKodMetni of the form in the message window, modally.
void SqlKodGoster(const QWidget* form, zv::shell::TK_MesajF& window);

// In developer mode, puts the SQL button ("BtnSql_" + form name, hint "SQL Kod
// Göster", picture 16 of the 16-pixel list) at the right end of the form's status
// bar and answers it; a button of that name already on the form is used again.
// Without `images16` the picture comes from the main window's 16-pixel list.
// Outside developer mode it does nothing and answers nullptr. Clicking the button
// shows the form's statements in the message window (a window of its own when
// none is given).
zv::TKvSpeedButton* SqlDugmesiEkle(QStatusBar* statusBar, zv::ImageList* images16, zv::shell::TK_MesajF* window);
zv::TKvSpeedButton* SqlDugmesiEkle(bool developerMode, QStatusBar* statusBar, zv::ImageList* images16,
                                   zv::shell::TK_MesajF* window);

} // namespace zv::forms
