#include "app/forms/k_filtreozelkriterf.h"

#include "app/forms/filterpanel.h"
#include "app/forms/messages.h"
#include "app/session/loginstate.h"
#include "library/filters/kvlangcombobox.h"
#include "ui_k_filtreozelkriterf.h"

#include <QGroupBox>
#include <QScrollArea>

#include <algorithm>

namespace zv::forms {
namespace {

const QString kName = QStringLiteral("F_NAME");
const QString kOrigin = QStringLiteral("F_ORIGIN");
const QString kShown = QStringLiteral("F_GORUNTU");

// Whether the form has a user filter field for the origin already.
bool hasFilterField(const QWidget* form, const QString& origin)
{
    if (!form)
        return false;
    for (const QWidget* widget : form->findChildren<QWidget*>())
        if (widget->property("Tag").toInt() == kOzelFiltreEditorTag
            && widget->property("F_FieldName").toString() == origin)
            return true;
    return false;
}

} // namespace

TK_FiltreOzelKriterF::TK_FiltreOzelKriterF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TK_FiltreOzelKriterF>())
{
    ui->setupUi(this);
    m_table.addField(kName, data::FieldType::String, 100);
    m_table.addField(kOrigin, data::FieldType::String, 100);
    m_table.addField(kShown, data::FieldType::String, 100).setDisplayLabel(QStringLiteral("Alanlar"));
    grid::GridColumn column;
    column.fieldName = kShown;
    column.titleCaption = QStringLiteral("Alanlar");
    column.width = 280;
    column.readOnly = true;
    ui->RxDBGrid1->setDataSource(&m_source);
    ui->RxDBGrid1->setColumns({column});
    ui->RxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->BtnIptal->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(ui->BtnEkle, &QPushButton::clicked, this, &TK_FiltreOzelKriterF::eylem);
    connect(ui->BtnIptal, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->RxDBGrid1, &QAbstractItemView::doubleClicked, this, &TK_FiltreOzelKriterF::eylem);
}

TK_FiltreOzelKriterF::~TK_FiltreOzelKriterF() = default;

void TK_FiltreOzelKriterF::fill(const QList<QStringList>& rows)
{
    QList<QStringList> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QStringList& a, const QStringList& b) { return a[2].localeAwareCompare(b[2]) < 0; });
    if (!m_table.active())
        m_table.open();
    m_table.emptyTable();
    for (const QStringList& row : sorted) {
        m_table.append();
        m_table.fieldByName(kName).setValue(row[0]);
        m_table.fieldByName(kOrigin).setValue(row[1]);
        m_table.fieldByName(kShown).setValue(row[2]);
        m_table.post();
    }
    m_table.first();
}

void TK_FiltreOzelKriterF::AlanlariListele(data::DataSet& query, QScrollArea* scrollBox,
                                           const FilterKeyPress& onKeyPress, QWidget* form, TKvLangComboBox* captions)
{
    const QWidget* owner = form ? form : (scrollBox ? scrollBox->window() : nullptr);
    QList<QStringList> rows;
    for (const data::Field* field : query.fields()) {
        if (field->calculated() || hasFilterField(owner, field->origin()))
            continue;
        QString shown = field->origin();
        if (captions) {
            const int at = captions->indexOfCode(field->origin());
            if (at < 0 || field->origin().isEmpty())
                continue;
            shown = captions->itemText(at);
        }
        rows.append({field->name(), field->origin(), shown});
    }
    fill(rows);
    m_scrollBox = scrollBox;
    m_query = &query;
    m_onKeyPress = onKeyPress;
    m_form = form;
    m_mode = 1;
    ui->BtnEkle->setText(QStringLiteral("Ekle"));
}

void TK_FiltreOzelKriterF::GruplariListele(QScrollArea* scrollBox)
{
    QList<QStringList> rows;
    if (scrollBox)
        for (const QWidget* box : ozelFiltreGruplari(*scrollBox))
            rows.append({QString(), QString(), static_cast<const QGroupBox*>(box)->title()});
    fill(rows);
    m_scrollBox = scrollBox;
    m_mode = 2;
    ui->BtnEkle->setText(QStringLiteral("Sil"));
}

void TK_FiltreOzelKriterF::eylem()
{
    if (!m_table.active() || m_table.isEmpty()) {
        BilgiVer(QStringLiteral("Öncelikle alanı seçmelisiniz."), session::oturum().MesajTipi, ui->BtnEkle);
        return;
    }
    const QString shown = m_table.fieldByName(kShown).asString();
    if (m_mode == 1) {
        const data::Field* field = m_query ? m_query->findField(m_table.fieldByName(kName).asString()) : nullptr;
        OzelFiltreKontrolEkle(shown, m_table.fieldByName(kOrigin).asString(),
                              field ? field->dataType() : data::FieldType::Blob, m_onKeyPress, m_scrollBox);
        accept();
    } else if (m_mode == 2) {
        if (m_scrollBox) {
            for (QWidget* box : ozelFiltreGruplari(*m_scrollBox)) {
                if (static_cast<QGroupBox*>(box)->title() == shown) {
                    delete box;
                    break;
                }
            }
        }
        accept();
    }
}

} // namespace zv::forms
