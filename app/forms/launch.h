#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The help, and starting the program with the desktop session (the desktop's
// side of both is platform/desktop's).
namespace zv::forms {

// The maker's help page, opened when the help file is missing.
QString yardimWebAdresi();

// Opens the help: without the file, the maker's help page (answering false);
// otherwise the help file in the desktop's viewer for its type, at the file's
// start page (the viewers take no topic, so the topic key and list are not used).
// Where the desktop has no such viewer a message says so and the answer is false.
// True when it opened.
bool YardimAc(const QString& helpFile, const QString& topicKey, const QStringList& topics);

// The desktop session's autostart entry: zelvanor.desktop in the autostart folder
// of the user's configuration ($XDG_CONFIG_HOME/autostart, else
// ~/.config/autostart); with the once flag zelvanor-once.desktop, which removes
// itself when the session runs it.
QString autostartDosyasi(bool once);

// Writes the autostart entry that runs the command under the given name,
// replacing an earlier one. Throws zv::ini::IniError when it cannot be written.
void BaslangicaEkle(const QString& name, const QString& command, bool once);

// The user settings' start-with-the-session button: the entry "KORVEDAN
// Zelvanor" for this program file, then the message "Program Windows
// Başlangıcına eklendi !" on the button (or in a box, as MesajTipi says).
void ProgramiBaslangicaEkle(QWidget* button);

} // namespace zv::forms
