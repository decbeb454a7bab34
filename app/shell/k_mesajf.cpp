#include "app/shell/k_mesajf.h"

#include "ui_k_mesajf.h"

#include <QKeyEvent>

namespace zv::shell {
namespace {

const QString kTitle = QStringLiteral("Sistem Mesajlari");

} // namespace

TK_MesajF::TK_MesajF(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , ui(std::make_unique<Ui::TK_MesajF>())
{
    ui->setupUi(this);
    ui->Memo1->installEventFilter(this);
    connect(ui->BtnTamam, &QPushButton::clicked, this, &QDialog::accept);
}

TK_MesajF::~TK_MesajF() = default;

void TK_MesajF::MesajYaz(const QString& text)
{
    ui->KVFormHeader1->setTitle(kTitle);
    ui->Panel1->show();
    ui->Memo1->setReadOnly(true);
    ui->Memo1->setPlainText(text);
    ui->Memo1->setFocus(Qt::OtherFocusReason);
}

QString TK_MesajF::text() const
{
    return ui->Memo1->toPlainText();
}

void TK_MesajF::done(int result)
{
    ui->Memo1->clear();
    QDialog::done(result);
}

void TK_MesajF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui->Panel1->show();
    ui->Memo1->setFocus(Qt::OtherFocusReason);
}

bool TK_MesajF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::shell
