#pragma once

#include <QHash>
#include <QImage>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

// The designer's property inspector: for the controls selected on the stage,
// one Turkish-labelled row per editable property that all of them have, the
// values of the first selected, and an editor over the current row that
// applies its value to every selected control.
namespace zv::reports::designer {

class TDizaynAnaF;

struct InspectorRow
{
    QString label;
    QString path; // property path ("Page.Length") or a special path ("ComponentName")
    QString type; // chooses the editor ("Boolean", "Integer", "TFont", ...)
    QString value;
};

class TInspector : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 20;
    static constexpr int LabelWidth = 100;
    static constexpr int MaxRows = 50;

    explicit TInspector(QWidget* parent = nullptr);
    ~TInspector() override;

    void setDesigner(TDizaynAnaF* designer) { m_designer = designer; }

    void DrawInspector();
    void SelectRow(int row);
    // Another selection: its rows show, with no row current and no editor open.
    void selectionChanged();
    // The selection's rows again after a move or a size change: the current
    // row's editor, when one is open, with the new value.
    void refresh();
    // Applies the value of an editor to every selected control.
    void PropEditorChange(QWidget* editor);
    void BtnEditBtnClick();
    // Whether every selected control has a property of the name (case ignored).
    bool CommonProps(const QString& name) const;

    const QList<InspectorRow>& rows() const { return m_rows; }
    int RowCount() const { return int(m_rows.size()); }
    int CurrentRow() const { return m_currentRow; }
    QWidget* EditorControl() const { return m_editor; }
    const InspectorRow* currentRowData() const;

    // The editors, by the names the inspector gives them.
    QLineEdit* Edit = nullptr;
    QDoubleSpinBox* CEdit = nullptr;
    QSpinBox* CeInteger = nullptr;
    QLineEdit* BtnEdit = nullptr;
    QComboBox* ComboBoolean = nullptr;
    QComboBox* ComboAlignment = nullptr;
    QComboBox* ComboOrientation = nullptr;
    QComboBox* ComboPaperSize = nullptr;
    QComboBox* ComboSysData = nullptr;
    QComboBox* ComboShape = nullptr;
    QComboBox* ComboBarcode = nullptr;
    QComboBox* ComboClass = nullptr;
    QComboBox* ComboBrush = nullptr;
    QComboBox* ComboPen = nullptr;

    // The value last chosen in a dialog, applied by the button edit's change.
    int PendingColor = 0;
    QFont PendingFont;
    QStringList PendingLines;
    QByteArray PendingPicture;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addRow(const QString& label, const QString& path, const QString& type, const QString& value);
    struct PlainRow;
    struct RowDialog;
    void editColour(const InspectorRow& row, const QList<QObject*>& s);
    void editFont(const InspectorRow& row, const QList<QObject*>& s);
    void editPicture(const InspectorRow& row, const QList<QObject*>& s);
    void editBinding(const InspectorRow& row, const QList<QObject*>& s);
    void editLines(const InspectorRow& row, const QList<QObject*>& s);
    void editParameter(const InspectorRow& row, const QList<QObject*>& s);
    void editPrintOption(const InspectorRow& row, const QList<QObject*>& s);
    void editInvoiceSettings(const InspectorRow& row, const QList<QObject*>& s);
    void buildRows();
    void addPageRows(const QList<QObject*>& s);
    void addBindingRows(const QObject* f);
    void addContentRows(const QList<QObject*>& s);
    void addTextPlacementRows(const QList<QObject*>& s);
    void addPrintableSizeRows(const QList<QObject*>& s);
    void addFrameRows(const QObject* f);
    void addShapeRows(const QObject* f);
    void addLinkRows(const QList<QObject*>& s);
    void addPrintRows(const QList<QObject*>& s);
    void addBarcodeSizeRows(const QObject* f);
    void addPlainRows(const QObject* first, std::initializer_list<PlainRow> rows);
    // Whether the first selected control offers the property and every selected one has it.
    bool sharedProperty(const QObject* first, const char* name) const;
    QString boolRowText(const QObject* first, const QString& path) const;
    QWidget* editorFor(const QString& type) const;
    void loadEditor(QWidget* editor, const InspectorRow& row);
    void applyText(const InspectorRow& row, const QString& text);
    void applyInteger(const InspectorRow& row, int value);
    void applyDecimal(const InspectorRow& row, double value);
    void applyIndex(QWidget* editor, const InspectorRow& row, int index);
    void applyPending(const InspectorRow& row);
    void rename(QObject* c, const QString& name);
    void bandsChanged();
    void hideEditor();
    QList<QObject*> selection() const;
    QString tr_(const QString& text) const;

    QPointer<TDizaynAnaF> m_designer;
    QList<InspectorRow> m_rows;
    int m_currentRow = 1;
    QWidget* m_editor = nullptr;
    // Barcode sizes as typed in millimetres, by control and path.
    QHash<const QObject*, QHash<QString, double>> m_typedMm;
    int m_lastMouseY = 0;
    bool m_loading = false;
};

} // namespace zv::reports::designer
