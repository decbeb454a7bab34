#include "app/forms/shortcuts.h"

#include "app/forms/errorhandler.h"
#include "app/forms/messages.h"
#include "app/forms/shortcutstext.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"
#include "library/controls/datasetaction.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp1254.h"
#include "platform/text/turkish.h"
#include "services/tools/kvaraclar.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <array>

namespace zv::forms {
namespace {

struct DsRow
{
    const char* key;
    const char* defaultText;
    const char* actionName;
    std::optional<NavigateBtn> kind; // the data-set action of the key, when one counts
};

// Key order; the action names and kinds that the record-navigation actions carry.
// The edit action is recognised by its name only.
const std::array<DsRow, kDsKeyCount> kDsRows{{
    {"FIRST", "", "DsFirst", NavigateBtn::First},
    {"PRIOR", "PgUp", "DsPrior", NavigateBtn::Prior},
    {"NEXT", "PgDn", "DsNext", NavigateBtn::Next},
    {"LAST", "", "DsLast", NavigateBtn::Last},
    {"INSERT", "Ctrl+F2", "DsIns", NavigateBtn::Insert},
    {"DELETE", "Ctrl+F3", "DsDelete", NavigateBtn::Delete},
    {"EDIT", "", "DsEdit", std::nullopt},
    {"POST", "Alt+F2", "DsPost", NavigateBtn::Post},
    {"CANCEL", "F3", "DsCancel", NavigateBtn::Cancel},
    {"REFRESH", "", "DsRefresh", NavigateBtn::Refresh},
}};

// The keys of the editors' combo boxes, in box order.
constexpr std::array kComboKeys{DsKey::Prior,  DsKey::Next, DsKey::Insert, DsKey::Delete,
                                DsKey::Cancel, DsKey::Post, DsKey::Refresh};

const DsRow& rowOf(DsKey key)
{
    return kDsRows[std::size_t(key)];
}

bool matches(const DsRow& row, const QAction& action)
{
    const QString name = action.objectName();
    const bool byName = row.kind == NavigateBtn::Insert ? name.contains(QLatin1String(row.actionName))
                                                        : name == QLatin1String(row.actionName);
    if (byName)
        return true;
    const auto* dataSetAction = qobject_cast<const DataSetAction*>(&action);
    return dataSetAction && row.kind && dataSetAction->kind() == *row.kind;
}

// The stored text of a key: from the file when there is one, else the built-in one.
QString storedText(const std::optional<ShortcutFile>& file, DsKey key)
{
    return file ? file->value(dsKeyName(key)) : VarsayilanDsKisayolu(key);
}

// Commands of a menu and its submenus, in menu order.
void collectCommands(const QList<QAction*>& actions, QList<QAction*>& commands)
{
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        if (QMenu* submenu = action->menu())
            collectCommands(submenu->actions(), commands);
        else
            commands.append(action);
    }
}

// A shortcut file as the loaders read it: one that cannot be read (a folder in
// its place, no permission) counts as missing, so the built-in keys apply and
// the program goes on; the user hears of each such file once.
std::optional<ShortcutFile> okunabilirse(const QString& path)
{
    try {
        return ShortcutFile::read(path);
    } catch (const zv::ini::IniError& error) {
        static QSet<QString> bildirilenler;
        if (!bildirilenler.contains(path)) {
            bildirilenler.insert(path);
            qWarning("%s", error.what());
            zv::forms::bozukDosyaGunlugeYaz(path, QStringLiteral("okunamadı; varsayılan kısayollar kullanılıyor"));
            zv::forms::BilgiVer(QStringLiteral("Kısayol dosyası okunamadı, varsayılan kısayollar kullanılıyor:\n")
                                    + path,
                                zv::session::oturum().MesajTipi);
        }
        return std::nullopt;
    }
}

QList<QByteArray> splitLines(const QByteArray& content)
{
    QByteArray text = content;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    if (text.endsWith('\n'))
        text.chop(1);
    return text.isEmpty() ? QList<QByteArray>() : text.split('\n');
}

} // namespace

QString dsKeyName(DsKey key)
{
    return QLatin1String(rowOf(key).key);
}

QString VarsayilanDsKisayolu(DsKey key)
{
    return QLatin1String(rowOf(key).defaultText);
}

std::optional<ShortcutFile> ShortcutFile::read(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw zv::ini::IniError(path, file.errorString());
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw zv::ini::IniError(path, file.errorString());
    ShortcutFile result;
    for (const QByteArray& line : splitLines(content)) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            result.add(zv::text::fromCp1254(line.first(equals)), zv::text::fromCp1254(line.sliced(equals + 1)));
    }
    return result;
}

QString ShortcutFile::value(const QString& name) const
{
    const QString wanted = name.trimmed();
    const auto found = std::find_if(m_entries.cbegin(), m_entries.cend(), [&](const auto& entry) {
        return zv::text::sameTextIgnoringCase(entry.first.trimmed(), wanted);
    });
    return found == m_entries.cend() ? QString() : found->second.trimmed();
}

void ShortcutFile::add(const QString& name, const QString& value)
{
    m_entries.emplace_back(name, value);
}

void ShortcutFile::save(const QString& path) const
{
    QByteArray content;
    for (const auto& [name, value] : m_entries)
        content += zv::text::toCp1254(name + u'=' + value) + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw zv::ini::IniError(path, file.errorString());
}

QString veritabaniKisayolDosyasi()
{
    return zv::program::KisayolDizini() + QStringLiteral("Veritabani.ini");
}

QString anaMenuKisayolDosyasi()
{
    return zv::program::KisayolDizini() + QStringLiteral("Anamenu.ini");
}

QString formKisayolDosyasi(const QString& formName)
{
    return zv::program::KisayolDizini() + formName + QStringLiteral(".ini");
}

void VeritabaniKisayolYukle(const QList<QAction*>& actions)
{
    const std::optional<ShortcutFile> file = okunabilirse(veritabaniKisayolDosyasi());
    for (QAction* action : actions) {
        for (int i = 0; i < kDsKeyCount; ++i) {
            if (matches(kDsRows[std::size_t(i)], *action))
                action->setShortcut(shortcutFromText(storedText(file, DsKey(i))));
        }
    }
}

void VeritabaniKisayolYukle(const zv::ActionList& list)
{
    VeritabaniKisayolYukle(list.actions());
}

void AnaMenuKisayolYukle(QMenuBar& mainMenu)
{
    const std::optional<ShortcutFile> file = okunabilirse(anaMenuKisayolDosyasi());
    if (!file)
        return;
    QList<QAction*> commands;
    collectCommands(mainMenu.actions(), commands);
    for (QAction* item : commands) {
        // The tools menu's entries keep the keys of their own files.
        if (item->isVisible() && item->objectName() != QLatin1String("Pencere1")
            && !qobject_cast<const tools::TAraclarMenuItem*>(item))
            item->setShortcut(shortcutFromText(file->value(item->objectName())));
    }
}

void ActionKisayolYukle(const QString& formName, const QList<QAction*>& actions)
{
    const std::optional<ShortcutFile> file = okunabilirse(formKisayolDosyasi(formName));
    if (!file)
        return;
    for (QAction* action : actions)
        action->setShortcut(shortcutFromText(file->value(action->objectName())));
}

void ActionKisayolYukle(const zv::ActionList& list)
{
    if (list.host())
        ActionKisayolYukle(list.host()->objectName(), list.actions());
}

void VeritabaniKisayolAyar(const QList<QComboBox*>& combos, bool read)
{
    const std::size_t used = std::min<std::size_t>(std::size_t(combos.size()), kComboKeys.size());
    if (read) {
        const std::optional<ShortcutFile> file = okunabilirse(veritabaniKisayolDosyasi());
        for (std::size_t i = 0; i < used; ++i) {
            QComboBox* combo = combos[qsizetype(i)];
            combo->setCurrentIndex(std::max(0, combo->findText(storedText(file, kComboKeys[i]))));
        }
        return;
    }
    ShortcutFile file;
    for (std::size_t i = 0; i < used; ++i) {
        const QString text = combos[qsizetype(i)]->currentText();
        if (!text.isEmpty())
            file.add(dsKeyName(kComboKeys[i]), text);
    }
    // An editor with fewer boxes (the per-form editor has no REFRESH box) must
    // not lose what the file holds for the keys it does not show.
    if (const std::optional<ShortcutFile> old = ShortcutFile::read(veritabaniKisayolDosyasi())) {
        const auto hasBox = [used](const QString& name) {
            for (std::size_t i = 0; i < used; ++i)
                if (zv::text::sameTextIgnoringCase(name.trimmed(), dsKeyName(kComboKeys[i])))
                    return true;
            return false;
        };
        for (const auto& [name, value] : old->entries())
            if (!hasBox(name))
                file.add(name, value);
    }
    file.save(veritabaniKisayolDosyasi());
}

QString NavigatorKisayolMetni(int button, bool bracketed)
{
    if (button < 0 || button >= kDsKeyCount)
        return {};
    const QString text = storedText(okunabilirse(veritabaniKisayolDosyasi()), DsKey(button));
    if (!bracketed)
        return text;
    if (text.trimmed().isEmpty() || text == QLatin1String("Yok"))
        return {};
    return QStringLiteral(" (") + text + u')';
}

} // namespace zv::forms
