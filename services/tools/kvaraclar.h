#pragma once

#include "library/controls/imagelist.h"
#include "library/general/kvcomponentgenel.h"
#include "services/tools/araclaritem.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace zv {
class TKVFormHeader;
}

namespace zv::tools {

// A menu item of the tools menu; ItemNo is the index of its entry among the
// fixed or the user entries.
class TAraclarMenuItem : public QAction
{
    Q_OBJECT
    Q_PROPERTY(int ItemNo READ ItemNo WRITE setItemNo)

public:
    using QAction::QAction;
    int ItemNo() const { return m_itemNo; }
    void setItemNo(int itemNo) { m_itemNo = itemNo; }

private:
    int m_itemNo = 0;
};

// The user-editable tools menu: a list of fixed entries that the program
// defines (Sabitler) and a list of entries the user adds (Tanimlar), kept in two
// record files, built as items at the end of a menu, and edited in a dialog.
// Which folders the files live in, which menu gets the items and what a click
// starts are the owner's: it sets the file names and the menu and listens to
// sbtClick and tnmClick.
class TKvAraclar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString SbtFileName MEMBER SbtFileName)
    Q_PROPERTY(QString TnmFileName MEMBER TnmFileName)

public:
    explicit TKvAraclar(QObject* parent = nullptr);

    QString SbtFileName; // fixed entries' record file
    QString TnmFileName; // user entries' record file
    TAraclarItems Sabitler;
    TAraclarItems Tanimlar;

    // The translation hooks, handed to the editor and its entry dialog.
    general::FormCevirHook OnFormCevir;
    general::MesajCevirHook OnMesajCevir;
    // Writes one line to the error log: a record file read only in part.
    // Unset, the line goes to the program's warnings.
    std::function<void(const QString&)> hataKaydet;

    // The menu that receives the items; none once that menu is deleted.
    QMenu* MenuItem() const { return m_menu; }
    void setMenuItem(QMenu* menu) { m_menu = menu; }
    // Optional pictures of the user entries' programs; none once deleted.
    zv::ImageList* imageList() const { return m_imageList; }
    void setImageList(zv::ImageList* list) { m_imageList = list; }

    // The items this component placed in the menu, in menu order (the
    // separator included).
    QList<QAction*> menuActions() const;

    // Reads both files and rebuilds the items; nothing without a menu.
    void AraclarYukle();
    // Runs the editor (with the header's colours when one is given), then saves
    // both lists and rebuilds the items.
    void MenuDuzenle(const zv::TKVFormHeader* header);
    // Reads both files into the lists: the fixed file up to the number of
    // fixed entries, the user file up to kAracEnCokKayit entries. A file read
    // only in part (a record cut short or damaged, a user entry without a name,
    // more user entries than that) is kept as it is, its list takes the entries
    // read up to the fault, and one line goes to the error log.
    void AraclarOku();
    // Writes both lists to their files. Throws std::runtime_error when a file
    // cannot be written.
    void AraclarKaydet();

signals:
    void sbtClick(int itemNo);
    void tnmClick(int itemNo);

private:
    void logFault(const QString& fileName, const QString& reason) const;
    void removeOwnActions();
    TAraclarMenuItem* addMenuItem(const QString& name, const TAraclarItem& item, int itemNo);

    QPointer<QMenu> m_menu;
    QPointer<zv::ImageList> m_imageList;
    QList<QPointer<QAction>> m_actions;
};

} // namespace zv::tools
