#pragma once

#include "library/filters/filtrekodu.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class TK_FiltreCutomizeF;
}

namespace zv::forms {

// The texts of the comparisons, in the order of TFilterType.
QStringList filtreTipleri();
// The text of a comparison; empty for a number outside the list.
QString FiltreTipiBul(int filterType);
// The comparison of a text; 0 for any other text.
int FiltreTipiCevir(const QString& text);

// "Filtre Düzenleme": the text, comparison and separator of the filter edit or
// filter combo that holds the focus when the dialog is made. "Tamam" writes
// them into the editor for as long as its form is open.
class TK_FiltreCutomizeF : public QDialog
{
    Q_OBJECT

public:
    explicit TK_FiltreCutomizeF(QWidget* parent = nullptr);
    ~TK_FiltreCutomizeF() override;

    // Loads a filter edit or filter combo into the dialog.
    void ComponentAktar(QWidget* control);
    // Fills the comparisons: all twelve for text, eight (no LIKE) for numbers.
    void ComboAssing(filters::TFieldType fieldType);
    QWidget* editor() const { return m_editor; }

    void tamam();

    // Closing hides the balloon hint of a message shown meanwhile.
    void done(int result) override;

private:
    std::unique_ptr<Ui::TK_FiltreCutomizeF> ui;
    QPointer<QWidget> m_editor;
};

inline QPointer<TK_FiltreCutomizeF> K_FiltreCutomizeF;

} // namespace zv::forms
