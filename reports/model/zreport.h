#pragma once

#include "reports/model/quickrep.h"

#include "platform/data/dataset.h"

#include <QVariant>

// The text-report classes for dot-matrix printers. Positions and sizes are
// character columns and lines.
namespace zv::reports {

class TZRBand;

class TextStyles : public QObject
{
    Q_OBJECT
public:
    enum Style { zfsBold = 1, zfsItalic = 2, zfsUnderline = 4, zfsCondensed = 8 };
    Q_DECLARE_FLAGS(Styles, Style)
    Q_FLAG(Styles)
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TextStyles::Styles)

// A value a text label prints: a field of a data set, or a running total.
class TZRVariable : public ReportComponent
{
    Q_OBJECT
public:
    using ReportComponent::ReportComponent;
    // The text of the current value, formatted by the mask.
    virtual QString text() const = 0;
    QString m_mask;
};

// A field of a data set with an optional mask: a number mask ("#,##0.00"), a
// date or time mask ("dd.mm.yyyy", "hh:mm:ss").
class TZRField : public TZRVariable
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TZRField(QObject* parent = nullptr)
        : TZRVariable(parent)
    {}
    QVariant value() const;
    QString text() const override;
    zv::data::DataSet* m_dataSet = nullptr;
    QString m_dataField;
};

// A running aggregate over a field, fed once per printed detail row.
class TZRAggregator : public TZRVariable
{
    Q_OBJECT
public:
    enum Kind { ztkSum, ztkCount, ztkMin, ztkMax, ztkAvg };
    Q_ENUM(Kind)
    Q_INVOKABLE explicit TZRAggregator(QObject* parent = nullptr)
        : TZRVariable(parent)
    {}
    void reset();
    void update();
    double value() const;
    QString text() const override;

    TZRField* m_variable = nullptr;
    Kind m_kind = ztkSum;

private:
    double m_sum = 0;
    double m_min = 0;
    double m_max = 0;
    int m_count = 0;
};

class TZRCustomLabel : public ReportComponent
{
    Q_OBJECT
    Q_PROPERTY(int Left MEMBER m_left)
    Q_PROPERTY(int Top MEMBER m_top)
    Q_PROPERTY(int Width MEMBER m_width)
    Q_PROPERTY(int Height MEMBER m_height)
    Q_PROPERTY(bool Enabled MEMBER m_enabled)
    Q_PROPERTY(zv::reports::TextAlign::Alignment Alignment MEMBER m_alignment)
    Q_PROPERTY(zv::reports::TextStyles::Styles FontStyles MEMBER m_fontStyles)
    Q_PROPERTY(QString BeforePrint MEMBER m_beforePrint)
    Q_PROPERTY(int Frame_Left MEMBER m_frameLeft)
    Q_PROPERTY(int Frame_Top MEMBER m_frameTop)
    Q_PROPERTY(int Frame_Right MEMBER m_frameRight)
    Q_PROPERTY(int Frame_Bottom MEMBER m_frameBottom)
public:
    Q_INVOKABLE explicit TZRCustomLabel(QObject* parent = nullptr)
        : ReportComponent(parent)
    {}
    TZRBand* band() const;

    int m_left = 0, m_top = 0, m_width = 14, m_height = 1;
    bool m_enabled = true;
    TextAlign::Alignment m_alignment = TextAlign::taLeftJustify;
    TextStyles::Styles m_fontStyles;
    QString m_beforePrint;
    // The frame of a text control: a number per side, 0 for none.
    int m_frameLeft = 0, m_frameTop = 0, m_frameRight = 0, m_frameBottom = 0;
};

class TZRLabel : public TZRCustomLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER m_caption)
    Q_PROPERTY(zv::reports::TZRVariable* Variable MEMBER m_variable STORED false)
public:
    Q_INVOKABLE explicit TZRLabel(QObject* parent = nullptr)
        : TZRCustomLabel(parent)
    {}
    QString m_caption;
    TZRVariable* m_variable = nullptr;
};

class TZRSystemLabel : public TZRCustomLabel
{
    Q_OBJECT
    Q_PROPERTY(SystemKind DataKind MEMBER m_kind)
    Q_PROPERTY(QString Format MEMBER m_format)
public:
    // The same kinds, in the same order, as a graphical page's system data.
    enum SystemKind { zsTime, zsDate, zsDateTime, zsPageNumber, zsReportTitle, zsDetailCount, zsDetailNo };
    Q_ENUM(SystemKind)
    Q_INVOKABLE explicit TZRSystemLabel(QObject* parent = nullptr)
        : TZRCustomLabel(parent)
    {}
    SystemKind m_kind = zsPageNumber;
    QString m_format;
};

class TZRTotalLabel : public TZRCustomLabel
{
    Q_OBJECT
    Q_PROPERTY(zv::reports::TZRAggregator::Kind Kind MEMBER m_kind)
    Q_PROPERTY(zv::reports::TZRVariable* Variable MEMBER m_variable STORED false)
public:
    Q_INVOKABLE explicit TZRTotalLabel(QObject* parent = nullptr)
        : TZRCustomLabel(parent)
    {}
    TZRAggregator::Kind m_kind = TZRAggregator::ztkSum;
    TZRVariable* m_variable = nullptr;
};

class TZRBand : public ReportComponent
{
    Q_OBJECT
    Q_PROPERTY(Kind BandType MEMBER m_bandType)
    Q_PROPERTY(int Height MEMBER m_height)
    Q_PROPERTY(bool Enabled MEMBER m_enabled)
    Q_PROPERTY(QString BeforePrint MEMBER m_beforePrint)
    Q_PROPERTY(QString AfterPrint MEMBER m_afterPrint)
public:
    enum Kind {
        zbtTitle,
        zbtPageHeader,
        zbtColumnHeader,
        zbtDetail,
        zbtSubDetail,
        zbtGroupHeader,
        zbtGroupFooter,
        zbtPageFooter,
        zbtSummary,
        zbtChild
    };
    Q_ENUM(Kind)
    Q_INVOKABLE explicit TZRBand(QObject* parent = nullptr)
        : ReportComponent(parent)
    {}
    QList<TZRCustomLabel*> labels() const;

    Kind m_bandType = zbtDetail;
    int m_height = 1;
    bool m_enabled = true;
    QString m_beforePrint;
    QString m_afterPrint;
};

// A band printed right after the band it names as parent.
class TZRChildBand : public TZRBand
{
    Q_OBJECT
    Q_PROPERTY(zv::reports::TZRBand* ParentBand MEMBER m_parentBand)
public:
    Q_INVOKABLE explicit TZRChildBand(QObject* parent = nullptr)
        : TZRBand(parent)
    {
        m_bandType = zbtChild;
    }
    TZRBand* m_parentBand = nullptr;
};

// A group header: printed whenever the value of its field changes; its
// footer band prints when the group ends.
class TZRGroup : public TZRBand
{
    Q_OBJECT
    Q_PROPERTY(QString Expression MEMBER m_expression)
    Q_PROPERTY(zv::reports::TZRBand* FooterBand MEMBER m_footerBand)
public:
    Q_INVOKABLE explicit TZRGroup(QObject* parent = nullptr)
        : TZRBand(parent)
    {
        m_bandType = zbtGroupHeader;
    }
    QString m_expression;
    TZRBand* m_footerBand = nullptr;
};

class TZRSubDetail : public TZRBand
{
    Q_OBJECT
    Q_PROPERTY(zv::data::DataSet* DataSet MEMBER m_dataSet STORED false)
    Q_PROPERTY(zv::reports::TZRBand* HeaderBand MEMBER m_headerBand)
    Q_PROPERTY(zv::reports::TZRBand* FooterBand MEMBER m_footerBand)
public:
    Q_INVOKABLE explicit TZRSubDetail(QObject* parent = nullptr)
        : TZRBand(parent)
    {
        m_bandType = zbtSubDetail;
    }
    zv::data::DataSet* m_dataSet = nullptr;
    TZRBand* m_headerBand = nullptr;
    TZRBand* m_footerBand = nullptr;
};

// A text page: Width columns by Height lines.
class TZReport : public ReportComponent
{
    Q_OBJECT
    Q_PROPERTY(int Left MEMBER m_left)
    Q_PROPERTY(int Top MEMBER m_top)
    Q_PROPERTY(int Width MEMBER m_width)
    Q_PROPERTY(int Height MEMBER m_height)
    Q_PROPERTY(zv::data::DataSet* DataSet MEMBER m_dataSet STORED false)
    Q_PROPERTY(QString BeforePrint MEMBER m_beforePrint)
    Q_PROPERTY(int Margins_Left MEMBER m_marginLeft)
    Q_PROPERTY(int Margins_Top MEMBER m_marginTop)
    Q_PROPERTY(int Margins_Right MEMBER m_marginRight)
    Q_PROPERTY(int Margins_Bottom MEMBER m_marginBottom)
public:
    Q_INVOKABLE explicit TZReport(QObject* parent = nullptr)
        : ReportComponent(parent)
    {}
    QList<TZRBand*> bands() const;
    TZRBand* bandOf(TZRBand::Kind kind) const;

    int m_left = 0, m_top = 0;
    int m_width = 80;
    int m_height = 66;
    // Margins: columns left and right, lines at the top and the bottom of a page.
    int m_marginLeft = 0, m_marginTop = 0, m_marginRight = 0, m_marginBottom = 0;
    zv::data::DataSet* m_dataSet = nullptr;
    QString m_beforePrint;
};

} // namespace zv::reports
