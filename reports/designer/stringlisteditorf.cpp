#include "reports/designer/stringlisteditorf.h"
#include "ui_stringlisteditorf.h"

#include "platform/widgets/apptitle.h"

namespace zv::reports::designer {

TStringListEditorF::TStringListEditorF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TStringListEditorF>())
{
    ui->setupUi(this);
    setWindowTitle(widgets::applicationTitle());
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TStringListEditorF::~TStringListEditorF() = default;

QString TStringListEditorF::text() const
{
    return ui->Memo1->toPlainText();
}

void TStringListEditorF::setText(const QString& text)
{
    ui->Memo1->setPlainText(text);
}

} // namespace zv::reports::designer
