#pragma once

#include "library/general/kvcomponentgenel.h"
#include "library/grid/celleditors.h"
#include "library/grid/gridmodel.h"
#include "library/grid/layoutfile.h"

#include <QPointer>
#include <QStatusBar>
#include <QFontMetrics>
#include <QHash>
#include <QTableView>
#include <QVector>

#include <functional>
#include <optional>
#include <utility>

namespace zv {
namespace grid {
class HeaderModel;
}

// How one cell of a data grid is drawn. A cell-params handler may change the
// font, the text colour and the background; highlight tells whether the cell is
// drawn as the selected one (its colours then start as the selection colours).
struct GridCellParams
{
    int row = -1;                 // the row drawn: its record number less one
    data::Field* field = nullptr; // the column's field; nullptr when the data set lacks it
    QFont font;
    QColor textColour;
    QColor background;
    bool highlight = false;
};

// The data grid of the list and record forms: a table view over a data source
// whose columns (field, title, font, colour, width, visibility) are the grid's
// own and can be saved to and loaded from layout files; the first fixedCols
// columns stay in place while the others scroll sideways. Rows are fetched from
// the data set as they come into view. The grid's current row is the data
// set's current record. A cell-params handler may colour cells by the values
// of their rows (valueAt()); the frozen columns draw with the grid's delegate.
//
// Optional in-cell editors: when the focused cell belongs to a date field and
// contDateEdit is set, or to a field tagged 123 and contCheckBox is set, that
// editor is bound to the field and laid over the cell. F2 moves the focus into
// it; a typed sign goes to it (a blank toggles the check box). Leaving the
// column hides it.
class TKVRXDBGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(QString about READ about WRITE setAbout)
    Q_PROPERTY(bool keyVK_END READ keyVK_END WRITE setKeyVK_END)
    Q_PROPERTY(bool azerice READ azerice WRITE setAzerice)
    Q_PROPERTY(int fixedCols READ fixedCols WRITE setFixedCols)
    Q_PROPERTY(QString PopupMenu READ popupMenu WRITE setPopupMenu)

public:
    // The field tag that gives a column the in-cell check box.
    static constexpr int kCheckBoxTag = 123;

    explicit TKVRXDBGrid(QWidget* parent = nullptr);
    ~TKVRXDBGrid() override;

    QString about() const { return QStringLiteral("s1.09"); }
    // The version text cannot be changed.
    void setAbout(const QString&) {}
    // Where exports show their progress.
    QStatusBar* statusBar() const { return m_statusBar; }
    void setStatusBar(QStatusBar* statusBar) { m_statusBar = statusBar; }
    // When false, Ctrl+End is ignored; otherwise it goes to the data set's last record.
    bool keyVK_END() const { return m_keyEnd; }
    void setKeyVK_END(bool enabled) { m_keyEnd = enabled; }
    // Exports write "~" and "!" as the Azeri letters.
    bool azerice() const { return m_azerice; }
    void setAzerice(bool azerice) { m_azerice = azerice; }
    TKvDGDateEdit* contDateEdit() const { return m_dateEdit; }
    void setContDateEdit(TKvDGDateEdit* editor) { m_dateEdit = editor; }
    TKvDGCheckBox* contCheckBox() const { return m_checkBox; }
    void setContCheckBox(TKvDGCheckBox* editor) { m_checkBox = editor; }

    data::DataSource* dataSource() const { return m_model->dataSource(); }
    void setDataSource(data::DataSource* source) { m_model->setDataSource(source); }
    // The data set while the data source is active, else nullptr.
    data::DataSet* activeDataSet() const { return m_model->activeDataSet(); }

    // Fetches from the open data set, without moving it, the rows the grid
    // shows at once, in batches as the view itself asks for them when they come
    // into view. A data set opened with its controls disabled then reaches the
    // grid with its first screen: one layout, one painting, the scroll bar
    // shown or hidden once. A failed fetch passes on.
    void fetchVisibleRows();

    // Columns in position order.
    const grid::GridColumns& columns() const { return m_model->columns(); }
    void setColumns(const grid::GridColumns& columns);
    // The shown title, the font and the title font of a column, its own or the grid's.
    QString columnTitle(int column) const { return m_model->titleAt(column); }
    grid::GridFont columnFont(int column) const { return m_model->fontAt(column); }
    grid::GridFont columnTitleFont(int column) const { return m_model->titleFontAt(column); }
    // The field of a column; nullptr when the data set lacks it.
    data::Field* columnField(int column) const { return m_model->fieldAt(column); }
    // The field of the focused column.
    data::Field* selectedField() const;

    // Columns at the left that do not scroll sideways. At least one column
    // always scrolls, whatever the count.
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int count);

    // The value of a field (by name, without regard to case) in a row of the
    // grid; an invalid value when there is no such field or row.
    QVariant valueAt(int row, const QString& fieldName) const;
    // Called for every cell drawn, to colour rows or cells by their values
    // (by the grid's own delegate: a delegate that a form sets in its place
    // does its own colouring).
    using CellParamsHandler = std::function<void(GridCellParams& params)>;
    void setOnGetCellParams(CellParamsHandler handler);
    const CellParamsHandler& onGetCellParams() const { return m_cellParams; }

    // Exports the rows (grid order, visible columns, display texts) and opens
    // the file on the desktop. Mode 1: tab-separated text stem + n + ".txt"
    // (n the first number whose file can be written) opened with the desktop's
    // program for it; mode 3: that text opened with the program "scalc" in
    // programFolder; any other mode: a workbook stem + "0.xlsx". With a status
    // bar a progress bar shows the rows as they go. The data set ends on its
    // last row; its controls and after-scroll handler are back also when the
    // export fails (the failure then passes on). Nothing without an open data set.
    void ExceleAktar(const QString& fileStem, int mode, const QString& programFolder = {});
    // Exports the rows as an HTML table into stem + ".html" and opens it.
    void HTMLyeAktar(const QString& fileStem);

    // Opens the column dialog "Tablo Özelleştirme" when the data set is open; emits customized()
    // after the dialog was confirmed.
    void Customize();
    // Loads a layout: an old ".ini" layout of that name is converted first; the
    // ".kgr" file of the name is applied. Never raises.
    void YerlesimYukle(const QString& fileName);
    // Saves the layout into the ".kgr" file of the name (an ".ini" file of that
    // name is deleted). Never raises.
    void YerlesimKaydet(const QString& fileName);

    // Translation hooks handed to the grid's dialogs.
    general::FormCevirHook onFormCevir;
    general::MesajCevirHook onMesajCevir;

    // A dialog that Customize() shows in place of the column dialog
    // (TCustomizeForm): it works on the grid given and answers true when
    // confirmed. An empty one brings the column dialog back.
    using CustomizeDialog = std::function<bool(TKVRXDBGrid& grid)>;
    static void setCustomizeDialog(CustomizeDialog dialog);

    // The name of the shared pop-up menu the grid shows ("PopupGrid" unless
    // set; empty: none). The program installs one handler that pops the named
    // menu up for a grid at a screen position.
    QString popupMenu() const { return m_popupMenu; }
    void setPopupMenu(const QString& name) { m_popupMenu = name; }
    using PopupHandler = std::function<void(TKVRXDBGrid& grid, const QPoint& globalPosition)>;
    static void setPopupHandler(PopupHandler handler);

    // The width a cell needs to show the text whole in the font: the text, the
    // cell's margins on both sides and the grid line.
    int cellWidth(const QString& text, const QFont& font) const;

signals:
    void customized(zv::TKVRXDBGrid* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Typing never moves the record; typed signs go to the in-cell editors.
    void keyboardSearch(const QString&) override {}

private:
    void applyColumns();
    // The narrowest a column shows its values whole: a date, time or moment
    // column holds one in the grid's font; a number column (an amount) the
    // widest value of the rows it has, in its font, plain or bold; any other
    // column has no least width.
    int leastWidth(int column) const;
    // The room a cell keeps beside its text: the margins on both sides and the
    // grid line.
    int cellMargins() const;
    // Widens the number columns that do not show the values of the rows in
    // view whole; the later one once the current event is done.
    void fitNumbers();
    void fitNumbersLater();
    // The plain and the bold font's metrics of a column, looked up when needed.
    using TextWidths = std::optional<std::pair<QFontMetrics, QFontMetrics>>;
    // Widens the room a number column needs for the text of one of its values.
    void measureNumber(int column, const QString& text, TextWidths& metrics);
    void sectionResized(int column, int oldWidth, int newWidth);
    void followDataSet();
    void convertOldLayout(const QString& fileName);
    grid::GridLayout layout() const;
    void applyLayout(const grid::GridLayout& layout);

    // Frozen columns.
    int frozenCount() const;
    int frozenWidth() const;
    void updateFrozenView();
    void updateFrozenGeometry();

    // In-cell editors.
    QWidget* editorFor(const data::Field* field) const;
    bool boundTo(const QWidget* editor, const data::Field* field) const;
    void placeCellEditor();
    void hideEditorOf(const data::Field* field);
    QRect cellRect(const QModelIndex& index) const;
    bool typeIntoEditor(QKeyEvent* event);

    grid::GridModel* m_model;
    grid::HeaderModel* m_headerModel;
    QTableView* m_frozen;
    QPointer<QStatusBar> m_statusBar;
    QPointer<TKvDGDateEdit> m_dateEdit;
    QPointer<TKvDGCheckBox> m_checkBox;
    CellParamsHandler m_cellParams;
    QString m_popupMenu = QStringLiteral("PopupGrid");
    int m_fixedCols = 0;
    bool m_keyEnd = true;
    bool m_azerice = false;
    // Per column the widest text of its values seen (number columns), with
    // its length in characters: a shorter text is not measured.
    QVector<int> m_numberWidths;
    QVector<qsizetype> m_numberLengths;
    // Per number column the room each text of its values needs (the widest of
    // the plain and the bold font), measured once while the column's font
    // stays: a new list of rows shows many of the texts again.
    struct MeasuredTexts
    {
        QFont font;
        QHash<QString, int> widths;
    };
    QVector<MeasuredTexts> m_measured;
    static constexpr qsizetype kMeasuredTexts = 4096;
    bool m_fitPending = false;
    bool m_applying = false;
    bool m_following = false;
    bool m_moving = false;
};

} // namespace zv
