#pragma once

#include <QPushButton>

namespace zv {

// A picture button with the hand cursor whose caption turns bold while the mouse
// is over it.
class TKvBitBtn : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString about READ about)
public:
    explicit TKvBitBtn(QWidget* parent = nullptr);
    QString about() const { return QStringLiteral("s1.01"); }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setBold(bool bold);
};

} // namespace zv
