#include "reports/designer/fontstylenames.h"
#include "reports/designer/inspector.h"

#include "reports/designer/dizaynanaf.h"
#include "reports/designer/dsnstage.h"
#include "reports/designer/databaseeditorf.h"
#include "reports/designer/faturaayarf.h"
#include "reports/designer/fieldtables.h"
#include "reports/designer/geometry.h"
#include "reports/designer/hintkeys.h"
#include "reports/designer/parametreeditorf.h"
#include "reports/designer/printoptf.h"
#include "reports/designer/stringlisteditorf.h"
#include "reports/service/kvrapor.h"
#include "reports/model/barcodes.h"
#include "reports/model/papers.h"
#include "reports/model/printfonts.h"
#include "reports/model/zreport.h"

#include "platform/widgets/messagebox.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMetaProperty>
#include <QMetaEnum>
#include <QPixmap>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>

#include <array>
#include <cmath>

namespace zv::reports::designer {

namespace {

QByteArray qtName(const QString& path)
{
    return path.toLatin1().replace('.', '_');
}

// The property of a path ("Page.Length" -> Page_Length), case ignored; -1 when missing.
int propertyIndex(const QObject* o, const QString& path)
{
    const QByteArray wanted = qtName(path).toLower();
    const QMetaObject* mo = o->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i)
        if (QByteArray(mo->property(i).name()).toLower() == wanted)
            return i;
    return -1;
}

bool hasProperty(const QObject* o, const char* name)
{
    return propertyIndex(o, QString::fromLatin1(name)) >= 0;
}

// Whether the inspector offers the property of the control. Data texts,
// expressions, system data and memos keep a caption for the stage, but what
// they print comes from their field, expression, kind or lines: their caption
// is no property of theirs to edit.
bool offersProperty(const QObject* o, const QString& name)
{
    if (propertyIndex(o, name) < 0)
        return false;
    if (name.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
        return !(qobject_cast<const TQRDBText*>(o) || qobject_cast<const TQRExpr*>(o)
                 || qobject_cast<const TQRSysData*>(o) || qobject_cast<const TQRMemo*>(o));
    return true;
}

QVariant readPath(const QObject* o, const QString& path)
{
    const int i = propertyIndex(o, path);
    return i < 0 ? QVariant() : o->metaObject()->property(i).read(o);
}

bool writePath(QObject* o, const QString& path, const QVariant& value)
{
    const int i = propertyIndex(o, path);
    return i >= 0 && o->metaObject()->property(i).write(o, value);
}

QString mmText(double v)
{
    return QLocale().toString(v, 'f', 4);
}

const QStringList& boolTexts()
{
    static const QStringList t{QStringLiteral("Yok"), QStringLiteral("Var")};
    return t;
}

struct BandRow
{
    const char* label;
    const char* path;
    int graphicalKind;
    int textKind;
};

// The band switches, graphical page order then text page order.
const QList<BandRow>& graphicalBands()
{
    static const QList<BandRow> rows{{"Detay Basligi", "Bands.HasColumnHeader", TQRBand::rbColumnHeader, 0},
                                     {"Detay", "Bands.HasDetail", TQRBand::rbDetail, 0},
                                     {"Sayfa Alti", "Bands.HasPageFooter", TQRBand::rbPageFooter, 0},
                                     {"Sayfa Basligi", "Bands.HasPageHeader", TQRBand::rbPageHeader, 0},
                                     {"Detay Ozeti", "Bands.HasSummary", TQRBand::rbSummary, 0},
                                     {"Baslik", "Bands.HasTitle", TQRBand::rbTitle, 0}};
    return rows;
}

const QList<BandRow>& textBands()
{
    static const QList<BandRow> rows{{"Sayfa Basligi", "Bands.HasPageHeader", 0, TZRBand::zbtPageHeader},
                                     {"Baslik", "Bands.HasTitle", 0, TZRBand::zbtTitle},
                                     {"Detay Basligi", "Bands.HasColumnHeader", 0, TZRBand::zbtColumnHeader},
                                     {"Detay", "Bands.HasDetail", 0, TZRBand::zbtDetail},
                                     {"Detay Ozeti", "Bands.HasSummary", 0, TZRBand::zbtSummary},
                                     {"Sayfa Alti", "Bands.HasPageFooter", 0, TZRBand::zbtPageFooter}};
    return rows;
}

ReportComponent* bandOfKind(const QObject* page, int kind)
{
    if (const auto* q = qobject_cast<const TQuickRep*>(page))
        return q->bandOf(TQRBand::Kind(kind));
    if (const auto* z = qobject_cast<const TZReport*>(page))
        return z->bandOf(TZRBand::Kind(kind));
    return nullptr;
}

// The list index of a shape and back: rectangle, circle, vertical line,
// horizontal line, top and bottom, right and left.
const QList<TQRShape::ShapeKind>& shapeOrder()
{
    static const QList<TQRShape::ShapeKind> order{TQRShape::qrsRectangle,    TQRShape::qrsCircle,
                                                  TQRShape::qrsVertLine,     TQRShape::qrsHorLine,
                                                  TQRShape::qrsTopAndBottom, TQRShape::qrsRightAndLeft};
    return order;
}

const QStringList& sysDataTexts()
{
    static const QStringList t{QStringLiteral("Rapor Saati"),       QStringLiteral("Rapor Tarihi"),
                               QStringLiteral("Rp. Tarih ve Saat"), QStringLiteral("Sayfa No"),
                               QStringLiteral("Rapor Basligi"),     QStringLiteral("Satir Sayisi"),
                               QStringLiteral("Satir No")};
    return t;
}

bool isBarcode(const QObject* o)
{
    return qobject_cast<const TStBarCode*>(o) != nullptr;
}

// The stored property that an inspector path names on a control whose own
// names differ: a text page's margins and a text control's frame numbers.
QString storedPath(const QObject* o, const QString& path)
{
    static const QHash<QString, QString> textPage{
        {QStringLiteral("Page.LeftMargin"), QStringLiteral("Margins.Left")},
        {QStringLiteral("Page.TopMargin"), QStringLiteral("Margins.Top")},
        {QStringLiteral("Page.RightMargin"), QStringLiteral("Margins.Right")},
        {QStringLiteral("Page.BottomMargin"), QStringLiteral("Margins.Bottom")}};
    static const QHash<QString, QString> textFrame{
        {QStringLiteral("Frame.DrawLeft"), QStringLiteral("Frame.Left")},
        {QStringLiteral("Frame.DrawTop"), QStringLiteral("Frame.Top")},
        {QStringLiteral("Frame.DrawRight"), QStringLiteral("Frame.Right")},
        {QStringLiteral("Frame.DrawBottom"), QStringLiteral("Frame.Bottom")}};
    if (qobject_cast<const TZReport*>(o))
        return textPage.value(path, path);
    if (qobject_cast<const TZRCustomLabel*>(o))
        return textFrame.value(path, path);
    return path;
}

// The names of an enumeration in their order.
template <class Enum>
QStringList enumNames()
{
    const QMetaEnum e = QMetaEnum::fromType<Enum>();
    QStringList names;
    for (int i = 0; i < e.keyCount(); ++i)
        names << QString::fromLatin1(e.key(i));
    return names;
}

// A sample of a brush style: a framed box filled with the pattern.
QIcon brushSample(BrushStyles::Style style)
{
    QPixmap pixmap(28, 14);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(QBrush(Qt::black, qtBrushStyle(style)));
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

// A sample of a pen style: a line across.
QIcon penSample(PenStyles::Style style)
{
    QPixmap pixmap(28, 14);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1, qtPenStyle(style)));
    p.drawLine(1, 7, 26, 7);
    return QIcon(pixmap);
}

} // namespace

TInspector::TInspector(QWidget* parent)
    : QWidget(parent)
{
    setFont(QFont(QStringLiteral("Tahoma")));
    const auto combo = [this](const char* name, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        c->hide();
        c->installEventFilter(this);
        connect(c, &QComboBox::currentIndexChanged, this, [this, c](int) {
            if (!m_loading)
                PropEditorChange(c);
        });
        return c;
    };
    Edit = new QLineEdit(this);
    Edit->setObjectName(QStringLiteral("Edit"));
    CEdit = new QDoubleSpinBox(this);
    CEdit->setObjectName(QStringLiteral("CEdit"));
    CEdit->setDecimals(4);
    CEdit->setRange(-1e9, 1e9);
    CEdit->setGroupSeparatorShown(true);
    CeInteger = new QSpinBox(this);
    CeInteger->setObjectName(QStringLiteral("CeInteger"));
    CeInteger->setRange(-1000000000, 1000000000);
    CeInteger->setGroupSeparatorShown(true);
    BtnEdit = new QLineEdit(this);
    BtnEdit->setObjectName(QStringLiteral("BtnEdit"));
    BtnEdit->setReadOnly(true);
    QAction* button =
        BtnEdit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    connect(button, &QAction::triggered, this, [this] { BtnEditBtnClick(); });
    for (QWidget* w : {static_cast<QWidget*>(Edit), static_cast<QWidget*>(CEdit), static_cast<QWidget*>(CeInteger),
                       static_cast<QWidget*>(BtnEdit)}) {
        w->hide();
        w->installEventFilter(this);
    }
    ComboBoolean = combo("ComboBoolean", boolTexts());
    ComboAlignment =
        combo("ComboAlignment", {QStringLiteral("Sola"), QStringLiteral("Saga"), QStringLiteral("Ortaya")});
    ComboOrientation = combo("ComboOrientation", {QStringLiteral("Dikey"), QStringLiteral("Yatay")});
    ComboPaperSize = combo("ComboPaperSize", paperNames());
    ComboPaperSize->setMaxVisibleItems(20);
    ComboSysData = combo("ComboSysData", sysDataTexts());
    ComboShape =
        combo("ComboShape",
              {QStringLiteral("Dikdortgen"), QStringLiteral("Cember"), QStringLiteral("Dikey Cizgi"),
               QStringLiteral("Yatay Cizgi"), QStringLiteral("Alt ve ust cizgi"), QStringLiteral("Sag ve sol cizgi")});
    QStringList barcodeKinds;
    for (int kind = TStBarCode::bcUPC_A; kind <= TStBarCode::bcCode128; ++kind)
        barcodeKinds << TStBarCode::kindName(TStBarCode::Kind(kind));
    ComboBarcode = combo("ComboBarcode", barcodeKinds);
    ComboClass = combo("ComboClass", {});
    ComboBrush = combo("ComboBrush", enumNames<BrushStyles::Style>());
    for (int i = 0; i < ComboBrush->count(); ++i)
        ComboBrush->setItemIcon(i, brushSample(BrushStyles::Style(i)));
    ComboPen = combo("ComboPen", enumNames<PenStyles::Style>());
    for (int i = 0; i < ComboPen->count(); ++i)
        ComboPen->setItemIcon(i, penSample(PenStyles::Style(i)));
    for (QComboBox* c : {ComboBrush, ComboPen})
        c->setIconSize(QSize(28, 14));
}

TInspector::~TInspector() = default;

QString TInspector::tr_(const QString& text) const
{
    return m_designer ? m_designer->_(text) : text;
}

QList<QObject*> TInspector::selection() const
{
    QList<QObject*> out;
    if (m_designer)
        for (ReportComponent* c : m_designer->stage()->selection())
            out.append(c);
    return out;
}

bool TInspector::CommonProps(const QString& name) const
{
    const QList<QObject*> s = selection();
    if (s.isEmpty())
        return false;
    for (const QObject* o : s)
        if (!offersProperty(o, name))
            return false;
    return true;
}

const InspectorRow* TInspector::currentRowData() const
{
    if (m_currentRow < 1 || m_currentRow > m_rows.size())
        return nullptr;
    return &m_rows[m_currentRow - 1];
}

void TInspector::addRow(const QString& label, const QString& path, const QString& type, const QString& value)
{
    if (m_rows.size() < MaxRows)
        m_rows.append({tr_(label), path, type, value});
}

// A row that shows a property's own value when every selected control has it,
// shown by its type: "Boolean" as Yok/Var, "String" as it is, "Integer" as a
// number, "Extended" with four decimals.
struct TInspector::PlainRow
{
    const char* label;
    const char* path;
    const char* type;
};

bool TInspector::sharedProperty(const QObject* first, const char* name) const
{
    const QString property = QString::fromLatin1(name);
    return offersProperty(first, property) && CommonProps(property);
}

QString TInspector::boolRowText(const QObject* first, const QString& path) const
{
    return tr_(boolTexts().value(readPath(first, path).toBool()));
}

void TInspector::addPlainRows(const QObject* first, std::initializer_list<PlainRow> rows)
{
    for (const PlainRow& row : rows) {
        if (!sharedProperty(first, row.path))
            continue;
        const QString path = QString::fromLatin1(row.path);
        const QString type = QString::fromLatin1(row.type);
        const QVariant value = readPath(first, path);
        QString shown;
        if (type == QLatin1String("Boolean"))
            shown = boolRowText(first, path);
        else if (type == QLatin1String("Integer") || type == QLatin1String("TBarcodeType"))
            shown = QString::number(value.toInt());
        else if (type == QLatin1String("Extended"))
            shown = mmText(value.toDouble());
        else
            shown = value.toString();
        addRow(QString::fromUtf8(row.label), path, type, shown);
    }
}

void TInspector::buildRows()
{
    m_rows.clear();
    const QList<QObject*> s = selection();
    if (s.isEmpty() || !m_designer)
        return;
    const QObject* f = s.first();
    addPageRows(s);
    addBindingRows(f);
    addContentRows(s);
    addTextPlacementRows(s);
    addPrintableSizeRows(s);
    addFrameRows(f);
    addShapeRows(f);
    addLinkRows(s);
    addPrintRows(s);
    addBarcodeSizeRows(f);
}

// The invoice settings, the bands a page has, its paper and margins.
void TInspector::addPageRows(const QList<QObject*>& s)
{
    const QObject* f = s.first();
    const bool text = m_designer->IsZReport();
    if (isPage(f) && m_designer->IsFatura())
        addRow(QStringLiteral("Fatura Ayarlari"), QStringLiteral("Fatura"), QStringLiteral("TFatura"),
               tr_(QStringLiteral("Fatura Ayarlari")));
    bool allPages = true;
    for (const QObject* o : s)
        allPages = allPages && isPage(o) && (qobject_cast<const TZReport*>(o) != nullptr) == text;
    if (allPages)
        for (const BandRow& b : text ? textBands() : graphicalBands())
            addRow(QString::fromLatin1(b.label), QString::fromLatin1(b.path), QStringLiteral("Boolean"),
                   tr_(boolTexts().value(bandOfKind(f, text ? b.textKind : b.graphicalKind) != nullptr)));
    if (sharedProperty(f, "Page_Length")) {
        const QList<QPair<const char*, const char*>> page{
            {"Yukseklik", "Page.Length"},     {"Genislik", "Page.Width"},          {"Sol Bosluk", "Page.LeftMargin"},
            {"Ust Bosluk", "Page.TopMargin"}, {"Alt Bosluk", "Page.BottomMargin"}, {"Sag Bosluk", "Page.RightMargin"}};
        for (const auto& [label, path] : page)
            addRow(QString::fromLatin1(label), QString::fromLatin1(path), QStringLiteral("Extended"),
                   mmText(readPath(f, QString::fromLatin1(path)).toDouble()) + QStringLiteral(" mm"));
        addRow(QStringLiteral("Sayfa"), QStringLiteral("Page.Orientation"), QStringLiteral("TOrientation"),
               tr_(readPath(f, QStringLiteral("Page.Orientation")).toInt() == 0 ? QStringLiteral("Dikey")
                                                                                : QStringLiteral("Yatay")));
        addRow(QStringLiteral("Sayfa Boyutu"), QStringLiteral("Page.PaperSize"), QStringLiteral("TPaperSize"),
               ComboPaperSize->itemText(readPath(f, QStringLiteral("Page.PaperSize")).toInt()));
        addRow(QStringLiteral("Sutun Sayisi"), QStringLiteral("Page.Columns"), QStringLiteral("Integer"),
               QString::number(readPath(f, QStringLiteral("Page.Columns")).toInt()));
        addRow(QStringLiteral("Sutun Araligi"), QStringLiteral("Page.ColumnSpace"), QStringLiteral("Extended"),
               mmText(readPath(f, QStringLiteral("Page.ColumnSpace")).toDouble()) + QStringLiteral(" mm"));
    }
    if (sharedProperty(f, "Margins_Left")) {
        // A text page's margins, in characters and lines.
        const QList<QPair<const char*, const char*>> margins{{"Sol Bosluk", "Page.LeftMargin"},
                                                             {"Ust Bosluk", "Page.TopMargin"},
                                                             {"Alt Bosluk", "Page.BottomMargin"},
                                                             {"Sag Bosluk", "Page.RightMargin"}};
        for (const auto& [label, path] : margins)
            addRow(QString::fromLatin1(label), QString::fromLatin1(path), QStringLiteral("Integer"),
                   QString::number(readPath(f, storedPath(f, QString::fromLatin1(path))).toInt()));
    }
}

// The table and field a control prints, or the system data it shows.
void TInspector::addBindingRows(const QObject* f)
{
    const auto* fc = qobject_cast<const ReportComponent*>(f);
    const auto addTable = [&] {
        addRow(QStringLiteral("Tablo"), QStringLiteral("DataSet"), QStringLiteral("TDataSet"),
               fc->hintValue(QStringLiteral("DATASET")));
    };
    const auto addField = [&] {
        addRow(QStringLiteral("Alan"), QStringLiteral("DataField"), QStringLiteral("TDataField"),
               fc->hintValue(QStringLiteral("DATAFIELD")));
    };
    if (sharedProperty(f, "DataSet") && !sharedProperty(f, "DataField"))
        addTable();
    if (sharedProperty(f, "Variable")) {
        addTable();
        addField();
    }
    if (sharedProperty(f, "DataField")) {
        addTable();
        addField();
    }
    if (sharedProperty(f, "Data") && qobject_cast<const TQRSysData*>(f))
        addRow(QStringLiteral("Sistem Bilgisi"), QStringLiteral("SysData"), QStringLiteral("TSysData"),
               tr_(sysDataTexts().value(readPath(f, QStringLiteral("Data")).toInt())));
    if (sharedProperty(f, "DataKind"))
        addRow(QStringLiteral("Sistem Bilgisi"), QStringLiteral("SysData"), QStringLiteral("TZSysLabel"),
               tr_(sysDataTexts().value(readPath(f, QStringLiteral("DataKind")).toInt())));
}

// What a control shows: its text, font, colour, lines or picture.
void TInspector::addContentRows(const QList<QObject*>& s)
{
    const QObject* f = s.first();
    const bool single = s.size() == 1;
    addPlainRows(f, {{"Metin", "Caption", "String"}});
    if (sharedProperty(f, "Font_Name"))
        addRow(QStringLiteral("Font"), QStringLiteral("Font"), QStringLiteral("TFont"), tr_(QStringLiteral("Font")));
    if (sharedProperty(f, "Color"))
        addRow(QStringLiteral("Renk"), QStringLiteral("Color"), QStringLiteral("TColor"), tr_(QStringLiteral("Renk")));
    if (offersProperty(f, QStringLiteral("Lines_Strings")) && single)
        addRow(QStringLiteral("Yazi"), QStringLiteral("Lines"), QStringLiteral("TStringList"),
               tr_(QStringLiteral("Yazi")));
    if (offersProperty(f, QStringLiteral("Picture_Data")) && single)
        addRow(QStringLiteral("Resim"), QStringLiteral("Image"), QStringLiteral("TImage"),
               tr_(QStringLiteral("Resim")));
}

// On a text page: a control's place and size in characters and lines, and its font styles.
void TInspector::addTextPlacementRows(const QList<QObject*>& s)
{
    if (!m_designer->IsZReport())
        return;
    const QObject* f = s.first();
    const bool single = s.size() == 1;
    const bool textControl = qobject_cast<const TZRCustomLabel*>(f) != nullptr;
    if (textControl && single) {
        addRow(QStringLiteral("Sol"), QStringLiteral("Left"), QStringLiteral("Integer"), QString::number(leftOf(f)));
        addRow(QStringLiteral("Ust"), QStringLiteral("Top"), QStringLiteral("Integer"), QString::number(topOf(f)));
    }
    if (textControl && sharedProperty(f, "FontStyles"))
        addRow(QStringLiteral("Font"), QStringLiteral("Font"), QStringLiteral("TFont"), tr_(QStringLiteral("Font")));
    if (single && offersProperty(f, QStringLiteral("Width")) && !qobject_cast<const TCheckBox*>(f))
        addRow(QStringLiteral("Genislik"), QStringLiteral("Width"), QStringLiteral("Integer"),
               QString::number(widthOf(f)));
    if (single && offersProperty(f, QStringLiteral("Height")))
        addRow(QStringLiteral("Yukseklik"), QStringLiteral("Height"), QStringLiteral("Integer"),
               QString::number(heightOf(f)));
}

// The printable size of graphical controls and bands, in millimetres.
void TInspector::addPrintableSizeRows(const QList<QObject*>& s)
{
    bool sized = !m_designer->IsZReport();
    for (const QObject* o : s)
        sized = sized && (qobject_cast<const TQRPrintable*>(o) || qobject_cast<const TQRBand*>(o));
    if (!sized)
        return;
    const QObject* f = s.first();
    if (qobject_cast<const TQRPrintable*>(f) && CommonProps(QStringLiteral("Left"))) {
        addRow(QStringLiteral("Sol Bosluk"), QStringLiteral("Size.Left"), QStringLiteral("Extended"),
               mmText(pixelsToMm(leftOf(f))) + QStringLiteral(" mm"));
        addRow(QStringLiteral("Ust Bosluk"), QStringLiteral("Size.Top"), QStringLiteral("Extended"),
               mmText(pixelsToMm(topOf(f))) + QStringLiteral(" mm"));
    }
    if (CommonProps(QStringLiteral("Width")) || qobject_cast<const TQRBand*>(f))
        addRow(QStringLiteral("Genislik"), QStringLiteral("Size.Width"), QStringLiteral("Extended"),
               mmText(pixelsToMm(stageRect(qobject_cast<const ReportComponent*>(f)).width())) + QStringLiteral(" mm"));
    addRow(QStringLiteral("Yukseklik"), QStringLiteral("Size.Height"), QStringLiteral("Extended"),
           mmText(pixelsToMm(heightOf(f))) + QStringLiteral(" mm"));
}

// The alignment and the frame lines: drawn or not on a graphical page, in
// characters on a text page.
void TInspector::addFrameRows(const QObject* f)
{
    if (sharedProperty(f, "Alignment")) {
        const QStringList names{QStringLiteral("Sola"), QStringLiteral("Saga"), QStringLiteral("Ortaya")};
        addRow(QStringLiteral("Hizalama"), QStringLiteral("Alignment"),
               qobject_cast<const TZRCustomLabel*>(f) ? QStringLiteral("TZrAlignment") : QStringLiteral("TAlignment"),
               tr_(names.value(readPath(f, QStringLiteral("Alignment")).toInt())));
    }
    const QList<QPair<const char*, const char*>> sides{{"Alt Cizgi", "Frame.DrawBottom"},
                                                       {"Ust Cizgi", "Frame.DrawTop"},
                                                       {"Sol Cizgi", "Frame.DrawLeft"},
                                                       {"Sag Cizgi", "Frame.DrawRight"}};
    if (sharedProperty(f, "Frame_DrawTop")) {
        for (const auto& [label, path] : sides)
            addRow(QString::fromLatin1(label), QString::fromLatin1(path), QStringLiteral("Boolean"),
                   boolRowText(f, QString::fromLatin1(path)));
        addRow(QStringLiteral("Cizgi Rengi"), QStringLiteral("Frame.Color"), QStringLiteral("TColor"),
               tr_(QStringLiteral("Cizgi Rengi")));
        addRow(QStringLiteral("Cizgi Genisligi"), QStringLiteral("Frame.Width"), QStringLiteral("Integer"),
               QString::number(readPath(f, QStringLiteral("Frame.Width")).toInt()));
    }
    if (sharedProperty(f, "Frame_Top"))
        for (const auto& [label, path] : sides)
            addRow(QString::fromLatin1(label), QString::fromLatin1(path), QStringLiteral("Integer"),
                   QString::number(readPath(f, storedPath(f, QString::fromLatin1(path))).toInt()));
}

// How a control is drawn: its flags, shape, fill and pen.
void TInspector::addShapeRows(const QObject* f)
{
    addPlainRows(f,
                 {{"Transparan", "Transparent", "Boolean"},
                  {"Kaydirma", "WordWrap", "Boolean"},
                  {"Otomatik Boyut", "AutoSize", "Boolean"},
                  {"Resim Ortalama", "Center", "Boolean"}});
    if (qobject_cast<const TQRImage*>(f))
        addPlainRows(f, {{"Resim Sigdir", "Stretch", "Boolean"}});
    if (sharedProperty(f, "Shape"))
        addRow(QStringLiteral("Sekil"), QStringLiteral("Shape"), QStringLiteral("TShape"),
               ComboShape->itemText(
                   int(shapeOrder().indexOf(TQRShape::ShapeKind(readPath(f, QStringLiteral("Shape")).toInt())))));
    if (sharedProperty(f, "Brush_Color")) {
        addRow(QStringLiteral("Dolgu Stili"), QStringLiteral("Brush.Style"), QStringLiteral("TBrush"),
               tr_(QStringLiteral("Dolgu")));
        addRow(QStringLiteral("Dolgu Rengi"), QStringLiteral("Brush.Color"), QStringLiteral("TColor"),
               tr_(QStringLiteral("Renk")));
    }
    if (sharedProperty(f, "Pen_Color")) {
        addRow(QStringLiteral("Kalem Stili"), QStringLiteral("Pen.Style"), QStringLiteral("TPen"),
               tr_(QStringLiteral("Kalem")));
        addRow(QStringLiteral("Kalem Rengi"), QStringLiteral("Pen.Color"), QStringLiteral("TColor"),
               tr_(QStringLiteral("Renk")));
    }
    addPlainRows(f, {{"Kalem Boyutu", "Pen.Width", "Integer"}});
}

// The bands a band is linked to, and what a control prints besides its data:
// sub-details, its character count, its parameter and expression.
void TInspector::addLinkRows(const QList<QObject*>& s)
{
    const QObject* f = s.first();
    const QList<QPair<const char*, const char*>> links{
        {"Link Band", "LinkBand"}, {"Master", "Master"}, {"Alt Band", "FooterBand"}, {"Ust Band", "HeaderBand"}};
    for (const auto& [label, path] : links)
        if (offersProperty(f, QString::fromLatin1(path)) && s.size() == 1) {
            auto* target = readPath(f, QString::fromLatin1(path)).value<QObject*>();
            addRow(QString::fromLatin1(label), QString::fromLatin1(path), QStringLiteral("TBandClass"),
                   target ? target->objectName() : QString());
        }
    addPlainRows(f, {{"Alt Detay", "HasController", "Boolean"}});
    if (sharedProperty(f, "Tag") && qobject_cast<const TQRDBText*>(f))
        addRow(QStringLiteral("Karakter"), QStringLiteral("Karakter"), QStringLiteral("Integer"),
               QString::number(qobject_cast<const ReportComponent*>(f)->m_tag));
    if (sharedProperty(f, "Hint")
        && (qobject_cast<const TQRLabel*>(f) || qobject_cast<const TQRImage*>(f) || qobject_cast<const TZRLabel*>(f)))
        addRow(QStringLiteral("Parametre"), QStringLiteral("Parameter"), QStringLiteral("TParameter"),
               qobject_cast<const ReportComponent*>(f)->hintValue(QStringLiteral("PARAMETRE")));
    if (s.size() == 1)
        addPlainRows(f, {{"Expression", "Expression", "String"}});
}

// How a control prints: reset, format, name, print option and its barcode.
void TInspector::addPrintRows(const QList<QObject*>& s)
{
    const QObject* f = s.first();
    addPlainRows(f, {{"Yaz Resetle", "ResetAfterPrint", "Boolean"}, {"Gosterim Formati", "Mask", "String"}});
    if (s.size() == 1 && !qobject_cast<const TQuickRep*>(f))
        addRow(QStringLiteral("Nesne Adi"), QStringLiteral("ComponentName"), QStringLiteral("String"), f->objectName());
    if ((sharedProperty(f, "OnPrint") || sharedProperty(f, "BeforePrint")) && !isContainer(f))
        addRow(QStringLiteral("Yazdirma"), QStringLiteral("PrintPage"), QStringLiteral("TPrintPage"),
               tr_(QStringLiteral("Yazdirma")));
    addPlainRows(f,
                 {{"Barkod Tipi", "BarCodeType", "TBarcodeType"},
                  {"Barkod", "Code", "String"},
                  {"Bar Genisligi", "BarWidth", "Extended"},
                  {"Cizgi Bosluk Orani", "BarToSpaceRatio", "Extended"},
                  {"Kod Göster", "ShowCode", "Boolean"},
                  {"Yeni Sayfa Ac", "ForceNewPage", "Boolean"},
                  {"Parent Font", "ParentFont", "Boolean"}});
}

// A barcode's size, in millimetres of the current page.
void TInspector::addBarcodeSizeRows(const QObject* f)
{
    if (!isBarcode(f) || !m_designer->CurrentQuickRep)
        return;
    const double perMm = stageRect(m_designer->CurrentQuickRep).height() / m_designer->CurrentQuickRep->m_pageLength;
    const QList<QPair<const char*, const char*>> sizes{{"Genislik", "Width"},
                                                       {"Yukseklik", "Height"},
                                                       {"Sol Bosluk", "Left"},
                                                       {"Ust Bosluk", "Top"},
                                                       {"Y.Cizgi Yuksekligi", "GuardHeight"}};
    for (const auto& [label, path] : sizes)
        if (sharedProperty(f, path)) {
            // Whole pixels hold the size: a value typed in millimetres shows as
            // typed for as long as the pixels are the ones it gave.
            const int pixels = intProp(f, path);
            double mm = pixels / perMm;
            const QHash<QString, double> typed = m_typedMm.value(f);
            if (const auto it = typed.constFind(QString::fromLatin1(path));
                it != typed.cend() && std::lround(*it * perMm) == pixels)
                mm = *it;
            addRow(QString::fromLatin1(label), QString::fromLatin1(path), QStringLiteral("Extended"),
                   QString::number(mm, 'f', 4));
        }
}

void TInspector::DrawInspector()
{
    buildRows();
    // As tall as its rows, so that a scroll area around it reaches the last one.
    setMinimumHeight(RowCount() * RowHeight + 1);
    update();
}

// The dialogs that edit rows of their type; a row of these types is edited
// through the button of its value.
struct TInspector::RowDialog
{
    const char* type;
    void (TInspector::*edit)(const InspectorRow& row, const QList<QObject*>& s);

    static const std::array<RowDialog, 9> all;
    static const RowDialog* of(const QString& type)
    {
        for (const RowDialog& dialog : all)
            if (type == QLatin1String(dialog.type))
                return &dialog;
        return nullptr;
    }
};

const std::array<TInspector::RowDialog, 9> TInspector::RowDialog::all = {{
    {"TColor", &TInspector::editColour},
    {"TFont", &TInspector::editFont},
    {"TImage", &TInspector::editPicture},
    {"TDataSet", &TInspector::editBinding},
    {"TDataField", &TInspector::editBinding},
    {"TStringList", &TInspector::editLines},
    {"TParameter", &TInspector::editParameter},
    {"TPrintPage", &TInspector::editPrintOption},
    {"TFatura", &TInspector::editInvoiceSettings},
}};

QWidget* TInspector::editorFor(const QString& type) const
{
    if (type == QLatin1String("String"))
        return Edit;
    if (type == QLatin1String("Extended"))
        return CEdit;
    if (type == QLatin1String("Integer"))
        return CeInteger;
    if (RowDialog::of(type))
        return BtnEdit;
    if (type == QLatin1String("Boolean"))
        return ComboBoolean;
    if (type == QLatin1String("TAlignment") || type == QLatin1String("TZrAlignment"))
        return ComboAlignment;
    if (type == QLatin1String("TOrientation"))
        return ComboOrientation;
    if (type == QLatin1String("TPaperSize"))
        return ComboPaperSize;
    if (type == QLatin1String("TSysData") || type == QLatin1String("TZSysLabel"))
        return ComboSysData;
    if (type == QLatin1String("TBrush"))
        return ComboBrush;
    if (type == QLatin1String("TPen"))
        return ComboPen;
    if (type == QLatin1String("TShape"))
        return ComboShape;
    if (type == QLatin1String("TBarcodeType"))
        return ComboBarcode;
    if (type == QLatin1String("TBandClass"))
        return ComboClass;
    return nullptr;
}

void TInspector::loadEditor(QWidget* editor, const InspectorRow& row)
{
    const QObject* f = selection().first();
    const auto* fc = qobject_cast<const ReportComponent*>(f);
    m_loading = true;
    if (editor == BtnEdit) {
        static const QHash<QString, QString> words{{QStringLiteral("TFont"), QStringLiteral("Font")},
                                                   {QStringLiteral("TParameter"), QStringLiteral("Parametre")},
                                                   {QStringLiteral("TPrintPage"), QStringLiteral("Yazdirma")},
                                                   {QStringLiteral("TStringList"), QStringLiteral("Yazı")},
                                                   {QStringLiteral("TImage"), QStringLiteral("Resim")},
                                                   {QStringLiteral("TFatura"), QStringLiteral("Fatura Ayarlari")},
                                                   {QStringLiteral("TColor"), QStringLiteral("Renk")}};
        if (row.type == QLatin1String("TDataSet"))
            BtnEdit->setText(fc->hintValue(QStringLiteral("DATASET")));
        else if (row.type == QLatin1String("TDataField"))
            BtnEdit->setText(fc->hintValue(QStringLiteral("DATAFIELD")));
        else
            BtnEdit->setText(tr_(words.value(row.type)));
    } else if (editor == Edit) {
        Edit->setText(row.path == QLatin1String("ComponentName") ? f->objectName() : readPath(f, row.path).toString());
    } else if (editor == CEdit) {
        CEdit->setValue(QLocale().toDouble(row.value.section(QLatin1Char(' '), 0, 0)));
    } else if (editor == CeInteger) {
        CeInteger->setValue(row.value.toInt());
    } else if (editor == ComboBoolean) {
        ComboBoolean->setCurrentIndex(boolTexts().indexOf(row.value) >= 0 ? int(boolTexts().indexOf(row.value))
                                                                          : int(row.value == tr_(boolTexts()[1])));
    } else if (editor == ComboShape) {
        ComboShape->setCurrentIndex(int(shapeOrder().indexOf(TQRShape::ShapeKind(readPath(f, row.path).toInt()))));
    } else if (editor == ComboSysData) {
        ComboSysData->setCurrentIndex(
            readPath(f, hasProperty(f, "Data") ? QStringLiteral("Data") : QStringLiteral("DataKind")).toInt());
    } else if (editor == ComboBarcode) {
        ComboBarcode->setCurrentIndex(readPath(f, QStringLiteral("BarCodeType")).toInt());
    } else if (editor == ComboClass) {
        ComboClass->clear();
        ComboClass->addItem(QStringLiteral(" "));
        if (TQuickRep* page = m_designer->CurrentQuickRep) {
            ComboClass->addItem(page->objectName());
            for (TQRBand* b : page->bands())
                if (b->m_tag != TemplateTag)
                    ComboClass->addItem(b->objectName());
        }
        ComboClass->setCurrentIndex(row.value.isEmpty() ? -1 : ComboClass->findText(row.value));
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(readPath(f, row.path).toInt());
    }
    m_loading = false;
}

void TInspector::selectionChanged()
{
    // No editor stays open over a row of another control: the rows of the new
    // selection show, and a row is edited once it is chosen.
    hideEditor();
    m_currentRow = 0;
    DrawInspector();
}

void TInspector::refresh()
{
    if (m_editor)
        SelectRow(m_currentRow);
    else
        DrawInspector();
}

void TInspector::hideEditor()
{
    if (m_editor)
        m_editor->hide();
    m_editor = nullptr;
}

void TInspector::SelectRow(int row)
{
    if (!m_designer || selection().isEmpty()) {
        hideEditor();
        update();
        return;
    }
    DrawInspector();
    const int previous = m_currentRow;
    m_currentRow = std::max(1, std::min(row, RowCount()));
    if (m_editor)
        m_editor->hide();
    m_editor = nullptr;
    const InspectorRow* current = currentRowData();
    if (current)
        m_editor = editorFor(current->type);
    if (m_editor) {
        loadEditor(m_editor, *current);
        m_editor->setGeometry(LabelWidth + 2, (m_currentRow - 1) * RowHeight, width() - LabelWidth - 2, RowHeight);
        m_editor->show();
        if (row != previous)
            m_editor->setFocus();
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                area->ensureWidgetVisible(m_editor, 0, 0);
                break;
            }
    }
    update();
}

void TInspector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));
    for (int i = 0; i < m_rows.size(); ++i) {
        const int y = i * RowHeight;
        p.setPen(pal.color(QPalette::WindowText));
        // A label wider than its column is written smaller, never cut off.
        QFont labelFont = font();
        while (QFontMetrics(labelFont).horizontalAdvance(m_rows[i].label) > LabelWidth - 8
               && labelFont.pointSizeF() > 6)
            labelFont.setPointSizeF(labelFont.pointSizeF() - 0.5);
        p.setFont(labelFont);
        p.drawText(7, y + 3, LabelWidth - 8, RowHeight - 3, Qt::AlignLeft | Qt::AlignTop, m_rows[i].label);
        p.setFont(font());
        p.drawText(105, y + 3, width() - 108, RowHeight - 3, Qt::AlignLeft | Qt::AlignTop, m_rows[i].value);
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(0, y + RowHeight, width(), y + RowHeight);
        p.drawLine(LabelWidth, y, LabelWidth, y + RowHeight);
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(LabelWidth + 1, y, LabelWidth + 1, y + RowHeight);
    }
}

void TInspector::mousePressEvent(QMouseEvent* event)
{
    m_lastMouseY = int(event->position().y());
    SelectRow(m_lastMouseY / RowHeight + 1);
}

void TInspector::mouseMoveEvent(QMouseEvent* event)
{
    const int y = int(event->position().y());
    if ((event->buttons() & Qt::LeftButton) && std::abs(y - m_lastMouseY) >= 6) {
        m_lastMouseY = y;
        SelectRow(y / RowHeight + 1);
    }
}

void TInspector::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_editor)
        m_editor->setGeometry(LabelWidth + 2, (m_currentRow - 1) * RowHeight, width() - LabelWidth - 2, RowHeight);
}

bool TInspector::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up) {
        if (m_currentRow > 1)
            SelectRow(m_currentRow - 1);
        return true;
    }
    if (key->key() == Qt::Key_Down) {
        if (m_currentRow < RowCount())
            SelectRow(m_currentRow + 1);
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (watched == Edit || watched == CEdit || watched == CeInteger)) {
        if (watched == CEdit)
            CEdit->interpretText();
        if (watched == CeInteger)
            CeInteger->interpretText();
        PropEditorChange(static_cast<QWidget*>(watched));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- applying --------------------------------------------------------------------

void TInspector::PropEditorChange(QWidget* editor)
{
    const QList<QObject*> s = selection();
    const InspectorRow* row = currentRowData();
    if (s.isEmpty() || !row || !m_designer)
        return;
    m_designer->Modified = true;
    const InspectorRow r = *row;
    if (editor == Edit) {
        Edit->selectAll();
        applyText(r, Edit->text());
    } else if (editor == CeInteger) {
        applyInteger(r, CeInteger->value());
    } else if (editor == CEdit) {
        applyDecimal(r, CEdit->value());
    } else if (editor == BtnEdit) {
        applyPending(r);
        // A font of its own takes the control off its band's font: the
        // "Parent Font" row shows that at once.
        if (r.type == QLatin1String("TFont"))
            DrawInspector();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        applyIndex(editor, r, combo->currentIndex());
    }
    // A turned label sizes itself to its new text, font or direction.
    if (m_designer->stage()->fitTurnedLabels())
        DrawInspector();
    m_designer->stage()->update();
}

void TInspector::rename(QObject* c, const QString& name)
{
    const QString old = c->objectName();
    if (old == name)
        return;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        return; // not a valid name: ignored, the name stays
    for (const QObject* other : m_designer->findChildren<QObject*>())
        if (other != c && other->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            widgets::showMessageBox({QMessageBox::Information, tr_(QStringLiteral("Bilgi")),
                                     tr_(QStringLiteral("Bu komponent ismi daha once verilmis")), QMessageBox::Ok,
                                     QMessageBox::NoButton, this});
            // Selected again, the control shows its unchanged name in the row.
            const int row = m_currentRow;
            m_designer->stage()->selectOnly(qobject_cast<ReportComponent*>(c));
            SelectRow(row);
            return;
        }
    c->setObjectName(name);
    if (old.compare(name, Qt::CaseInsensitive) != 0) {
        QComboBox* list = m_designer->form() ? m_designer->findChild<QComboBox*>(QStringLiteral("ComboBox1")) : nullptr;
        if (list) {
            const int i = list->findText(old);
            if (i >= 0)
                list->setItemText(i, name);
            list->setCurrentIndex(list->findText(name));
        }
    }
    if (qobject_cast<TQuickRep*>(c)) {
        m_designer->AddComponentsCombo();
        m_designer->TabControlDuzenle();
    }
}

void TInspector::applyText(const InspectorRow& row, const QString& text)
{
    for (QObject* o : selection()) {
        if (row.path == QLatin1String("ComponentName"))
            rename(o, text);
        else
            writePath(o, row.path, text);
    }
}

void TInspector::applyInteger(const InspectorRow& row, int value)
{
    const bool text = m_designer->IsZReport();
    for (QObject* o : selection()) {
        if (row.path == QLatin1String("Karakter"))
            setIntProp(o, "Tag", value);
        else
            writePath(o, storedPath(o, row.path), value);
    }
    // A text page of another size takes the stage with it.
    if (text && qobject_cast<TZReport*>(selection().first()))
        m_designer->showTab(int(m_designer->pages().indexOf(m_designer->currentPage())));
}

void TInspector::applyDecimal(const InspectorRow& row, double value)
{
    bool pageChanged = false;
    for (QObject* o : selection()) {
        if (row.path.startsWith(QLatin1String("Page."))) {
            pageChanged = writePath(o, row.path, value) || pageChanged;
        } else if (row.path.startsWith(QLatin1String("Size."))) {
            const QString p = row.path.mid(5);
            if (p == QLatin1String("Width") && qobject_cast<TQRBand*>(o))
                continue; // a band is as wide as its page
            writePath(o, p, int(std::lround(mmToPixels(value))));
        } else if (isBarcode(o)
                   && (row.path == QLatin1String("Width") || row.path == QLatin1String("Height")
                       || row.path == QLatin1String("Left") || row.path == QLatin1String("Top")
                       || row.path == QLatin1String("GuardHeight"))) {
            TQuickRep* page = m_designer->CurrentQuickRep;
            const double perMm = page ? stageRect(page).height() / page->m_pageLength : mmToPixels(1);
            writePath(o, row.path, int(std::lround(value * perMm)));
            m_typedMm[o][row.path] = value;
        } else {
            writePath(o, row.path, value);
        }
    }
    if (pageChanged)
        m_designer->showTab(int(m_designer->pages().indexOf(m_designer->currentPage())));
}

void TInspector::applyIndex(QWidget* editor, const InspectorRow& row, int index)
{
    if (index < 0)
        return;
    if (row.path.startsWith(QLatin1String("Bands."))) {
        QObject* page = selection().first();
        const bool text = qobject_cast<TZReport*>(page) != nullptr;
        for (const BandRow& b : text ? textBands() : graphicalBands()) {
            if (row.path != QLatin1String(b.path))
                continue;
            const int kind = text ? b.textKind : b.graphicalKind;
            ReportComponent* band = bandOfKind(page, kind);
            if (index == 1 && !band) {
                ReportComponent* made = nullptr;
                if (text) {
                    auto* z = new TZRBand(page); // owned by the page
                    z->m_bandType = TZRBand::Kind(kind);
                    made = z;
                } else {
                    auto* q = new TQRBand(page); // owned by the page
                    q->m_bandType = TQRBand::Kind(kind);
                    made = q;
                }
                made->setObjectName(m_designer->stage()->uniqueName(made->designClassName()));
            } else if (index == 0 && band) {
                // A text band with controls on it goes only when confirmed.
                if (text && !band->components().isEmpty()
                    && widgets::showMessageBox(
                           {QMessageBox::Question, tr_(QStringLiteral("Soru")),
                            band->objectName() + QStringLiteral(" bandı üzerindeki nesnelerle birlikte silinsin mi?"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this})
                        != QMessageBox::Yes)
                    return;
                m_designer->stage()->clearSelection();
                delete band; // owned by its page until here
            }
        }
        bandsChanged();
        return;
    }
    for (QObject* o : selection()) {
        if (editor == ComboShape)
            writePath(o, row.path, int(shapeOrder().value(index)));
        else if (editor == ComboSysData)
            writePath(o, hasProperty(o, "Data") ? QStringLiteral("Data") : QStringLiteral("DataKind"), index);
        else if (editor == ComboBarcode)
            writePath(o, QStringLiteral("BarCodeType"), index);
        else if (editor == ComboBoolean)
            writePath(o, row.path, index == 1);
        else if (editor == ComboClass) {
            QObject* target = index == 0 ? nullptr : m_designer->findChild<QObject*>(ComboClass->itemText(index));
            const int i = propertyIndex(o, row.path);
            if (i >= 0) {
                const QMetaProperty p = o->metaObject()->property(i);
                QVariant v = QVariant::fromValue(target);
                if (target && !target->metaObject()->inherits(p.metaType().metaObject()))
                    continue;
                v.convert(p.metaType());
                p.write(o, v);
            }
        } else
            writePath(o, row.path, index);
    }
    if (editor == ComboOrientation || editor == ComboPaperSize)
        m_designer->showTab(int(m_designer->pages().indexOf(m_designer->currentPage())));
    // The sub-detail switch changes the bands as the band switches do.
    if (row.path == QLatin1String("HasController"))
        bandsChanged();
}

void TInspector::bandsChanged()
{
    QCoreApplication::postEvent(m_designer, new QEvent(WM_DELETEMESSAGE));
    m_designer->ParentBackGroundDuzenle();
    m_designer->ZReportDuzenle();
}

void TInspector::applyPending(const InspectorRow& row)
{
    for (QObject* o : selection()) {
        if (row.type == QLatin1String("TColor")) {
            writePath(o, row.path, PendingColor);
        } else if (row.type == QLatin1String("TStringList")) {
            if (qobject_cast<TQRMemo*>(o))
                writePath(o, QStringLiteral("Lines.Strings"), PendingLines);
        } else if (row.type == QLatin1String("TFont")) {
            if (qobject_cast<TZRCustomLabel*>(o)) {
                TextStyles::Styles styles;
                if (PendingFont.bold())
                    styles |= TextStyles::zfsBold;
                if (PendingFont.italic())
                    styles |= TextStyles::zfsItalic;
                if (PendingFont.underline())
                    styles |= TextStyles::zfsUnderline;
                static_cast<TZRCustomLabel*>(o)->m_fontStyles = styles;
            } else if (qobject_cast<TQRCustomLabel*>(o) || qobject_cast<TQRBand*>(o) || isBarcode(o)) {
                // A family chosen in the dialog is stored (a Liberation one as the
                // Windows name it prints for); the family the name already prints
                // in, or one the dialog answers without knowing it, keeps the name.
                const QString family = PendingFont.family();
                const QString current = readPath(o, QStringLiteral("Font.Name")).toString();
                if (QFontDatabase::hasFamily(family) && family != printFamily(current))
                    writePath(o, QStringLiteral("Font.Name"), designFamily(family));
                writePath(o, QStringLiteral("Font.Size"), PendingFont.pointSize());
                // A control with a font of its own prints in it, not in its band's.
                if (o->metaObject()->indexOfProperty("ParentFont") >= 0)
                    writePath(o, QStringLiteral("ParentFont"), false);
                FontStyles::Styles styles;
                if (PendingFont.bold())
                    styles |= FontStyles::fsBold;
                if (PendingFont.italic())
                    styles |= FontStyles::fsItalic;
                if (PendingFont.underline())
                    styles |= FontStyles::fsUnderline;
                if (PendingFont.strikeOut())
                    styles |= FontStyles::fsStrikeOut;
                writePath(o, QStringLiteral("Font.Style"), int(styles));
            }
        } else if (row.type == QLatin1String("TImage")) {
            if (qobject_cast<TQRImage*>(o))
                writePath(o, QStringLiteral("Picture.Data"), PendingPicture);
        }
    }
}

void TInspector::BtnEditBtnClick()
{
    const InspectorRow* current = currentRowData();
    const QList<QObject*> s = selection();
    if (!current || s.isEmpty() || !m_designer)
        return;
    const InspectorRow row = *current;
    if (const RowDialog* dialog = RowDialog::of(row.type))
        (this->*dialog->edit)(row, s);
}

void TInspector::editColour(const InspectorRow& row, const QList<QObject*>& s)
{
    const QString part = row.path.contains(QLatin1Char('.')) ? row.path.section(QLatin1Char('.'), 0, 0) : QString();
    const int bgr =
        readPath(s.first(), part.isEmpty() ? QStringLiteral("Color") : part + QStringLiteral(".Color")).toInt();
    QColorDialog dialog(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF), this);
    if (m_designer->execDialog(dialog) == QDialog::Accepted) {
        const QColor c = dialog.selectedColor();
        PendingColor = c.red() | (c.green() << 8) | (c.blue() << 16);
        PropEditorChange(BtnEdit);
    }
}

void TInspector::editFont(const InspectorRow&, const QList<QObject*>& s)
{
    QFont start;
    if (auto* p = qobject_cast<TQRPrintable*>(s.first()))
        start = p->font();
    else if (auto* t = qobject_cast<TZRCustomLabel*>(s.first())) {
        start.setBold(t->m_fontStyles & TextStyles::zfsBold);
        start.setItalic(t->m_fontStyles & TextStyles::zfsItalic);
        start.setUnderline(t->m_fontStyles & TextStyles::zfsUnderline);
    }
    QFontDialog dialog(start, this);
    showTurkishStyleNames(dialog);
    if (m_designer->execDialog(dialog) == QDialog::Accepted) {
        PendingFont = dialog.selectedFont();
        PropEditorChange(BtnEdit);
    }
}

void TInspector::editPicture(const InspectorRow&, const QList<QObject*>&)
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Resim Dosyalari (*.bmp *.jpg *.jpeg *.png *.gif)"));
    if (m_designer->execDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        QFile file(dialog.selectedFiles().first());
        if (file.exists() && file.open(QIODevice::ReadOnly)) {
            PendingPicture = file.readAll();
            PropEditorChange(BtnEdit);
        }
    }
}

// The table (or the field of the table) a control prints, chosen from the
// report's tables; the binding keys go to every selected control.
void TInspector::editBinding(const InspectorRow& row, const QList<QObject*>& s)
{
    auto* first = qobject_cast<ReportComponent*>(s.first());
    const bool fieldMode = row.type == QLatin1String("TDataField");
    const QString oldSet = first->hintValue(QStringLiteral("DATASET"));
    if (fieldMode && oldSet.isEmpty()) {
        m_designer->MesajBilgi(tr_(QStringLiteral("Once veri tablosunu seciniz.")));
        return;
    }
    const QStringList list = m_designer->ReportService ? m_designer->ReportService->fieldList() : QStringList();
    TDatabaseEditorF dialog(
        m_designer->chooserTables(), list, fieldMode ? TDatabaseEditorF::Mode::Field : TDatabaseEditorF::Mode::Table,
        first->hintValue(QStringLiteral("GRUPADI")), oldSet, first->hintValue(QStringLiteral("DATAFIELD")),
        [this](const QString& t) { return tr_(t); }, this);
    if (m_designer->OnFormCevir)
        m_designer->OnFormCevir(&dialog);
    if (m_designer->execDialog(dialog) != QDialog::Accepted || !dialog.chosen())
        return;
    QString hint = first->m_hint;
    hint = setHintValue(hint, QStringLiteral("DATASET"), dialog.table());
    if (fieldMode)
        hint = setHintValue(hint, QStringLiteral("DATAFIELD"), dialog.field());
    else if (dialog.table() != oldSet)
        hint = setHintValue(hint, QStringLiteral("DATAFIELD"), QString());
    hint = setHintValue(hint, QStringLiteral("GRUPADI"), dialog.group());
    BtnEdit->setText(fieldMode ? dialog.field() : dialog.table());
    // The binding keys go to every selected control with the first one's Hint.
    const QString bound =
        nameValue(hint, QStringLiteral("DATASET")) + QLatin1Char('.') + nameValue(hint, QStringLiteral("DATAFIELD"));
    for (QObject* o : s) {
        auto* c = qobject_cast<ReportComponent*>(o);
        c->m_hint = hint;
        if (auto* text = qobject_cast<TQRDBText*>(o))
            text->m_dataField = bound;
        if (auto* label = qobject_cast<TZRLabel*>(o))
            label->m_caption = bound;
    }
    m_designer->Modified = true;
    m_designer->stage()->update();
}

void TInspector::editLines(const InspectorRow&, const QList<QObject*>& s)
{
    TStringListEditorF dialog(this);
    if (m_designer->OnFormCevir)
        m_designer->OnFormCevir(&dialog);
    dialog.setText(readPath(s.first(), QStringLiteral("Lines.Strings")).toStringList().join(QLatin1Char('\n')));
    if (m_designer->execDialog(dialog) == QDialog::Accepted) {
        PendingLines = dialog.text().split(QLatin1Char('\n'));
        PropEditorChange(BtnEdit);
    }
}

void TInspector::editParameter(const InspectorRow&, const QList<QObject*>& s)
{
    const auto* first = qobject_cast<ReportComponent*>(s.first());
    const QStringList list = m_designer->ReportService ? m_designer->ReportService->parametreList() : QStringList();
    TParametreEditorF dialog(
        list, first->hintValue(QStringLiteral("PARAMETRE")), [this](const QString& t) { return tr_(t); }, this);
    if (m_designer->OnFormCevir)
        m_designer->OnFormCevir(&dialog);
    if (m_designer->execDialog(dialog) == QDialog::Accepted && dialog.chosen()) {
        // Only the parameter key changes: every control keeps its other keys.
        for (QObject* o : s)
            if (auto* c = qobject_cast<ReportComponent*>(o))
                c->m_hint = setHintValue(c->m_hint, QStringLiteral("PARAMETRE"), dialog.name());
        BtnEdit->setText(dialog.name());
        m_designer->Modified = true;
    }
}

void TInspector::editPrintOption(const InspectorRow&, const QList<QObject*>& s)
{
    const auto* first = qobject_cast<ReportComponent*>(s.first());
    TPrintOptF dialog(this);
    bool ok = false;
    const int option = first->hintValue(QStringLiteral("PRINTOPTION")).toInt(&ok);
    dialog.setItemIndex(ok && option >= 0 && option <= 4 ? option : 4);
    if (m_designer->execDialog(dialog) == QDialog::Accepted && dialog.ItemIndex() >= 0) {
        // Only the print option changes: every control keeps its other keys.
        for (QObject* o : s)
            if (auto* c = qobject_cast<ReportComponent*>(o))
                c->m_hint = setHintValue(c->m_hint, QStringLiteral("PRINTOPTION"), QString::number(dialog.ItemIndex()));
        m_designer->Modified = true;
    }
}

void TInspector::editInvoiceSettings(const InspectorRow&, const QList<QObject*>& s)
{
    auto* first = qobject_cast<ReportComponent*>(s.first());
    TFaturaAyarF dialog(m_designer->CurrentQuickRep, m_designer->CurrentZReport, this);
    if (m_designer->OnFormCevir)
        m_designer->OnFormCevir(&dialog);
    if (m_designer->execDialog(dialog) == QDialog::Accepted) {
        first->m_hint = MergeNameValues(first->m_hint, dialog.result());
        m_designer->showTab(int(m_designer->pages().indexOf(m_designer->currentPage())));
        m_designer->Modified = true;
    }
}

} // namespace zv::reports::designer
