#pragma once

#include "library/general/kvcomponentgenel.h"
#include "services/notes/notlistef.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

namespace zv {
class TKVFormHeader;
}

namespace zv::notes {

// Raised by the operations when no parent form was given.
class KvNotError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Sticky notes and reminders. Every note is a file of name=value lines in the
// notes folder and shows as a small window on top of the others, owned by the
// parent form. While active, a timer checks the alarms: a note whose date and
// time have come appears, blinks and rings. The host hands over the folder
// (ending with its path delimiter), the parent form and the translation hooks.
class TKvNot : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int KontrolAraligi READ KontrolAraligi WRITE setKontrolAraligi)
    Q_PROPERTY(bool Active READ Active WRITE setActive)
    Q_PROPERTY(QString NotDizini READ NotDizini WRITE setNotDizini)
    Q_PROPERTY(QString About READ About)

public:
    // The alarm sound.
    static QString notSesi() { return QStringLiteral(":/notes/notwav.wav"); }

    explicit TKvNot(QObject* parent = nullptr);
    ~TKvNot() override;

    // Interval of the alarm check in milliseconds.
    int KontrolAraligi() const { return m_timer.interval(); }
    void setKontrolAraligi(int ms) { m_timer.setInterval(ms); }
    // Whether the alarm check runs.
    bool Active() const { return m_timer.isActive(); }
    void setActive(bool active);
    QString NotDizini() const { return m_notDizini; }
    void setNotDizini(const QString& folder) { m_notDizini = folder; }
    QWidget* ParentForm() const { return m_parentForm; }
    void setParentForm(QWidget* form) { m_parentForm = form; }
    QString About() const { return QStringLiteral("s1.08"); }

    void setOnFormCevir(general::FormCevirHook hook) { m_formCevir = std::move(hook); }
    void setOnMesajCevir(general::MesajCevirHook hook) { m_mesajCevir = std::move(hook); }

    // Frees the note windows and opens one for every note file of the folder;
    // an unreadable file is skipped.
    void NotlariYukle();
    // Shows every hidden note window (its file then says "True") and hides
    // every visible one ("False").
    void NotlariGoster();
    void NotlariGizle();
    // The list of notes, modal; with a header, in its colours.
    void NotlariListele(const TKVFormHeader* header = nullptr);
    // The dialog for a new note; once saved, its window opens at the top left.
    void YeniNotEkle(const TKVFormHeader* header = nullptr);
    // Writes each window's place into its note file.
    void TumNotlariKaydet();
    // Converts an old record file into note files (see EskiNotlariCevir);
    // answers whether it was converted and removed.
    bool EskiNotKaydet(const QString& fileName);

    // One alarm check at the moment given (the timer passes the clock's).
    void AlarmKontrol(const QDateTime& now);

    QList<TKvNot1F*> notPencereleri() const;
    // The list form while it is open.
    TNotListeF* listeFormu() const { return m_liste; }

private:
    void parentFormGerekli() const;
    NotKancalari kancalar() const;
    TKvNot1F* pencereAc(const QString& path);
    bool oturumKapali() const;

    QTimer m_timer;
    QString m_notDizini;
    QPointer<QWidget> m_parentForm;
    QPointer<TNotListeF> m_liste;
    general::FormCevirHook m_formCevir;
    general::MesajCevirHook m_mesajCevir;
};

// The date and time of a note window's texts, as the alarm check reads them:
// the date in the short date format (today when unreadable), the time in the
// long time format or as hour and minute (invalid when unreadable).
QDate pencereTarihi(const QString& text, const QDate& today);
QTime pencereSaati(const QString& text);

} // namespace zv::notes
