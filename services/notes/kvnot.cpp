#include "services/notes/kvnot.h"

#include "library/controls/kvformheader.h"
#include "platform/data/field.h"
#include "platform/widgets/apptitle.h"
#include "services/notes/eskinot.h"
#include "services/notes/kvnot2f.h"
#include "services/notify/wavsound.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <memory>

static void initNotesResources()
{
    Q_INIT_RESOURCE(notes);
}

namespace zv::notes {

TKvNot::TKvNot(QObject* parent)
    : QObject(parent)
{
    initNotesResources();
    m_timer.setInterval(30000);
    connect(&m_timer, &QTimer::timeout, this, [this] { AlarmKontrol(QDateTime::currentDateTime()); });
}

TKvNot::~TKvNot() = default;

void TKvNot::setActive(bool active)
{
    if (active)
        m_timer.start();
    else
        m_timer.stop();
}

void TKvNot::parentFormGerekli() const
{
    if (!m_parentForm)
        throw KvNotError("ParentForm belirtilmemiş...");
}

NotKancalari TKvNot::kancalar() const
{
    QString baslik = m_parentForm ? m_parentForm->window()->windowTitle() : QString();
    if (baslik.isEmpty())
        baslik = widgets::applicationTitle();
    return {m_formCevir, m_mesajCevir, baslik};
}

QList<TKvNot1F*> TKvNot::notPencereleri() const
{
    return notes::notPencereleri(m_parentForm);
}

TKvNot1F* TKvNot::pencereAc(const QString& path)
{
    const NoteValues note = readNote(NoteFile::load(path));
    // Owned by the parent form once it shows the note; until then by this call.
    auto window = std::make_unique<TKvNot1F>(m_parentForm, kancalar());
    window->setNoteFile(path);
    // Kept inside the screen, five pixels from its far edges.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->geometry().size() : QSize(1024, 768);
    int top = note.top;
    int left = note.left;
    if (area.height() - window->height() < top)
        top = area.height() - window->height() - 5;
    if (area.width() - window->width() < left)
        left = area.width() - window->width() - 5;
    window->move(left, top);
    window->refreshFromFile();
    return window.release();
}

void TKvNot::NotlariYukle()
{
    parentFormGerekli();
    qDeleteAll(notPencereleri());
    for (const QString& path : notDosyalari(m_notDizini)) {
        try {
            pencereAc(path);
        } catch (const NoteFileError&) {
            // An unreadable note gets no window.
        }
    }
}

void TKvNot::NotlariGoster()
{
    parentFormGerekli();
    for (TKvNot1F* window : notPencereleri()) {
        if (window->isVisible())
            continue;
        window->showInactive();
        try {
            NoteFile note = NoteFile::load(window->noteFile());
            note.setValue(kGoster, textBoolean(true));
            note.save(window->noteFile());
        } catch (const NoteFileError&) {
        }
    }
}

void TKvNot::NotlariGizle()
{
    parentFormGerekli();
    for (TKvNot1F* window : notPencereleri()) {
        if (!window->isVisible())
            continue;
        window->hide();
        try {
            NoteFile note = NoteFile::load(window->noteFile());
            note.setValue(kGoster, textBoolean(false));
            note.save(window->noteFile());
        } catch (const NoteFileError&) {
        }
    }
}

void TKvNot::NotlariListele(const TKVFormHeader* header)
{
    parentFormGerekli();
    TNotListeF liste(m_parentForm, m_notDizini, kancalar());
    if (header)
        liste.basligiAl(*header);
    m_liste = &liste;
    liste.exec();
    m_liste = nullptr;
}

void TKvNot::YeniNotEkle(const TKVFormHeader* header)
{
    parentFormGerekli();
    TKvNot2F dialog(m_parentForm, kancalar());
    dialog.yeniNot(m_notDizini);
    dialog.setGorunsunVisible(false);
    if (header)
        dialog.basligiAl(*header);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.notDosyasi();
    NoteValues note;
    try {
        note = readNote(NoteFile::load(path));
    } catch (const NoteFileError&) {
        return;
    }
    auto* window = new TKvNot1F(m_parentForm, kancalar());
    window->setNoteFile(path);
    window->move(0, 0);
    window->showValues(dateOfValue(note.date).toString(data::displayFormats().date),
                       note.hour + QLatin1Char(':') + note.minute, note.text, note.alarm);
    window->showInactive();
}

void TKvNot::TumNotlariKaydet()
{
    parentFormGerekli();
    for (TKvNot1F* window : notPencereleri()) {
        if (!QFileInfo::exists(window->noteFile()))
            continue;
        try {
            NoteFile note = NoteFile::load(window->noteFile());
            note.setValue(kUst, QString::number(window->y()));
            note.setValue(kSol, QString::number(window->x()));
            note.save(window->noteFile());
        } catch (const NoteFileError&) {
        }
    }
}

bool TKvNot::EskiNotKaydet(const QString& fileName)
{
    parentFormGerekli();
    return EskiNotlariCevir(fileName, m_notDizini);
}

bool TKvNot::oturumKapali() const
{
    const auto* label = m_parentForm ? m_parentForm->findChild<QLabel*>(QStringLiteral("Label1")) : nullptr;
    return label && label->text() == QStringLiteral("Oturum Kapalı");
}

void TKvNot::AlarmKontrol(const QDateTime& now)
{
    if (!m_parentForm)
        return;
    bool due = false;
    const bool closed = oturumKapali();
    for (TKvNot1F* window : notPencereleri()) {
        if (closed || !window->alarmShown())
            continue;
        const QDate date = pencereTarihi(window->dateText(), now.date());
        const QTime time = pencereSaati(window->timeText());
        if (now.date() < date || !time.isValid() || now.time() < time)
            continue;
        due = true;
        if (!window->isVisible()) {
            window->showInactive();
            try {
                NoteFile note = NoteFile::load(window->noteFile());
                note.setValue(kGoster, numericBoolean(true));
                note.save(window->noteFile());
            } catch (const NoteFileError&) {
            }
        }
        window->startBlinking();
    }
    if (due)
        notify::playSound(notSesi());
    if (m_liste)
        m_liste->satirlariYukle();
}

QDate pencereTarihi(const QString& text, const QDate& today)
{
    const QDate date = QDate::fromString(text, data::displayFormats().date);
    return date.isValid() ? date : today;
}

QTime pencereSaati(const QString& text)
{
    for (const QString& format :
         {data::displayFormats().time, QStringLiteral("hh:mm:ss"), QStringLiteral("hh:mm"), QStringLiteral("h:mm")}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return time;
    }
    return {};
}

} // namespace zv::notes
