#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QMenuBar;

namespace zv {
class ActionList;
}

// The keyboard shortcut files of the shortcut folder (KisayolDizini):
// Veritabani.ini for the record-navigation actions of every form, Anamenu.ini for
// the main menu and one file per form (the form's name and ".ini") for its own
// actions. Each holds "name=shortcut" lines in code page 1254 without sections;
// a value that names no key ("Yok", empty) or a missing line means no shortcut.
// The loaders below treat a file that cannot be read (a folder in its place, no
// permission) as a missing one and tell the user once per file.
namespace zv::forms {

// The record-navigation keys of Veritabani.ini, in their order.
enum class DsKey { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
inline constexpr int kDsKeyCount = 10;

// "FIRST", "PRIOR", ... "REFRESH".
QString dsKeyName(DsKey key);
// The built-in shortcut text used while Veritabani.ini does not exist; empty for
// the keys that have none.
QString VarsayilanDsKisayolu(DsKey key);

// One shortcut file in memory: its "name=value" lines in order. Names are looked
// up without regard to case and the first line of a name counts.
class ShortcutFile
{
public:
    // The file's lines; nothing when the file does not exist. Throws
    // zv::ini::IniError when it exists but cannot be read.
    static std::optional<ShortcutFile> read(const QString& path);

    // The value of the first line with the name (trimmed); empty when none.
    QString value(const QString& name) const;
    // Appends a line.
    void add(const QString& name, const QString& value);
    const std::vector<std::pair<QString, QString>>& entries() const { return m_entries; }

    // Writes every line with CR LF, replacing the whole file at once. Throws
    // zv::ini::IniError when it cannot be written.
    void save(const QString& path) const;

private:
    std::vector<std::pair<QString, QString>> m_entries;
};

// The full paths of the shortcut files.
QString veritabaniKisayolDosyasi();
QString anaMenuKisayolDosyasi();
QString formKisayolDosyasi(const QString& formName);

// Gives each record-navigation action of the list (recognised by its name, or by
// its kind when it is a data-set action; any name containing "DsIns" is an insert)
// the shortcut of its key from Veritabani.ini, or the built-in one while that file
// does not exist. Other actions keep theirs.
void VeritabaniKisayolYukle(const QList<QAction*>& actions);
void VeritabaniKisayolYukle(const zv::ActionList& list);

// With Anamenu.ini present: every visible command of the main menu (an item that
// opens no submenu), except the window-list item Pencere1 and the tools menu's
// entries (their keys are kept in the tools files), takes the shortcut of its
// name in the file; an item without a line loses its shortcut. Without the file
// nothing changes.
void AnaMenuKisayolYukle(QMenuBar& mainMenu);

// With the form's file present: every action of the list takes the shortcut of
// its name in the file, or loses its shortcut without a line. The form is the
// list's host; its object name names the file.
void ActionKisayolYukle(const QString& formName, const QList<QAction*>& actions);
void ActionKisayolYukle(const zv::ActionList& list);

// The combo boxes of a shortcut editor stand, in this order, for PRIOR, NEXT,
// INSERT, DELETE, CANCEL, POST and REFRESH (up to seven; further boxes are not
// used). Reading selects in each the item whose text is the stored shortcut (the
// built-in one without Veritabani.ini), or its first item when none is;
// writing replaces Veritabani.ini with one line per box whose text is not empty,
// followed by the lines the file held for keys without a box.
void VeritabaniKisayolAyar(const QList<QComboBox*>& combos, bool read);

// The shortcut text of navigator button 0 (FIRST) to 9 (REFRESH), from
// Veritabani.ini when it exists, else the built-in one; empty for another number.
// Bracketed, it is " (" text ")", or empty for "Yok" and an empty or blank text.
QString NavigatorKisayolMetni(int button, bool bracketed);

} // namespace zv::forms
