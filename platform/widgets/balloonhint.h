#pragma once

#include "platform/widgets/balloonside.h"

#include <QIcon>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class BalloonHint;
}

namespace zv::widgets {

// A small frameless tooltip-like window that points at a control with an arrow and
// shows an icon, a bold title and a text. It hides itself after the time it was
// given, when it is clicked and when the control it points at goes away.
class BalloonHint : public QWidget
{
    Q_OBJECT

public:
    explicit BalloonHint(QWidget* parent = nullptr);
    ~BalloonHint() override;

    // Shows the hint pointing at the anchor, on the preferred side when it fits
    // there; a timeout of 0 or less keeps it up until hide() is called. Showing
    // again replaces what is shown.
    void showAt(QWidget* anchor, const QString& title, const QString& text, int timeoutMs, const QIcon& icon = {},
                BalloonSide preferred = BalloonSide::Below);

    QWidget* anchor() const { return anchor_; }
    QString title() const;
    QString text() const;
    // Where the arrow's tip is, in global coordinates.
    QPoint tipPosition() const { return tip_; }
    // True when the hint hangs below its control (the arrow points up).
    bool pointsUp() const { return pointsUp_; }
    // Milliseconds until the hint hides itself; -1 when it stays up.
    int remainingMs() const { return hideTimer_.isActive() ? hideTimer_.remainingTime() : -1; }

signals:
    void hidden();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void placeAt(const QPoint& below, const QPoint& above, BalloonSide preferred);
    QPainterPath outline() const;

    std::unique_ptr<Ui::BalloonHint> ui_;
    QPointer<QWidget> anchor_;
    QMetaObject::Connection anchorGone_;
    QTimer hideTimer_;
    QPoint tip_;
    bool pointsUp_ = true;
    int arrowX_ = 0;
};

} // namespace zv::widgets
