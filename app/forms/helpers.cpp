/*
 * Gives the forms shared helpers for walking the widget tree, opening menus and pictures, reading
 * small settings and adjusting texts and dataset fields. The tree walks stop at a form as isForm
 * defines it, so formOf, UstBul and AtaBul agree on where a form ends, and SonrakiSekme builds on
 * the last two. ToolButtonMenuAc hands a button's menu to ButonunAltindaAc, which must show it
 * before choosing an item. The functions keep no state of their own between calls.
 */
#include "app/forms/helpers.h"

#include "app/program/folders.h"
#include "app/session/loginstate.h"
#include "library/controls/imagelist.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/text/cp1254.h"
#include "platform/widgets/apptitle.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zv::forms {
namespace {

constexpr int kMinPictureWindow = 300;

// Shows a picture centred in its area; one larger than the area is shrunk to fit,
// keeping its proportions.
class ProportionalPicture : public QWidget
{
public:
    ProportionalPicture(const QPixmap& picture, QWidget* parent)
        : QWidget(parent)
        , m_picture(picture)
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_picture.isNull())
            return;
        QSize size = m_picture.size();
        // A 2000 by 1000 picture in a 1000 by 800 area becomes 1000 by 500 and is drawn 150 pixels
        // from the top. A smaller picture keeps its size. Scaling starts from the original at each
        // paint, so no quality is lost over time.
        if (size.width() > width() || size.height() > height())
            size.scale(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, m_picture);
    }

private:
    const QPixmap m_picture;
};

} // namespace

bool isForm(const QWidget* widget)
{
    // Inside a multiple-document area the form is the direct child of the QMdiSubWindow, not the
    // subwindow itself. A null widget is no form.
    return widget && (widget->isWindow() || qobject_cast<const QMdiSubWindow*>(widget->parentWidget()));
}

QWidget* formOf(QWidget* control)
{
    QWidget* widget = control;
    while (widget && !isForm(widget))
        widget = widget->parentWidget();
    return widget;
}

QString AmpersandSil(const QString& caption)
{
    QString text = caption;
    const qsizetype at = text.indexOf(u'&');
    // Only the first one goes: "&Save && Exit" becomes "Save && Exit".
    if (at >= 0)
        text.remove(at, 1);
    return text;
}

QWidget* UstBul(QWidget* control, const QMetaObject& widgetClass)
{
    if (!control || control->metaObject()->inherits(&widgetClass))
        return nullptr;
    for (QWidget* widget = control->parentWidget(); widget; widget = widget->parentWidget()) {
        // The form check keeps the search from leaving the form, so the result may be a form that
        // is not of the class; callers have to cast it, as SonrakiSekme does.
        if (widget->metaObject()->inherits(&widgetClass) || isForm(widget))
            return widget;
    }
    return nullptr;
}

QWidget* AtaBul(QWidget* control, QWidget* ancestor)
{
    for (QWidget* widget = control; widget; widget = widget->parentWidget()) {
        if (widget == ancestor || isForm(widget))
            return widget;
    }
    return nullptr;
}

void SonrakiSekme(QWidget* control)
{
    auto* pages = qobject_cast<QTabWidget*>(control);
    if (!pages)
        pages = qobject_cast<QTabWidget*>(UstBul(control, QTabWidget::staticMetaObject));
    // The AtaBul test rejects a tab widget that lies beyond the control's own form. The count test
    // also protects the modulo below from dividing by zero.
    if (!pages || AtaBul(control, pages) != pages || pages->count() == 0)
        return;
    // With three pages, index 2 leads to (2 + 1) % 3 = 0, the first page.
    pages->setCurrentIndex((pages->currentIndex() + 1) % pages->count());
}

void ArkaPlanYenile(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        if (control)
            control->update();
    }
}

void ToolButtonMenuAc(QToolButton* button)
{
    if (!button || !button->isEnabled())
        return;
    QMenu* menu = button->menu();
    // Without a menu set there is nothing to choose an item in, so the button's own handling takes
    // over.
    if (!menu) {
        button->showMenu();
        return;
    }
    ButonunAltindaAc(*menu, *button);
}

void ButonunAltindaAc(QMenu& menu, const QWidget& button)
{
    // Dropped down under the button as its arrow does, and shown at once, so
    // that the first item is chosen in the menu that stands.
    menu.popup(button.mapToGlobal(QPoint(0, button.height())));
    if (!menu.isVisible())
        return;
    // The actions are read after the menu has popped up, so entries filled in while it was about
    // to show are counted too.
    for (QAction* oge : menu.actions()) {
        if (oge->isVisible() && oge->isEnabled() && !oge->isSeparator()) {
            menu.setActiveAction(oge);
            return;
        }
    }
}

void ResimGoster(const QPixmap& picture, QWidget* parent)
{
    QDialog window(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(parent ? parent->window()->windowTitle() : zv::widgets::applicationTitle());
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* image = new ProportionalPicture(picture, &window);
    layout->addWidget(image);
    // The cancel button is there for Esc only.
    auto* close = new QPushButton(&window);
    close->setFixedSize(1, 1);
    close->setFlat(true);
    QObject::connect(close, &QPushButton::clicked, &window, &QDialog::reject);
    // Without a parent the primary screen is used, and with no screen at all a fixed area stands
    // in, so the sizes below stay usable.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // std::clamp needs a lower bound no greater than the upper one, hence the inner max for a work
    // area under 300. A 200 by 1500 picture on a 1920 by 1040 area gives a window of 300 by 1040.
    const QSize size(std::clamp(picture.width(), kMinPictureWindow, std::max(kMinPictureWindow, work.width())),
                     std::clamp(picture.height(), kMinPictureWindow, std::max(kMinPictureWindow, work.height())));
    window.setFixedSize(size);
    window.move(work.center() - QPoint(size.width() / 2, size.height() / 2));
    // Blocks until the window is closed; the window lives on the stack and takes its child widgets
    // with it.
    window.exec();
}

QString SunucuAdiniSil(const QString& path)
{
    // Without a server name there is nothing to remove (":" alone would take the
    // drive or port separators with it).
    if (zv::session::oturum().ServerHost.isEmpty())
        return path;
    QString result = path;
    // With server "srv", "srv:C:/Data" becomes "C:/Data". The match is case-sensitive.
    return result.remove(zv::session::oturum().ServerHost + u':');
}

QString ExeAdi()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString name = program.fileName();
    const QString suffix = program.suffix();
    // The suffix is what follows the last dot, so "App.v2.exe" gives "App.v2". A name without a
    // suffix is returned whole.
    return suffix.isEmpty() ? name : name.left(name.indexOf(u'.' + suffix));
}

bool SifirAlanlariBosalt(zv::data::DataSet& dataSet)
{
    if (!dataSet.editing())
        return false;
    bool cleared = false;
    for (zv::data::Field* field : dataSet.fields()) {
        // Fields already null are passed over, so they do not make the result true.
        if (zv::data::isNumeric(field->dataType()) && !field->isNull() && field->asFloat() == 0) {
            field->clear();
            cleared = true;
        }
    }
    return cleared;
}

QString VarsayilanRaporOku(const QString& path)
{
    const QString fallback = QStringLiteral("default");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fallback;
    while (!file.atEnd()) {
        const QString line = zv::text::fromCp1254(file.readLine()).remove(u'\r').remove(u'\n');
        // "[def]Report1" gives "Report1", 5 being the marker's length. A line holding only the
        // marker gives an empty text, not the fallback.
        if (line.startsWith(QLatin1String("[def]")))
            return line.sliced(5);
    }
    return fallback;
}

QString DilDosyasi(const QString& language)
{
    const QString path = program::DataDizini() + QStringLiteral("Language/") + language + QStringLiteral(".lng");
    return QFileInfo::exists(path) ? path : QString();
}

void AnaMenuAgaciDoldur(const QMenuBar& menu, QTreeWidget& tree, const zv::ImageList* images)
{
    tree.clear();
    const auto items = menu.actions();
    for (const QAction* item : items) {
        // An entry without the property reads as 0 and is left out.
        if (!item->isVisible() || item->property("Tag").toInt() != 2)
            continue;
        // Constructing the node with the tree as parent appends it and gives the tree ownership.
        auto* node = new QTreeWidgetItem(&tree, QStringList{AmpersandSil(item->text())});
        if (images)
            node->setIcon(0, QIcon(images->pixmap(0)));
    }
    if (tree.topLevelItemCount() > 0)
        tree.setCurrentItem(tree.topLevelItem(0));
}

} // namespace zv::forms
