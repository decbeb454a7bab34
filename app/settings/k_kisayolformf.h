#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>

class QComboBox;

namespace Ui {
class TK_KisayolFormF;
}
namespace zv {
class ActionList;
}

namespace zv::settings {

class KisayolListesi;

// The per-form shortcut editor "Kısayollar": the keys of one form's action list
// (the form's own file, <form name>.ini) and, for a form with a record
// navigator, the record-navigation keys of Veritabani.ini. Written when it closes.
class TK_KisayolFormF : public QDialog
{
    Q_OBJECT

public:
    explicit TK_KisayolFormF(QWidget* parent = nullptr);
    ~TK_KisayolFormF() override;

    // The action list edited; its host form names the file.
    void setActionList(zv::ActionList& list);

    // The boxes of PRIOR, NEXT, INSERT, DELETE, CANCEL and POST.
    QList<QComboBox*> kayitKutulari() const;
    KisayolListesi& kisayolListesi() const;
    bool kayitSekmesiGorunur() const;

    // Fills the boxes and the list.
    void FormShow();
    // The notice while the edited form has no file of its own yet.
    void FormActivate();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString formAdi() const;
    void VarsayilanClick();
    void KayitVarsayilanClick();

    std::unique_ptr<Ui::TK_KisayolFormF> ui;
    QPointer<zv::ActionList> m_list;
    bool m_gosterildi = false;
    bool m_etkinlesmeyiAtla = false;
};

inline QPointer<TK_KisayolFormF> K_KisayolFormF;

// Opens the editor modally on the action list through the dialog opener, then frees it.
void KisayolFormAc(zv::ActionList& list);

} // namespace zv::settings
