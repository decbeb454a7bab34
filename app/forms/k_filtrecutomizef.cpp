#include "app/forms/k_filtrecutomizef.h"

#include "app/forms/messages.h"
#include "library/filters/kvfiltreedit.h"
#include "platform/widgets/balloonhint.h"
#include "ui_k_filtrecutomizef.h"

#include <QApplication>

namespace zv::forms {

QStringList filtreTipleri()
{
    return {QStringLiteral("="),           QStringLiteral("<"),          QStringLiteral(">"),
            QStringLiteral("<>"),          QStringLiteral("<="),         QStringLiteral(">="),
            QStringLiteral("LIKE %"),      QStringLiteral("NOT LIKE %"), QStringLiteral("LIKE %%"),
            QStringLiteral("NOT LIKE %%"), QStringLiteral("IS NULL"),    QStringLiteral("IS NOT NULL")};
}

QString FiltreTipiBul(int filterType)
{
    return filtreTipleri().value(filterType);
}

int FiltreTipiCevir(const QString& text)
{
    return std::max(int(filtreTipleri().indexOf(text)), 0);
}

TK_FiltreCutomizeF::TK_FiltreCutomizeF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TK_FiltreCutomizeF>())
{
    ui->setupUi(this);
    ui->BtnIptal->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(ui->BtnTamam, &QPushButton::clicked, this, &TK_FiltreCutomizeF::tamam);
    connect(ui->BtnIptal, &QPushButton::clicked, this, &QDialog::reject);
    // The editor is the focused control of the list form, taken before the
    // dialog itself takes the focus.
    ComponentAktar(QApplication::focusWidget());
    ui->MemoKriter->setFocus();
}

TK_FiltreCutomizeF::~TK_FiltreCutomizeF() = default;

void TK_FiltreCutomizeF::ComboAssing(filters::TFieldType fieldType)
{
    ui->ComboKarsilastirma->clear();
    for (const QString& text : filtreTipleri())
        if (fieldType == filters::FtString || !text.contains(QLatin1String("LIKE")))
            ui->ComboKarsilastirma->addItem(text);
}

void TK_FiltreCutomizeF::ComponentAktar(QWidget* control)
{
    QChar separator;
    filters::TFilterType type = filters::ftEsit;
    if (auto* edit = qobject_cast<TKvFiltreEdit*>(control)) {
        ui->MemoKriter->setPlainText(edit->text());
        separator = edit->F_Ayirac();
        ComboAssing(edit->F_FieldType());
        type = edit->F_FilterType();
    } else if (auto* combo = qobject_cast<TKvFiltreComboBox*>(control)) {
        ui->MemoKriter->setPlainText(combo->currentText());
        separator = combo->F_Ayirac();
        ComboAssing(filters::FtString);
        type = combo->F_FilterType();
    } else {
        return;
    }
    m_editor = control;
    ui->ComboAyirac->setCurrentIndex(ui->ComboAyirac->findText(QString(separator)));
    ui->ComboKarsilastirma->setCurrentIndex(ui->ComboKarsilastirma->findText(FiltreTipiBul(type)));
}

void TK_FiltreCutomizeF::tamam()
{
    const auto type = filters::TFilterType(FiltreTipiCevir(ui->ComboKarsilastirma->currentText()));
    const QString separatorText = ui->ComboAyirac->currentText();
    const QString text = ui->MemoKriter->toPlainText();
    if (auto* edit = qobject_cast<TKvFiltreEdit*>(m_editor)) {
        edit->setText(text);
        edit->setF_FilterType(type);
        if (!separatorText.isEmpty())
            edit->setF_Ayirac(separatorText.at(0));
    } else if (auto* combo = qobject_cast<TKvFiltreComboBox*>(m_editor)) {
        combo->setEditText(text);
        combo->setF_FilterType(type);
        if (!separatorText.isEmpty())
            combo->setF_Ayirac(separatorText.at(0));
    }
    accept();
}

void TK_FiltreCutomizeF::done(int result)
{
    if (widgets::BalloonHint* hint = currentBalloonHint())
        hint->hide();
    QDialog::done(result);
}

} // namespace zv::forms
