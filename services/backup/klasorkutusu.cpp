#include "services/backup/klasorkutusu.h"

#include <QFileDialog>
#include <QFileInfo>

namespace zv::backup {

TDirectoryEdit::TDirectoryEdit(QWidget* parent)
    : ButtonEdit<QLineEdit>(parent)
{
    kvWinButton()->setGlyphKind(TKvEditButton::gkDefault);
}

void TDirectoryEdit::editButtonClicked()
{
    const QString klasor = QFileDialog::getExistingDirectory(this, QStringLiteral("Klasör Seçin"), text());
    if (!klasor.isEmpty())
        setText(klasor);
}

TFilenameEdit::TFilenameEdit(QWidget* parent)
    : ButtonEdit<QLineEdit>(parent)
{
    kvWinButton()->setGlyphKind(TKvEditButton::gkDefault);
}

void TFilenameEdit::editButtonClicked()
{
    const QString baslangic = text().isEmpty() ? InitialDir : QFileInfo(text()).path();
    const QString dosya = QFileDialog::getOpenFileName(this, QStringLiteral("Dosya Seçin"), baslangic, Filter);
    if (dosya.isEmpty())
        return;
    setText(dosya);
    emit AfterDialog();
}

} // namespace zv::backup
