#include "reports/designer/printoptf.h"
#include "ui_printoptf.h"

#include "platform/widgets/apptitle.h"

namespace zv::reports::designer {

TPrintOptF::TPrintOptF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TPrintOptF>())
{
    ui->setupUi(this);
    setWindowTitle(widgets::applicationTitle());
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TPrintOptF::~TPrintOptF() = default;

int TPrintOptF::ItemIndex() const
{
    const QList<QRadioButton*> items{ui->RadioButton1, ui->RadioButton2, ui->RadioButton3, ui->RadioButton4,
                                     ui->RadioButton5};
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    return -1;
}

void TPrintOptF::setItemIndex(int index)
{
    const QList<QRadioButton*> items{ui->RadioButton1, ui->RadioButton2, ui->RadioButton3, ui->RadioButton4,
                                     ui->RadioButton5};
    if (index >= 0 && index < items.size())
        items[index]->setChecked(true);
}

} // namespace zv::reports::designer
