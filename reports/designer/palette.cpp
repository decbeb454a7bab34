#include "reports/designer/palette.h"

#include "reports/model/barcodes.h"
#include "reports/model/kvcontrols.h"
#include "reports/model/zreport.h"

#include <QBuffer>
#include <QPainter>
#include <QPixmap>

#include <iterator>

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

constexpr int IconSize = 24;

void drawDataMark(QPainter& p)
{
    // A small database drum in the lower right corner.
    p.setPen(QColor(0x20, 0x50, 0x90));
    p.setBrush(QColor(0xC8, 0xDC, 0xF0));
    p.drawRect(15, 15, 8, 7);
    p.drawEllipse(15, 13, 8, 4);
    p.drawEllipse(15, 20, 8, 3);
}

void drawBars(QPainter& p, int height)
{
    const int widths[] = {1, 2, 1, 1, 3, 1, 2, 1, 1, 2, 1, 3, 1};
    int x = 2;
    for (int i = 0; i < int(std::size(widths)); ++i) {
        if (i % 2 == 0)
            p.fillRect(x, 3, widths[i], height, Qt::black);
        x += widths[i] + (i % 2 == 0 ? 0 : 1);
    }
}

void drawText(QPainter& p, const QRect& r, const QString& text, const QString& family, int pixels, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, text);
}

} // namespace

QIcon paletteIcon(const QString& templateName)
{
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect all(0, 0, IconSize, IconSize);
    const QString sans = QStringLiteral("DejaVu Sans");
    const QString mono = QStringLiteral("DejaVu Sans Mono");
    const QString name = templateName.mid(QStringLiteral("Dpst_").size());
    const auto field = [&](const QRect& r) {
        p.setPen(Qt::gray);
        p.setBrush(Qt::white);
        p.drawRect(r);
    };
    const auto rotated = [&](auto draw) {
        p.save();
        p.translate(IconSize / 2.0, IconSize / 2.0);
        p.rotate(-90);
        p.translate(-IconSize / 2.0, -IconSize / 2.0);
        draw();
        p.restore();
    };
    if (name == QLatin1String("TQRLabel")) {
        drawText(p, all, QStringLiteral("A"), sans, 18, true);
    } else if (name == QLatin1String("TQRLabelDikey")) {
        rotated([&] { drawText(p, all, QStringLiteral("A"), sans, 18, true); });
    } else if (name == QLatin1String("TQRDbText")) {
        field(QRect(1, 4, 20, 12));
        drawText(p, QRect(1, 4, 20, 12), QStringLiteral("ab"), sans, 10);
        drawDataMark(p);
    } else if (name == QLatin1String("TJvQrDbText")) {
        rotated([&] {
            field(QRect(2, 6, 20, 12));
            drawText(p, QRect(2, 6, 20, 12), QStringLiteral("ab"), sans, 10);
        });
        drawDataMark(p);
    } else if (name == QLatin1String("TQRExpr")) {
        QFont f(sans);
        f.setPixelSize(14);
        f.setItalic(true);
        p.setFont(f);
        p.drawText(all, Qt::AlignCenter, QStringLiteral("fx"));
    } else if (name == QLatin1String("TQRSysData")) {
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(12, 12), QPointF(12, 6));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
    } else if (name == QLatin1String("TQRMemo")) {
        field(QRect(2, 2, 20, 20));
        p.setPen(Qt::black);
        for (int y = 6; y <= 18; y += 4)
            p.drawLine(5, y, y == 18 ? 13 : 19, y);
    } else if (name == QLatin1String("TQRShape")) {
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(0xF0, 0xC8, 0x50));
        p.drawRect(QRectF(2, 8, 13, 12));
        p.setBrush(QColor(0x80, 0xB0, 0xE0));
        p.drawEllipse(QRectF(10, 3, 12, 12));
    } else if (name == QLatin1String("TQRResim") || name == QLatin1String("TQRDBImage")) {
        p.fillRect(2, 3, 20, 12, QColor(0x87, 0xCE, 0xEB));
        p.fillRect(2, 15, 20, 6, QColor(0x3C, 0x8D, 0x2F));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xD7, 0x00));
        p.drawEllipse(14, 5, 5, 5);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(2, 3, 20, 18);
        if (name == QLatin1String("TQRDBImage"))
            drawDataMark(p);
    } else if (name == QLatin1String("TQRSubDetail") || name == QLatin1String("TQRBand")) {
        p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        p.setBrush(Qt::white);
        p.drawRect(1, 3, 22, 8);
        if (name == QLatin1String("TQRSubDetail")) {
            p.setBrush(QColor(0xE0, 0xE8, 0xF8));
            p.drawRect(5, 13, 18, 8);
        } else {
            p.drawRect(1, 13, 22, 8);
        }
    } else if (name == QLatin1String("StBarCode") || name == QLatin1String("StDbBarCode")) {
        drawBars(p, name == QLatin1String("StBarCode") ? 18 : 11);
        if (name == QLatin1String("StDbBarCode"))
            drawDataMark(p);
    } else if (name == QLatin1String("TZrLabel")) {
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.drawRect(1, 6, 22, 12);
        drawText(p, QRect(1, 6, 22, 12), QStringLiteral("Ab"), mono, 11);
    } else if (name == QLatin1String("TZrSystemLabel")) {
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.drawRect(1, 6, 22, 12);
        drawText(p, QRect(1, 6, 22, 12), QStringLiteral("#1"), mono, 11);
    } else if (name == QLatin1String("TlZRTotalLabel")) {
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.drawRect(1, 6, 22, 12);
        drawText(p, QRect(1, 6, 22, 12), QStringLiteral("\u03A3"), mono, 12, true);
    }
    p.end();
    return QIcon(pixmap);
}

namespace {

template <typename T>
T* make(QObject* holder, const char* name, int w, int h)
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
    barcode->m_fontCharset = TurkishCharset;

    make<TZRLabel>(holder, "Dpst_TZrLabel", 14, 1)->m_caption = QStringLiteral("Dpst_TZrLabel");
    make<TZRSystemLabel>(holder, "Dpst_TZrSystemLabel", 14, 1);
    make<TZRTotalLabel>(holder, "Dpst_TlZRTotalLabel", 11, 1)->m_kind = TZRAggregator::ztkSum;
}

} // namespace zv::reports::designer
