#include "services/tools/kvaraclar.h"

#include "library/controls/imagelist.h"
#include "library/controls/kvformheader.h"
#include "services/tools/aracdosyasi.h"
#include "services/tools/k_kvaracmenuf.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeySequence>
#include <QLoggingCategory>

#include <algorithm>

namespace zv::tools {
namespace {

Q_LOGGING_CATEGORY(lcAraclar, "zelvanor.tools")

bool usable(const QString& fileName)
{
    return !fileName.trimmed().isEmpty();
}

// Reads a record file that exists, at most `limit` records. A file with a fault
// is kept, so that the entries behind a damaged record are not lost with it.
std::optional<AracDosyasiOkuma> readExisting(const QString& fileName, int limit)
{
    if (!usable(fileName) || !QFileInfo::exists(fileName))
        return std::nullopt;
    return aracDosyasiOku(fileName, limit);
}

// The user entries end at the first one without a name (the editor never
// writes one) and at the most a file is read for.
void checkUserEntries(AracDosyasiOkuma& read)
{
    const auto nameless = std::find_if(read.items.begin(), read.items.end(),
                                       [](const TAraclarItem& item) { return item.Caption.isEmpty(); });
    if (nameless != read.items.end()) {
        const qsizetype number = nameless - read.items.begin() + 1;
        read.items.erase(nameless, read.items.end());
        read.tamam = false;
        read.hata = QStringLiteral("%1. kayıt bozuk (program adı boş)").arg(number);
    } else if (read.tamam && read.fazlasiVar) {
        read.tamam = false;
        read.hata = QStringLiteral("ilk %1 kayıttan sonrası okunmadı").arg(kAracEnCokKayit);
    }
}

} // namespace

TKvAraclar::TKvAraclar(QObject* parent)
    : QObject(parent)
{}

QList<QAction*> TKvAraclar::menuActions() const
{
    QList<QAction*> result;
    for (const QPointer<QAction>& action : m_actions)
        if (action)
            result.append(action);
    return result;
}

void TKvAraclar::AraclarOku()
{
    // Records beyond the fixed entries are not read: the program ignores them.
    if (const auto read = readExisting(SbtFileName, Sabitler.Count())) {
        if (!read->tamam)
            logFault(SbtFileName, read->hata);
        const int common = std::min(int(read->items.size()), Sabitler.Count());
        for (int i = 0; i < common; ++i) {
            Sabitler.Items(i).ShortCut = read->items.at(i).ShortCut;
            Sabitler.Items(i).FileName = read->items.at(i).FileName;
        }
    }
    if (auto read = readExisting(TnmFileName, kAracEnCokKayit)) {
        checkUserEntries(*read);
        if (!read->tamam)
            logFault(TnmFileName, read->hata);
        // A file that could not be opened at all leaves the list as it was.
        if (read->tamam || !read->items.isEmpty()) {
            Tanimlar.Clear();
            for (const TAraclarItem& item : read->items)
                Tanimlar.Add() = item;
        }
    }
}

void TKvAraclar::logFault(const QString& fileName, const QString& reason) const
{
    const QString line = QStringLiteral("Araçlar menüsü dosyası kısmen okundu: %1: %2").arg(fileName, reason);
    if (hataKaydet)
        hataKaydet(line);
    else
        qCWarning(lcAraclar).noquote() << line;
}

void TKvAraclar::AraclarKaydet()
{
    if (usable(SbtFileName))
        aracDosyasiYaz(SbtFileName, Sabitler.list());
    if (usable(TnmFileName))
        aracDosyasiYaz(TnmFileName, Tanimlar.list());
}

void TKvAraclar::removeOwnActions()
{
    for (const QPointer<QAction>& action : std::as_const(m_actions))
        delete action.data();
    m_actions.clear();
}

TAraclarMenuItem* TKvAraclar::addMenuItem(const QString& name, const TAraclarItem& item, int itemNo)
{
    auto* action = new TAraclarMenuItem(item.Caption, m_menu);
    action->setObjectName(name);
    action->setToolTip(item.Hint);
    action->setStatusTip(item.Hint);
    action->setShortcut(item.shortcutKey());
    action->setItemNo(itemNo);
    action->setProperty("Tag", -1);
    m_menu->addAction(action);
    m_actions.append(action);
    return action;
}

void TKvAraclar::AraclarYukle()
{
    if (!m_menu)
        return;
    if (m_imageList) {
        // Highest index first, so that each removal leaves the others in place.
        QList<int> indexes;
        for (const TAraclarItem& item : Tanimlar.list())
            if (item.ImageIndex != -1)
                indexes.append(item.ImageIndex);
        std::sort(indexes.begin(), indexes.end(), std::greater<>());
        for (int index : indexes)
            if (index >= 0 && index < m_imageList->count())
                m_imageList->remove(index);
    }
    removeOwnActions();
    AraclarOku();

    for (int n = 0; n < Sabitler.Count(); ++n) {
        const TAraclarItem& item = Sabitler.Items(n);
        TAraclarMenuItem* action = addMenuItem(QStringLiteral("AraclarSabit%1").arg(n), item, n);
        action->setProperty(TKVFormHeader::imageIndexProperty, item.ImageIndex);
        connect(action, &QAction::triggered, this, [this, action] { emit sbtClick(action->ItemNo()); });
    }
    if (!Tanimlar.isEmpty()) {
        QAction* separator = m_menu->addSeparator();
        m_actions.append(separator);
    }
    for (int n = 0; n < Tanimlar.Count(); ++n) {
        TAraclarItem& item = Tanimlar.Items(n);
        TAraclarMenuItem* action = addMenuItem(QStringLiteral("AraclarTanim%1").arg(n), item, n);
        if (m_imageList) {
            // The entry's picture is the program's icon, kept in the image list
            // until the next rebuild removes it again.
            item.ImageIndex = -1;
            if (QFileInfo::exists(item.FileName)) {
                const QIcon icon = QFileIconProvider().icon(QFileInfo(item.FileName));
                item.ImageIndex = m_imageList->add(icon.pixmap(m_imageList->imageSize()));
                action->setIcon(icon);
            }
        }
        connect(action, &QAction::triggered, this, [this, action] { emit tnmClick(action->ItemNo()); });
    }
}

void TKvAraclar::MenuDuzenle(const TKVFormHeader* header)
{
    {
        TK_KvAracMenuF editor(*this, QApplication::activeWindow());
        if (header)
            editor.headerAl(*header);
        editor.exec();
    }
    AraclarKaydet();
    AraclarYukle();
}

} // namespace zv::tools
