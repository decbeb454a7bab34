#include "reports/designer/databaseeditorf.h"
#include "ui_databaseeditorf.h"

#include "reports/designer/fieldtables.h"

#include "platform/data/datasettablemodel.h"
#include "platform/data/field.h"
#include "platform/widgets/apptitle.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace zv::reports::designer {

TDatabaseEditorF::TDatabaseEditorF(DataChooserTables& tables, const QStringList& fieldList, Mode mode,
                                   const QString& group, const QString& table, const QString& field,
                                   const std::function<QString(const QString&)>& translate, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TDatabaseEditorF>())
    , m_tables(tables)
{
    ui->setupUi(this);
    setWindowTitle(widgets::applicationTitle());
    addAction(ui->Kapat);
    connect(ui->Kapat, &QAction::triggered, this, &QDialog::reject);
    connect(ui->Button1, &QPushButton::clicked, this, &TDatabaseEditorF::TamamClick);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Button3, &QPushButton::clicked, this, &TDatabaseEditorF::TemizleClick);
    connect(ui->Edit1, &QLineEdit::textChanged, this, &TDatabaseEditorF::Search);
    connect(ui->Edit1, &QLineEdit::returnPressed, this, &TDatabaseEditorF::TamamClick);
    connect(ui->DBGrid2, &QTableView::doubleClicked, this, &TDatabaseEditorF::TamamClick);
    connect(ui->DBGrid3, &QTableView::doubleClicked, this, &TDatabaseEditorF::TamamClick);

    const bool fields = mode == Mode::Field;
    if (fields) {
        ui->PanelGrup->hide();
        ui->PanelTablo->hide();
        resize(440, height());
    } else {
        ui->PanelAlan->hide();
        ui->LabelArama->hide();
        ui->Edit1->hide();
        resize(537, height());
    }
    m_tables.chooserOpen = true;
    m_tables.showsFields = fields;
    m_tables.fill(fieldList, translate);
    bind(ui->DBGrid1, m_groups, m_tables.RxGrup_S, {QStringLiteral("GRUPADITEXT")}, {QStringLiteral("Grup")});
    bind(ui->DBGrid2, m_sets, m_tables.RxTable_S, {QStringLiteral("TABLEADITEXT")}, {QStringLiteral("Tablo")});
    bind(ui->DBGrid3, m_fields, m_tables.RxField_S, {QStringLiteral("FIELDADIORG"), QStringLiteral("FIELDADITEXT")},
         {QStringLiteral("Alan"), QStringLiteral("Aciklama")});
    // The field names show whole: the column is as wide as the longest one.
    {
        data::DataSet& all = m_tables.RxT;
        const int column = int(all.fields().indexOf(&all.fieldByName(QStringLiteral("FIELDADIORG"))));
        int widest = ui->DBGrid3->fontMetrics().horizontalAdvance(QStringLiteral("Alan"));
        for (int row = 0; row < all.recordCount(); ++row)
            widest =
                std::max(widest, ui->DBGrid3->fontMetrics().horizontalAdvance(all.valueAt(row, column).toString()));
        ui->DBGrid3->setColumnWidth(0, widest + 12);
    }

    locate(m_tables.RxGrup, "GRUPADIORG", group);
    m_tables.refreshTables();
    locate(m_tables.RxTable, "TABLEADIORG", table);
    m_tables.refreshFields();
    locate(m_tables.RxField, "FIELDADIORG", field);
    (fields ? ui->DBGrid3 : ui->DBGrid2)->setFocus();
}

TDatabaseEditorF::~TDatabaseEditorF()
{
    m_tables.chooserOpen = false;
}

void TDatabaseEditorF::bind(QTableView* view, data::DataSetTableModel*& model, data::DataSource& source,
                            const QStringList& shown, const QStringList& labels)
{
    data::DataSet* set = source.dataSet();
    for (data::Field* f : set->fields()) {
        const int i = int(shown.indexOf(f->name()));
        f->setVisible(i >= 0);
        if (i >= 0)
            f->setDisplayLabel(labels[i]);
    }
    model = new data::DataSetTableModel(view); // owned by the view
    model->setDataSource(&source);
    view->setModel(model);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->hide();
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [model](const QModelIndex& current) {
        if (current.isValid() && current.row() != model->currentRow())
            model->setCurrentRow(current.row());
    });
    connect(model, &data::DataSetTableModel::currentRowChanged, view, [view, model](int row) {
        if (row >= 0 && view->currentIndex().row() != row)
            view->setCurrentIndex(model->index(row, 0));
    });
}

void TDatabaseEditorF::locate(data::DataSet& table, const char* field, const QString& value)
{
    if (value.isEmpty() || !table.locate(QString::fromLatin1(field), value))
        table.first();
}

void TDatabaseEditorF::Search(const QString& text)
{
    data::DataSet& fields = m_tables.RxField;
    for (int row = 0; row < fields.recordCount(); ++row) {
        const QString caption =
            fields.valueAt(row, fields.fields().indexOf(&fields.fieldByName(QStringLiteral("FIELDADITEXT"))))
                .toString();
        if (caption.startsWith(text, Qt::CaseInsensitive)) {
            fields.setRecNo(row + 1);
            return;
        }
    }
}

void TDatabaseEditorF::TamamClick()
{
    m_group = currentText(m_tables.RxGrup, "GRUPADIORG");
    m_table = currentText(m_tables.RxTable, "TABLEADIORG");
    m_field = currentText(m_tables.RxField, "FIELDADIORG");
    m_chosen = true;
    accept();
}

void TDatabaseEditorF::TemizleClick()
{
    m_group.clear();
    m_table.clear();
    m_field.clear();
    m_chosen = true;
    accept();
}

} // namespace zv::reports::designer
