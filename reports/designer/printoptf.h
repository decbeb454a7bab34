#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TPrintOptF;
}

// The print option of a control: on which pages it prints (PRINTOPTION 0 to 4).
namespace zv::reports::designer {

class TPrintOptF : public QDialog
{
    Q_OBJECT
public:
    explicit TPrintOptF(QWidget* parent = nullptr);
    ~TPrintOptF() override;
    int ItemIndex() const;
    void setItemIndex(int index);

private:
    std::unique_ptr<Ui::TPrintOptF> ui;
};

} // namespace zv::reports::designer
