#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace zv {

// A progress bar drawn by the program: a frame, the filled share in ForeColor
// (or ForeImage) over BackColor (or BackImage), and a text of Statement and the
// percentage written inverted over both parts.
class TKVProgress : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE setCtl3D)
    Q_PROPERTY(double Position READ Position WRITE setPosition)
    Q_PROPERTY(double Max READ Max WRITE setMax)
    Q_PROPERTY(double Min READ Min WRITE setMin)
    Q_PROPERTY(bool ShowText READ ShowText WRITE setShowText)
    Q_PROPERTY(QImage BackImage READ BackImage WRITE setBackImage)
    Q_PROPERTY(QImage ForeImage READ ForeImage WRITE setForeImage)
    Q_PROPERTY(TOreiention Oriention READ Oriention WRITE setOriention)
    Q_PROPERTY(QString Statement READ Statement WRITE setStatement)
    Q_PROPERTY(bool ShowPosition READ ShowPosition WRITE setShowPosition)
    Q_PROPERTY(QString About READ About WRITE setAbout)

public:
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)
    // kvVertical fills from the left edge rightward, kvHorizontal from the
    // bottom edge upward.
    enum TOreiention { kvHorizontal, kvVertical };
    Q_ENUM(TOreiention)

    explicit TKVProgress(QWidget* parent = nullptr);

    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& colour);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& colour);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle style);
    bool Ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool on);
    double Position() const { return m_position; }
    // A negative value, the current one or one above Max is ignored; a visible
    // bar repaints at once.
    void setPosition(double position);
    double Max() const { return m_max; }
    void setMax(double max);
    double Min() const { return m_min; }
    // Kept only; a negative value is ignored.
    void setMin(double min);
    bool ShowText() const { return m_showText; }
    void setShowText(bool on);
    QImage BackImage() const { return m_backImage; }
    void setBackImage(const QImage& image);
    QImage ForeImage() const { return m_foreImage; }
    void setForeImage(const QImage& image);
    TOreiention Oriention() const { return m_orientation; }
    void setOriention(TOreiention orientation);
    QString Statement() const { return m_statement; }
    void setStatement(const QString& text);
    bool ShowPosition() const { return m_showPosition; }
    void setShowPosition(bool on);
    QString About() const { return QStringLiteral("s1.03"); }
    void setAbout(const QString&) {}

    // The filled percentage, rounded (0 while Max is not above 0).
    int GetPosition() const;
    // The text drawn over the bar.
    QString text() const;
    // Sizes the bar to a picture (with its frame) and picks the fill direction
    // by its shape, as placing a picture in the designer does.
    void fitToImage(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double percent() const;
    void renderBar(QImage& target) const;

    QColor m_backColor = Qt::white;
    QColor m_foreColor = QColor(0, 0, 255);
    TBorderStyle m_borderStyle = bsSingle;
    bool m_ctl3D = true;
    double m_position = 0;
    double m_max = 100;
    double m_min = 0;
    bool m_showText = true;
    QImage m_backImage;
    QImage m_foreImage;
    TOreiention m_orientation = kvVertical;
    QString m_statement;
    bool m_showPosition = false;
};

} // namespace zv
