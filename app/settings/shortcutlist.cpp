#include "app/settings/shortcutlist.h"

#include "app/forms/shortcuts.h"
#include "app/forms/shortcutstext.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace zv::settings {
namespace {

constexpr int kMenuSutunu = 0;
constexpr int kKisayolSutunu = 1;

// The "Kısayol" cells are picked from a list, never typed.
class KisayolSecici : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setEditable(false);
        box->setMaxVisibleItems(12);
        box->addItems(forms::KisayolMetinleri());
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        box->setCurrentIndex(std::max(0, box->findText(index.data().toString())));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

} // namespace

KisayolListesi::KisayolListesi(QWidget* parent)
    : QTableWidget(0, 2, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("Menü"), QStringLiteral("Kısayol")});
    horizontalHeader()->setSectionResizeMode(kMenuSutunu, QHeaderView::Stretch);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No AnyKeyPressed: a typed key never reaches a cell.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed);
    setItemDelegateForColumn(kKisayolSutunu, new KisayolSecici(this));
}

void KisayolListesi::yukle(const QList<KisayolSatiri>& rows)
{
    setRowCount(0);
    setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        auto* caption = new QTableWidgetItem(rows[row].caption);
        caption->setData(Qt::UserRole, rows[row].name);
        caption->setFlags(caption->flags() & ~Qt::ItemIsEditable);
        setItem(row, kMenuSutunu, caption);
        setItem(row, kKisayolSutunu, new QTableWidgetItem(rows[row].kisayol));
    }
    m_aktif = true;
    if (rowCount() > 0)
        setCurrentCell(0, kKisayolSutunu);
}

QList<KisayolSatiri> KisayolListesi::satirlar() const
{
    QList<KisayolSatiri> rows;
    for (int row = 0; row < rowCount(); ++row)
        rows.append({item(row, kMenuSutunu)->data(Qt::UserRole).toString(), item(row, kMenuSutunu)->text(),
                     item(row, kKisayolSutunu)->text()});
    return rows;
}

void KisayolListesi::kapat()
{
    setRowCount(0);
    m_aktif = false;
}

void KisayolListesi::yaz(const QString& path) const
{
    forms::ShortcutFile file;
    for (const KisayolSatiri& row : satirlar())
        file.add(row.name, row.kisayol);
    file.save(path);
}

void KisayolKutulariniDoldur(const QList<QComboBox*>& boxes)
{
    const QStringList texts = forms::KisayolMetinleri();
    for (QComboBox* box : boxes) {
        box->clear();
        box->addItems(texts);
    }
}

} // namespace zv::settings
