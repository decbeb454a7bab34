#pragma once

#include "app/forms/formmessages.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QMainWindow;
class QMdiArea;
class QToolButton;

namespace zv {
class ActionList;
class ImageList;
class TBiDiDBNavigator;
class TKVFormHeader;
class TKvWinButton;
} // namespace zv
namespace zv::shell {
class TKvJvTabMenu;
}

// Opening the program's windows. Every child window goes through MDIFormAc and
// every dialog through DialogFormAc, so that all of them look and behave alike:
// the main window's header and button colours, the keyboard shortcuts of the
// shortcut files, the record navigator's pictures, hints and layout, and a tab
// on the window tab bar.
//
// Usage, with the form's one global reference:
//
//     inline QPointer<TK_HesapF> K_HesapF;                       // in the form's header
//     zv::forms::MDIFormAc(K_HesapF);                            // a list or record form
//     zv::forms::MDIFormAc(K_IslemF, true, true, kayitKodu);     // the transaction form
//     zv::forms::DialogFormAc(K_SifreF, true);                   // a modal dialog, freed after
//
// A form class needs Q_OBJECT and a constructor callable without arguments.
// Child windows free themselves when closed (the reference then reads null);
// their form receives WM_DEFAULTAYARYUKLE after it was created and
// WM_DATASETLOCATE after an open one was brought forward (formmessages.h).
namespace zv::forms {

// What the openers and the forms need of the main window. The main window
// implements it and registers itself in `anaPencere` for as long as it exists
// (zv::app::FormKaydi of app/data/formhooks.h).
class FormAcmaKancasi
{
public:
    virtual ~FormAcmaKancasi() = default;

    // The main window itself: its caption and client area.
    virtual QMainWindow* anaPencereFormu() = 0;
    virtual QMdiArea* mdiArea() const = 0;
    virtual zv::shell::TKvJvTabMenu* KvJVTabMENU() const = 0;
    virtual QToolButton* JvCaptionButton1() const = 0;
    // The template navigators: pictures for navigators taller than 31 pixels,
    // and for the smaller ones. Both carry the hints of anaBiDiIpuclari().
    virtual zv::TBiDiDBNavigator* AnaBiDi() const = 0;
    virtual zv::TBiDiDBNavigator* AnaBidi16() const = 0;
    // Whether a form of the class may be opened now.
    virtual bool FormAcilabilir(const QMetaObject& formSinifi) = 0;
    // A form the openers have just made, before it shows: the main window
    // gives it what it asks of the program around it (a transaction window
    // its search, report menu and receipt print).
    virtual void formOlusturuldu(QWidget& form) = 0;
    // The main window's own header, whose colours are the current ones; its
    // recolouring from the settings.
    virtual zv::TKVFormHeader& KVFormHeader1() = 0;
    virtual void AssignFormHeader() = 0;
    virtual void AssignFormHeader(zv::TKVFormHeader& header) = 0;
    virtual void AssignKvWinButton(zv::TKvWinButton& button) = 0;
    // The program's large pictures (32 by 32) and its small ones (16 by 16).
    virtual zv::ImageList& ImageLIST32() = 0;
    virtual zv::ImageList& ImageLIST16() = 0;
    // The program's command line: the program, then its parameters.
    virtual const QStringList& komutSatiri() const = 0;
    // Maximises the child window of the header, or restores it when maximised.
    virtual void FormMinimize(zv::TKVFormHeader* header) = 0;
    // The help of the active window.
    virtual void Yardim1Click() = 0;
};

// The main window while it exists.
inline FormAcmaKancasi* anaPencere = nullptr;

// Translates a child window or a dialog when it is made (the language file's translator); no
// translation while unset.
inline std::function<void(QWidget&)> formCevir;

// How to make a form of a class.
struct FormSinifi
{
    const QMetaObject* sinif = nullptr;
    std::function<QWidget*()> olustur;
};

template <class Form>
FormSinifi formSinifi()
{
    return {&Form::staticMetaObject, [] { return static_cast<QWidget*>(new Form()); }};
}

// Opens a child window of the class in the main window and answers it, or
// answers nullptr when the main window does not allow the class now.
//  1. A user other than SYSDBA whose computer date differs from the server's
//     date is warned ("Sistem Tarihiniz Server Sistem Tarihi ile uyuşmuyor.");
//     the opening goes on.
//  2. The transaction form TK_IslemF reuses the open transaction window whose
//     Islem_Ds shows the record `kayitKodu` (0: one that shows no record) and
//     otherwise creates one. Another class creates a new window when
//     `herZamanYeni` is set or `form` is null, and otherwise reuses `form`.
//  3. A new window is styled (header colours and double click, caption from the
//     header's title, button colours, the shortcuts of the action lists named
//     "actionks" (the form's file) and "actionds" (Veritabani.ini), navigator
//     hints and pictures, the lowest navigator laid out), gets a tab when
//     `sekmeMenusu` is set, and is posted WM_DEFAULTAYARYUKLE. A reused one is
//     brought forward and posted WM_DATASETLOCATE.
// `form` is set to the window opened. Creating the form and reading a shortcut
// file may throw.
QWidget* MDIFormAc(const FormSinifi& sinif, QPointer<QWidget>& form, bool herZamanYeni, bool sekmeMenusu,
                   double kayitKodu);

// The reference holds a new form from its creation on.
template <class Form>
FormSinifi formSinifi(QPointer<Form>& form)
{
    return {&Form::staticMetaObject, [&form] {
                auto* yeni = new Form();
                form = yeni;
                return static_cast<QWidget*>(yeni);
            }};
}

template <class Form>
Form* MDIFormAc(QPointer<Form>& form, bool herZamanYeni = false, bool sekmeMenusu = true, double kayitKodu = 0)
{
    QPointer<QWidget> ref = form.data();
    QWidget* acilan = MDIFormAc(formSinifi(form), ref, herZamanYeni, sekmeMenusu, kayitKodu);
    form = qobject_cast<Form*>(ref.data());
    return qobject_cast<Form*>(acilan);
}

// Creates a dialog of the class into `form` (a window of the main window, hidden):
// translated, a dialog's border, header colours, caption "<main caption> -
// <header title>", button colours, the form's shortcuts on its action list with
// tag 10, the navigator "BiDiDBNavigator1" laid out with the large pictures, and
// a "Yardim1" action (F1, the help of the active window) on its last action list.
// With `modal` it is shown modally, then freed (`form` reads null).
void DialogFormAc(const FormSinifi& sinif, QPointer<QWidget>& form, bool modal);

template <class Form>
void DialogFormAc(QPointer<Form>& form, bool modal)
{
    QPointer<QWidget> ref = form.data();
    DialogFormAc(formSinifi(form), ref, modal);
    form = qobject_cast<Form*>(ref.data());
}

// The main window's child window of the class: with `sadeceEtkin`, the active
// one; with a data set and a field name, the first one whose data set's field
// holds the key (a closed or empty data set reads 0). nullptr when none is.
QWidget* ChildFormBul(const QMetaObject& sinif, bool sadeceEtkin, const QString& veriSeti = {}, double anahtar = 0,
                      const QString& alan = {});

template <class Form>
Form* ChildFormBul(bool sadeceEtkin, const QString& veriSeti = {}, double anahtar = 0, const QString& alan = {})
{
    return qobject_cast<Form*>(ChildFormBul(Form::staticMetaObject, sadeceEtkin, veriSeti, anahtar, alan));
}

// True when the form is the one in front: its child window is the main
// window's active one, or, outside the main window, its window is active.
// Giving focus to a widget of a child window behind brings that window
// forward, so work done on a form in the background asks this first.
bool OndeMi(const QWidget& form);

// Places a child window at the top left of the main window's client area and
// sizes it to fill it (less the tab bar; at least 790 by 630 less the tab bar).
// The list forms, the analyses and the shortcut bar call it on themselves; called
// from a form's constructor, it takes effect when MDIFormAc puts the form in its
// window.
void ChildFormYerlestir(QWidget* form);

// Shows a panel of another form in the panel frame TK_PanelFormF, modally, with
// the title; the panel's actions (when given) work inside while it shows; a size
// pattern gives the panel its size less 100 by 100. Everything goes back to its
// place afterwards. Answers the frame's modal result.
int PanelFormdaGoster(QWidget* panel, const QString& baslik, zv::ActionList* actions = nullptr,
                      QWidget* olcuDenetimi = nullptr);

// The hints of the template navigators, first to refresh.
QStringList anaBiDiIpuclari();

// Gives a template navigator its hints and its pictures of the size.
void SablonNavigatorHazirla(zv::TBiDiDBNavigator& navigator, int resimBoyu);

// Copies the ten pictures of the template (AnaBiDi for a navigator taller than 31
// pixels, else AnaBidi16) onto the navigator.
void NavigatorResimleriAta(zv::TBiDiDBNavigator& navigator);

// Lays out a navigator that a layout places (nothing for a freely placed one or
// nullptr): the edit button hidden, captions and picture placement by the width
// per button (100 or more: picture left of the caption; 45 to 99: picture above
// the caption, 58 pixels high; less: pictures only), hints with their shortcuts
// ("Önceki kayıt (PgUp)"), and the form's DsPrior/DsNext speed buttons alike.
// Answers the number of visible buttons. Failures end the layout silently.
int NavigatorDuzenle(zv::TBiDiDBNavigator* navigator);

} // namespace zv::forms
