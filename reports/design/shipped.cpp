#include "reports/design/shipped.h"

#include "reports/model/barcodes.h"
#include "reports/model/quickrep.h"

namespace zv::reports {

namespace {

template <typename T>
T* make(QObject* parent, const QString& name)
{
    auto* c = new T(parent);
    c->setObjectName(name);
    return c;
}

QString binding(const QString& group, const QString& dataSet, const QString& field)
{
    return QStringLiteral("GRUPADI=%1\r\nDATASET=%2\r\nDATAFIELD=%3").arg(group, dataSet, field);
}

// A band of the given height in the designs' font, Arial 9.
template <class Band>
Band* sizedBand(TQuickRep* report, const QString& name, int height)
{
    auto* b = make<Band>(report, name);
    b->m_height = height;
    b->m_fontName = QStringLiteral("Arial");
    b->m_fontSize = 9;
    return b;
}

TQRBand* band(TQuickRep* report, const QString& name, TQRBand::Kind kind, int height)
{
    auto* b = sizedBand<TQRBand>(report, name, height);
    b->m_bandType = kind;
    return b;
}

TQRLabel* caption(TQRBand* b, const QString& name, const QString& text, int left, int top, int width,
                  TextAlign::Alignment align = TextAlign::taLeftJustify)
{
    auto* l = make<TQRLabel>(b, name);
    l->m_caption = text;
    l->m_left = left;
    l->m_top = top;
    l->m_width = width;
    l->m_transparent = true;
    l->m_alignment = align;
    return l;
}

TQRDBText* field(TQRBand* b, const QString& name, const QString& group, const QString& dataSet,
                 const QString& fieldName, int left, int top, int width, const QString& mask = {},
                 TextAlign::Alignment align = TextAlign::taLeftJustify)
{
    auto* t = make<TQRDBText>(b, name);
    t->m_hint = binding(group, dataSet, fieldName);
    t->m_left = left;
    t->m_top = top;
    t->m_width = width;
    t->m_mask = mask;
    t->m_transparent = true;
    t->m_alignment = align;
    return t;
}

// A band printed right below another, as wide as the page.
TQRBand* childBand(TQuickRep* report, const QString& name, TQRBand* parentBand, int height)
{
    auto* b = sizedBand<TQRChildBand>(report, name, height);
    b->m_parentBand = parentBand;
    return b;
}

// A field that wraps its text and grows downwards to hold all of it.
TQRDBText* stretching(TQRDBText* t)
{
    t->m_wordWrap = true;
    t->m_autoStretch = true;
    return t;
}

TQRShape* line(TQRBand* b, const QString& name, int top, int width)
{
    auto* s = make<TQRShape>(b, name);
    s->m_shape = TQRShape::qrsHorLine;
    s->m_top = top;
    s->m_width = width;
    s->m_height = 3;
    return s;
}

TQuickRep* page(QObject* stage, const QString& dataSet, bool landscape)
{
    auto* r = make<TQuickRep>(stage, QStringLiteral("Report1"));
    r->m_hint = QStringLiteral("DATASET=") + dataSet;
    r->m_paperSize = TQuickRep::A4;
    r->m_orientation = landscape ? TQuickRep::poLandscape : TQuickRep::poPortrait;
    return r;
}

const QString Money = QStringLiteral("#,##0.00");

struct Column
{
    const char* field;
    const char* title;
    int width;
    bool money;
};

// A list report: the company and the title, column captions on every page,
// one row per record, a line of totals from the totals data set and the page
// number at the foot. Every caption and field wraps inside its column and
// grows its band downwards, so that each prints whole and none runs into its
// neighbour: a long type name, customer name or installation number takes
// more lines, a number too wide for its column is broken inside it.
QList<ReportComponent*> listDesign(QObject* stage, const QString& title, const QString& dataSet,
                                   const QString& totalSet, const QList<Column>& columns,
                                   const QList<QPair<QString, QString>>& totals)
{
    TQuickRep* r = page(stage, dataSet, true);
    r->m_reportTitle = title;
    const int width = int(mmToPixels(277));
    TQRBand* head = band(r, QStringLiteral("TitleBand1"), TQRBand::rbTitle, 18);
    stretching(field(head, QStringLiteral("QRDBTextFirma"), QStringLiteral("GENEL"), QStringLiteral("GENEL"),
                     QStringLiteral("KISAADI"), 0, 0, width));
    TQRBand* headingBand = childBand(r, QStringLiteral("ChildBandBaslik"), head, 26);
    TQRLabel* t = caption(headingBand, QStringLiteral("QRLabelBaslik"), title, 0, 2, width, TextAlign::taCenter);
    t->m_parentFont = false;
    t->m_fontSize = 12;
    t->m_fontStyle = FontStyles::fsBold;
    t->m_height = 20;
    // The captions' line is the band's own lower edge: it stays below them
    // however many lines they take.
    TQRBand* colHead = band(r, QStringLiteral("ColumnHeaderBand1"), TQRBand::rbColumnHeader, 22);
    colHead->m_fontStyle = FontStyles::fsBold;
    colHead->m_frameDrawBottom = true;
    TQRBand* detail = band(r, QStringLiteral("DetailBand1"), TQRBand::rbDetail, 18);
    int left = 0;
    int i = 0;
    for (const Column& c : columns) {
        const auto align = c.money ? TextAlign::taRightJustify : TextAlign::taLeftJustify;
        TQRLabel* columnCaption = caption(colHead, QStringLiteral("QRLabelSutun%1").arg(++i),
                                          QString::fromUtf8(c.title), left, 2, c.width - 6, align);
        columnCaption->m_wordWrap = true;
        columnCaption->m_autoStretch = true;
        const QString mask = c.money                           ? Money
            : QLatin1String(c.field) == QLatin1String("TARIH") ? QStringLiteral("dd.mm.yyyy")
                                                               : QString();
        stretching(field(detail, QStringLiteral("QRDBText%1").arg(QString::fromLatin1(c.field)),
                         QStringLiteral("ISLEMLER"), dataSet, QString::fromLatin1(c.field), left, 1, c.width - 6, mask,
                         align));
        left += c.width;
    }
    TQRBand* summary = band(r, QStringLiteral("SummaryBand1"), TQRBand::rbSummary, 24);
    summary->m_fontStyle = FontStyles::fsBold;
    line(summary, QStringLiteral("QRShapeToplam"), 0, left);
    caption(summary, QStringLiteral("QRLabelToplam"), QStringLiteral("TOPLAM"), 0, 6, 120);
    for (const auto& [fieldName, columnField] : totals) {
        int x = 0;
        for (const Column& c : columns) {
            if (columnField == QLatin1String(c.field))
                stretching(field(summary, QStringLiteral("QRDBTextToplam") + fieldName, QStringLiteral("ISLEMLER"),
                                 totalSet, fieldName, x, 6, c.width - 6, Money, TextAlign::taRightJustify));
            x += c.width;
        }
    }
    TQRBand* foot = band(r, QStringLiteral("PageFooterBand1"), TQRBand::rbPageFooter, 20);
    auto* number = make<TQRSysData>(foot, QStringLiteral("QRSysDataSayfa"));
    number->m_data = TQRSysData::qrsPageNumber;
    number->m_text = QStringLiteral("Sayfa : ");
    number->m_left = width - 120;
    number->m_width = 120;
    number->m_alignment = TextAlign::taRightJustify;
    number->m_transparent = true;
    auto* date = make<TQRSysData>(foot, QStringLiteral("QRSysDataTarih"));
    date->m_data = TQRSysData::qrsDate;
    date->m_width = 150;
    date->m_transparent = true;
    return {r};
}

} // namespace

QList<ReportComponent*> islemMakbuzuDesign(QObject* stage)
{
    TQuickRep* r = make<TQuickRep>(stage, QStringLiteral("Report1"));
    r->m_hint = QStringLiteral("DATASET=ISLEMMAKBUZU");
    r->setPaperSize(TQuickRep::A5);
    r->m_orientation = TQuickRep::poLandscape;
    r->m_reportTitle = QStringLiteral("İşlem Makbuzu");
    const int width = int(mmToPixels(190));
    const QString group = QStringLiteral("ISLEMLER");
    const QString set = QStringLiteral("ISLEMMAKBUZU");

    // The company's name, the heading below it on a band of its own: a long
    // name wraps and pushes the heading down.
    TQRBand* title = band(r, QStringLiteral("TitleBand1"), TQRBand::rbTitle, 24);
    TQRDBText* company = field(title, QStringLiteral("QRDBTextFirma"), QStringLiteral("GENEL"), QStringLiteral("GENEL"),
                               QStringLiteral("KISAADI"), 0, 0, width, {}, TextAlign::taCenter);
    company->m_parentFont = false;
    company->m_fontSize = 12;
    company->m_fontStyle = FontStyles::fsBold;
    company->m_height = 20;
    stretching(company);
    TQRBand* headingBand = childBand(r, QStringLiteral("ChildBandBaslik"), title, 32);
    TQRLabel* heading = caption(headingBand, QStringLiteral("QRLabelBaslik"), QStringLiteral("İŞLEM MAKBUZU"), 0, 0,
                                width, TextAlign::taCenter);
    heading->m_parentFont = false;
    heading->m_fontSize = 11;
    heading->m_fontStyle = FontStyles::fsBold;
    heading->m_height = 20;
    line(headingBand, QStringLiteral("QRShapeBaslik"), 24, width);

    // The short fields beside the amounts, the barcode below them; every field
    // grows downwards (wrapped) when its text needs more room than its box.
    TQRBand* detail = band(r, QStringLiteral("DetailBand1"), TQRBand::rbDetail, 132);
    struct Row
    {
        const char* field;
        const char* title;
    };
    const Row shortRows[] = {{"MAKBUZ_NO", "Makbuz No"}, {"TARIH", "Tarih"}, {"SAAT", "Saat"}};
    const Row amounts[] = {{"TUTAR_ANA", "Fatura Tutarı"},
                           {"TUTAR_UCRET", "İşlem Ücreti"},
                           {"TUTAR_KOMISYON", "Komisyon"},
                           {"TUTAR_TOPLAM", "Genel Toplam"}};
    int y = 4;
    for (const Row& row : shortRows) {
        caption(detail, QStringLiteral("QRLabel") + QString::fromLatin1(row.field), QString::fromUtf8(row.title) + " :",
                0, y, 110);
        const QString mask =
            QLatin1String(row.field) == QLatin1String("TARIH") ? QStringLiteral("dd.mm.yyyy") : QString();
        stretching(field(detail, QStringLiteral("QRDBText") + QString::fromLatin1(row.field), group, set,
                         QString::fromLatin1(row.field), 115, y, 250, mask));
        y += 22;
    }
    auto* code = make<TStDbBarCode>(detail, QStringLiteral("StDbBarCodeMakbuz"));
    code->m_hint = binding(group, set, QStringLiteral("MAKBUZ_NO"));
    code->m_type = TStBarCode::bcCode128;
    code->m_left = 0;
    code->m_top = 72;
    code->m_width = 275;
    code->m_height = 56;
    y = 4;
    for (const Row& row : amounts) {
        caption(detail, QStringLiteral("QRLabel") + QString::fromLatin1(row.field), QString::fromUtf8(row.title) + " :",
                420, y, 110);
        TQRDBText* amount = field(detail, QStringLiteral("QRDBText") + QString::fromLatin1(row.field), group, set,
                                  QString::fromLatin1(row.field), 535, y, 160, Money, TextAlign::taRightJustify);
        if (QLatin1String(row.field) == QLatin1String("TUTAR_TOPLAM")) {
            amount->m_parentFont = false;
            amount->m_fontSize = 10;
            amount->m_fontStyle = FontStyles::fsBold;
        }
        y += 22;
    }

    // The long fields, each on a band of its own across the page below the
    // one before, so that a field that grows pushes the rest down.
    const Row longRows[] = {{"ISLEM_TURU", "İşlem Türü"},
                            {"ADI_SOYADI", "Adı Soyadı"},
                            {"TESISAT_NO", "Tesisat No"},
                            {"FATURA_NO", "Fatura No"},
                            {"MAKBUZ_ACIKLAMA", "Açıklama"}};
    TQRBand* above = detail;
    for (const Row& row : longRows) {
        const QString name = QString::fromLatin1(row.field);
        TQRBand* rowBand = childBand(r, QStringLiteral("ChildBand") + name, above, 22);
        caption(rowBand, QStringLiteral("QRLabel") + name, QString::fromUtf8(row.title) + " :", 0, 2, 110);
        stretching(field(rowBand, QStringLiteral("QRDBText") + name, group, set, name, 115, 2, width - 115));
        above = rowBand;
    }
    TQRBand* signature = childBand(r, QStringLiteral("ChildBandImza"), above, 44);
    line(signature, QStringLiteral("QRShapeImza"), 6, width);
    caption(signature, QStringLiteral("QRLabelImza"), QStringLiteral("Teslim Alan"), 420, 16, 275, TextAlign::taCenter);
    return {r};
}

QList<ReportComponent*> islemListesiDesign(QObject* stage)
{
    return listDesign(stage, QStringLiteral("İşlem Listesi"), QStringLiteral("ISLEMLISTESI"),
                      QStringLiteral("ISLEMLISTESITOPLAM"),
                      {{"TARIH", "Tarih", 78, false},
                       {"ISLEMTURU", "İşlem Türü", 165, false},
                       {"MAKBUZ_NO", "Makbuz No", 95, false},
                       {"ADI_SOYADI", "Müşteri Adı Soyadı", 180, false},
                       {"TESISAT_NO", "Tesisat No", 130, false},
                       {"TUTAR_ANA", "Fatura Tutarı", 100, true},
                       {"TUTAR_UCRET", "İşlem Ücreti", 96, true},
                       {"TUTAR_KOMISYON", "Komisyon", 96, true},
                       {"TUTAR_TOPLAM", "Genel Toplam", 100, true}},
                      {{QStringLiteral("FATURA_TUTARI"), QStringLiteral("TUTAR_ANA")},
                       {QStringLiteral("ISLEM_UCRETI"), QStringLiteral("TUTAR_UCRET")},
                       {QStringLiteral("KOMISYON"), QStringLiteral("TUTAR_KOMISYON")},
                       {QStringLiteral("GENEL_TOPLAM"), QStringLiteral("TUTAR_TOPLAM")}});
}

QList<ReportComponent*> islemAnaliziDesign(QObject* stage)
{
    const QList<Column> columns = {{"ISLEM_TURU", "İşlem Türü", 170, false},
                                   {"SAYI_ISLEM", "Adedi", 55, false},
                                   {"TUTAR_ANA", "İşlem Tutarı", 102, true},
                                   {"TUTAR_UCRET", "İşlem Ücreti", 102, true},
                                   {"TUTAR_KOMISYON", "Komisyon", 102, true},
                                   {"TUTAR_TOPLAM", "Toplam Tutar", 102, true},
                                   {"TUTAR_TAHSILEDILDI", "Tahsil Edilmiş", 102, true},
                                   {"TUTAR_TAHSILEDILMEDI", "Tahsil Edilmemiş", 102, true},
                                   {"TUTAR_ODENDI", "Ödenmiş", 102, true},
                                   {"TUTAR_ODENMEDI", "Ödenmemiş", 102, true}};
    QList<QPair<QString, QString>> totals;
    for (const Column& c : columns)
        if (c.money)
            totals.append({QString::fromLatin1(c.field), QString::fromLatin1(c.field)});
    return listDesign(stage, QStringLiteral("İşlem Analizi"), QStringLiteral("ISLEMANALIZI"),
                      QStringLiteral("ISLEMANALIZITOPLAM"), columns, totals);
}

QList<ReportComponent*> odmTahAnaliziDesign(QObject* stage)
{
    const QList<Column> columns = {{"ACIKLAMA", "Açıklama", 300, false},
                                   {"SAYI_TAHSILAT", "Tah. İşl. Sayısı", 110, false},
                                   {"TUTAR_TAHSILAT", "Tahsilat Tutarı", 140, true},
                                   {"SAYI_ODEME", "Ödm. İşl. Sayısı", 110, false},
                                   {"TUTAR_ODEME", "Ödeme Tutarı", 140, true}};
    return listDesign(stage, QStringLiteral("Ödeme-Tahsilat Analizi"), QStringLiteral("ODMTAHANALIZI"),
                      QStringLiteral("ODMTAHANALIZITOPLAM"), columns,
                      {{QStringLiteral("TUTAR_TAHSILAT"), QStringLiteral("TUTAR_TAHSILAT")},
                       {QStringLiteral("TUTAR_ODEME"), QStringLiteral("TUTAR_ODEME")}});
}

QList<ShippedDesign> shippedDesigns()
{
    return {{QStringLiteral("IslemMakbuzu.krd"), &islemMakbuzuDesign},
            {QStringLiteral("IslemListesi.krd"), &islemListesiDesign},
            {QStringLiteral("IslemAnalizi.krd"), &islemAnaliziDesign},
            {QStringLiteral("OdmTahAnalizi.krd"), &odmTahAnaliziDesign}};
}

} // namespace zv::reports
