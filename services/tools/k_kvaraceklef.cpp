#include "services/tools/k_kvaraceklef.h"

#include "ui_k_kvaraceklef.h"

#include "library/general/kvcomponentgenel.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/messagebox.h"
#include "services/tools/kvaraclar.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QShowEvent>

namespace zv::tools {

TK_KvAracEkleF::TK_KvAracEkleF(TKvAraclar& araclar, int row, const QString& name, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TK_KvAracEkleF>())
    , m_araclar(araclar)
    , m_row(row)
{
    ui->setupUi(this);
    setWindowTitle(widgets::applicationTitle());
    connect(ui->BtnTamam, &QPushButton::clicked, this, &TK_KvAracEkleF::tamam);
    connect(ui->BtnIptal, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->EditYOL, &TKvBtnEdit::btnClick, this, &TK_KvAracEkleF::browse);
    // The browse button shows the folder picture, as the file boxes elsewhere do.
    ui->EditYOL->kvWinButton()->setGlyphKind(TKvEditButton::gkDefault);

    if (m_row == kYeni)
        return;
    const int fixedCount = m_araclar.Sabitler.Count();
    const TAraclarItem& item =
        m_row < fixedCount ? m_araclar.Sabitler.Items(m_row) : m_araclar.Tanimlar.Items(m_row - fixedCount);
    ui->EditNAME->setEnabled(m_row >= fixedCount);
    ui->EditNAME->setText(name);
    ui->EditYOL->setText(item.FileName);
    ui->HotKey1->setKeySequence(item.shortcutKey());
}

TK_KvAracEkleF::~TK_KvAracEkleF() = default;

void TK_KvAracEkleF::headerAl(const TKVFormHeader& header)
{
    ui->KVFormHeader1->AssignComponent(&header, false);
}

void TK_KvAracEkleF::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && m_araclar.OnFormCevir) {
        general::FormKarakterCevir(this);
        m_araclar.OnFormCevir(this);
    }
    QDialog::showEvent(event);
}

void TK_KvAracEkleF::browse()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), ui->EditYOL->text());
    if (!path.isEmpty())
        programSecildi(path);
}

void TK_KvAracEkleF::programSecildi(const QString& path)
{
    ui->EditYOL->setText(path);
    ui->EditNAME->setText(QFileInfo(path).fileName());
}

void TK_KvAracEkleF::tamam()
{
    accept();
    const QString name = ui->EditNAME->text();
    if (name.isEmpty()) {
        widgets::MessageBoxRequest request;
        request.icon = QMessageBox::NoIcon;
        request.text = general::MesajCevir(QStringLiteral("Program Adını girmelisiniz."), m_araclar.OnMesajCevir);
        request.parent = parentWidget();
        widgets::showMessageBox(request);
        return;
    }
    const int fixedCount = m_araclar.Sabitler.Count();
    TAraclarItem* item = nullptr;
    if (m_row == kYeni)
        item = &m_araclar.Tanimlar.Add();
    else if (m_row < fixedCount)
        item = &m_araclar.Sabitler.Items(m_row);
    else
        item = &m_araclar.Tanimlar.Items(m_row - fixedCount);
    // A fixed entry keeps the caption the program gives it.
    if (m_row == kYeni || m_row >= fixedCount)
        item->Caption = name;
    item->FileName = ui->EditYOL->text();
    item->setShortcutKey(ui->HotKey1->keySequence());
}

} // namespace zv::tools
