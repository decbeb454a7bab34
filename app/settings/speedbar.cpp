#include "app/settings/speedbar.h"

#include "app/forms/helpers.h"
#include "app/forms/shortcutstext.h"
#include "library/controls/imagelist.h"
#include "platform/ini/inifile.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>

namespace zv::settings {

TSpeedBar::TSpeedBar(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    setFixedHeight(kBtnHeight + 2 * kOffset);
    setToolTip(
        QStringLiteral("Buton yerleşimini düzenlemek için çift tıklayınız\nveya mouse un sağ tuşu ile tıklayınız."));
}

TSpeedBar::~TSpeedBar() = default;

void TSpeedBar::clearSections()
{
    for (const auto& item : m_items)
        delete item->button;
    m_items.clear();
    m_sections.clear();
}

void TSpeedBar::addSection(const QString& name)
{
    m_sections.append(name);
}

SpeedItem& TSpeedBar::addItem(const QString& section, QAction& menuItem, const QString& name)
{
    auto item = std::make_unique<SpeedItem>();
    item->name = name;
    item->caption = zv::forms::AmpersandSil(menuItem.text());
    item->section = section;
    item->menuItem = &menuItem;

    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(kBtnWidth, kBtnHeight);
    button->setCursor(Qt::PointingHandCursor);
    button->setText(menuItem.toolTip());
    const QVariant index = menuItem.property("ImageIndex");
    if (m_images && index.isValid() && index.toInt() >= 0 && index.toInt() < m_images->count()) {
        button->setIcon(QIcon(m_images->pixmap(index.toInt())));
        button->setIconSize(m_images->imageSize());
    }
    QString hint = item->caption;
    if (!menuItem.shortcut().isEmpty()) {
        QString key = forms::shortcutToText(menuItem.shortcut());
        if (key.isEmpty())
            key = menuItem.shortcut().toString(QKeySequence::NativeText);
        hint += QStringLiteral(" (") + key + u')';
    }
    button->setToolTip(hint);
    button->installEventFilter(this);
    button->hide();
    QPointer<QAction> target(&menuItem);
    connect(button, &QToolButton::clicked, this, [this, target] {
        if (target && !m_customising)
            target->trigger();
    });
    item->button = button;
    m_items.push_back(std::move(item));
    return *m_items.back();
}

QList<SpeedItem*> TSpeedBar::items() const
{
    QList<SpeedItem*> result;
    for (const auto& item : m_items)
        result.append(item.get());
    return result;
}

QList<SpeedItem*> TSpeedBar::sectionItems(const QString& section) const
{
    QList<SpeedItem*> result;
    for (const auto& item : m_items)
        if (item->section == section)
            result.append(item.get());
    return result;
}

SpeedItem* TSpeedBar::item(const QString& name) const
{
    for (const auto& item : m_items)
        if (item->name.compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

void TSpeedBar::showItem(SpeedItem& item, QPoint topLeft)
{
    item.button->move(std::max(topLeft.x(), kOffset), std::max(topLeft.y(), kOffset));
    item.button->show();
}

void TSpeedBar::hideItem(SpeedItem& item)
{
    item.button->hide();
}

QList<SpeedItem*> TSpeedBar::shownItems() const
{
    QList<SpeedItem*> result;
    for (const auto& item : m_items)
        if (!item->button->isHidden())
            result.append(item.get());
    return result;
}

int TSpeedBar::screenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

void TSpeedBar::saveLayout(const QString& path, const QString& formClass) const
{
    const QString section = formClass + objectName();
    zv::ini::IniFile ini(path);
    ini.eraseSection(section);
    ini.writeInteger(section, u"Position", kPosition);
    ini.writeInteger(section, u"Width", height());
    ini.writeInteger(section, u"Version", Version);
    ini.writeInteger(section, u"PixelsPerInch", screenPixelsPerInch());
    ini.writeInteger(section, u"BtnWidth", kBtnWidth);
    ini.writeInteger(section, u"BtnHeight", kBtnHeight);
    const QList<SpeedItem*> shown = shownItems();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QToolButton* button = shown[i]->button;
        ini.writeString(section, QStringLiteral("Button%1").arg(i + 1),
                        QStringLiteral("%1,%2,%3").arg(shown[i]->name).arg(button->x()).arg(button->y()));
    }
    ini.writeInteger(section, u"Count", int(shown.size()));
    ini.save();
}

void TSpeedBar::restoreLayout(const QString& path, const QString& formClass)
{
    const QString section = formClass + objectName();
    const zv::ini::IniFile ini(path);
    if (ini.readInteger(section, u"Version", 0) < Version)
        return;
    if (ini.readInteger(section, u"PixelsPerInch", 0) != screenPixelsPerInch())
        return;
    const int width = ini.readInteger(section, u"Width", height());
    if (width > 0)
        setFixedHeight(width);
    const int count = ini.readInteger(section, u"Count", 0);
    if (count <= 0)
        return;
    for (const auto& item : m_items)
        hideItem(*item);
    for (int i = 1; i <= count; ++i) {
        const QStringList parts = ini.readString(section, QStringLiteral("Button%1").arg(i)).split(u',');
        if (parts.size() < 3 || parts[0].trimmed().isEmpty())
            continue;
        if (SpeedItem* found = item(parts[0].trimmed()))
            showItem(*found, QPoint(parts[1].trimmed().toInt(), parts[2].trimmed().toInt()));
    }
}

void TSpeedBar::setCustomising(bool on)
{
    m_customising = on;
    for (const auto& item : m_items)
        item->button->setCursor(on ? Qt::SizeAllCursor : Qt::PointingHandCursor);
}

void TSpeedBar::dropItem(const QString& name, QPoint topLeft)
{
    SpeedItem* found = item(name);
    if (!found)
        return;
    showItem(*found,
             QPoint(std::min(topLeft.x(), std::max(kOffset, width() - kBtnWidth)),
                    std::min(topLeft.y(), std::max(kOffset, height() - kBtnHeight - kOffset))));
    m_changed = true;
}

void TSpeedBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

void TSpeedBar::contextMenuEvent(QContextMenuEvent* event)
{
    emit contextMenuRequested(event->globalPos());
}

void TSpeedBar::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_customising && event->mimeData()->hasFormat(QString::fromLatin1(kSpeedItemMime)))
        event->acceptProposedAction();
}

void TSpeedBar::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_customising && event->mimeData()->hasFormat(QString::fromLatin1(kSpeedItemMime)))
        event->acceptProposedAction();
}

void TSpeedBar::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!m_customising || !data->hasFormat(QString::fromLatin1(kSpeedItemMime)))
        return;
    const QString name = QString::fromUtf8(data->data(QString::fromLatin1(kSpeedItemMime)));
    const QPoint hotSpot = data->property("hotSpot").toPoint();
    dropItem(name, event->position().toPoint() - hotSpot);
    event->acceptProposedAction();
}

bool TSpeedBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || !m_customising)
        return QWidget::eventFilter(watched, event);
    // While customising a button is not clicked but dragged.
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressPos = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        if ((move->buttons() & Qt::LeftButton)
            && (move->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            for (const auto& item : m_items)
                if (item->button == button)
                    startDrag(*item, m_pressPos);
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)
        return true;
    return QWidget::eventFilter(watched, event);
}

void TSpeedBar::startDrag(SpeedItem& item, QPoint hotSpot)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kSpeedItemMime), item.name.toUtf8());
    data->setProperty("hotSpot", hotSpot);
    auto* drag = new QDrag(item.button);
    drag->setMimeData(data);
    drag->setPixmap(item.button->grab());
    drag->setHotSpot(hotSpot);
    const QPointer<QToolButton> button(item.button);
    // Dropped outside the bar (on the setup dialog, or nowhere that takes it),
    // the button leaves the bar; dropped on the bar, it was moved there.
    if (drag->exec(Qt::MoveAction) == Qt::IgnoreAction || (drag->target() && drag->target() != this)) {
        if (button) {
            hideItem(item);
            m_changed = true;
        }
    }
}

} // namespace zv::settings
