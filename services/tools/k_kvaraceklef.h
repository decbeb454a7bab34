#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class TK_KvAracEkleF;
}

namespace zv {
class TKVFormHeader;
}

namespace zv::tools {

class TKvAraclar;

// The entry dialog "Menü Ekle/Düzenle": the name, program path and shortcut of
// one tools-menu entry. It adds a user entry, or edits the entry of a row of the
// editor's list (fixed entries first, then user entries); a fixed entry's name
// cannot be changed.
class TK_KvAracEkleF : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kYeni = -1;

    // `row` is kYeni to add an entry, else the editor's row of the entry and
    // `name` its text there.
    TK_KvAracEkleF(TKvAraclar& araclar, int row, const QString& name, QWidget* parent = nullptr);
    ~TK_KvAracEkleF() override;

    // Takes the title colour, start colour and end colour of the header.
    void headerAl(const zv::TKVFormHeader& header);

    // A program chosen with the browse button: its path, and its file name as
    // the entry's name.
    void programSecildi(const QString& path);
    // "Tamam": closes the dialog and stores the entry when the name is given.
    void tamam();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void browse();

    std::unique_ptr<Ui::TK_KvAracEkleF> ui;
    TKvAraclar& m_araclar;
    int m_row;
};

} // namespace zv::tools
