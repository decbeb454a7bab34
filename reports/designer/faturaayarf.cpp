#include "reports/designer/faturaayarf.h"
#include "ui_faturaayarf.h"

#include "reports/model/zreport.h"

#include "platform/widgets/apptitle.h"
#include "platform/widgets/messagebox.h"

#include <cmath>

namespace zv::reports::designer {

namespace {

// A key's number, written with a decimal point or a decimal comma.
double keyNumber(const ReportComponent& page, const char* key, double fallback)
{
    bool ok = false;
    const double v =
        page.hintValue(QString::fromLatin1(key)).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? v : fallback;
}

QString number(double v)
{
    return QString::number(v, 'g', 12);
}

int px(double mm)
{
    return int(std::lround(mmToPixels(mm)));
}

} // namespace

TFaturaAyarF::TFaturaAyarF(TQuickRep* page, TZReport* text, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFaturaAyarF>())
    , m_page(page)
    , m_text(page ? nullptr : text)
{
    ui->setupUi(this);
    setWindowTitle(widgets::applicationTitle());
    connect(ui->Button1, &QPushButton::clicked, this, &TFaturaAyarF::TamamClick);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    const ReportComponent* source = m_page ? static_cast<ReportComponent*>(m_page) : m_text;
    if (!source)
        return;
    ui->EditHareketBaslangic->setValue(keyNumber(*source, "HAREKETBASLANGIC", 50));
    ui->EditHareketAlani->setValue(keyNumber(*source, "HAREKETALANIYUKSEKLIK", 150));
    ui->EditHareketSayisi->setValue(int(keyNumber(*source, "HAREKETSAYISI", 20)));
    if (m_page) {
        ui->EditKagitYuksekligi->setValue(m_page->m_pageLength);
    } else {
        ui->EditKagitYuksekligi->setValue(m_text->m_height);
        for (QLabel* unit : {ui->UnitKagit, ui->UnitBaslangic, ui->UnitAlan})
            unit->setText(QStringLiteral("st."));
        for (QDoubleSpinBox* box : {ui->EditKagitYuksekligi, ui->EditHareketBaslangic, ui->EditHareketAlani})
            box->setDecimals(0);
        ui->LabelSayi->hide();
        ui->EditHareketSayisi->hide();
        ui->UnitSayi->hide();
    }
}

TFaturaAyarF::~TFaturaAyarF() = default;

void TFaturaAyarF::TamamClick()
{
    const double paper = ui->EditKagitYuksekligi->value();
    const double start = ui->EditHareketBaslangic->value();
    const double area = ui->EditHareketAlani->value();
    const int rows = ui->EditHareketSayisi->value();
    const auto refuse = [this](const QString& text) {
        widgets::showMessageBox(
            {QMessageBox::Information, QStringLiteral("Bilgi"), text, QMessageBox::Ok, QMessageBox::NoButton, this});
    };
    QString result = QStringLiteral("HAREKETBASLANGIC=") + number(start) + QStringLiteral("\r\n")
        + QStringLiteral("HAREKETALANIYUKSEKLIK=") + number(area) + QStringLiteral("\r\n");
    if (m_page) {
        const double header = start - m_page->m_topMargin;
        if (header < 0 || area <= 0 || paper <= 0) {
            refuse(QStringLiteral("Bant yükseklikleri sıfırdan küçük olamaz."));
            return;
        }
        if (rows < 1) {
            refuse(QStringLiteral("Hareket sayısı en az 1 olmalıdır."));
            return;
        }
        m_page->setPageLength(paper);
        if (TQRBand* band = m_page->bandOf(TQRBand::rbPageHeader))
            band->m_height = px(header);
        if (TQRBand* band = m_page->bandOf(TQRBand::rbDetail))
            band->m_height = px(area);
        result += QStringLiteral("HAREKETSAYISI=") + QString::number(rows);
    } else if (m_text) {
        const int topMargin = m_text->m_marginTop, bottomMargin = m_text->m_marginBottom;
        const int header = int(start) - topMargin;
        const int footer = int(paper) - header - int(area) - topMargin - bottomMargin;
        if (header < 0 || footer < 0 || area < 1) {
            refuse(QStringLiteral("Bant yükseklikleri sıfırdan küçük olamaz."));
            return;
        }
        if (TZRBand* band = m_text->bandOf(TZRBand::zbtColumnHeader))
            band->m_height = header;
        if (TZRBand* band = m_text->bandOf(TZRBand::zbtDetail))
            band->m_height = int(area);
        if (TZRBand* band = m_text->bandOf(TZRBand::zbtPageFooter))
            band->m_height = footer;
        m_text->m_height = int(paper);
        result += QStringLiteral("HAREKETSAYISI=") + number(area);
    }
    m_result = result;
    accept();
}

} // namespace zv::reports::designer
