#include "app/people/k_miniloginf.h"

#include "app/forms/messages.h"
#include "app/session/loginstate.h"

#include "ui_k_miniloginf.h"

#include <QKeyEvent>

namespace zv::people {

TK_MiniLoginF::TK_MiniLoginF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TK_MiniLoginF>())
{
    ui->setupUi(this);
    ui->EditSIFRE->installEventFilter(this);
    connect(ui->ButtonTAMAM, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->ButtonVAZGEC, &QPushButton::clicked, this, &QDialog::reject);
}

TK_MiniLoginF::~TK_MiniLoginF() = default;

QString TK_MiniLoginF::sifre() const
{
    return ui->EditSIFRE->text();
}

bool TK_MiniLoginF::event(QEvent* event)
{
    const bool sonuc = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && m_yanlisSifre) {
        m_yanlisSifre = false;
        ui->EditSIFRE->selectAll();
        ui->EditSIFRE->setFocus(Qt::OtherFocusReason);
        forms::BilgiVer(QStringLiteral("Şifrenizi Yanlış Girdiniz !"), session::oturum().MesajTipi, ui->EditSIFRE);
    }
    return sonuc;
}

bool TK_MiniLoginF::eventFilter(QObject* watched, QEvent* event)
{
    // A space is no part of an answer: it confirms what was typed.
    if (watched == ui->EditSIFRE && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        ui->ButtonTAMAM->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TK_MiniLoginF::done(int result)
{
    forms::hideBalloonHint();
    QDialog::done(result);
}

std::optional<QString> MiniLoginCevap(bool yanlisSifre, QWidget* parent)
{
    const std::unique_ptr<TK_MiniLoginF> form = std::make_unique<TK_MiniLoginF>(parent);
    K_MiniLoginF = form.get();
    form->setYanlisSifre(yanlisSifre);
    if (form->exec() != QDialog::Accepted)
        return std::nullopt;
    return form->sifre();
}

} // namespace zv::people
