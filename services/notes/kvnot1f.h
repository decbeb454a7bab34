#pragma once

#include "library/general/kvcomponentgenel.h"
#include "services/notes/notefile.h"

#include <QList>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class TKvNot1F;
}

namespace zv::notes {

// What the component hands to its windows and dialogs.
struct NotKancalari
{
    general::FormCevirHook formCevir;
    general::MesajCevirHook mesajCevir;
    QString baslik; // the main window's caption, for the dialogs
};

// A sticky note on the screen: a small borderless window that stays on top and
// shows a note file's date, time and text, with its alarm picture when the
// alarm is on. It is owned by the component's parent form, carries the note's
// file name as its caption and the tag 115, and is dragged by any free spot.
// While its alarm is due the blinking picture flashes every 500 ms. Closing it
// asks whether the note is to be deleted.
class TKvNot1F : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTag = 115;
    static constexpr int kBlinkMs = 500;

    TKvNot1F(QWidget* parentForm, NotKancalari kancalar);
    ~TKvNot1F() override;

    // The note file (full path); the caption becomes its name.
    void setNoteFile(const QString& path);
    QString noteFile() const { return m_path; }

    // Shows the values: the date in the short date format, the time text as
    // given, the decoded text, the alarm picture when the alarm is on.
    void showValues(const QString& dateText, const QString& timeText, const QString& text, bool alarm);
    // Reads the file again and shows it (the time in the long time format);
    // shows the window without activating it when the note is to be shown,
    // hides it otherwise. Throws NoteFileError when the file cannot be read.
    void refreshFromFile();

    QString dateText() const;
    QString timeText() const;
    QString noteText() const;
    bool alarmShown() const;

    void startBlinking();
    void stopBlinking();
    bool blinking() const { return m_blinkTimer.isActive(); }

    // Shows the window without taking the focus.
    void showInactive();

    // The picture actions: switch the alarm off, edit the note.
    void alarmKapat();
    void notDuzenle();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dosyaVar() const;
    void uyariDosyaYok() const;

    std::unique_ptr<Ui::TKvNot1F> ui;
    NotKancalari m_kancalar;
    QString m_path;
    QTimer m_blinkTimer;
    QPoint m_dragOffset;
};

// The time a note file's hour and minute texts stand for; invalid when they
// are not numbers of a time.
QTime notSaati(const NoteValues& note);

// The note windows among the parent form's children (tag 115), and the one
// whose caption is the file name.
QList<TKvNot1F*> notPencereleri(const QWidget* parentForm);
TKvNot1F* notPenceresi(const QWidget* parentForm, const QString& fileName);

} // namespace zv::notes
