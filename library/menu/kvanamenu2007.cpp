#include "library/menu/kvanamenu2007.h"

#include "library/controls/imagelist.h"
#include "library/general/kvgenel.h"
#include "platform/widgets/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTreeWidget>

namespace zv {

namespace {

constexpr const char* kImageIndex = "ImageIndex";

// The page's surface: the background picture centred behind the entries.
class MenuSayfasi : public QWidget
{
public:
    explicit MenuSayfasi(const QPixmap& picture)
        : m_picture(picture)
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        painter.drawPixmap((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2, m_picture);
    }

private:
    const QPixmap& m_picture;
};

QString withoutFirstAmpersand(QString text)
{
    const qsizetype at = text.indexOf(u'&');
    if (at >= 0)
        text.remove(at, 1);
    return text;
}

int tagOf(const QAction& action)
{
    return action.property("Tag").toInt();
}

QPixmap pictureOf(const QAction* action, const ImageList* images)
{
    if (!images || !action)
        return {};
    const QVariant index = action->property(kImageIndex);
    return index.isValid() && index.toInt() >= 0 ? images->pixmap(index.toInt()) : QPixmap();
}

} // namespace

// ------------------------------------------------------------------ entry

TKVAnaMenu2007Item::TKVAnaMenu2007Item(TKVAnaMenu2007& page, QAction* menuItem, bool menuItemMi, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
    , m_menuItem(menuItem)
    , m_menuItemMi(menuItemMi)
    , m_isimDegistir(page.IsimDegistir)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TKVAnaMenu2007Item::setText(const QString& text)
{
    m_text = text;
    update();
}

void TKVAnaMenu2007Item::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int x = 1;
    if (const ImageList* images = m_page.images()) {
        const QPixmap picture = pictureOf(m_menuItem, images);
        if (!picture.isNull())
            painter.drawPixmap(0, 0, picture);
        x = images->imageSize().width() + 5;
    }
    const bool selected = hasFocus();
    const QFont font = selected ? m_page.SelectedFont : (m_menuItemMi ? m_page.MenuFont : m_page.RaporFont);
    const QColor colour =
        selected ? m_page.SelectedFontColor : (m_menuItemMi ? m_page.MenuFontColor : m_page.RaporFontColor);
    const QFontMetrics metrics(font);
    const QRect textRect(x, metrics.height() / 2 > height() ? 0 : (height() - metrics.height()) / 2,
                         metrics.horizontalAdvance(m_text) + 1, metrics.height());
    if (selected)
        painter.fillRect(textRect, m_page.SelectedColor);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

bool TKVAnaMenu2007Item::event(QEvent* event)
{
    // Tab leaves the page for the tree beside it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        if (QTreeWidget* tree = m_page.tree())
            tree->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::event(event);
}

void TKVAnaMenu2007Item::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        m_page.yonTusu(*this, event->key());
        return;
    case Qt::Key_Backspace:
        m_page.tusBasildi({}, true);
        return;
    default:
        break;
    }
    const QString sign = event->text();
    if (!sign.isEmpty() && sign.at(0).isPrint())
        m_page.tusBasildi(sign, false);
    else
        QWidget::keyPressEvent(event);
}

void TKVAnaMenu2007Item::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void TKVAnaMenu2007Item::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
    else
        QWidget::mouseReleaseEvent(event);
}

void TKVAnaMenu2007Item::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_page.ensureWidgetVisible(this);
    update();
}

void TKVAnaMenu2007Item::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TKVAnaMenu2007Item::click()
{
    const QPointer<TKVAnaMenu2007Item> self(this);
    if (!m_menuItem || m_isimDegistir)
        rename();
    else
        m_menuItem->trigger();
    // The command may have rebuilt the page and freed this entry.
    if (self)
        emit clicked();
}

void TKVAnaMenu2007Item::rename()
{
    for (;;) {
        QInputDialog box(window());
        box.setWindowTitle(QStringLiteral("Menü ismini giriniz!"));
        box.setLabelText(QStringLiteral("İsim :"));
        box.setOkButtonText(QStringLiteral("Tamam"));
        box.setCancelButtonText(QStringLiteral("Vazgeç"));
        box.setTextValue(QString());
        if (auto* edit = box.findChild<QLineEdit*>())
            edit->setMaxLength(255);
        if (box.exec() != QDialog::Accepted)
            return;
        const QString name = box.textValue();
        if (!name.trimmed().isEmpty()) {
            // An entry may stand for no menu item (or one that is gone): then
            // only the entry takes the name.
            if (m_menuItem)
                m_menuItem->setText(name);
            setText(name);
            return;
        }
        widgets::MessageBoxRequest warning;
        warning.icon = QMessageBox::Warning;
        warning.caption = QStringLiteral("Uyarı");
        warning.text = QStringLiteral("Lütfen İsim Giriniz!");
        warning.parent = this;
        widgets::showMessageBox(warning);
    }
}

// ------------------------------------------------------------------ page

TKVAnaMenu2007::TKVAnaMenu2007(QWidget* parent)
    : QScrollArea(parent)
    , m_canvas(new MenuSayfasi(m_menuImage))
{
    setWidget(m_canvas);
    setWidgetResizable(true);
    SelectedFont = font();
    MenuFont = font();
    RaporFont = font();
    m_lastKey.invalidate();
}

TKVAnaMenu2007::~TKVAnaMenu2007() = default;

void TKVAnaMenu2007::setMenuImage(const QPixmap& picture)
{
    m_menuImage = picture;
    m_canvas->update();
}

int TKVAnaMenu2007::rowHeight() const
{
    return m_images ? m_images->imageSize().height() + 1 : 16;
}

void TKVAnaMenu2007::MenuTemizle()
{
    const QList<TKVAnaMenu2007Item*> entries = m_entries;
    m_entries.clear();
    m_menuEntries.clear();
    m_raporEntries.clear();
    for (TKVAnaMenu2007Item* entry : entries)
        delete entry;
    m_menuBottom = 0;
    m_raporBottom = 0;
    m_menuStarted = false;
    m_raporStarted = false;
}

void TKVAnaMenu2007::MenuOlustur(QMenu* branch, QTreeWidget* tree, const ImageList* images)
{
    m_images = images;
    m_tree = tree;
    MenuTemizle();
    if (branch)
        walk(*branch);
    setTabOrder();
    int bottom = 0;
    for (const TKVAnaMenu2007Item* entry : std::as_const(m_entries))
        bottom = std::max(bottom, entry->geometry().bottom());
    m_canvas->setMinimumHeight(bottom + 1);
}

void TKVAnaMenu2007::walk(const QMenu& menu)
{
    const QList<QAction*> children = menu.actions();
    for (QAction* child : children) {
        if (!child->isVisible() || child->isSeparator() || child->text() == QLatin1String("-") || tagOf(*child) == -1)
            continue;
        // A command gets an entry; a submenu is walked in turn.
        if (!child->menu()) {
            const int tag = tagOf(*child);
            const int step = rowHeight();
            int top = 0;
            bool menuItemMi = true;
            if (tag == RaporTag) {
                menuItemMi = false;
                top = m_raporStarted ? m_raporBottom + step : LabelTop;
            } else if (tag == RaporTag + 1) {
                menuItemMi = false;
                const TKVAnaMenu2007Item* previous = m_entries.isEmpty() ? nullptr : m_entries.last();
                if (previous && previous->MenuItemMi()) {
                    top = previous->y();
                } else {
                    top = m_raporStarted ? m_raporBottom + step : LabelTop;
                    // The menu column goes on below it.
                    m_menuBottom = top;
                    m_menuStarted = true;
                }
            } else {
                top = m_menuStarted ? m_menuBottom + step : LabelTop;
            }
            EntryEkle(child, menuItemMi, top);
        } else {
            walk(*child->menu());
        }
    }
}

TKVAnaMenu2007Item* TKVAnaMenu2007::EntryEkle(QAction* menuItem, bool menuItemMi, int top)
{
    auto* entry = new TKVAnaMenu2007Item(*this, menuItem, menuItemMi, m_canvas);
    const QString caption = menuItem ? withoutFirstAmpersand(menuItem->text()) : QString();
    entry->setText(QStringLiteral("%1- ").arg(m_entries.size() + 1, 2, 10, QLatin1Char('0')) + caption);
    const int textWidth = QFontMetrics(MenuFont).horizontalAdvance(entry->text());
    const int width = textWidth + (m_images ? m_images->imageSize().width() + 7 : 2);
    entry->setGeometry(menuItemMi ? MenuLeft : RaporLeft, top, width, rowHeight());
    entry->show();
    m_entries.append(entry);
    if (menuItemMi) {
        m_menuEntries.append(entry);
        m_menuBottom = top;
        m_menuStarted = true;
    } else {
        m_raporEntries.append(entry);
        m_raporBottom = top;
        m_raporStarted = true;
    }
    return entry;
}

void TKVAnaMenu2007::setTabOrder()
{
    QList<TKVAnaMenu2007Item*> order = m_menuEntries + m_raporEntries;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void TKVAnaMenu2007::focusEntry(TKVAnaMenu2007Item* entry)
{
    if (entry)
        entry->setFocus(Qt::OtherFocusReason);
}

void TKVAnaMenu2007::yonTusu(TKVAnaMenu2007Item& from, int key)
{
    const QList<TKVAnaMenu2007Item*> order = m_menuEntries + m_raporEntries;
    const auto sameRow = [&from](const QList<TKVAnaMenu2007Item*>& column) -> TKVAnaMenu2007Item* {
        for (TKVAnaMenu2007Item* entry : column)
            if (entry->y() == from.y())
                return entry;
        return nullptr;
    };
    if (key == Qt::Key_Left && !from.MenuItemMi()) {
        if (TKVAnaMenu2007Item* beside = sameRow(m_menuEntries)) {
            focusEntry(beside);
            return;
        }
    }
    if (key == Qt::Key_Right && from.MenuItemMi()) {
        if (TKVAnaMenu2007Item* beside = sameRow(m_raporEntries)) {
            focusEntry(beside);
            return;
        }
    }
    if (key == Qt::Key_Home) {
        focusEntry(!m_menuEntries.isEmpty() ? m_menuEntries.first()
                                            : (m_raporEntries.isEmpty() ? nullptr : m_raporEntries.first()));
        return;
    }
    if (key == Qt::Key_End) {
        focusEntry(!m_raporEntries.isEmpty() ? m_raporEntries.last()
                                             : (m_menuEntries.isEmpty() ? nullptr : m_menuEntries.last()));
        return;
    }
    const qsizetype at = order.indexOf(&from);
    if (at < 0 || order.isEmpty())
        return;
    const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
    const qsizetype next = back ? (at == 0 ? order.size() - 1 : at - 1) : (at + 1 == order.size() ? 0 : at + 1);
    focusEntry(order.at(next));
}

void TKVAnaMenu2007::tusBasildi(const QString& sign, bool backspace)
{
    if (!m_lastKey.isValid() || m_lastKey.elapsed() > 999)
        m_typed.clear();
    m_lastKey.start();
    if (backspace)
        m_typed.chop(1);
    else
        m_typed += sign;
    if (m_typed.isEmpty())
        return;

    bool isNumber = false;
    const int number = m_typed.toInt(&isNumber);
    if (isNumber && number > 0) {
        for (TKVAnaMenu2007Item* entry : std::as_const(m_entries)) {
            if (entry->text().startsWith(m_typed)) {
                focusEntry(entry);
                return;
            }
        }
    }
    const QString wanted = general::BuyukHarfCevir(m_typed);
    for (TKVAnaMenu2007Item* entry : std::as_const(m_entries)) {
        if (general::BuyukHarfCevir(entry->text()).contains(wanted)) {
            focusEntry(entry);
            return;
        }
    }
}

} // namespace zv
