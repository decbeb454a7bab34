#include "services/notify/notifyform.h"

#include "library/controls/gradient.h"
#include "ui_notifyform.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace zv::notify {

namespace {

// The close picture: a dark cross on the pop-up's background.
QPixmap closeGlyph()
{
    QPixmap glyph(11, 11);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(QPen(QColor(64, 64, 64), 2));
    painter.drawLine(2, 2, 8, 8);
    painter.drawLine(8, 2, 2, 8);
    return glyph;
}

} // namespace

TNotifyForm::TNotifyForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , ui(std::make_unique<Ui::TNotifyForm>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    ui->Image1->setPixmap(closeGlyph());
    ui->Image1->installEventFilter(this);
    ui->LabelNotify->installEventFilter(this);
    connect(ui->ButtonSecenek, &QPushButton::clicked, this, [this] {
        if (m_menu)
            m_menu->popup(ui->ButtonSecenek->mapToGlobal(QPoint(0, ui->ButtonSecenek->height())));
    });
}

TNotifyForm::~TNotifyForm() = default;

void TNotifyForm::setup(const ANotifyPaket& paket, const QColor& startColor, const QColor& endColor, int notifyWidth,
                        int notifyHeight, NotifySlot slot, QPoint bottomLeft, QMenu* menu)
{
    m_slot = slot;
    m_clickId = paket.clickId;
    m_delay = paket.delay;
    m_startColor = startColor;
    m_endColor = endColor;
    m_fullHeight = notifyHeight;
    m_bottomLeft = bottomLeft;
    m_menu = menu;

    // Controls are laid out for the full height; while the pop-up grows or
    // shrinks, the window shows the upper part of them.
    ui->Image1->move(notifyWidth - 20 - ui->Image1->width(), ui->Image1->y());
    ui->LabelTitle->resize(std::max(0, ui->Image1->x() - 15), ui->LabelTitle->height());
    ui->LabelNotify->setMaximumSize(std::max(0, notifyWidth - 10), std::max(0, notifyHeight - 50));
    ui->LabelNotify->resize(std::max(0, notifyWidth - 10), std::max(0, notifyHeight - 58));
    ui->LabelNotify->move((notifyWidth - ui->LabelNotify->width()) / 2, (notifyHeight - ui->LabelNotify->height()) / 2);
    ui->ButtonSecenek->setGeometry(10, notifyHeight - 10 - ui->ButtonSecenek->height(), std::max(0, notifyWidth - 20),
                                   ui->ButtonSecenek->height());
    ui->ButtonSecenek->setVisible(menu != nullptr);

    ui->LabelTitle->setText(paket.title);
    ui->LabelNotify->setText(paket.text);
    setToolTip(paket.clickId);

    m_state = Growing;
    m_shownMs = 0;
    resize(notifyWidth, 1);
    applyHeight(0);
}

void TNotifyForm::applyHeight(int height)
{
    m_height = height;
    // A window cannot be less than one pixel high.
    const int windowHeight = std::max(1, height);
    setGeometry(m_bottomLeft.x(), m_bottomLeft.y() - windowHeight, width(), windowHeight);
}

bool TNotifyForm::animate()
{
    switch (m_state) {
    case Growing:
        if (m_height < m_fullHeight)
            applyHeight(std::min(m_fullHeight, m_height + kStepPixels));
        else
            m_state = Showing;
        break;
    case Showing:
        if (m_delay < 0)
            break;
        if (m_shownMs < m_delay)
            m_shownMs += kStepMs;
        else
            m_state = Shrinking;
        break;
    case Shrinking:
        if (m_height > 0) {
            applyHeight(std::max(0, m_height - kStepPixels));
        } else {
            m_state = Finished;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return true;
        }
        break;
    case Finished:
        break;
    }
    return false;
}

void TNotifyForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect all(0, 0, width(), m_fullHeight);
    fillGradient(painter, all.adjusted(4, 4, -4, -4), m_startColor, m_endColor, GradientDirection::TopToBottom);
    painter.setPen(Qt::gray);
    painter.drawRect(all.adjusted(4, 4, -5, -5));
    // Bevelled border: light at the top and left, dark at the bottom and right.
    const int right = all.width() - 1;
    const int bottom = all.height() - 1;
    painter.setPen(QColor(192, 192, 192));
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(Qt::white);
    painter.drawLine(1, 1, right - 1, 1);
    painter.drawLine(1, 1, 1, bottom - 1);
    painter.setPen(Qt::gray);
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
}

void TNotifyForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (m_closed)
        return;
    m_closed = true;
    m_state = Finished;
    emit closed(this);
}

bool TNotifyForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->LabelNotify) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont font = ui->LabelNotify->font();
            font.setUnderline(event->type() == QEvent::Enter);
            ui->LabelNotify->setFont(font);
        } else if (event->type() == QEvent::MouseButtonRelease
                   && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            emit textClicked(this, m_clickId);
            close();
            return true;
        }
    } else if (watched == ui->Image1 && event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv::notify
