#pragma once

#include "services/notes/kvnot1f.h"

#include "platform/data/datasource.h"
#include "platform/data/memtable.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TNotListeF;
}

namespace zv {
class TKVFormHeader;
}

namespace zv::notes {

// "Not Listesi": every note file of the folder in a read-only grid (visibility,
// alarm, date, time, text), sorted by date and time. Double-clicking a cell of
// the "Görünsün" column flips the note's visibility: its file and its window
// follow.
class TNotListeF : public QDialog
{
    Q_OBJECT

public:
    TNotListeF(QWidget* parentForm, QString notDizini, NotKancalari kancalar);
    ~TNotListeF() override;

    void basligiAl(const TKVFormHeader& header);
    // Reads the folder's note files again into the rows.
    void satirlariYukle();
    // Flips the visibility of the note in the row (counted from 0).
    void gorunsunDegistir(int row);

    data::MemTable& tablo() { return Not_Tbl; }

private:
    std::unique_ptr<Ui::TNotListeF> ui;
    QWidget* m_parentForm;
    QString m_notDizini;
    NotKancalari m_kancalar;
    data::MemTable Not_Tbl;
    data::DataSource Not_Tbl_S;
};

// The note files of the folder ("*.INI"), full paths, sorted.
QStringList notDosyalari(const QString& notDizini);

} // namespace zv::notes
