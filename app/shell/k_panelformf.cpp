#include "app/shell/k_panelformf.h"

#include "library/controls/datasetaction.h"

#include "ui_k_panelformf.h"

namespace zv::shell {

TK_PanelFormF::TK_PanelFormF(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , ui(std::make_unique<Ui::TK_PanelFormF>())
    , m_actionList1(new zv::ActionList(this))
    , m_actionList2(new zv::ActionList(this))
{
    ui->setupUi(this);
    m_actionList1->setObjectName(QStringLiteral("ActionList1"));
    m_actionList2->setObjectName(QStringLiteral("ActionList2"));
    m_actionList1->addAction(ui->Kapat);
    connect(ui->Kapat, &QAction::triggered, this, &QDialog::reject);
}

TK_PanelFormF::~TK_PanelFormF() = default;

zv::TKVFormHeader* TK_PanelFormF::header() const
{
    return ui->KVFormHeader1;
}

QWidget* TK_PanelFormF::panelArea() const
{
    return ui->PanelYeri;
}

} // namespace zv::shell
