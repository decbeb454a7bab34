#pragma once

#include "services/notes/kvnot1f.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TKvNot2F;
}

namespace zv {
class TKVFormHeader;
}

namespace zv::notes {

// "Not Kayıt": makes a new note or edits a note file: date, hour ("08" to "23",
// then "00" to "07"), minute (in steps of five), alarm, visibility and text.
// Kaydet (F2) writes the file and closes with OK; Vazgeç (Esc) closes with
// Cancel.
class TKvNot2F : public QDialog
{
    Q_OBJECT

public:
    TKvNot2F(QWidget* parent, NotKancalari kancalar);
    ~TKvNot2F() override;

    // A new note, to be written into the folder on Kaydet.
    void yeniNot(const QString& notDizini);
    // Edits the note file: its values are chosen in the controls (hour and
    // minute by their texts). Throws NoteFileError when it cannot be read.
    void notAc(const QString& path);
    // The header takes the other header's title colour and gradient.
    void basligiAl(const TKVFormHeader& header);
    void setGorunsunVisible(bool visible);

    // Checks and writes the note; answers true when written (the dialog is
    // then accepted). An empty hour or minute is refused with a message.
    bool kaydet();

    bool yeni() const { return m_yeni; }
    // The file written by the last successful Kaydet.
    QString notDosyasi() const { return m_path; }

private:
    std::unique_ptr<Ui::TKvNot2F> ui;
    NotKancalari m_kancalar;
    QString m_notDizini;
    QString m_path;
    bool m_yeni = true;
};

} // namespace zv::notes
