#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class TFaturaAyarF;
}

namespace zv::reports {
class TQuickRep;
class TZReport;
} // namespace zv::reports

// The invoice settings of the designer's current page: paper height, where
// the item rows start, the height of their area and the number of rows.
namespace zv::reports::designer {

class TFaturaAyarF : public QDialog
{
    Q_OBJECT
public:
    // The page report when there is one, else the text report.
    TFaturaAyarF(TQuickRep* page, TZReport* text, QWidget* parent = nullptr);
    ~TFaturaAyarF() override;

    // The page keys to merge into the page's Hint after "&Tamam".
    const QString& result() const { return m_result; }
    Ui::TFaturaAyarF* form() const { return ui.get(); }

    // "&Tamam": checks the values, sets the page and band sizes and closes;
    // values that would give a band a negative height or no item rows are
    // refused with a message.
    void TamamClick();

private:
    std::unique_ptr<Ui::TFaturaAyarF> ui;
    TQuickRep* m_page;
    TZReport* m_text;
    QString m_result;
};

} // namespace zv::reports::designer
