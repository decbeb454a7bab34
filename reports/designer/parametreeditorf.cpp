#include "reports/designer/parametreeditorf.h"
#include "ui_parametreeditorf.h"

#include "platform/widgets/apptitle.h"

namespace zv::reports::designer {

TParametreEditorF::TParametreEditorF(const QStringList& parametreList, const QString& current,
                                     const std::function<QString(const QString&)>& translate, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TParametreEditorF>())
{
    ui->setupUi(this);
    setWindowTitle(widgets::applicationTitle());
    connect(ui->Button1, &QPushButton::clicked, this, &TParametreEditorF::TamamClick);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Button3, &QPushButton::clicked, this, &TParametreEditorF::TemizleClick);
    connect(ui->DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { TamamClick(); });
    for (const QString& line : parametreList) {
        // A line without "|" is a name without a description.
        const QString name = line.section(QLatin1Char('|'), 0, 0);
        const QString text = line.section(QLatin1Char('|'), 1);
        const int row = ui->DBGrid1->rowCount();
        ui->DBGrid1->insertRow(row);
        ui->DBGrid1->setItem(row, 0, new QTableWidgetItem(name));
        ui->DBGrid1->setItem(row, 1, new QTableWidgetItem(translate ? translate(text) : text));
    }
    const auto found = ui->DBGrid1->findItems(current, Qt::MatchExactly);
    for (QTableWidgetItem* item : found)
        if (item->column() == 0) {
            ui->DBGrid1->setCurrentCell(item->row(), 0);
            break;
        }
    if (!ui->DBGrid1->currentItem() && ui->DBGrid1->rowCount() > 0)
        ui->DBGrid1->setCurrentCell(0, 0);
}

TParametreEditorF::~TParametreEditorF() = default;

void TParametreEditorF::TamamClick()
{
    const int row = ui->DBGrid1->currentRow();
    m_name = row >= 0 ? ui->DBGrid1->item(row, 0)->text() : QString();
    m_chosen = true;
    accept();
}

void TParametreEditorF::TemizleClick()
{
    m_name.clear();
    m_chosen = true;
    accept();
}

} // namespace zv::reports::designer
