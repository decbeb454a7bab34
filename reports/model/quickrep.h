#pragma once

#include "reports/model/component.h"

#include "platform/data/dataset.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QStringList>

// The graphical report classes. Positions and sizes are the design stage's
// pixels (96 per inch); page sizes and margins are millimetres.
namespace zv::reports {

class TQRBand;

// Font styles as design files name them.
class FontStyles : public QObject
{
    Q_OBJECT
public:
    enum Style { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(Styles, Style)
    Q_FLAG(Styles)
};
Q_DECLARE_OPERATORS_FOR_FLAGS(FontStyles::Styles)

// Alignment of text inside its control.
class TextAlign : public QObject
{
    Q_OBJECT
public:
    enum Alignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(Alignment)
};

// Fill styles of a shape's brush, in the order design files number them.
class BrushStyles : public QObject
{
    Q_OBJECT
public:
    enum Style { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
    Q_ENUM(Style)
};

// Line styles of a shape's pen, in the order design files number them.
class PenStyles : public QObject
{
    Q_OBJECT
public:
    enum Style { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
    Q_ENUM(Style)
};

Qt::BrushStyle qtBrushStyle(BrushStyles::Style style);
Qt::PenStyle qtPenStyle(PenStyles::Style style);

// The frame lines of a graphical control, band or page: which sides are drawn,
// in what colour and how many pixels wide.
struct QRFrame
{
    int color = 0;
    bool drawTop = false, drawBottom = false, drawLeft = false, drawRight = false;
    int width = 1;
    bool any() const { return drawTop || drawBottom || drawLeft || drawRight; }
};

// Something that a graphical page prints: a control on a band.
class TQRPrintable : public ReportComponent
{
    Q_OBJECT
    Q_PROPERTY(int Left MEMBER m_left)
    Q_PROPERTY(int Top MEMBER m_top)
    Q_PROPERTY(int Width MEMBER m_width)
    Q_PROPERTY(int Height MEMBER m_height)
    Q_PROPERTY(bool Enabled MEMBER m_enabled)
    Q_PROPERTY(int Color MEMBER m_color)
    Q_PROPERTY(bool Transparent MEMBER m_transparent)
    Q_PROPERTY(QString Font_Name MEMBER m_fontName)
    Q_PROPERTY(int Font_Size MEMBER m_fontSize)
    Q_PROPERTY(zv::reports::FontStyles::Styles Font_Style MEMBER m_fontStyle)
    Q_PROPERTY(int Font_Color MEMBER m_fontColor)
    Q_PROPERTY(bool ParentFont MEMBER m_parentFont)
    Q_PROPERTY(int HelpContext MEMBER m_helpContext)
    Q_PROPERTY(int Frame_Color MEMBER m_frameColor)
    Q_PROPERTY(bool Frame_DrawTop MEMBER m_frameDrawTop)
    Q_PROPERTY(bool Frame_DrawBottom MEMBER m_frameDrawBottom)
    Q_PROPERTY(bool Frame_DrawLeft MEMBER m_frameDrawLeft)
    Q_PROPERTY(bool Frame_DrawRight MEMBER m_frameDrawRight)
    Q_PROPERTY(int Frame_Width MEMBER m_frameWidth)

public:
    Q_INVOKABLE explicit TQRPrintable(QObject* parent = nullptr)
        : ReportComponent(parent)
    {}
    QFont font() const;
    TQRBand* band() const;
    // The font the control prints in and its size in points: its band's while
    // it takes that (ParentFont), else its own.
    struct PrintFont
    {
        QFont font;
        int size;
    };
    PrintFont printFont() const;

    int m_left = 0, m_top = 0, m_width = 65, m_height = 17;
    bool m_enabled = true;
    int m_color = 0xFFFFFF;
    bool m_transparent = false;
    QString m_fontName = QStringLiteral("Arial");
    int m_fontSize = 8;
    FontStyles::Styles m_fontStyle;
    int m_fontColor = 0;
    // Takes the band's font (which a row's styling may change) instead of its own.
    bool m_parentFont = true;
    // The label column of a label sheet the control belongs to (from 0).
    int m_helpContext = 0;
    // Frame lines (none by default).
    int m_frameColor = 0;
    bool m_frameDrawTop = false, m_frameDrawBottom = false, m_frameDrawLeft = false, m_frameDrawRight = false;
    int m_frameWidth = 1;
    QRFrame frame() const
    {
        return {m_frameColor, m_frameDrawTop, m_frameDrawBottom, m_frameDrawLeft, m_frameDrawRight, m_frameWidth};
    }
};

// A label-like control: the text it prints comes from printText().
class TQRCustomLabel : public TQRPrintable
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER m_caption)
    Q_PROPERTY(zv::reports::TextAlign::Alignment Alignment MEMBER m_alignment)
    Q_PROPERTY(bool AutoSize MEMBER m_autoSize)
    Q_PROPERTY(bool AutoStretch MEMBER m_autoStretch)
    Q_PROPERTY(bool WordWrap MEMBER m_wordWrap)
    Q_PROPERTY(QString OnPrint MEMBER m_onPrint)

public:
    Q_INVOKABLE explicit TQRCustomLabel(QObject* parent = nullptr)
        : TQRPrintable(parent)
    {}

    QString m_caption;
    TextAlign::Alignment m_alignment = TextAlign::taLeftJustify;
    bool m_autoSize = false;
    bool m_autoStretch = false;
    bool m_wordWrap = false;
    QString m_onPrint;
};

class TQRLabel : public TQRCustomLabel
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TQRLabel(QObject* parent = nullptr)
        : TQRCustomLabel(parent)
    {}
};

class TQRDBText : public TQRCustomLabel
{
    Q_OBJECT
    Q_PROPERTY(zv::data::DataSet* DataSet MEMBER m_dataSet STORED false)
    Q_PROPERTY(QString DataField MEMBER m_dataField)
    Q_PROPERTY(QString Mask MEMBER m_mask)
public:
    Q_INVOKABLE explicit TQRDBText(QObject* parent = nullptr)
        : TQRCustomLabel(parent)
    {}
    zv::data::DataSet* m_dataSet = nullptr;
    QString m_dataField;
    QString m_mask;
};

class TQRExpr : public TQRCustomLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Expression MEMBER m_expression)
    Q_PROPERTY(QString Mask MEMBER m_mask)
    Q_PROPERTY(bool ResetAfterPrint MEMBER m_resetAfterPrint)
public:
    Q_INVOKABLE explicit TQRExpr(QObject* parent = nullptr)
        : TQRCustomLabel(parent)
    {}
    QString m_expression;
    QString m_mask;
    bool m_resetAfterPrint = false;
};

class TQRSysData : public TQRCustomLabel
{
    Q_OBJECT
    Q_PROPERTY(Kind Data MEMBER m_data)
    Q_PROPERTY(QString Text MEMBER m_text)
public:
    enum Kind { qrsTime, qrsDate, qrsDateTime, qrsPageNumber, qrsReportTitle, qrsDetailCount, qrsDetailNo };
    Q_ENUM(Kind)
    Q_INVOKABLE explicit TQRSysData(QObject* parent = nullptr)
        : TQRCustomLabel(parent)
    {}
    Kind m_data = qrsDate;
    QString m_text;
};

class TQRMemo : public TQRCustomLabel
{
    Q_OBJECT
    Q_PROPERTY(QStringList Lines_Strings MEMBER m_lines)
public:
    Q_INVOKABLE explicit TQRMemo(QObject* parent = nullptr)
        : TQRCustomLabel(parent)
    {}
    QStringList m_lines;
};

class TQRShape : public TQRPrintable
{
    Q_OBJECT
    Q_PROPERTY(ShapeKind Shape MEMBER m_shape)
    Q_PROPERTY(int Pen_Width MEMBER m_penWidth)
    Q_PROPERTY(int Pen_Color MEMBER m_penColor)
    Q_PROPERTY(int Brush_Color MEMBER m_brushColor)
    Q_PROPERTY(zv::reports::BrushStyles::Style Brush_Style MEMBER m_brushStyle)
    Q_PROPERTY(zv::reports::PenStyles::Style Pen_Style MEMBER m_penStyle)
public:
    enum ShapeKind { qrsRectangle, qrsCircle, qrsHorLine, qrsVertLine, qrsTopAndBottom, qrsRightAndLeft };
    Q_ENUM(ShapeKind)
    Q_INVOKABLE explicit TQRShape(QObject* parent = nullptr)
        : TQRPrintable(parent)
    {}
    ShapeKind m_shape = qrsRectangle;
    int m_penWidth = 1;
    int m_penColor = 0;
    int m_brushColor = 0xFFFFFF;
    BrushStyles::Style m_brushStyle = BrushStyles::bsSolid;
    PenStyles::Style m_penStyle = PenStyles::psSolid;
};

// A picture: Picture_Data holds the image file's bytes (PNG, JPEG, BMP, ...).
class TQRImage : public TQRPrintable
{
    Q_OBJECT
    Q_PROPERTY(QByteArray Picture_Data MEMBER m_picture)
    Q_PROPERTY(bool Stretch MEMBER m_stretch)
    Q_PROPERTY(bool Center MEMBER m_center)
public:
    Q_INVOKABLE explicit TQRImage(QObject* parent = nullptr)
        : TQRPrintable(parent)
    {}
    // The picture to print: a picture set at run time, else the stored bytes
    // (decoded once).
    QImage picture() const;
    void setPicture(const QImage& image) { m_runPicture = image; }

    QByteArray m_picture;
    bool m_stretch = false;
    bool m_center = false;

private:
    QImage m_runPicture;
    mutable QImage m_decoded;
    mutable QByteArray m_decodedFrom;
};

class TQRDBImage : public TQRPrintable
{
    Q_OBJECT
    Q_PROPERTY(zv::data::DataSet* DataSet MEMBER m_dataSet STORED false)
    Q_PROPERTY(QString DataField MEMBER m_dataField)
    Q_PROPERTY(bool Stretch MEMBER m_stretch)
    Q_PROPERTY(bool Center MEMBER m_center)
public:
    Q_INVOKABLE explicit TQRDBImage(QObject* parent = nullptr)
        : TQRPrintable(parent)
    {}
    zv::data::DataSet* m_dataSet = nullptr;
    QString m_dataField;
    bool m_stretch = true;
    bool m_center = false;
};

// A band of a graphical page.
class TQRBand : public ReportComponent
{
    Q_OBJECT
    Q_PROPERTY(Kind BandType MEMBER m_bandType)
    Q_PROPERTY(int Height MEMBER m_height)
    Q_PROPERTY(int Color MEMBER m_color)
    Q_PROPERTY(bool Enabled MEMBER m_enabled)
    Q_PROPERTY(bool ForceNewPage MEMBER m_forceNewPage)
    Q_PROPERTY(QString Font_Name MEMBER m_fontName)
    Q_PROPERTY(int Font_Size MEMBER m_fontSize)
    Q_PROPERTY(zv::reports::FontStyles::Styles Font_Style MEMBER m_fontStyle)
    Q_PROPERTY(int Font_Color MEMBER m_fontColor)
    Q_PROPERTY(zv::reports::TQRBand* LinkBand MEMBER m_linkBand)
    Q_PROPERTY(QString BeforePrint MEMBER m_beforePrint)
    Q_PROPERTY(QString AfterPrint MEMBER m_afterPrint)
    Q_PROPERTY(int Frame_Color MEMBER m_frameColor)
    Q_PROPERTY(bool Frame_DrawTop MEMBER m_frameDrawTop)
    Q_PROPERTY(bool Frame_DrawBottom MEMBER m_frameDrawBottom)
    Q_PROPERTY(bool Frame_DrawLeft MEMBER m_frameDrawLeft)
    Q_PROPERTY(bool Frame_DrawRight MEMBER m_frameDrawRight)
    Q_PROPERTY(int Frame_Width MEMBER m_frameWidth)

public:
    enum Kind {
        rbTitle,
        rbPageHeader,
        rbDetail,
        rbPageFooter,
        rbSummary,
        rbGroupHeader,
        rbGroupFooter,
        rbSubDetail,
        rbColumnHeader,
        rbChild
    };
    Q_ENUM(Kind)
    Q_INVOKABLE explicit TQRBand(QObject* parent = nullptr)
        : ReportComponent(parent)
    {}
    QList<TQRPrintable*> printables() const;
    QFont font() const;

    Kind m_bandType = rbTitle;
    int m_height = 40;
    int m_color = 0xFFFFFF;
    bool m_enabled = true;
    bool m_forceNewPage = false;
    QString m_fontName = QStringLiteral("Arial");
    int m_fontSize = 8;
    FontStyles::Styles m_fontStyle;
    int m_fontColor = 0;
    TQRBand* m_linkBand = nullptr;
    QString m_beforePrint;
    QString m_afterPrint;
    // Frame lines (none by default).
    int m_frameColor = 0;
    bool m_frameDrawTop = false, m_frameDrawBottom = false, m_frameDrawLeft = false, m_frameDrawRight = false;
    int m_frameWidth = 1;
    QRFrame frame() const
    {
        return {m_frameColor, m_frameDrawTop, m_frameDrawBottom, m_frameDrawLeft, m_frameDrawRight, m_frameWidth};
    }
};

// A band printed after the band it names as parent.
class TQRChildBand : public TQRBand
{
    Q_OBJECT
    Q_PROPERTY(zv::reports::TQRBand* ParentBand MEMBER m_parentBand)
public:
    Q_INVOKABLE explicit TQRChildBand(QObject* parent = nullptr)
        : TQRBand(parent)
    {
        m_bandType = rbChild;
    }
    TQRBand* m_parentBand = nullptr;
};

// A detail band over a data set of its own, printed for each record of its
// master; with an optional header and footer band.
class TQRSubDetail : public TQRBand
{
    Q_OBJECT
    Q_PROPERTY(zv::data::DataSet* DataSet MEMBER m_dataSet STORED false)
    Q_PROPERTY(QObject* Master MEMBER m_master)
    Q_PROPERTY(zv::reports::TQRBand* HeaderBand MEMBER m_headerBand)
    Q_PROPERTY(zv::reports::TQRBand* FooterBand MEMBER m_footerBand)
    Q_PROPERTY(bool PrintBefore MEMBER m_printBefore)
    Q_PROPERTY(bool PrintIfEmpty MEMBER m_printIfEmpty)
public:
    Q_INVOKABLE explicit TQRSubDetail(QObject* parent = nullptr)
        : TQRBand(parent)
    {
        m_bandType = rbSubDetail;
    }
    zv::data::DataSet* m_dataSet = nullptr;
    QObject* m_master = nullptr;
    TQRBand* m_headerBand = nullptr;
    TQRBand* m_footerBand = nullptr;
    bool m_printBefore = false;
    bool m_printIfEmpty = false;
};

// A group header: printed whenever the value of its expression (a field name)
// changes; its footer band prints when the group ends.
class TQRGroup : public TQRBand
{
    Q_OBJECT
    Q_PROPERTY(QString Expression MEMBER m_expression)
    Q_PROPERTY(zv::reports::TQRBand* FooterBand MEMBER m_footerBand)
public:
    Q_INVOKABLE explicit TQRGroup(QObject* parent = nullptr)
        : TQRBand(parent)
    {
        m_bandType = rbGroupHeader;
    }
    QString m_expression;
    TQRBand* m_footerBand = nullptr;
};

// A graphical page (report). Page.Width and Page.Length are the sheet's size
// upright (portrait) in millimetres; a standard paper size sets them, and a
// width or length of another size makes the paper "Custom".
class TQuickRep : public ReportComponent
{
    Q_OBJECT
    Q_PROPERTY(int Left MEMBER m_left)
    Q_PROPERTY(int Top MEMBER m_top)
    Q_PROPERTY(PaperKind Page_PaperSize READ paperSize WRITE setPaperSize)
    Q_PROPERTY(OrientationKind Page_Orientation MEMBER m_orientation)
    Q_PROPERTY(double Page_Width READ pageWidth WRITE setPageWidth)
    Q_PROPERTY(double Page_Length READ pageLength WRITE setPageLength)
    Q_PROPERTY(double Page_TopMargin MEMBER m_topMargin)
    Q_PROPERTY(double Page_BottomMargin MEMBER m_bottomMargin)
    Q_PROPERTY(double Page_LeftMargin MEMBER m_leftMargin)
    Q_PROPERTY(double Page_RightMargin MEMBER m_rightMargin)
    Q_PROPERTY(int Page_Columns MEMBER m_columns)
    Q_PROPERTY(double Page_ColumnSpace MEMBER m_columnSpace)
    Q_PROPERTY(QString ReportTitle MEMBER m_reportTitle)
    Q_PROPERTY(QString Font_Name MEMBER m_fontName)
    Q_PROPERTY(int Font_Size MEMBER m_fontSize)
    Q_PROPERTY(zv::data::DataSet* DataSet MEMBER m_dataSet STORED false)
    Q_PROPERTY(QString BeforePrint MEMBER m_beforePrint)
    Q_PROPERTY(QString AfterPrint MEMBER m_afterPrint)
    Q_PROPERTY(int Frame_Color MEMBER m_frameColor)
    Q_PROPERTY(bool Frame_DrawTop MEMBER m_frameDrawTop)
    Q_PROPERTY(bool Frame_DrawBottom MEMBER m_frameDrawBottom)
    Q_PROPERTY(bool Frame_DrawLeft MEMBER m_frameDrawLeft)
    Q_PROPERTY(bool Frame_DrawRight MEMBER m_frameDrawRight)
    Q_PROPERTY(int Frame_Width MEMBER m_frameWidth)

public:
    // The paper sizes in the order design files number them ("A4" is the
    // tenth, "Custom" the seventieth); their sizes are in papers.cpp.
    enum PaperKind {
        Default,
        Letter,
        LetterSmall,
        Tabloid,
        Ledger,
        Legal,
        Statement,
        Executive,
        A3,
        A4,
        A4Small,
        A5,
        B4,
        B5,
        Folio,
        Quarto,
        qr10X14,
        qr11X17,
        Note,
        Env9,
        Env10,
        Env11,
        Env12,
        Env14,
        CSheet,
        DSheet,
        ESheet,
        EnvDL,
        EnvC5,
        EnvC3,
        EnvC4,
        EnvC6,
        EnvC65,
        EnvB4,
        EnvB5,
        EnvB6,
        EnvItaly,
        EnvMonarch,
        EnvPersonal,
        FanfoldUS,
        FanfoldStdGerman,
        FanfoldLglGerman,
        ISOB4,
        JapanesePostcard,
        qr9x11,
        qr10x11,
        qr15x11,
        EnvInvite,
        Reserved48,
        Reserved49,
        LetterExtra,
        LegalExtra,
        TabloidExtra,
        A4Extra,
        LetterTransverse,
        A4Transverse,
        LetterExtraTransverse,
        APlus,
        BPlus,
        LetterPlus,
        A4Plus,
        A5Transverse,
        B5Transverse,
        A3Extra,
        A5Extra,
        B5Extra,
        A2,
        A3Transverse,
        A3ExtraTransverse,
        Custom
    };
    Q_ENUM(PaperKind)
    enum OrientationKind { poPortrait, poLandscape };
    Q_ENUM(OrientationKind)
    Q_INVOKABLE explicit TQuickRep(QObject* parent = nullptr)
        : ReportComponent(parent)
    {}

    QList<TQRBand*> bands() const;
    // The first band of a kind (detail, title, ...), nullptr when none.
    TQRBand* bandOf(TQRBand::Kind kind) const;
    // Paper size in mm after orientation: width and length of the sheet as printed.
    double paperWidthMm() const;
    double paperLengthMm() const;

    PaperKind paperSize() const { return m_paperSize; }
    // A standard size also sets the page's width and length (not while the
    // page is read from a design, which gives them itself).
    void setPaperSize(PaperKind paper);
    double pageWidth() const { return m_pageWidth; }
    double pageLength() const { return m_pageLength; }
    // A width or length that is not the standard paper's makes it "Custom".
    void setPageWidth(double mm);
    void setPageLength(double mm);

    int m_left = 0, m_top = 0;
    PaperKind m_paperSize = A4;
    OrientationKind m_orientation = poPortrait;
    double m_pageWidth = 210.0;
    double m_pageLength = 297.0;
    double m_topMargin = 10.0, m_bottomMargin = 10.0, m_leftMargin = 10.0, m_rightMargin = 10.0;
    int m_columns = 1;
    // The gap between two columns of a page of several columns (mm).
    double m_columnSpace = 0.0;
    QString m_reportTitle;
    QString m_fontName = QStringLiteral("Arial");
    int m_fontSize = 8;
    zv::data::DataSet* m_dataSet = nullptr;
    QString m_beforePrint;
    QString m_afterPrint;
    // A frame around the printable area (inside the margins).
    int m_frameColor = 0;
    bool m_frameDrawTop = false, m_frameDrawBottom = false, m_frameDrawLeft = false, m_frameDrawRight = false;
    int m_frameWidth = 1;
    QRFrame frame() const
    {
        return {m_frameColor, m_frameDrawTop, m_frameDrawBottom, m_frameDrawLeft, m_frameDrawRight, m_frameWidth};
    }
};

// The marker of the design kind: a ticked box named "CheckZReport" makes a
// text-report design.
class TCheckBox : public ReportComponent
{
    Q_OBJECT
    Q_PROPERTY(int Left MEMBER m_left)
    Q_PROPERTY(int Top MEMBER m_top)
    Q_PROPERTY(int Width MEMBER m_width)
    Q_PROPERTY(int Height MEMBER m_height)
    Q_PROPERTY(bool Checked MEMBER m_checked)
public:
    Q_INVOKABLE explicit TCheckBox(QObject* parent = nullptr)
        : ReportComponent(parent)
    {}
    int m_left = 0, m_top = 0, m_width = 100, m_height = 17;
    bool m_checked = false;
};

// Design pixels (96 per inch) and millimetres.
inline double pixelsToMm(double pixels)
{
    return pixels * 25.4 / 96.0;
}
inline double mmToPixels(double mm)
{
    return mm * 96.0 / 25.4;
}

} // namespace zv::reports
