#include "services/tools/k_kvaracmenuf.h"

#include "ui_k_kvaracmenuf.h"

#include "library/general/kvcomponentgenel.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/messagebox.h"
#include "services/tools/k_kvaraceklef.h"
#include "services/tools/kvaraclar.h"

#include <QLabel>
#include <QShowEvent>

namespace zv::tools {

TK_KvAracMenuF::TK_KvAracMenuF(TKvAraclar& araclar, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TK_KvAracMenuF>())
    , m_araclar(araclar)
{
    ui->setupUi(this);
    setWindowTitle(widgets::applicationTitle());
    auto* panel = new QLabel(QStringLiteral("KORVEDAN "), ui->StatusBar1);
    panel->setObjectName(QStringLiteral("StatusPanel0"));
    ui->StatusBar1->addWidget(panel, 1);
    addAction(ui->kapat);
    connect(ui->kapat, &QAction::triggered, this, &QDialog::reject);
    connect(ui->BtnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BtnEkle, &QPushButton::clicked, this, &TK_KvAracMenuF::ekle);
    connect(ui->BtnDuzenle, &QPushButton::clicked, this, &TK_KvAracMenuF::duzenle);
    connect(ui->BtnKaldir, &QPushButton::clicked, this, &TK_KvAracMenuF::kaldir);
    connect(ui->ListBox1, &QListWidget::currentRowChanged, this, &TK_KvAracMenuF::selectionChanged);
}

TK_KvAracMenuF::~TK_KvAracMenuF() = default;

void TK_KvAracMenuF::headerAl(const TKVFormHeader& header)
{
    ui->KVFormHeader1->AssignComponent(&header, false);
}

const TKVFormHeader& TK_KvAracMenuF::header() const
{
    return *ui->KVFormHeader1;
}

void TK_KvAracMenuF::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        ListeDoldur();
        if (m_araclar.OnFormCevir) {
            general::FormKarakterCevir(this);
            m_araclar.OnFormCevir(this);
        }
    }
    QDialog::showEvent(event);
}

void TK_KvAracMenuF::ListeDoldur()
{
    ui->ListBox1->clear();
    for (const TAraclarItems* items : {&m_araclar.Sabitler, &m_araclar.Tanimlar})
        for (const TAraclarItem& item : items->list())
            ui->ListBox1->addItem(item.Caption);
    selectionChanged();
}

bool TK_KvAracMenuF::isUserRow(int row) const
{
    return row >= m_araclar.Sabitler.Count();
}

void TK_KvAracMenuF::selectionChanged()
{
    const int row = ui->ListBox1->currentRow();
    ui->BtnKaldir->setEnabled(row >= 0 && isUserRow(row));
}

void TK_KvAracMenuF::runEntryDialog(int row)
{
    const QString name = row == TK_KvAracEkleF::kYeni ? QString() : ui->ListBox1->item(row)->text();
    TK_KvAracEkleF dialog(m_araclar, row, name, this);
    dialog.headerAl(*ui->KVFormHeader1);
    dialog.exec();
    ListeDoldur();
}

void TK_KvAracMenuF::ekle()
{
    runEntryDialog(TK_KvAracEkleF::kYeni);
}

void TK_KvAracMenuF::duzenle()
{
    const int row = ui->ListBox1->currentRow();
    if (row < 0) {
        general::BilgiGoster(QStringLiteral("Düzenlenecek elemanı seçiniz."), m_araclar.OnMesajCevir);
        return;
    }
    runEntryDialog(row);
}

void TK_KvAracMenuF::kaldir()
{
    const int row = ui->ListBox1->currentRow();
    if (row < 0) {
        general::BilgiGoster(QStringLiteral("Düzenlenecek elemanı seçiniz."), m_araclar.OnMesajCevir);
        return;
    }
    if (!isUserRow(row))
        return;
    const QString question = ui->ListBox1->item(row)->text() + QStringLiteral(" menusunu silmek istiyor musunuz?");
    widgets::MessageBoxRequest request;
    request.icon = QMessageBox::Question;
    request.caption = general::MesajCevir(QStringLiteral("Onay"), m_araclar.OnMesajCevir);
    request.text = general::MesajCevir(question, m_araclar.OnMesajCevir);
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::No;
    request.parent = this;
    if (widgets::showMessageBox(request) != QMessageBox::Yes)
        return;
    m_araclar.Tanimlar.Delete(row - m_araclar.Sabitler.Count());
    delete ui->ListBox1->takeItem(row);
    selectionChanged();
}

} // namespace zv::tools
