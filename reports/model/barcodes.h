#pragma once

#include "reports/model/charsets.h"
#include "reports/model/quickrep.h"

#include <QImage>

#include <optional>

// Barcode controls. They lie on a band like printable controls but do not
// print themselves: a run paints them into image twins (see the run form).
namespace zv::reports {

class TStBarCode : public ReportComponent
{
    Q_OBJECT
    Q_PROPERTY(int Left MEMBER m_left)
    Q_PROPERTY(int Top MEMBER m_top)
    Q_PROPERTY(int Width MEMBER m_width)
    Q_PROPERTY(int Height MEMBER m_height)
    Q_PROPERTY(Kind BarCodeType MEMBER m_type)
    Q_PROPERTY(QString Code MEMBER m_code)
    Q_PROPERTY(bool ShowCode MEMBER m_showCode)
    Q_PROPERTY(bool AddCheckChar MEMBER m_addCheckChar)
    Q_PROPERTY(double BarWidth MEMBER m_barWidth)
    Q_PROPERTY(double BarToSpaceRatio MEMBER m_barToSpaceRatio)
    Q_PROPERTY(int Color MEMBER m_color)
    Q_PROPERTY(int BarColor MEMBER m_barColor)
    Q_PROPERTY(QString Font_Name MEMBER m_fontName)
    Q_PROPERTY(int Font_Size MEMBER m_fontSize)
    Q_PROPERTY(int Font_Charset MEMBER m_fontCharset)
    Q_PROPERTY(int GuardHeight MEMBER m_guardHeight)
    Q_PROPERTY(bool TallGuardBars MEMBER m_tallGuardBars)

public:
    enum Kind {
        bcUPC_A,
        bcUPC_E,
        bcEAN_8,
        bcEAN_13,
        bcInterleaved25,
        bcCodabar,
        bcCode11,
        bcCode39,
        bcCode93,
        bcCode128
    };
    Q_ENUM(Kind)
    Q_INVOKABLE explicit TStBarCode(QObject* parent = nullptr)
        : ReportComponent(parent)
    {}

    // Paints the code into a rectangle of painter (bars, and the code below
    // them when ShowCode is on); a code the kind cannot hold paints nothing
    // and answers false, with the reason in refusal when given.
    bool paint(class QPainter& painter, const QRectF& rect, QString* refusal = nullptr) const;
    // The bytes the bars carry: the code's characters in code page 1254, the
    // one a scanner on a Turkish system reads them back in. None, with the
    // reason in refusal, when the code has a character outside the code page
    // or one the kind cannot carry (above ASCII for every kind but Code 128),
    // or a length the kind does not take.
    std::optional<QByteArray> codeBytes(QString* refusal = nullptr) const;
    // The same into an image of the given size.
    QImage image(QSize size) const;
    // The mark of a barcode that cannot print its code, in place of its bars:
    // its box crossed out and a word saying so.
    static void paintRefusalMark(class QPainter& painter, const QRectF& box);
    // The name a kind goes by in the designer's list ("EAN_13", "Code128").
    static QString kindName(Kind kind);

    int m_left = 0, m_top = 0, m_width = 161, m_height = 81;
    Kind m_type = bcEAN_13;
    QString m_code;
    bool m_showCode = true;
    bool m_addCheckChar = true;
    double m_barWidth = 12.0;
    double m_barToSpaceRatio = 1.0;
    int m_color = 0xFFFFFF;
    int m_barColor = 0;
    QString m_fontName = QStringLiteral("Arial");
    int m_fontSize = 8;
    // The character set of the code's font (a number of design files' fonts).
    int m_fontCharset = DefaultCharset;
    // EAN and UPC guard bars: with TallGuardBars they reach below the other
    // bars, by GuardHeight pixels (by five bar widths when GuardHeight is 0).
    int m_guardHeight = 0;
    bool m_tallGuardBars = false;
};

class TStDbBarCode : public TStBarCode
{
    Q_OBJECT
    Q_PROPERTY(zv::data::DataSet* DataSet MEMBER m_dataSet STORED false)
    Q_PROPERTY(QString DataField MEMBER m_dataField)
public:
    Q_INVOKABLE explicit TStDbBarCode(QObject* parent = nullptr)
        : TStBarCode(parent)
    {}
    zv::data::DataSet* m_dataSet = nullptr;
    QString m_dataField;
};

} // namespace zv::reports
