#pragma once

#include "reports/model/quickrep.h"

// The program's own graphical controls: a label drawn in one of four
// directions, the same label bound to a field, and an image that carries a
// field binding.
namespace zv::reports {

class TKvQrLabel : public TQRCustomLabel
{
    Q_OBJECT
    Q_PROPERTY(LabelDir Direction READ direction WRITE setDirection)
    Q_PROPERTY(int Escapment MEMBER m_escapment)

public:
    enum LabelDir { fldLeftRight, fldRightLeft, fldUpDown, fldDownUp };
    Q_ENUM(LabelDir)

    Q_INVOKABLE explicit TKvQrLabel(QObject* parent = nullptr);

    LabelDir direction() const { return m_direction; }
    // Sets the escapement of the direction too (0, -1800, -900, 900); an
    // auto-sized label turned between horizontal and vertical swaps its width
    // and height.
    void setDirection(LabelDir direction);
    static int escapementOf(LabelDir direction);
    bool vertical() const { return m_direction == fldUpDown || m_direction == fldDownUp; }

    // The text's extent (w, h; each already plus 1) resizes an auto-sized label
    // that is not aligned to its parent: w by h across, h by w upright.
    void autoSizeTo(int w, int h);
    // Start point of the text inside the control for an extent w by h.
    QPoint startPoint(int w, int h) const;

    int m_escapment = 0;

private:
    LabelDir m_direction = fldLeftRight;
};

class TKvQrDBText : public TKvQrLabel
{
    Q_OBJECT
    Q_PROPERTY(zv::data::DataSet* DataSet MEMBER m_dataSet STORED false)
    Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
public:
    Q_INVOKABLE explicit TKvQrDBText(QObject* parent = nullptr)
        : TKvQrLabel(parent)
    {}
    QString dataField() const { return m_dataField; }
    // A different field name is stored and shown as the caption.
    void setDataField(const QString& field);
    // The caption to print: the field's value as text when the data set has
    // the field, else the last caption.
    QString printCaption();

    zv::data::DataSet* m_dataSet = nullptr;

private:
    QString m_dataField;
};

class TKvQrBarcodeImage : public TQRImage
{
    Q_OBJECT
    Q_PROPERTY(zv::data::DataSet* DataSet MEMBER m_dataSet STORED false)
    Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString Text MEMBER m_text STORED false)
public:
    Q_INVOKABLE explicit TKvQrBarcodeImage(QObject* parent = nullptr)
        : TQRImage(parent)
    {}
    QString dataField() const { return m_dataField; }
    // A different field name is stored and becomes the control's text.
    void setDataField(const QString& field);

    zv::data::DataSet* m_dataSet = nullptr;
    QString m_text;

private:
    QString m_dataField;
};

} // namespace zv::reports
