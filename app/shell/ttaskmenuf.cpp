#include "app/shell/ttaskmenuf.h"

#include "app/shell/kvjvtabmenu.h"
#include "library/controls/imagelist.h"
#include "library/controls/kvformheader.h"

#include "ui_ttaskmenuf.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace zv::shell {
namespace {

constexpr int kGrowStep = 10;
constexpr int kMaxListHeight = 400;

// Child windows, the most recently active first.
QList<QMdiSubWindow*> recentFirst(const QMdiArea& area)
{
    QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::ActivationHistoryOrder);
    std::reverse(windows.begin(), windows.end());
    return windows;
}

bool isAlt(const QKeyEvent& key, Qt::Key letter)
{
    return key.key() == letter && key.modifiers().testFlag(Qt::AltModifier);
}

} // namespace

TTaskMenuF::TTaskMenuF(QMdiArea& area, const zv::ImageList* images, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TTaskMenuF>())
    , m_area(&area)
    , m_images(images)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Zelvanor Pencere Yoneticisi"));
    ui->ListView1->installEventFilter(this);
}

TTaskMenuF::~TTaskMenuF() = default;

QMdiSubWindow* TTaskMenuF::chosenWindow() const
{
    return m_tag >= 0 && m_tag < m_windows.size() ? m_windows[m_tag].data() : nullptr;
}

int TTaskMenuF::rowCount() const
{
    return ui->ListView1->count();
}

int TTaskMenuF::currentRow() const
{
    return ui->ListView1->currentRow();
}

QString TTaskMenuF::rowText(int row) const
{
    const QListWidgetItem* item = ui->ListView1->item(row);
    return item ? item->text() : QString();
}

void TTaskMenuF::done(int result)
{
    if (rowCount() > 0)
        m_tag = currentRow();
    QDialog::done(result);
}

void TTaskMenuF::showEvent(QShowEvent* event)
{
    m_tag = -1;
    fill();
    QDialog::showEvent(event);
    ui->ListView1->setFocus(Qt::OtherFocusReason);
    if (rowCount() >= 2)
        ui->ListView1->setCurrentRow(1);
}

void TTaskMenuF::fill()
{
    ui->ListView1->clear();
    m_windows.clear();
    if (m_area) {
        for (QMdiSubWindow* window : recentFirst(*m_area)) {
            const zv::TKVFormHeader* header = formHeader(window->widget());
            if (!header)
                continue;
            const int image = header->imageIndex() >= 0 ? header->imageIndex() : kDefaultImage;
            const QPixmap picture = m_images ? m_images->pixmap(image) : QPixmap();
            ui->ListView1->addItem(new QListWidgetItem(QIcon(picture), header->title()));
            m_windows.append(window);
        }
    }
    if (rowCount() > 0)
        ui->ListView1->setCurrentRow(0);
    fitHeight();
}

void TTaskMenuF::fitHeight()
{
    QListWidget& list = *ui->ListView1;
    const int rows = list.count();
    const int needed = rows > 0 ? list.sizeHintForRow(0) * rows + 2 * list.frameWidth() : 0;
    int height = list.minimumHeight();
    while (height < needed && height <= kMaxListHeight)
        height += kGrowStep;
    list.setFixedHeight(height);
    adjustSize();
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - this->height()) / 2);
    }
}

void TTaskMenuF::step(int delta)
{
    const int rows = rowCount();
    if (rows == 0)
        return;
    const int row = (currentRow() + delta + rows) % rows;
    ui->ListView1->setCurrentRow(row);
    ui->ListView1->scrollToItem(ui->ListView1->item(row));
}

bool TTaskMenuF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->ListView1) {
        if (event->type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (isAlt(key, Qt::Key_A) || isAlt(key, Qt::Key_Z)) {
                step(key.key() == Qt::Key_A ? 1 : -1);
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PencereYoneticisi(QMdiArea& area, const zv::ImageList* images, QWidget* parent)
{
    if (area.subWindowList().size() < 2)
        return;
    TTaskMenuF switcher(area, images, parent);
    switcher.exec();
    QMdiSubWindow* window = switcher.chosenWindow();
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    area.setActiveSubWindow(window);
}

} // namespace zv::shell
