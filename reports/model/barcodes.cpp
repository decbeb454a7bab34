#include "reports/model/barcodes.h"
#include "reports/model/printfonts.h"

#include "platform/desktop/wincolor.h"
#include "platform/text/cp1254.h"

#include <QFontMetricsF>
#include <QPainter>

#include <zint.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace zv::reports {

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// zint's symbology for a kind and a code: a code that already carries its check
// digit takes the "with check digit" form of the EAN and UPC kinds.
int symbologyOf(TStBarCode::Kind kind, const QByteArray& code)
{
    switch (kind) {
    case TStBarCode::bcUPC_A:
        return code.size() >= 12 ? BARCODE_UPCA_CHK : BARCODE_UPCA;
    case TStBarCode::bcUPC_E:
        return code.size() >= 8 ? BARCODE_UPCE_CHK : BARCODE_UPCE;
    case TStBarCode::bcEAN_8:
        return code.size() >= 8 ? BARCODE_EANX_CHK : BARCODE_EANX;
    case TStBarCode::bcEAN_13:
        return code.size() >= 13 ? BARCODE_EANX_CHK : BARCODE_EANX;
    case TStBarCode::bcInterleaved25:
        return BARCODE_C25INTER;
    case TStBarCode::bcCodabar:
        return BARCODE_CODABAR;
    case TStBarCode::bcCode11:
        return BARCODE_CODE11;
    case TStBarCode::bcCode39:
        return BARCODE_CODE39;
    case TStBarCode::bcCode93:
        return BARCODE_CODE93;
    case TStBarCode::bcCode128:
        return BARCODE_CODE128;
    }
    return BARCODE_CODE128;
}

// The kinds that carry digits alone.
bool digitsOnly(TStBarCode::Kind kind)
{
    switch (kind) {
    case TStBarCode::bcUPC_A:
    case TStBarCode::bcUPC_E:
    case TStBarCode::bcEAN_8:
    case TStBarCode::bcEAN_13:
    case TStBarCode::bcInterleaved25:
        return true;
    default:
        return false;
    }
}

bool lengthFits(TStBarCode::Kind kind, qsizetype length)
{
    switch (kind) {
    case TStBarCode::bcUPC_A:
        return length == 11 || length == 12;
    case TStBarCode::bcUPC_E:
        return length >= 6 && length <= 8;
    case TStBarCode::bcEAN_8:
        return length == 7 || length == 8;
    case TStBarCode::bcEAN_13:
        return length == 12 || length == 13;
    default:
        return length > 0;
    }
}

} // namespace

QString TStBarCode::kindName(Kind kind)
{
    static const char* const names[] = {"UPC_A",   "UPC_E",  "EAN_8",  "EAN_13", "Interleaved2of5",
                                        "Codabar", "Code11", "Code39", "Code93", "Code128"};
    return kind >= bcUPC_A && kind <= bcCode128 ? QString::fromLatin1(names[kind]) : QString::number(int(kind));
}

std::optional<QByteArray> TStBarCode::codeBytes(QString* refusal) const
{
    const QString shown = m_code.trimmed();
    const auto refuse = [&](const QString& why) -> std::optional<QByteArray> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    // The bytes a scanner on a Turkish system sends back as these characters.
    QByteArray bytes;
    bytes.reserve(shown.size());
    for (const QChar ch : shown) {
        const char byte = text::charToCp1254(ch);
        if (byte == '?' && ch != QLatin1Char('?'))
            return refuse(QStringLiteral("\"%1\" karakteri Türkçe kod sayfasında yok").arg(ch));
        bytes.append(byte);
    }
    // Only Code 128 carries the bytes above 127; the other kinds hold a part of ASCII.
    if (m_type != bcCode128)
        for (const char byte : std::as_const(bytes))
            if (static_cast<unsigned char>(byte) > 127)
                return refuse(QStringLiteral("\"%1\" karakterini bu barkod türü taşıyamaz")
                                  .arg(text::cp1254ToChar(static_cast<unsigned char>(byte))));
    if (digitsOnly(m_type))
        for (const QChar ch : shown)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return refuse(QStringLiteral("bu barkod türü yalnız rakam taşıyabilir"));
    if (!lengthFits(m_type, bytes.size()))
        return refuse(bytes.isEmpty() ? QStringLiteral("kod boş")
                                      : QStringLiteral("kodun uzunluğu bu barkod türüne uymuyor"));
    return bytes;
}

bool TStBarCode::paint(QPainter& painter, const QRectF& rect, QString* refusal) const
{
    const QColor background = desktop::fromWinColor(m_color);
    if (background.isValid())
        painter.fillRect(rect, background);
    const std::optional<QByteArray> bytes = codeBytes(refusal);
    if (!bytes)
        return false;
    const QByteArray& code = *bytes;
    // The symbol with bars of a given height (in module widths; 0: zint's own).
    const auto encode = [&](float barHeight) -> std::unique_ptr<zint_symbol, SymbolDeleter> {
        std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
        if (!symbol)
            return nullptr;
        symbol->symbology = symbologyOf(m_type, code);
        symbol->show_hrt = m_showCode ? 1 : 0;
        if (barHeight > 0)
            symbol->height = barHeight;
        if (m_type == bcCode39 && m_addCheckChar)
            symbol->option_2 = 1;
        if (m_type == bcInterleaved25 && m_addCheckChar)
            symbol->option_2 = 1;
        const int rc =
            ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(code.constData()), int(code.size()));
        if (rc >= ZINT_ERROR) {
            if (refusal)
                *refusal = QStringLiteral("barkod kodlanamadı: %1").arg(QString::fromLatin1(symbol->errtxt));
            return nullptr;
        }
        // Guard bars reach below the others only when asked, by five bar widths
        // or by GuardHeight pixels (a bar width is the rectangle's share of one module).
        if (m_type == bcUPC_A || m_type == bcUPC_E || m_type == bcEAN_8 || m_type == bcEAN_13) {
            float descent = 0.0f;
            if (m_tallGuardBars)
                descent = m_guardHeight > 0 && symbol->width > 0 ? float(m_guardHeight / (rect.width() / symbol->width))
                                                                 : 5.0f;
            symbol->guard_descent = std::min(descent, 50.0f);
        }
        if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0
            || symbol->vector->height <= 0)
            return nullptr;
        return symbol;
    };
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol = encode(0);
    if (!symbol)
        return false;
    // The code below the bars is written in the control's font size (points at
    // 96 pixels per inch of the rectangle's units): the bars give up the room
    // it needs, instead of the code shrinking with a low, wide control.
    if (const zint_vector_string* s = symbol->vector->strings; s && s->fsize > 0 && m_fontSize > 0) {
        // The vector's units per module width (zint draws at a scale of its own).
        const double unit = symbol->width > 0 ? symbol->vector->width / symbol->width : 2.0;
        const double fontPixels = m_fontSize * 96.0 / 72.0;
        const double textUnits = symbol->vector->height - symbol->height * unit;
        const double barUnits = rect.height() * s->fsize / fontPixels - textUnits;
        if (barUnits >= unit)
            if (auto refitted = encode(float(barUnits / unit)))
                symbol = std::move(refitted);
    }
    const zint_vector& v = *symbol->vector;
    const double sx = rect.width() / v.width;
    const double sy = rect.height() / v.height;
    QColor bars = desktop::fromWinColor(m_barColor);
    if (!bars.isValid())
        bars = Qt::black;
    painter.save();
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        painter.fillRect(QRectF(rect.left() + r->x * sx, rect.top() + r->y * sy, r->width * sx, r->height * sy),
                         r->colour == 8 && background.isValid() ? background : bars);
    painter.setPen(bars);
    for (const zint_vector_string* s = v.strings; s; s = s->next) {
        QFont f(printFamily(m_fontName));
        f.setPixelSize(std::max(1, int(s->fsize * sy)));
        painter.setFont(f);
        // zint writes the bytes of a Code 128 as Latin-1 characters: the code is
        // shown in its own characters instead.
        const QString text = m_type == bcCode128 ? m_code.trimmed()
                                                 : QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        const double width = (s->width > 0 ? s->width : s->fsize * s->length) * sx;
        const double x = rect.left() + s->x * sx;
        const double baseline = rect.top() + s->y * sy;
        QRectF box(x - width / 2, baseline - f.pixelSize(), width, f.pixelSize() * 1.2);
        if (s->halign == 1)
            box.moveLeft(x);
        else if (s->halign == 2)
            box.moveRight(x);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
    }
    painter.restore();
    return true;
}

void TStBarCode::paintRefusalMark(QPainter& painter, const QRectF& box)
{
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRect(inner);
    painter.drawLine(inner.topLeft(), inner.bottomRight());
    painter.drawLine(inner.bottomLeft(), inner.topRight());
    QFont font(printFamily(QStringLiteral("Arial")));
    font.setPixelSize(std::max(6, std::min(12, int(box.height() / 4))));
    font.setBold(true);
    painter.setFont(font);
    const QString text = QStringLiteral("BARKOD BASILAMADI");
    const QRectF label = QFontMetricsF(font).boundingRect(text).adjusted(-3, -1, 3, 1);
    const QRectF plate(box.center() - QPointF(label.width() / 2, label.height() / 2), label.size());
    painter.fillRect(plate, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(plate, Qt::AlignCenter, text);
    painter.restore();
}

QImage TStBarCode::image(QSize size) const
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(img.size())));
    return img;
}

} // namespace zv::reports
