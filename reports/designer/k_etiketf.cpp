#include "reports/designer/k_etiketf.h"
#include "ui_k_etiketf.h"

#include "reports/model/quickrep.h"

#include "platform/widgets/apptitle.h"

#include <cmath>

namespace zv::reports::designer {

TK_EtiketF::TK_EtiketF(TQuickRep* page, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TK_EtiketF>())
    , m_page(page)
{
    ui->setupUi(this);
    setWindowTitle(widgets::applicationTitle());
    connect(ui->Button1, &QPushButton::clicked, this, &TK_EtiketF::TamamClick);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    if (!m_page)
        return;
    ui->EditSol->setValue(m_page->m_leftMargin);
    ui->EditUst->setValue(m_page->m_topMargin);
    ui->EditSag->setValue(m_page->m_rightMargin);
    ui->EditAlt->setValue(m_page->m_bottomMargin);
    ui->EditGenislik->setValue(m_page->m_pageWidth);
    ui->EditYukseklik->setValue(m_page->m_pageLength);
    ui->EditSutun->setValue(m_page->m_columns);
    ui->EditYatayAralik->setValue(m_page->m_columnSpace);
    if (const TQRBand* detail = m_page->bandOf(TQRBand::rbDetail))
        ui->EditEtiketYuksekligi->setValue(pixelsToMm(detail->m_height));
}

TK_EtiketF::~TK_EtiketF() = default;

void TK_EtiketF::TamamClick()
{
    if (!m_page)
        return;
    m_page->m_leftMargin = ui->EditSol->value();
    m_page->m_topMargin = ui->EditUst->value();
    m_page->m_rightMargin = ui->EditSag->value();
    m_page->m_bottomMargin = ui->EditAlt->value();
    m_page->setPageWidth(ui->EditGenislik->value());
    m_page->setPageLength(ui->EditYukseklik->value());
    m_page->m_columns = ui->EditSutun->value();
    m_page->m_columnSpace = ui->EditYatayAralik->value();
    TQRBand* detail = m_page->bandOf(TQRBand::rbDetail);
    if (!detail) {
        detail = new TQRBand(m_page); // owned by the page
        detail->m_bandType = TQRBand::rbDetail;
    }
    detail->m_height = int(std::lround(mmToPixels(ui->EditEtiketYuksekligi->value())));
    accept();
}

} // namespace zv::reports::designer
