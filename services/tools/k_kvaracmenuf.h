#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TK_KvAracMenuF;
}

namespace zv {
class TKVFormHeader;
}

namespace zv::tools {

class TKvAraclar;

// The tools menu's editor "Araçlar Menüsünü Düzenle": lists the fixed entries,
// then the user entries; adds and edits entries through the entry dialog and
// removes user entries. It changes the component's lists only; saving them is
// the caller's.
class TK_KvAracMenuF : public QDialog
{
    Q_OBJECT

public:
    explicit TK_KvAracMenuF(TKvAraclar& araclar, QWidget* parent = nullptr);
    ~TK_KvAracMenuF() override;

    // Takes the title colour, start colour and end colour of the header.
    void headerAl(const zv::TKVFormHeader& header);
    const zv::TKVFormHeader& header() const;

    // Fills the list with the captions of the fixed, then the user entries.
    void ListeDoldur();
    void ekle();
    void duzenle();
    void kaldir();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void selectionChanged();
    bool isUserRow(int row) const;
    void runEntryDialog(int row);

    std::unique_ptr<Ui::TK_KvAracMenuF> ui;
    TKvAraclar& m_araclar;
};

} // namespace zv::tools
