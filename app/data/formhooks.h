#pragma once

#include "platform/core/abort.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

namespace zv::data {
class Query;
}

// What the data module needs from forms that may be open while its data sets
// work. Each form implements its interface and registers itself with the data
// module while it exists (FormKaydi); a slot left empty means "that form is not
// open", and the rules that need it are skipped.
namespace zv::app {

// The custom-field step after connecting: which report data sets of which
// module get the custom fields, and the two queries that describe them.
struct OzelAlanIstegi
{
    QString modul;
    QStringList grupKodlari;
    QStringList veriSetleri;
    data::Query* grupQ = nullptr;
    data::Query* alanQ = nullptr;
};

// The main window.
class AnaPencereKancasi
{
public:
    virtual ~AnaPencereKancasi() = default;
    // Recolours the main window's own form header.
    virtual void AssignFormHeader() = 0;
    // Adds the custom fields to the main window's report field list.
    virtual void OzelAlanlariEkle(const OzelAlanIstegi& istek) = 0;
};

// The program settings form.
class ProgramAyarFormuKancasi
{
public:
    virtual ~ProgramAyarFormuKancasi() = default;
    // Brings the notebook to its first page and the company tab forward.
    virtual void firmaSekmesiniGoster() = 0;
    virtual QWidget* kisaAdiEdit() = 0;
    virtual QWidget* ticariUnvaniEdit() = 0;
    // Recolours the form's header.
    virtual void AssignFormHeader() = 0;
};

// The personnel card.
class PersonelKartiKancasi
{
public:
    virtual ~PersonelKartiKancasi() = default;
    virtual void ilkSekmeyiGoster() = 0;
    virtual QWidget* adiEdit() = 0;
    virtual QWidget* soyadiEdit() = 0;
    virtual QWidget* kullaniciAdiEdit() = 0;
    // The password box. While the data module fills it, its property "tag" is 1:
    // the card's change handler then leaves the record alone.
    virtual QLineEdit* sifreEdit() = 0;
};

// The rights form.
class YetkiFormuKancasi
{
public:
    virtual ~YetkiFormuKancasi() = default;
    // Fills the rights tree from the granted keys (one per line; empty clears it).
    virtual void YetkiTreeAktar(const QString& yetkiler) = 0;
    // The tree; its property "tag" is 1 while the data module fills it.
    virtual QWidget* yetkiTree() = 0;
};

// The department form.
class DepartmanFormuKancasi
{
public:
    virtual ~DepartmanFormuKancasi() = default;
    virtual QWidget* departmanEdit() = 0;
};

// How the data module and the record helpers speak to the user: the forms'
// standard question and messages, which the program hands over when it starts.
// Without them nothing is shown: a stop still stops, and a delete that needs
// the user's confirmation is refused.
class MesajKancasi
{
public:
    virtual ~MesajKancasi() = default;
    // The delete confirmation: true when the user answers Yes.
    virtual bool silmeOnayi() = 0;
    // Tells the user the text: a message box, or with a message type other than
    // 1 and a control, a balloon hint on the control.
    virtual void bilgiVer(const QString& text, int messageType, QWidget* control) = 0;
    // The same as a validation stop: the control's tab page forward, the
    // message, the focus to the control and the silent abort.
    virtual void bilgiVerDur(const QString& text, int messageType, QWidget* control) = 0;
    // Hides the balloon hint shown last.
    virtual void balonuGizle() = 0;
};

// The forms' messages while the program runs.
inline MesajKancasi* mesajKancasi = nullptr;

inline bool silmeOnayi()
{
    return mesajKancasi && mesajKancasi->silmeOnayi();
}

inline void bilgiVer(const QString& text, int messageType, QWidget* control = nullptr)
{
    if (mesajKancasi)
        mesajKancasi->bilgiVer(text, messageType, control);
}

[[noreturn]] inline void bilgiVerDur(const QString& text, int messageType, QWidget* control = nullptr)
{
    if (mesajKancasi)
        mesajKancasi->bilgiVerDur(text, messageType, control);
    abortSilently();
}

inline void balonuGizle()
{
    if (mesajKancasi)
        mesajKancasi->balonuGizle();
}

// Puts a form into its slot for as long as this object lives.
template <class Kanca>
class FormKaydi
{
public:
    FormKaydi(Kanca*& slot, Kanca* form)
        : m_slot(slot)
        , m_form(form)
    {
        m_slot = form;
    }
    ~FormKaydi()
    {
        if (m_slot == m_form)
            m_slot = nullptr;
    }
    FormKaydi(const FormKaydi&) = delete;
    FormKaydi& operator=(const FormKaydi&) = delete;

private:
    Kanca*& m_slot;
    Kanca* m_form;
};

} // namespace zv::app
