#include "reports/designer/palette.h"

#include "reports/model/barcodes.h"
#include "reports/model/kvcontrols.h"
#include "reports/model/zreport.h"

#include <QBuffer>
#include <QPainter>

namespace zv::reports::designer {

const QList<PaletteEntry>& paletteEntries()
{
    static const QList<PaletteEntry> entries{
        {QStringLiteral("Metin ekle"), QStringLiteral("Dpst_TQRLabel"), false},
        {QStringLiteral("Dikey metin ekle"), QStringLiteral("Dpst_TQRLabelDikey"), false},
        {QStringLiteral("Veri alani ekle"), QStringLiteral("Dpst_TQRDbText"), false},
        {QStringLiteral("DB baglantili dikey metin ekle"), QStringLiteral("Dpst_TJvQrDbText"), false},
        {QStringLiteral("Expression ekle"), QStringLiteral("Dpst_TQRExpr"), false},
        {QStringLiteral("Sistem bilgisi ekle"), QStringLiteral("Dpst_TQRSysData"), false},
        {QStringLiteral("Cok satirli metin ekle"), QStringLiteral("Dpst_TQRMemo"), false},
        {QStringLiteral("Sekil ekle"), QStringLiteral("Dpst_TQRShape"), false},
        {QStringLiteral("Resim ekle"), QStringLiteral("Dpst_TQRResim"), false},
        {QStringLiteral("DB Resim ekle"), QStringLiteral("Dpst_TQRDBImage"), false},
        {QStringLiteral("Alt detay ekle"), QStringLiteral("Dpst_TQRSubDetail"), false},
        {QStringLiteral("Band ekle"), QStringLiteral("Dpst_TQRBand"), false},
        {QStringLiteral("DB baglantili barkod ekle"), QStringLiteral("Dpst_StDbBarCode"), false},
        {QStringLiteral("Barkod ekle"), QStringLiteral("Dpst_StBarCode"), false},
        {QStringLiteral("Data alani veya metin ekle"), QStringLiteral("Dpst_TZrLabel"), true},
        {QStringLiteral("Sistem bilgisi ekle"), QStringLiteral("Dpst_TZrSystemLabel"), true},
        {QStringLiteral("Toplam Deger Alani Ekle"), QStringLiteral("Dpst_TlZRTotalLabel"), true},
    };
    return entries;
}

namespace {

template <typename T> T* make(QObject* holder, const char* name, int w, int h)
{
    auto* c = new T(holder); // owned by the template panel
    c->setObjectName(QString::fromLatin1(name));
    c->m_width = w;
    c->m_height = h;
    if constexpr (std::is_base_of_v<TQRPrintable, T>) {
        c->m_fontName = QStringLiteral("Tahoma");
        c->m_fontSize = 8;
    }
    return c;
}

// The sample picture of the picture template: a small framed landscape.
QByteArray samplePicture()
{
    QImage image(61, 62, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, 61, 40, QColor(0x87, 0xCE, 0xEB));
    p.fillRect(0, 40, 61, 22, QColor(0x3C, 0x8D, 0x2F));
    p.setBrush(QColor(0xFF, 0xD7, 0x00));
    p.drawEllipse(40, 6, 12, 12);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, 60, 61);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void barcodeDefaults(TStBarCode* b)
{
    b->m_type = TStBarCode::bcEAN_13;
    b->m_addCheckChar = true;
    b->m_barWidth = 12.0;
    b->m_barToSpaceRatio = 1.0;
    b->m_showCode = true;
    b->m_guardHeight = 0;
    b->m_tallGuardBars = true;
    b->m_color = 0xFFFFFF;
}

} // namespace

void createTemplates(QObject* holder)
{
    auto* label = make<TQRLabel>(holder, "Dpst_TQRLabel", 81, 13);
    label->m_caption = QStringLiteral("Dpst_TQRLabel");
    label->m_transparent = true;
    label->m_wordWrap = true;

    auto* vertical = make<TKvQrLabel>(holder, "Dpst_TQRLabelDikey", 105, 25);
    vertical->m_caption = QStringLiteral("Dpst_TQRLabelDikey");
    vertical->setDirection(TKvQrLabel::fldDownUp);
    vertical->m_width = 105;
    vertical->m_height = 25;

    auto* dbText = make<TQRDBText>(holder, "Dpst_TQRDbText", 84, 13);
    dbText->m_transparent = true;
    dbText->m_wordWrap = true;

    auto* dbVertical = make<TKvQrDBText>(holder, "Dpst_TJvQrDbText", 15, 98);
    dbVertical->m_caption = QStringLiteral("Dpst_TJvQrDbText");
    dbVertical->m_loading = true;
    dbVertical->setDirection(TKvQrLabel::fldDownUp);
    dbVertical->m_loading = false;
    dbVertical->m_autoSize = true;

    auto* expr = make<TQRExpr>(holder, "Dpst_TQRExpr", 89, 13);
    expr->m_transparent = true;
    expr->m_wordWrap = true;

    auto* sys = make<TQRSysData>(holder, "Dpst_TQRSysData", 89, 17);
    sys->m_data = TQRSysData::qrsDate;

    auto* memo = make<TQRMemo>(holder, "Dpst_TQRMemo", 105, 57);
    memo->m_lines = {QStringLiteral("Memo")};
    memo->m_transparent = true;
    memo->m_wordWrap = true;

    make<TQRShape>(holder, "Dpst_TQRShape", 65, 25)->m_shape = TQRShape::qrsRectangle;
    make<TQRImage>(holder, "Dpst_TQRResim", 61, 62)->m_picture = samplePicture();
    make<TQRDBImage>(holder, "Dpst_TQRDBImage", 105, 105);

    auto* sub = new TQRSubDetail(holder);
    sub->setObjectName(QStringLiteral("Dpst_TQRSubDetail"));
    sub->m_height = 40;
    auto* band = new TQRBand(holder);
    band->setObjectName(QStringLiteral("Dpst_TQRBand"));
    band->m_height = 40;
    band->m_bandType = TQRBand::rbTitle;

    auto* dbBarcode = make<TStDbBarCode>(holder, "Dpst_StDbBarCode", 225, 75);
    barcodeDefaults(dbBarcode);
    auto* barcode = make<TStBarCode>(holder, "Dpst_StBarCode", 161, 81);
    barcodeDefaults(barcode);
    barcode->m_code = QStringLiteral("123456789012");
    barcode->m_fontName = QStringLiteral("MS Sans Serif");
    barcode->m_fontSize = 8;

    make<TZRLabel>(holder, "Dpst_TZrLabel", 14, 1)->m_caption = QStringLiteral("Dpst_TZrLabel");
    make<TZRSystemLabel>(holder, "Dpst_TZrSystemLabel", 14, 1);
    make<TZRTotalLabel>(holder, "Dpst_TlZRTotalLabel", 11, 1)->m_kind = TZRAggregator::ztkSum;
}

} // namespace zv::reports::designer
