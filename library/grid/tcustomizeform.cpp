#include "library/grid/tcustomizeform.h"

#include "library/general/kvgenel.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/desktop/wincolor.h"
#include "platform/widgets/messagebox.h"
#include "ui_tcustomizeform.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QLabel>

namespace zv {
namespace {

constexpr int kFieldRole = Qt::UserRole;

} // namespace

TCustomizeForm::TCustomizeForm(TKVRXDBGrid& grid, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TCustomizeForm>())
    , m_grid(grid)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(432, 473);
    m_countTitle = new QLabel(QStringLiteral("Toplam Sütun Sayısı : "), ui->StatusBar1);
    m_count = new QLabel(ui->StatusBar1);
    ui->StatusBar1->addWidget(m_countTitle);
    ui->StatusBar1->addWidget(m_count, 1);

    m_chooseFont = [this](QFont& font) {
        bool ok = false;
        font = QFontDialog::getFont(&ok, font, this);
        return ok;
    };
    m_chooseColour = [this](QColor& colour) {
        const QColor chosen = QColorDialog::getColor(colour, this);
        if (chosen.isValid())
            colour = chosen;
        return chosen.isValid();
    };

    connect(ui->BtnTamam, &QPushButton::clicked, this, &TCustomizeForm::confirm);
    connect(ui->BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BtnYukari, &QPushButton::clicked, this, &TCustomizeForm::moveUp);
    connect(ui->BtnAsagi, &QPushButton::clicked, this, &TCustomizeForm::moveDown);
    connect(ui->BtnFont, &QPushButton::clicked, this, &TCustomizeForm::chooseFont);
    connect(ui->BtnRenk, &QPushButton::clicked, this, &TCustomizeForm::chooseColour);
    connect(ui->EditArama, &QLineEdit::textChanged, this, &TCustomizeForm::search);
    connect(ui->CheckHepsi, &QCheckBox::clicked, this, &TCustomizeForm::toggleAll);
    connect(ui->CheckListBox1, &QListWidget::itemSelectionChanged, this, &TCustomizeForm::selectionChanged);

    if (m_grid.onFormCevir) {
        general::FormKarakterCevir(this);
        setWindowTitle(general::TurkceKarakterCevir(windowTitle()));
        m_countTitle->setText(general::TurkceKarakterCevir(m_countTitle->text()));
        m_grid.onFormCevir(this);
    }

    // The copy carries each column's shown font, title font and width as its own.
    m_work = m_grid.columns();
    for (int i = 0; i < m_work.size(); ++i) {
        m_work[i].font = m_grid.columnFont(i);
        m_work[i].titleFont = m_grid.columnTitleFont(i);
        m_work[i].width = m_grid.columnWidth(i) > 0 ? m_grid.columnWidth(i) : m_work[i].width;
    }
    fillList();
    m_count->setText(QString::number(m_work.size()));
    ui->EditSabitSutun->setValue(m_grid.fixedCols());
    selectionChanged();
}

TCustomizeForm::~TCustomizeForm() = default;

void TCustomizeForm::fillList()
{
    ui->CheckListBox1->clear();
    for (int i = 0; i < m_work.size(); ++i) {
        auto* item = new QListWidgetItem(m_grid.columnTitle(i) + QLatin1Char('-') + m_work[i].fieldName);
        item->setData(kFieldRole, m_work[i].fieldName);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m_work[i].visible ? Qt::Checked : Qt::Unchecked);
        ui->CheckListBox1->addItem(item);
    }
}

QListWidgetItem* TCustomizeForm::selectedItem() const
{
    const QList<QListWidgetItem*> selected = ui->CheckListBox1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void TCustomizeForm::selectionChanged()
{
    const bool any = selectedItem() != nullptr;
    for (QPushButton* button : {ui->BtnYukari, ui->BtnAsagi, ui->BtnFont, ui->BtnRenk})
        button->setEnabled(any);
}

int TCustomizeForm::takeItems()
{
    int checked = 0;
    for (int i = 0; i < m_work.size() && i < ui->CheckListBox1->count(); ++i) {
        const QListWidgetItem* item = ui->CheckListBox1->item(i);
        m_work[i].fieldName = item->data(kFieldRole).toString();
        m_work[i].visible = item->checkState() == Qt::Checked;
        checked += m_work[i].visible ? 1 : 0;
    }
    return checked;
}

void TCustomizeForm::move(int from, int to)
{
    QListWidget* list = ui->CheckListBox1;
    if (from < 0 || to < 0 || from >= list->count() || to >= list->count() || from >= m_work.size()
        || to >= m_work.size())
        return;
    // The looks of both columns are kept aside and written back crosswise, so
    // that a column keeps them when it moves.
    grid::GridColumn moving = m_work[from];
    grid::GridColumn other = m_work[to];
    QListWidgetItem* item = list->takeItem(from);
    list->insertItem(to, item);
    list->setCurrentItem(item);
    item->setSelected(true);
    list->setFocus();
    takeItems();
    const auto looks = [](grid::GridColumn& target, const grid::GridColumn& source) {
        target.titleCaption = source.titleCaption;
        target.font = source.font;
        target.titleFont = source.titleFont;
        target.colour = source.colour;
        target.titleColour = source.titleColour;
        target.width = source.width;
        target.readOnly = source.readOnly;
        target.buttonStyle = source.buttonStyle;
        target.alignment = source.alignment;
    };
    looks(m_work[to], moving);
    looks(m_work[from], other);
}

void TCustomizeForm::moveUp()
{
    const int row = ui->CheckListBox1->currentRow();
    if (selectedItem() && row > 0)
        move(row, row - 1);
}

void TCustomizeForm::moveDown()
{
    const int row = ui->CheckListBox1->currentRow();
    if (selectedItem() && row >= 0 && row < ui->CheckListBox1->count() - 1)
        move(row, row + 1);
}

void TCustomizeForm::chooseFont()
{
    const int row = ui->CheckListBox1->currentRow();
    if (!selectedItem() || row < 0 || row >= m_work.size())
        return;
    grid::GridColumn& column = m_work[row];
    const grid::GridFont current = column.font.value_or(m_grid.columnFont(row));
    QFont font = current.toQFont();
    if (m_chooseFont(font))
        column.font = grid::GridFont::fromQFont(font, current.colour);
}

void TCustomizeForm::chooseColour()
{
    const int row = ui->CheckListBox1->currentRow();
    if (!selectedItem() || row < 0 || row >= m_work.size())
        return;
    grid::GridColumn& column = m_work[row];
    QColor colour = grid::colourOf(column.colour, Qt::white);
    if (m_chooseColour(colour))
        column.colour = desktop::toWinColor(colour);
}

void TCustomizeForm::search(const QString& text)
{
    QListWidget* list = ui->CheckListBox1;
    // The buttons keep their state: the selection changes quietly.
    const QSignalBlocker quiet(list);
    list->clearSelection();
    if (text.isEmpty()) {
        list->setCurrentRow(-1);
        list->viewport()->update();
        return;
    }
    const QString wanted = general::BuyukHarfCevir(text);
    for (int i = 0; i < list->count(); ++i) {
        if (general::BuyukHarfCevir(list->item(i)->text().left(text.size())) == wanted) {
            list->clearSelection();
            list->setCurrentRow(i);
            list->item(i)->setSelected(true);
        }
    }
    list->viewport()->update();
}

void TCustomizeForm::toggleAll(bool checked)
{
    for (int i = 0; i < ui->CheckListBox1->count(); ++i)
        ui->CheckListBox1->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    ui->CheckHepsi->setText(checked ? QStringLiteral("Hepsini Kaldır") : QStringLiteral("Hepsini İşaretle"));
}

void TCustomizeForm::confirm()
{
    if (takeItems() == 0) {
        widgets::MessageBoxRequest box;
        box.icon = QMessageBox::Information;
        box.caption = general::MesajCevir(QStringLiteral("Bilgi"), m_grid.onMesajCevir);
        box.text = general::MesajCevir(QStringLiteral("En az bir tane alan seçmelisiniz"), m_grid.onMesajCevir);
        box.parent = this;
        widgets::showMessageBox(box);
        return;
    }
    m_grid.setColumns(m_work);
    if (m_grid.fixedCols() != ui->EditSabitSutun->value())
        m_grid.setFixedCols(ui->EditSabitSutun->value());
    accept();
}

} // namespace zv
