#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TK_EtiketF;
}

namespace zv::reports {
class TQuickRep;
}

// The label sheet of a graphical page: margins, sheet size, columns and the
// label height (the detail band's height).
namespace zv::reports::designer {

class TK_EtiketF : public QDialog
{
    Q_OBJECT
public:
    explicit TK_EtiketF(TQuickRep* page, QWidget* parent = nullptr);
    ~TK_EtiketF() override;
    void TamamClick();

private:
    std::unique_ptr<Ui::TK_EtiketF> ui;
    TQuickRep* m_page;
};

} // namespace zv::reports::designer
