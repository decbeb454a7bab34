#include "library/grid/kvrxdbgrid.h"

#include "library/grid/gridlines.h"
#include "library/grid/headermodel.h"
#include "library/grid/layoutfile.h"
#include "library/grid/shapedline.h"
#include "library/grid/tcustomizeform.h"
#include "platform/core/guard.h"
#include "platform/data/field.h"
#include "platform/widgets/panelcache.h"
#include "platform/widgets/rowheights.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QFileInfo>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScopedValueRollback>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QPainter>
#include <QApplication>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace zv {
namespace {

TKVRXDBGrid::CustomizeDialog& customizeDialog()
{
    static TKVRXDBGrid::CustomizeDialog dialog;
    return dialog;
}

TKVRXDBGrid::PopupHandler& popupHandler()
{
    static TKVRXDBGrid::PopupHandler handler;
    return handler;
}

bool isOldLayoutName(const QString& fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String("ini"), Qt::CaseInsensitive) == 0;
}

// Both in-cell editors are bound through a data source and a field name.
template <typename Editor>
void bindEditor(Editor& editor, data::DataSource* source, const data::Field& field)
{
    editor.setDataSource(source);
    editor.setDataField(field.name());
}

template <typename Editor>
bool editorBound(const Editor* editor, data::DataSource* source, const data::Field* field)
{
    return editor && field && editor->dataSource() == source
        && editor->dataField().compare(field->name(), Qt::CaseInsensitive) == 0;
}

// Draws the cells of a grid (and of its frozen columns) with the colours and
// fonts that the grid's cell-params handler gives them.
class CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(TKVRXDBGrid* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        if (index.model() == m_grid->model())
            initFromGridModel(*option, index);
        else
            QStyledItemDelegate::initStyleOption(option, index);
        const TKVRXDBGrid::CellParamsHandler& handler = m_grid->onGetCellParams();
        if (!handler)
            return;
        GridCellParams params;
        params.row = index.row();
        params.field = m_grid->columnField(index.column());
        params.font = option->font;
        params.highlight = option->state.testFlag(QStyle::State_Selected);
        const QPalette::ColorGroup group =
            option->state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        if (params.highlight) {
            params.textColour = option->palette.color(group, QPalette::HighlightedText);
            params.background = option->palette.color(group, QPalette::Highlight);
        } else {
            params.textColour = option->palette.color(group, QPalette::Text);
            params.background = option->backgroundBrush.style() != Qt::NoBrush
                ? option->backgroundBrush.color()
                : option->palette.color(group, QPalette::Base);
        }
        const GridCellParams given = params;
        // The handler is the program's code; a failure there must not reach
        // the view's paint event.
        if (!zv::guarded([&] { handler(params); }))
            return;
        option->font = params.font;
        if (params.highlight) {
            if (params.textColour != given.textColour)
                option->palette.setColor(QPalette::HighlightedText, params.textColour);
            if (params.background != given.background)
                option->palette.setColor(QPalette::Highlight, params.background);
        } else {
            setBrush(*option, QPalette::Text, params.textColour);
            option->backgroundBrush = params.background;
        }
    }

    // A cell of the grid's own model as the item delegate makes it, from the
    // roles that model answers (a text with its font, colour, background and
    // alignment; never an icon or a check box), except that the cell's
    // palette, which it shares with the view, is copied only for a text
    // colour that the cell draws otherwise: a copy of the whole palette for
    // every cell was a good part of drawing a screen.
    void initFromGridModel(QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        std::array<QModelRoleData, 5> roles = {QModelRoleData(Qt::FontRole), QModelRoleData(Qt::TextAlignmentRole),
                                               QModelRoleData(Qt::ForegroundRole), QModelRoleData(Qt::DisplayRole),
                                               QModelRoleData(Qt::BackgroundRole)};
        index.multiData(roles);
        const auto given = [](const QVariant& value) { return !value.isNull(); };
        const QVariant& font = roles[0].data();
        const QVariant& alignment = roles[1].data();
        const QVariant& foreground = roles[2].data();
        const QVariant& display = roles[3].data();
        if (given(font))
            setCellFont(option, qvariant_cast<QFont>(font));
        if (given(alignment))
            option.displayAlignment = Qt::Alignment(alignment.toInt());
        if (foreground.canConvert<QBrush>())
            setBrush(option, QPalette::Text, qvariant_cast<QBrush>(foreground));
        if (given(display)) {
            option.features |= QStyleOptionViewItem::HasDisplay;
            option.text = displayText(display, option.locale);
        }
        option.backgroundBrush = qvariant_cast<QBrush>(roles[4].data());
        option.styleObject = nullptr;
    }

    // The column's font over the view's. The font made last is kept and
    // given again while the fonts it was made of stay: the cells share one
    // font, whose font engine is looked up once rather than for a new copy
    // in every cell.
    void setCellFont(QStyleOptionViewItem& option, const QFont& columnFont) const
    {
        if (!m_madeFont || !same(columnFont, m_madeFont->column) || !same(option.font, m_madeFont->view))
            m_madeFont.emplace(columnFont, option.font, columnFont.resolve(option.font));
        option.font = m_madeFont->made;
        option.fontMetrics = m_madeFont->metrics;
    }

    static bool same(const QFont& a, const QFont& b) { return a.resolveMask() == b.resolveMask() && a == b; }

    // The colour group a cell is drawn with, by its state.
    static QPalette::ColorGroup drawnGroup(const QStyleOptionViewItem& cell)
    {
        QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
            group = QPalette::Inactive;
        return group;
    }

    // The brush of a role in every colour group, when the group the cell is
    // drawn with has another: the other groups' colours are not drawn, and
    // the palette is not copied for a brush it already draws.
    static void setBrush(QStyleOptionViewItem& cell, QPalette::ColorRole role, const QBrush& brush)
    {
        if (cell.palette.brush(drawnGroup(cell), role) != brush)
            cell.palette.setBrush(role, brush);
    }

    // An empty cell is drawn as its background alone. A cell whose text takes
    // one line is drawn with its text shaped once (twice when elided) and kept
    // for the next time the text is drawn in that font and width: its
    // background, then the text laid out and drawn here where the style would
    // draw it (the style lays it out three times: for its size, for eliding
    // it and for drawing it). Any other cell (wrapped, with an icon or a
    // check box, focused, edited, right to left) is drawn by the style alone. The
    // text takes the colour of the cell's palette: a style sheet rule for the
    // items themselves ("::item") would not reach it; the program has none.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QWidget* widget = cell.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        if (!plainCell(cell)) {
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        } else if (cell.text.isEmpty()) {
            painter->save();
            painter->setClipRect(cell.rect);
            drawBackground(*painter, cell, *style);
            painter->restore();
        } else if (!drawText(*painter, cell, *style)) {
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        }
    }

private:
    static bool plainCell(const QStyleOptionViewItem& cell)
    {
        constexpr auto kOwnFeatures = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator
            | QStyleOptionViewItem::HasDecoration;
        return !(cell.features & kOwnFeatures) && !(cell.state & (QStyle::State_HasFocus | QStyle::State_Editing))
            && cell.showDecorationSelected && cell.direction == Qt::LeftToRight;
    }

    // Lays the text out on one line, elided as the style elides it when it
    // does not fit (or takes it as laid out before); then draws the cell's
    // background and the text over it where the style would draw it, and
    // answers true. A text of more than one line is left to the style.
    static bool drawText(QPainter& painter, QStyleOptionViewItem& cell, const QStyle& style)
    {
        const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
        const QRect textRect = cell.rect.adjusted(margin, 0, -margin, 0);
        const grid::ShapedLine* line =
            grid::shapedLine(cell.text, cell.font, textRect.width(),
                             QStyle::visualAlignment(cell.direction, cell.displayAlignment), cell.textElideMode);
        if (!line)
            return false;
        // Centred up and down as the style centres its text block: the
        // block of the whole text, also when an elided one is drawn.
        const QRect block = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment, line->block, textRect);
        // The colour the style gives the text.
        const QColor colour = cell.palette.color(
            drawnGroup(cell), cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        painter.save();
        painter.setClipRect(cell.rect);
        drawBackground(painter, cell, style);
        painter.setPen(colour);
        line->layout.draw(&painter, QPointF(textRect.x(), block.top()));
        painter.restore();
        return true;
    }

    // The cell without its text. The Fusion style draws such a cell (no
    // icon, no check box, no focus) as its item panel alone, and so does a
    // style sheet over it (a window's style sheet; the program has no rule
    // for the items), so that the panel is drawn directly, without the style
    // laying the cell out; any other style draws the whole cell with an
    // empty text. The proxies the program wraps its style in (taller rows,
    // cached edit panels) leave the items' drawing to the style they wrap,
    // and are looked through.
    static bool panelAlone(const QStyle& style)
    {
        const auto fusion = [](const QStyle* drawing) {
            for (;;) {
                if (const auto* rows = qobject_cast<const widgets::FullHeightRowsStyle*>(drawing))
                    drawing = rows->baseStyle();
                else if (const auto* panels = qobject_cast<const widgets::CachedPanelsStyle*>(drawing))
                    drawing = panels->baseStyle();
                else
                    return qstrcmp(drawing->metaObject()->className(), "QFusionStyle") == 0;
            }
        };
        return fusion(&style)
            || (qstrcmp(style.metaObject()->className(), "QStyleSheetStyle") == 0 && fusion(QApplication::style()));
    }

    static void drawBackground(QPainter& painter, QStyleOptionViewItem& cell, const QStyle& style)
    {
        if (panelAlone(style)) {
            style.drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, &painter, cell.widget);
            return;
        }
        const QString text = std::exchange(cell.text, QString());
        style.drawControl(QStyle::CE_ItemViewItem, &cell, &painter, cell.widget);
        cell.text = text;
    }

    struct MadeFont
    {
        MadeFont(const QFont& columnFont, const QFont& viewFont, const QFont& madeFont)
            : column(columnFont)
            , view(viewFont)
            , made(madeFont)
            , metrics(madeFont)
        {}

        QFont column;
        QFont view;
        QFont made;
        QFontMetrics metrics;
    };

    TKVRXDBGrid* m_grid;
    mutable std::optional<MadeFont> m_madeFont;
};

// The grid's lines over the cells a view of the grid drew: the view draws its
// cells in the room of the lines but the lines with no pen (see the grid's
// constructor), and they are drawn here in the colour the style gives them.
void drawLinesOf(const QTableView& view, const QStyleOptionViewItem& option, const QRegion& region)
{
    if (!view.showGrid())
        return;
    const QStyle* style = view.style();
    const QColor colour = QColor::fromRgba(QRgb(style->styleHint(QStyle::SH_Table_GridLineColor, &option, &view)));
    const bool leftTop = style->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, &view) != 0;
    QPainter painter(view.viewport());
    grid::drawGridLines(view, painter, region, colour, leftTop);
}

// The view of the frozen columns, with the grid's lines drawn as the grid
// draws its own.
class FrozenView : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QTableView::paintEvent(event);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        drawLinesOf(*this, option, event->region());
    }
};

} // namespace

TKVRXDBGrid::TKVRXDBGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new grid::GridModel(this))
    , m_headerModel(new grid::HeaderModel(*m_model, this))
    , m_frozen(new FrozenView(this))
{
    m_model->setDefaultFont(grid::GridFont::fromQFont(font()));
    setModel(m_model);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setWordWrap(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    auto* cells = new CellDelegate(this);
    setItemDelegate(cells);
    // The views keep the room of their grid lines but draw them with no pen:
    // the lines are drawn after the cells (paintEvent()).
    setGridStyle(Qt::NoPen);

    // The frozen columns are a second view of the same model and selection laid
    // over the left edge; it scrolls up and down with the grid, never sideways.
    m_frozen->setModel(m_model);
    m_frozen->setItemDelegate(cells);
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(NoEditTriggers);
    m_frozen->setWordWrap(false);
    m_frozen->setGridStyle(Qt::NoPen);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->horizontalHeader()->setHighlightSections(false);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(ScrollPerPixel);
    m_frozen->hide();
    viewport()->stackUnder(m_frozen);
    // The headers show the columns through a model of their own, which leaves
    // them as they are when a new list of rows brings the same columns.
    horizontalHeader()->setModel(m_headerModel);
    m_frozen->horizontalHeader()->setModel(m_headerModel);
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);

    connect(m_model, &grid::GridModel::columnsChanged, this, &TKVRXDBGrid::applyColumns);
    // New rows, values or a scroll may bring a wider amount into view.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TKVRXDBGrid::fitNumbersLater);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TKVRXDBGrid::fitNumbersLater);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TKVRXDBGrid::fitNumbersLater);
    connect(m_model, &grid::GridModel::currentRowChanged, this, &TKVRXDBGrid::followDataSet);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TKVRXDBGrid::sectionResized);
}

TKVRXDBGrid::~TKVRXDBGrid() = default;

void TKVRXDBGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    drawLinesOf(*this, option, event->region());
}

void TKVRXDBGrid::setCustomizeDialog(CustomizeDialog dialog)
{
    customizeDialog() = std::move(dialog);
}

void TKVRXDBGrid::setPopupHandler(PopupHandler handler)
{
    popupHandler() = std::move(handler);
}

void TKVRXDBGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (popupHandler() && !m_popupMenu.isEmpty()) {
        popupHandler()(*this, event->globalPos());
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}

void TKVRXDBGrid::setColumns(const grid::GridColumns& columns)
{
    m_model->setColumns(columns);
}

data::Field* TKVRXDBGrid::selectedField() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_model->fieldAt(current.column()) : nullptr;
}

void TKVRXDBGrid::setFixedCols(int count)
{
    m_fixedCols = std::max(count, 0);
    updateFrozenView();
}

QVariant TKVRXDBGrid::valueAt(int row, const QString& fieldName) const
{
    const data::DataSet* ds = activeDataSet();
    const data::Field* field = ds ? ds->findField(fieldName) : nullptr;
    if (!field || row < 0 || row >= ds->recordCount())
        return {};
    return ds->valueAt(row, field->index());
}

void TKVRXDBGrid::setOnGetCellParams(CellParamsHandler handler)
{
    m_cellParams = std::move(handler);
    viewport()->update();
    m_frozen->viewport()->update();
}

// ---- columns and rows ---------------------------------------------------

void TKVRXDBGrid::fetchVisibleRows()
{
    data::DataSet* ds = activeDataSet();
    if (!ds)
        return;
    // The view asks for another batch while the last row it has begins inside
    // the viewport; a new list of rows starts at its top. The rows that begin
    // inside the viewport and one more are fetched, no whole batch: the view
    // then has a scroll range and asks for the next batch itself when the user
    // scrolls down.
    const int rowHeight = std::max(verticalHeader()->defaultSectionSize(), 1);
    const int wanted = (viewport()->height() + rowHeight - 1) / rowHeight + 1;
    while (!ds->allFetched() && ds->recordCount() < wanted)
        if (ds->fetchMore(wanted - ds->recordCount()) == 0)
            return;
}

void TKVRXDBGrid::applyColumns()
{
    // The headers first: the widths and the hidden columns below are theirs.
    m_headerModel->follow();
    // The columns may be others: their values are measured anew.
    m_numberWidths.clear();
    m_numberLengths.clear();
    fitNumbersLater();
    {
        const QScopedValueRollback applying(m_applying, true);
        const grid::GridColumns& all = columns();
        // A new list of rows brings the same columns: what already holds is
        // left alone, so the header is not laid out again for every column.
        for (int i = 0; i < all.size(); ++i) {
            const int width = std::max(all[i].width, leastWidth(i));
            const bool hidden = !all[i].visible;
            // A hidden column that stays hidden takes its width when it is
            // shown again.
            if (hidden ? isColumnHidden(i) : !isColumnHidden(i) && columnWidth(i) == width)
                continue;
            setColumnHidden(i, false);
            setColumnWidth(i, width);
            setColumnHidden(i, hidden);
        }
    }
    updateFrozenView();
}

int TKVRXDBGrid::leastWidth(int column) const
{
    const data::Field* field = columnField(column);
    if (!field)
        return 0;
    QString sample;
    switch (field->dataType()) {
    case data::FieldType::Date:
        sample = QStringLiteral("00.00.0000");
        break;
    case data::FieldType::Time:
        sample = QStringLiteral("00:00:00");
        break;
    case data::FieldType::DateTime:
        sample = QStringLiteral("00.00.0000 00:00:00");
        break;
    default:
        return column < m_numberWidths.size() ? m_numberWidths[column] : 0;
    }
    return cellWidth(sample, font());
}

int TKVRXDBGrid::cellWidth(const QString& text, const QFont& font) const
{
    return QFontMetrics(font, this).horizontalAdvance(text) + cellMargins();
}

int TKVRXDBGrid::cellMargins() const
{
    // The text margins a cell keeps on both sides, and the grid line.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return 2 * margin + 1;
}

void TKVRXDBGrid::fitNumbersLater()
{
    // Once the step that brought the rows is done (an export, a fill of many
    // rows), and once for all of them.
    if (m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(this, &TKVRXDBGrid::fitNumbers, Qt::QueuedConnection);
}

void TKVRXDBGrid::fitNumbers()
{
    m_fitPending = false;
    if (viewport()->height() <= 0)
        return;
    // The rows in view: a list of many rows is not read through for it.
    const int first = std::max(rowAt(0), 0);
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = m_model->rowCount() - 1;
    const int count = m_model->columnCount();
    m_numberWidths.resize(count);
    m_numberLengths.resize(count);
    m_measured.resize(count);
    QList<int> numbers;
    for (int column = 0; column < count; ++column) {
        const data::Field* field = columnField(column);
        if (!field || !data::isNumeric(field->dataType()))
            continue;
        numbers << column;
        // What was measured holds while the column's font does.
        const QFont font = m_model->fontAt(column).toQFont();
        if (m_measured[column].font != font) {
            m_measured[column].font = font;
            m_measured[column].widths.clear();
        }
    }
    if (numbers.isEmpty() || first > last)
        return;
    // Row by row: a row's values are read out once for all its columns.
    std::vector<TextWidths> widths(std::size_t(numbers.size()));
    for (int row = first; row <= last; ++row)
        for (qsizetype i = 0; i < numbers.size(); ++i)
            measureNumber(numbers[i], m_model->data(m_model->index(row, numbers[i])).toString(),
                          widths[std::size_t(i)]);
    for (const int column : numbers) {
        const int widest = m_numberWidths[column];
        if (columnWidth(column) >= widest || isColumnHidden(column))
            continue;
        // The room the values need is no width the user gave: the layout
        // keeps its own.
        const QScopedValueRollback applying(m_applying, true);
        setColumnWidth(column, widest);
        if (column < frozenCount())
            m_frozen->setColumnWidth(column, widest);
    }
}

void TKVRXDBGrid::measureNumber(int column, const QString& text, TextWidths& metrics)
{
    if (text.size() + 1 < m_numberLengths[column])
        return;
    m_numberLengths[column] = std::max(m_numberLengths[column], text.size());
    QHash<QString, int>& measured = m_measured[column].widths;
    auto known = measured.constFind(text);
    if (known == measured.constEnd()) {
        // The fonts are looked up only when a text is new to the column. A
        // cell-params handler may draw a row bold (a heading's sums).
        if (!metrics) {
            QFont plain = m_measured[column].font;
            QFont bold = plain;
            plain.setBold(false);
            bold.setBold(true);
            metrics.emplace(QFontMetrics(plain, this), QFontMetrics(bold, this));
        }
        // The texts of one list repeat; a column that meets ever new ones
        // forgets what it measured rather than growing.
        if (measured.size() >= kMeasuredTexts)
            measured.clear();
        known = measured.insert(
            text,
            std::max(metrics->first.horizontalAdvance(text), metrics->second.horizontalAdvance(text)) + cellMargins());
    }
    m_numberWidths[column] = std::max(m_numberWidths[column], *known);
}

void TKVRXDBGrid::sectionResized(int column, int, int newWidth)
{
    if (!m_applying && newWidth > 0) {
        m_model->setColumnWidth(column, newWidth);
        if (column < frozenCount())
            m_frozen->setColumnWidth(column, newWidth);
    }
    updateFrozenGeometry();
}

void TKVRXDBGrid::followDataSet()
{
    const int row = m_model->currentRow();
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The grid itself moved the record there: the selection, which may hold
    // several rows, stays as the view made it.
    if (m_moving && currentIndex().isValid() && currentIndex().row() == row)
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0) {
        // A new grid starts in the first column that scrolls, else the first shown.
        for (int i = 0; i < m_model->columnCount() && column < 0; ++i)
            if (!isColumnHidden(i) && i >= frozenCount())
                column = i;
        for (int i = 0; i < m_model->columnCount() && column < 0; ++i)
            if (!isColumnHidden(i))
                column = i;
    }
    if (column < 0)
        return;
    const QScopedValueRollback following(m_following, true);
    const auto whole = selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
        : selectionBehavior() == SelectColumns           ? QItemSelectionModel::Columns
                                                         : QItemSelectionModel::NoUpdate;
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::ClearAndSelect | whole);
}

void TKVRXDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (previous.isValid() && previous.column() != current.column())
        hideEditorOf(m_model->fieldAt(previous.column()));
    if (!m_following && current.isValid() && current.row() != m_model->currentRow()) {
        // Moving the record posts a pending edit first; when that fails the
        // grid stays on the record the data set is on.
        bool moved = false;
        {
            const QScopedValueRollback moving(m_moving, true);
            moved = zv::guarded([&] { m_model->setCurrentRow(current.row()); });
        }
        if (!moved) {
            followDataSet();
            return;
        }
    }
    placeCellEditor();
}

void TKVRXDBGrid::keyPressEvent(QKeyEvent* event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_End && modifiers == Qt::ControlModifier) {
        if (data::DataSet* ds = activeDataSet(); ds && m_keyEnd)
            zv::guarded([&] { ds->last(); });
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F2 && modifiers == Qt::NoModifier) {
        const data::Field* field = selectedField();
        QWidget* editor = boundTo(m_dateEdit, field) ? static_cast<QWidget*>(m_dateEdit)
            : boundTo(m_checkBox, field)             ? static_cast<QWidget*>(m_checkBox)
                                                     : nullptr;
        if (editor) {
            editor->setFocus(Qt::OtherFocusReason);
            event->accept();
            return;
        }
    }
    if (typeIntoEditor(event))
        return;
    QTableView::keyPressEvent(event);
}

bool TKVRXDBGrid::typeIntoEditor(QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const data::Field* field = selectedField();
    if (boundTo(m_dateEdit, field)) {
        m_dateEdit->setFocus(Qt::OtherFocusReason);
        QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), text);
        QCoreApplication::sendEvent(m_dateEdit, &typed);
        event->accept();
        return true;
    }
    if (boundTo(m_checkBox, field)) {
        m_checkBox->setFocus(Qt::OtherFocusReason);
        if (text == QLatin1String(" "))
            m_checkBox->click();
        event->accept();
        return true;
    }
    return false;
}

void TKVRXDBGrid::focusInEvent(QFocusEvent* event)
{
    // With a current cell, taking the focus changes only how the cells look:
    // the item view's own handling would repaint the whole grid, its frame,
    // header and scroll bars, which look the same with the focus or without.
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        setAttribute(Qt::WA_InputMethodEnabled, current.flags().testFlag(Qt::ItemIsEditable));
        viewport()->update();
        if (!m_frozen->isHidden())
            m_frozen->viewport()->update();
    } else {
        QTableView::focusInEvent(event);
    }
    placeCellEditor();
}

void TKVRXDBGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
    placeCellEditor();
    if (event->size().height() > event->oldSize().height())
        fitNumbersLater();
}

void TKVRXDBGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    placeCellEditor();
    if (dy != 0)
        fitNumbersLater();
}

void TKVRXDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    updateFrozenGeometry();
    placeCellEditor();
}

void TKVRXDBGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_measured.clear();
        grid::forgetShapedLines();
    }
    if (event->type() == QEvent::FontChange) {
        m_model->setDefaultFont(grid::GridFont::fromQFont(font()));
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    }
}

// ---- frozen columns -----------------------------------------------------

int TKVRXDBGrid::frozenCount() const
{
    return std::clamp(m_fixedCols, 0, std::max(m_model->columnCount() - 1, 0));
}

int TKVRXDBGrid::frozenWidth() const
{
    int width = 0;
    for (int i = 0; i < frozenCount(); ++i)
        if (!isColumnHidden(i))
            width += columnWidth(i);
    return width;
}

void TKVRXDBGrid::updateFrozenView()
{
    const grid::GridColumns& all = columns();
    for (int i = 0; i < all.size(); ++i) {
        const bool frozen = i < frozenCount() && all[i].visible;
        m_frozen->setColumnHidden(i, !frozen);
        if (frozen)
            m_frozen->setColumnWidth(i, columnWidth(i));
    }
    m_frozen->setVisible(frozenWidth() > 0);
    updateFrozenGeometry();
}

void TKVRXDBGrid::updateFrozenGeometry()
{
    if (m_frozen->isHidden())
        return;
    // The frozen columns draw their cells as the grid does, also with a
    // delegate that a form gave the grid.
    if (m_frozen->itemDelegate() != itemDelegate())
        m_frozen->setItemDelegate(itemDelegate());
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    const int left = frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    m_frozen->setGeometry(left, frameWidth(), frozenWidth(), viewport()->height() + horizontalHeader()->height());
}

void TKVRXDBGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int frozen = m_frozen->isHidden() ? 0 : frozenWidth();
    QScrollBar* sideways = horizontalScrollBar();
    if (frozen > 0 && index.column() < frozenCount()) {
        // A frozen cell is always in sight sideways: scroll only up or down.
        const int kept = sideways->value();
        QTableView::scrollTo(index, hint);
        sideways->setValue(kept);
        return;
    }
    QTableView::scrollTo(index, hint);
    const int left = visualRect(index).left();
    if (frozen > 0 && left < frozen)
        sideways->setValue(sideways->value() - (frozen - left));
}

// ---- in-cell editors ----------------------------------------------------

bool TKVRXDBGrid::boundTo(const QWidget* editor, const data::Field* field) const
{
    if (editor && editor == m_dateEdit)
        return editorBound(m_dateEdit.data(), dataSource(), field);
    if (editor && editor == m_checkBox)
        return editorBound(m_checkBox.data(), dataSource(), field);
    return false;
}

QWidget* TKVRXDBGrid::editorFor(const data::Field* field) const
{
    if (!field)
        return nullptr;
    if (m_dateEdit && field->dataType() == data::FieldType::Date)
        return m_dateEdit;
    if (m_checkBox && field->tag() == kCheckBoxTag)
        return m_checkBox;
    return nullptr;
}

QRect TKVRXDBGrid::cellRect(const QModelIndex& index) const
{
    const bool inFrozen = index.column() < frozenCount() && !m_frozen->isHidden();
    const QTableView* view = inFrozen ? m_frozen : this;
    const QRect cell = view->visualRect(index);
    QRect shown = view->viewport()->rect();
    if (!inFrozen && !m_frozen->isHidden())
        shown.setLeft(frozenWidth());
    if (!cell.intersects(shown))
        return {};
    return {view->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
}

void TKVRXDBGrid::placeCellEditor()
{
    const QModelIndex current = currentIndex();
    data::Field* field = current.isValid() ? m_model->fieldAt(current.column()) : nullptr;
    QWidget* editor = editorFor(field);
    if (!editor)
        return;
    // The editor comes up over the focused cell, and then follows it while shown.
    if (!hasFocus() && !(editor->isVisible() && boundTo(editor, field)))
        return;
    if (editor == m_dateEdit)
        bindEditor(*m_dateEdit, dataSource(), *field);
    else
        bindEditor(*m_checkBox, dataSource(), *field);
    const QRect global = cellRect(current);
    if (global.isEmpty()) {
        editor->hide();
        return;
    }
    const QWidget* parent = editor->parentWidget();
    editor->setGeometry(QRect(parent ? parent->mapFromGlobal(global.topLeft()) : global.topLeft(), global.size()));
    QPalette palette = editor->palette();
    const QColor background = current.data(Qt::BackgroundRole).value<QColor>();
    const QColor text = current.data(Qt::ForegroundRole).value<QColor>();
    for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
        palette.setColor(role, background);
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, text);
    editor->setPalette(palette);
    editor->setAutoFillBackground(true);
    editor->show();
    editor->raise();
}

void TKVRXDBGrid::hideEditorOf(const data::Field* field)
{
    if (boundTo(m_dateEdit, field))
        m_dateEdit->hide();
    else if (boundTo(m_checkBox, field))
        m_checkBox->hide();
}

// ---- layouts ------------------------------------------------------------

void TKVRXDBGrid::Customize()
{
    const CustomizeDialog& dialog = customizeDialog();
    if (!activeDataSet())
        return;
    // The fonts and widths become the columns' own, so that the dialog's copy
    // of the columns keeps them.
    grid::GridColumns pinned = columns();
    for (int i = 0; i < pinned.size(); ++i) {
        pinned[i].font = columnFont(i);
        pinned[i].titleFont = columnTitleFont(i);
    }
    if (pinned != columns())
        setColumns(pinned);
    const bool confirmed = dialog ? dialog(*this) : [this] {
        TCustomizeForm form(*this, window());
        return form.exec() == QDialog::Accepted;
    }();
    if (confirmed)
        emit customized(this);
}

grid::GridLayout TKVRXDBGrid::layout() const
{
    return {columns(), m_fixedCols};
}

void TKVRXDBGrid::applyLayout(const grid::GridLayout& layout)
{
    if (layout.columns != columns())
        setColumns(layout.columns);
    if (layout.fixedCols != m_fixedCols)
        setFixedCols(layout.fixedCols);
}

void TKVRXDBGrid::convertOldLayout(const QString& fileName)
{
    if (const auto records = grid::readOldLayoutFile(fileName)) {
        if (records->size() != columns().size())
            QFile::remove(fileName);
        else if (!records->isEmpty()) // an empty grid keeps following its data set
            setColumns(*records);
    }
    YerlesimKaydet(fileName);
}

void TKVRXDBGrid::YerlesimYukle(const QString& fileName)
{
    if (isOldLayoutName(fileName) && QFile::exists(fileName))
        convertOldLayout(fileName);
    grid::GridLayout loaded = layout();
    grid::readLayoutFile(grid::changeFileExtension(fileName, QStringLiteral(".kgr")), loaded);
    applyLayout(loaded);
}

void TKVRXDBGrid::YerlesimKaydet(const QString& fileName)
{
    if (isOldLayoutName(fileName))
        QFile::remove(fileName);
    grid::writeLayoutFile(grid::changeFileExtension(fileName, QStringLiteral(".kgr")), layout(),
                          m_model->defaultFont());
}

} // namespace zv
