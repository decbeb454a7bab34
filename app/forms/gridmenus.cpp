/*
 * Builds two grid pop-up menus, shows the right one for a grid and runs the chosen command on that
 * grid. The constructor installs a handler that hands the grid and its menu name to hazirla, which
 * notes the grid in m_grid, decides which entries show and returns the menu to pop up. The
 * commands act on m_grid, so they do nothing until hazirla has run. Each layout access first moves
 * an old form-wide file pair to the grid's own names, then uses the name built from form and grid.
 * The field export asks for a prefix and writes one text line per dataset field.
 */
#include "app/forms/gridmenus.h"

#include "app/data/recordhelpers.h"
#include "app/forms/developer.h"
#include "app/forms/helpers.h"
#include "app/program/folders.h"
#include "library/controls/gradient.h"
#include "library/controls/imagelist.h"
#include "library/controls/kvformheader.h"
#include "library/general/desktopopen.h"
#include "library/grid/tamekran.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/data/dataset.h"
#include "platform/desktop/opener.h"
#include "platform/desktop/wincolor.h"
#include "platform/text/cp1254.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QInputDialog>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

namespace zv::forms {
namespace {

QString formName(const TKVRXDBGrid& grid)
{
    // The cast is needed because formOf takes a non-const widget; only the name is read through
    // it. A grid without a parent is a window itself and so counts as its own form.
    const QWidget* form = formOf(const_cast<TKVRXDBGrid*>(&grid));
    return form ? form->objectName() : QString();
}

} // namespace

// ---- margin menu --------------------------------------------------------

namespace {

// The band's text is written upwards from this far above the menu's bottom,
// and keeps as much room to the top.
constexpr int kBandTextBottom = 20;

QFont bandFont()
{
    QFont font(QStringLiteral("Arial"), 14);
    font.setBold(true);
    return font;
}

int bandWidth()
{
    // The text is turned on its side, so its line height decides the band's width: a height of 20
    // gives 28 and is raised to 30, a height of 26 gives 34. The constructor and paintEvent both
    // use this value, which keeps the items clear of the painted band.
    return std::max(MarginMenu::kMargin, QFontMetrics(bandFont()).height() + 8);
}

} // namespace

MarginMenu::MarginMenu(const QString& marginText, QWidget* parent)
    : QMenu(parent)
    , m_text(marginText)
{
    setContentsMargins(bandWidth(), 0, 0, 0);
}

QSize MarginMenu::sizeHint() const
{
    QSize size = QMenu::sizeHint();
    const int textLength = QFontMetrics(bandFont()).horizontalAdvance(m_text);
    // A text 200 pixels long needs 240 with 20 kept at each end, so a menu 150 high grows to 240,
    // while one 300 high stays as it is.
    size.setHeight(std::max(size.height(), textLength + 2 * kBandTextBottom));
    return size;
}

bool MarginMenu::event(QEvent* event)
{
    // A menu of few items is made as high as the band's text before it shows.
    if (event->type() == QEvent::Show && height() < sizeHint().height())
        resize(width(), sizeHint().height());
    return QMenu::event(event);
}

void MarginMenu::paintEvent(QPaintEvent* event)
{
    // The base class paints first; the other way round it could paint over the band.
    QMenu::paintEvent(event);
    QPainter painter(this);
    const QRect margin(0, 0, bandWidth(), height());
    fillGradient(painter, margin, desktop::fromWinColor(16711680), desktop::fromWinColor(4177920),
                 GradientDirection::TopToBottom);
    painter.setFont(bandFont());
    painter.setPen(Qt::white);
    // Written upwards from above the bottom.
    painter.translate(margin.center().x() + painter.fontMetrics().ascent() / 2 - 2, height() - kBandTextBottom);
    // Turning after the shift keeps the shift in widget coordinates. Text then runs towards the
    // top and its letters rise to the left, which is why the baseline was set about half the
    // ascent to the right of the band's centre.
    painter.rotate(-90);
    painter.drawText(0, 0, m_text);
}

// ---- layout files -------------------------------------------------------

QString gridYerlesimDosyasi(const TKVRXDBGrid& grid, bool orjinal, const QString& extension)
{
    // For form "ListForm" and grid "Grid1" this gives "ListForm_Grid1.kgr", or
    // "ListForm_Grid1_o.kgr" for the designed layout. Both object names identify the file, so
    // renaming a form or grid cuts it off from its stored layout.
    return QDir(program::IniDizini())
        .filePath(formName(grid) + QLatin1Char('_') + grid.objectName() + (orjinal ? QStringLiteral("_o") : QString())
                  + extension);
}

// Cheap to call before every layout access: once the form's "_o.kgr" has been moved, the existence
// test ends the call. On a form with several grids, the first grid to get here takes the pair.
// QFile::rename does not overwrite, so a file already stored under the grid's name is kept.
void eskiYerlesimleriTasi(const TKVRXDBGrid& grid)
{
    const QDir folder(program::IniDizini());
    const QString old = folder.filePath(formName(grid) + QStringLiteral("_o.kgr"));
    if (!QFile::exists(old))
        return;
    QFile::rename(old, gridYerlesimDosyasi(grid, true));
    QFile::rename(folder.filePath(formName(grid) + QStringLiteral(".kgr")), gridYerlesimDosyasi(grid, false));
}

void RaporGridSakla(TKVRXDBGrid& grid)
{
    // The order matters: the designed layout must be written while the grid still has it. Loading
    // the saved layout first would store the user's columns as the original ones.
    eskiYerlesimleriTasi(grid);
    grid.YerlesimKaydet(gridYerlesimDosyasi(grid, true, QStringLiteral(".ini")));
    grid.YerlesimYukle(gridYerlesimDosyasi(grid, false, QStringLiteral(".ini")));
}

QStringList alanAktarSatirlari(const TKVRXDBGrid& grid, const QString& prefix)
{
    QStringList lines;
    const data::DataSet* dataSet = grid.dataSource() ? grid.dataSource()->dataSet() : nullptr;
    if (!dataSet)
        return lines;
    // With prefix "G|Group|T|Table|", a field CODE shown under the title Code becomes
    // "G|Group|T|Table|CODE|Code|". The first column bound to the field supplies the caption; a
    // field without a column still gets a line, with an empty caption.
    for (const data::Field* field : dataSet->fields()) {
        QString caption;
        for (int i = 0; i < grid.columns().size(); ++i) {
            if (grid.columns()[i].fieldName.compare(field->name(), Qt::CaseInsensitive) == 0) {
                caption = grid.columnTitle(i);
                break;
            }
        }
        lines.append(prefix + field->name() + QLatin1Char('|') + caption + QLatin1Char('|'));
    }
    return lines;
}

// ---- menus --------------------------------------------------------------

GridMenuleri::GridMenuleri(QWidget* mainWindow, ImageList* images32, const QString& marginText)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
    , m_images32(images32)
    , m_popupGrid(std::make_unique<MarginMenu>(marginText))
    , m_popupGrid2(std::make_unique<QMenu>())
{
    m_popupGrid->setObjectName(QStringLiteral("PopupGrid"));
    m_popupGrid2->setObjectName(QStringLiteral("PopupGrid2"));
    yetkiVarMi = [](const QString& right) { return app::YetkiVarMi(right); };
    programciModu = [] { return ProgramciModu(); };
    // The ok flag tells a cancelled dialog, answered with nullopt, from one confirmed with an
    // empty text.
    girdi = [this](const QString& caption, const QString& prompt) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(m_mainWindow, caption, prompt, QLineEdit::Normal, {}, &ok);
        return ok ? std::optional(text) : std::nullopt;
    };

    // The object names given to the items are keys: hazirla and tumunuSec look entries up by them
    // and use the result without a null test, so a name changed here must be changed there too.
    MarginMenu& menu = *m_popupGrid;
    connect(item(menu, QStringLiteral("abloYerleiminiKaydet2"), QStringLiteral("Tablo Yerleşimini Kaydet"), 158),
            &QAction::triggered, this, &GridMenuleri::yerlesimKaydet);
    connect(
        item(menu, QStringLiteral("KaytlTabloYerleiminiYkle2"), QStringLiteral("Kayıtlı Tablo Yerleşimini Yükle"), 159),
        &QAction::triggered, this, &GridMenuleri::kayitliYerlesimYukle);
    menu.addSeparator();
    connect(item(menu, QStringLiteral("OrjinalTabloYerleiminiYkle1"), QStringLiteral("Orjinal Tablo Yerleşimini Yükle"),
                 160),
            &QAction::triggered, this, &GridMenuleri::orjinalYerlesimYukle);
    menu.addSeparator();
    connect(item(menu, QStringLiteral("ExceleAktar1"), QStringLiteral("Excel' e Aktar"), 161), &QAction::triggered,
            this, &GridMenuleri::exceleAktar);
    connect(item(menu, QStringLiteral("HTMLyeAktar1"), QStringLiteral("HTML' ye Aktar"), 162), &QAction::triggered,
            this, &GridMenuleri::htmlyeAktar);
    menu.addSeparator();
    connect(item(menu, QStringLiteral("zelletir2"), QStringLiteral("Özelleştir"), 164), &QAction::triggered, this,
            &GridMenuleri::ozellestir);
    connect(item(menu, QStringLiteral("amEkram1"), QStringLiteral("Tam Ekran"), 165), &QAction::triggered, this,
            &GridMenuleri::tamEkran);
    connect(item(menu, QStringLiteral("AlanAktar1"), QStringLiteral("*** Alan Aktar ***"), -1), &QAction::triggered,
            this, &GridMenuleri::AlanAktar1Click);

    QMenu& second = *m_popupGrid2;
    // These entries run the same slots as those of the first menu, which works because both menus
    // share m_grid.
    connect(item(second, QStringLiteral("MenuItem1"), QStringLiteral("Excel' e Aktar"), 161), &QAction::triggered, this,
            &GridMenuleri::exceleAktar);
    connect(item(second, QStringLiteral("MenuItem2"), QStringLiteral("HTML' ye Aktar"), 162), &QAction::triggered, this,
            &GridMenuleri::htmlyeAktar);
    connect(item(second, QStringLiteral("TumunuSec1"), QStringLiteral("Tümünü Seç    (Ctrl+A)"), 0),
            &QAction::triggered, this, &GridMenuleri::tumunuSec);

    gridMenuleri = this;
    // A menu name hazirla does not know yields nullptr, and then nothing pops up.
    TKVRXDBGrid::setPopupHandler([this](TKVRXDBGrid& grid, const QPoint& at) {
        if (QMenu* shown = hazirla(grid, grid.popupMenu()))
            shown->popup(at);
    });
}

GridMenuleri::~GridMenuleri()
{
    // The handler holds a plain pointer to this object, so it has to be removed before the object
    // is gone. The global gridMenuleri clears itself, being a QPointer.
    TKVRXDBGrid::setPopupHandler({});
}

// The menu owns the returned action. A negative image number means no picture at all; otherwise
// the number is kept as a property even when the list is absent or too short to supply an icon.
QAction* GridMenuleri::item(QMenu& menu, const QString& name, const QString& caption, int image)
{
    QAction* action = menu.addAction(caption);
    action->setObjectName(name);
    if (image < 0)
        return action;
    action->setProperty(TKVFormHeader::imageIndexProperty, image);
    if (m_images32 && image < m_images32->count())
        action->setIcon(QIcon(m_images32->pixmap(image)));
    return action;
}

QMenu* GridMenuleri::hazirla(TKVRXDBGrid& grid, const QString& menuName)
{
    // Set before the name is examined, so even an unknown menu name changes the grid the commands
    // act on.
    m_grid = &grid;
    const auto find = [](QMenu& menu, const char* name) { return menu.findChild<QAction*>(QString::fromLatin1(name)); };
    if (menuName == QLatin1String("PopupGrid")) {
        // Rights and developer mode are asked again at each preparation, so a change shows the
        // next time the menu is opened.
        find(*m_popupGrid, "ExceleAktar1")->setVisible(yetkiVarMi(QStringLiteral("EXCELAKTAR")));
        find(*m_popupGrid, "HTMLyeAktar1")->setVisible(yetkiVarMi(QStringLiteral("HTMLAKTAR")));
        find(*m_popupGrid, "AlanAktar1")->setVisible(programciModu());
        return m_popupGrid.get();
    }
    if (menuName == QLatin1String("PopupGrid2")) {
        const auto mode = grid.selectionMode();
        // Selecting everything is offered only where the grid's mode allows several rows at once.
        find(*m_popupGrid2, "TumunuSec1")
            ->setVisible(mode == QAbstractItemView::ExtendedSelection || mode == QAbstractItemView::MultiSelection);
        return m_popupGrid2.get();
    }
    return nullptr;
}

void GridMenuleri::yerlesimKaydet()
{
    // m_grid is a QPointer and turns null when the grid is destroyed, so a command triggered
    // afterwards ends here.
    if (!m_grid)
        return;
    eskiYerlesimleriTasi(*m_grid);
    m_grid->YerlesimKaydet(gridYerlesimDosyasi(*m_grid, false, QStringLiteral(".ini")));
}

void GridMenuleri::kayitliYerlesimYukle()
{
    if (!m_grid)
        return;
    eskiYerlesimleriTasi(*m_grid);
    m_grid->YerlesimYukle(gridYerlesimDosyasi(*m_grid, false, QStringLiteral(".ini")));
}

void GridMenuleri::orjinalYerlesimYukle()
{
    if (!m_grid)
        return;
    eskiYerlesimleriTasi(*m_grid);
    // Nothing is saved after this load; the user's own layout file is replaced only when
    // yerlesimKaydet is run.
    m_grid->YerlesimYukle(gridYerlesimDosyasi(*m_grid, true, QStringLiteral(".ini")));
}

void GridMenuleri::exceleAktar()
{
    // The path is joined without a separator, so TempDizini has to supply the trailing one.
    if (m_grid)
        m_grid->ExceleAktar(program::TempDizini() + QStringLiteral("Temp"), 1, QString());
}

void GridMenuleri::htmlyeAktar()
{
    if (m_grid)
        m_grid->HTMLyeAktar(program::TempDizini() + QStringLiteral("Temp"));
}

void GridMenuleri::ozellestir()
{
    if (m_grid)
        m_grid->Customize();
}

void GridMenuleri::tamEkran()
{
    if (m_grid)
        grid::TamEkranGoster(*m_grid);
}

void GridMenuleri::tumunuSec()
{
    // The entry's visibility carries the decision hazirla made from the selection mode, so calling
    // this directly does not select all in a single-selection grid.
    if (m_grid && m_popupGrid2->findChild<QAction*>(QStringLiteral("TumunuSec1"))->isVisible())
        m_grid->selectAll();
}

void GridMenuleri::AlanAktar1Click()
{
    if (!m_grid || !m_grid->dataSource() || !m_grid->dataSource()->dataSet())
        return;
    const QString caption = m_mainWindow ? m_mainWindow->windowTitle() : QString();
    const std::optional<QString> group = girdi(caption, QStringLiteral("Grup Adı"));
    // Only this first question can stop the export.
    if (!group || group->trimmed().isEmpty())
        return;
    QString prefix;
    QString tableCaption;
    // An answer containing "|" is taken as a complete prefix and skips the other questions.
    // "G|Group|T|Table|" splits into five parts, the last one empty, so the second from the end is
    // "Table"; the closing bar is therefore required.
    if (group->contains(QLatin1Char('|'))) {
        prefix = *group;
        const QStringList parts = group->split(QLatin1Char('|'));
        tableCaption = parts.size() >= 2 ? parts[parts.size() - 2] : QString();
    } else {
        // Cancelling this or either of the next two questions just leaves that part empty.
        const QString groupCaption = girdi(caption, QStringLiteral("Grup Adı Display")).value_or(QString());
        const QString table = girdi(caption, QStringLiteral("DataSet Adı")).value_or(QString());
        tableCaption = girdi(caption, QStringLiteral("DataSet Adı Display")).value_or(QString());
        prefix = *group + QLatin1Char('|') + groupCaption + QLatin1Char('|') + table + QLatin1Char('|') + tableCaption
            + QLatin1Char('|');
    }
    // The caption becomes a file name, so "Sales/Returns" must turn into "Sales-Returns". The
    // prefix was built earlier and keeps the slash.
    tableCaption.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QString path = program::ProgramDizini() + tableCaption + QStringLiteral(".txt");
    const QStringList lines = alanAktarSatirlari(*m_grid, prefix);
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier export
    // intact, and the document is opened only after the commit succeeds.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text::toCp1254(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        if (file.commit())
            general::AcildiMi(desktop::openDocument(path), path, m_mainWindow);
    }
}

} // namespace zv::forms
