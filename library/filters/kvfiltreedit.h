#pragma once

#include "library/controls/kvdateedit.h"
#include "library/controls/kvedit.h"
#include "library/filters/combotextindex.h"
#include "library/filters/filtrekodu.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

// The filter editors of the list, search and analysis forms. Each one knows the
// field it filters and answers GetFilterCode() with the condition its input
// gives (see filtrekodu.h), but only when asked for exactly its own filter group
// (F_FiltreGrubu, compared case-sensitively): a form collects the editors of the
// empty group. A non-empty field-name argument stands in for F_FieldName.
namespace zv {

// A form's key-press handler as the filter editors call it before their own
// handling: it may change the typed sign or clear it (a null sign).
using FilterKeyPress = std::function<void(QWidget* sender, QChar& key)>;

class TKvFiltreEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString F_FieldName READ F_FieldName WRITE setF_FieldName)
    Q_PROPERTY(zv::filters::TFieldType F_FieldType READ F_FieldType WRITE setF_FieldType)
    Q_PROPERTY(zv::filters::TFilterType F_FilterType READ F_FilterType WRITE setF_FilterType)
    Q_PROPERTY(QChar F_Ayirac READ F_Ayirac WRITE setF_Ayirac)
    Q_PROPERTY(bool F_Customized READ F_Customized WRITE setF_Customized)
    Q_PROPERTY(QString F_Collate READ F_Collate WRITE setF_Collate)
    Q_PROPERTY(QString F_SQLCode READ F_SQLCode WRITE setF_SQLCode)
    Q_PROPERTY(zv::filters::TKVFSQLUpperType F_UpperType READ F_UpperType WRITE setF_UpperType)
    Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE setF_FiltreGrubu)
    Q_PROPERTY(QString About READ About WRITE setAbout)

public:
    explicit TKvFiltreEdit(QWidget* parent = nullptr);

    QString F_FieldName() const { return m_fieldName; }
    void setF_FieldName(const QString& name) { m_fieldName = name; }
    // Whether the typed text holds only values the field can hold (a field
    // of `length` characters when above zero): filters::FiltreDegeriUygun.
    bool DegerUygun(int length) const;
    filters::TFieldType F_FieldType() const { return m_fieldType; }
    void setF_FieldType(filters::TFieldType type) { m_fieldType = type; }
    filters::TFilterType F_FilterType() const { return m_filterType; }
    void setF_FilterType(filters::TFilterType type) { m_filterType = type; }
    QChar F_Ayirac() const { return m_separator; }
    void setF_Ayirac(QChar separator) { m_separator = separator; }
    bool F_Customized() const { return m_customized; }
    void setF_Customized(bool customized) { m_customized = customized; }
    QLabel* F_Label() const { return m_label; }
    void setF_Label(QLabel* label) { m_label = label; }
    QString F_Collate() const { return m_collate; }
    void setF_Collate(const QString& collate) { m_collate = collate; }
    // A condition of its own: "%v" stands for the typed text (as a string
    // literal's contents, apostrophes doubled), "%c" for " COLLATE " and F_Collate.
    QString F_SQLCode() const { return m_sqlCode; }
    void setF_SQLCode(const QString& code) { m_sqlCode = code; }
    filters::TKVFSQLUpperType F_UpperType() const { return m_upperType; }
    void setF_UpperType(filters::TKVFSQLUpperType type) { m_upperType = type; }
    QString F_FiltreGrubu() const { return m_group; }
    void setF_FiltreGrubu(const QString& group) { m_group = group; }
    // Another edit that takes this edit's text whenever it changes; forgotten
    // when it is destroyed.
    TKvFiltreEdit* SyncEdit() const { return m_syncEdit; }
    void setSyncEdit(TKvFiltreEdit* edit) { m_syncEdit = edit; }
    QString About() const { return QStringLiteral("s1.03"); }
    void setAbout(const QString&) {}
    void setOnKeyPress(FilterKeyPress handler) { m_onKeyPress = std::move(handler); }

    QString GetFilterCode(const QString& fieldName, const QString& group) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_fieldName;
    filters::TFieldType m_fieldType = filters::FtString;
    filters::TFilterType m_filterType = filters::ftEsit;
    QChar m_separator = QLatin1Char(',');
    bool m_customized = false;
    QPointer<QLabel> m_label;
    QString m_collate;
    QString m_sqlCode;
    filters::TKVFSQLUpperType m_upperType = filters::sutVTSART;
    QString m_group;
    QPointer<TKvFiltreEdit> m_syncEdit;
    FilterKeyPress m_onKeyPress;
};

class TKvFiltreComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString F_FieldName READ F_FieldName WRITE setF_FieldName)
    Q_PROPERTY(zv::filters::TFilterType F_FilterType READ F_FilterType WRITE setF_FilterType)
    Q_PROPERTY(QChar F_Ayirac READ F_Ayirac WRITE setF_Ayirac)
    Q_PROPERTY(bool F_Customized READ F_Customized WRITE setF_Customized)
    Q_PROPERTY(QString F_Collate READ F_Collate WRITE setF_Collate)
    Q_PROPERTY(bool F_SQLCode READ F_SQLCode WRITE setF_SQLCode)
    Q_PROPERTY(QStringList Values READ Values WRITE setValues)
    Q_PROPERTY(zv::filters::TKVFSQLUpperType F_UpperType READ F_UpperType WRITE setF_UpperType)
    Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE setF_FiltreGrubu)
    Q_PROPERTY(QString About READ About WRITE setAbout)

public:
    explicit TKvFiltreComboBox(QWidget* parent = nullptr);
    ~TKvFiltreComboBox() override;

    QString F_FieldName() const { return m_fieldName; }
    void setF_FieldName(const QString& name) { m_fieldName = name; }
    // Whether the typed text holds only values the field can hold (a field
    // of `length` characters when above zero): filters::FiltreDegeriUygun.
    bool DegerUygun(int length) const;
    filters::TFilterType F_FilterType() const { return m_filterType; }
    void setF_FilterType(filters::TFilterType type) { m_filterType = type; }
    QChar F_Ayirac() const { return m_separator; }
    void setF_Ayirac(QChar separator) { m_separator = separator; }
    bool F_Customized() const { return m_customized; }
    void setF_Customized(bool customized) { m_customized = customized; }
    QLabel* F_Label() const { return m_label; }
    void setF_Label(QLabel* label) { m_label = label; }
    QString F_Collate() const { return m_collate; }
    void setF_Collate(const QString& collate) { m_collate = collate; }
    // When set, the selected item's Values line is the condition itself.
    bool F_SQLCode() const { return m_sqlCode; }
    void setF_SQLCode(bool sqlCode) { m_sqlCode = sqlCode; }
    QStringList Values() const { return m_values; }
    void setValues(const QStringList& values) { m_values = values; }
    filters::TKVFSQLUpperType F_UpperType() const { return m_upperType; }
    void setF_UpperType(filters::TKVFSQLUpperType type) { m_upperType = type; }
    QString F_FiltreGrubu() const { return m_group; }
    void setF_FiltreGrubu(const QString& group) { m_group = group; }
    QString About() const { return QStringLiteral("s1.03"); }
    void setAbout(const QString&) {}

    QString GetFilterCode(const QString& fieldName, const QString& group) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // When the typed text is finished (the focus leaves the box): the item
    // of that text becomes the current one, as the combo box itself does it,
    // found through the index of the items' texts.
    void chooseTypedItem();

    std::unique_ptr<filters::ComboTextIndex> m_texts;
    QString m_fieldName;
    filters::TFilterType m_filterType = filters::ftEsit;
    QChar m_separator = QLatin1Char(',');
    bool m_customized = false;
    QPointer<QLabel> m_label;
    QString m_collate;
    bool m_sqlCode = false;
    QStringList m_values;
    filters::TKVFSQLUpperType m_upperType = filters::sutVTSART;
    QString m_group;
};

// A group of radio buttons, one per item; F_SQLValues holds the condition of
// each item (a blank line: no condition).
class TKvFiltreRadioGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(int F_DefaultIndex READ F_DefaultIndex WRITE setF_DefaultIndex)
    Q_PROPERTY(QStringList F_SQLValues READ F_SQLValues WRITE setF_SQLValues)
    Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE setF_FiltreGrubu)
    Q_PROPERTY(QString About READ About WRITE setAbout)

public:
    explicit TKvFiltreRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const;
    void setItems(const QStringList& items);
    // The checked item, -1 when none is.
    int ItemIndex() const;
    void setItemIndex(int index);
    int F_DefaultIndex() const { return m_defaultIndex; }
    void setF_DefaultIndex(int index) { m_defaultIndex = index; }
    QStringList F_SQLValues() const { return m_sqlValues; }
    void setF_SQLValues(const QStringList& values) { m_sqlValues = values; }
    QString F_FiltreGrubu() const { return m_group; }
    void setF_FiltreGrubu(const QString& group) { m_group = group; }
    QString About() const { return QStringLiteral("s1.01"); }
    void setAbout(const QString&) {}

    QString GetFilterCode(const QString& group) const;

private:
    QButtonGroup* m_buttons;
    int m_defaultIndex = -1;
    QStringList m_sqlValues;
    QString m_group;
};

class TKvFiltreTimeEdit;

// A date edit that may hold no date (shown blank); an empty box filters nothing.
class TKvFiltreDateEdit : public TKvDateEdit
{
    Q_OBJECT
    Q_PROPERTY(QString F_FieldName READ F_FieldName WRITE setF_FieldName)
    Q_PROPERTY(zv::filters::TDateFilterType F_FilterType READ F_FilterType WRITE setF_FilterType)
    Q_PROPERTY(bool F_Customized READ F_Customized WRITE setF_Customized)
    Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE setF_FiltreGrubu)
    Q_PROPERTY(QString About READ About WRITE setAbout)

public:
    explicit TKvFiltreDateEdit(QWidget* parent = nullptr);

    QString F_FieldName() const { return m_fieldName; }
    void setF_FieldName(const QString& name) { m_fieldName = name; }
    // Whether the typed text holds only values the field can hold (a field
    // of `length` characters when above zero): filters::FiltreDegeriUygun.
    bool DegerUygun(int length) const;
    filters::TDateFilterType F_FilterType() const { return m_filterType; }
    void setF_FilterType(filters::TDateFilterType type) { m_filterType = type; }
    bool F_Customized() const { return m_customized; }
    void setF_Customized(bool customized) { m_customized = customized; }
    // The time edit whose time narrows the date; forgotten when it is destroyed.
    TKvFiltreTimeEdit* F_KvFltTimeEdit() const;
    void setF_KvFltTimeEdit(TKvFiltreTimeEdit* edit);
    QString F_FiltreGrubu() const { return m_group; }
    void setF_FiltreGrubu(const QString& group) { m_group = group; }
    QString About() const { return QStringLiteral("s1.02"); }
    void setAbout(const QString&) {}

    // The date entered; a null date when there is none.
    QDate filterDate() const;
    // A null date empties the edit.
    void setFilterDate(const QDate& date);
    void clearDate() { setFilterDate({}); }

    void setOnKeyPress(FilterKeyPress handler) { m_onKeyPress = std::move(handler); }

    QString GetFilterCode(const QString& fieldName, const QString& timeFieldName, const QString& group) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_fieldName;
    filters::TDateFilterType m_filterType = filters::dftEsit;
    bool m_customized = false;
    QPointer<QObject> m_timeEdit;
    QString m_group;
    FilterKeyPress m_onKeyPress;
};

// A number edit; 0 gives no condition.
class TKvFiltreCalcEdit : public QDoubleSpinBox
{
    Q_OBJECT
    Q_PROPERTY(QString F_FieldName READ F_FieldName WRITE setF_FieldName)
    Q_PROPERTY(zv::filters::TDateFilterType F_FilterType READ F_FilterType WRITE setF_FilterType)
    Q_PROPERTY(bool F_Customized READ F_Customized WRITE setF_Customized)
    Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE setF_FiltreGrubu)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE setDisplayFormat)
    Q_PROPERTY(QString About READ About WRITE setAbout)

public:
    explicit TKvFiltreCalcEdit(QWidget* parent = nullptr);

    QString F_FieldName() const { return m_fieldName; }
    void setF_FieldName(const QString& name) { m_fieldName = name; }
    // Whether the typed text holds only values the field can hold (a field
    // of `length` characters when above zero): filters::FiltreDegeriUygun.
    bool DegerUygun(int length) const;
    filters::TDateFilterType F_FilterType() const { return m_filterType; }
    void setF_FilterType(filters::TDateFilterType type) { m_filterType = type; }
    bool F_Customized() const { return m_customized; }
    void setF_Customized(bool customized) { m_customized = customized; }
    QString F_FiltreGrubu() const { return m_group; }
    void setF_FiltreGrubu(const QString& group) { m_group = group; }
    // The display format the value is shown in when not being edited (",0.00").
    QString DisplayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    QString About() const { return QStringLiteral("s1.02"); }
    void setAbout(const QString&) {}
    void setOnKeyPress(FilterKeyPress handler) { m_onKeyPress = std::move(handler); }

    QString GetFilterCode(const QString& fieldName, const QString& group) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_fieldName;
    filters::TDateFilterType m_filterType = filters::dftEsit;
    bool m_customized = false;
    QString m_group;
    QString m_displayFormat;
    FilterKeyPress m_onKeyPress;
};

// A drop-down list whose items each carry a SQL literal in Values (a number,
// numbers separated by commas, or a quoted text).
class TKvFiltreLangCombo : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString F_FieldName READ F_FieldName WRITE setF_FieldName)
    Q_PROPERTY(zv::filters::TDateFilterType F_FilterType READ F_FilterType WRITE setF_FilterType)
    Q_PROPERTY(QStringList Values READ Values WRITE setValues)
    Q_PROPERTY(int F_ItemIndex READ F_ItemIndex WRITE setF_ItemIndex)
    Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE setF_FiltreGrubu)
    Q_PROPERTY(QString About READ About WRITE setAbout)

public:
    explicit TKvFiltreLangCombo(QWidget* parent = nullptr);

    QString F_FieldName() const { return m_fieldName; }
    void setF_FieldName(const QString& name) { m_fieldName = name; }
    // Whether the typed text holds only values the field can hold (a field
    // of `length` characters when above zero): filters::FiltreDegeriUygun.
    bool DegerUygun(int length) const;
    filters::TDateFilterType F_FilterType() const { return m_filterType; }
    void setF_FilterType(filters::TDateFilterType type) { m_filterType = type; }
    QStringList Values() const { return m_values; }
    void setValues(const QStringList& values) { m_values = values; }
    QLabel* F_Label() const { return m_label; }
    void setF_Label(QLabel* label) { m_label = label; }
    int F_ItemIndex() const { return m_itemIndex; }
    void setF_ItemIndex(int index) { m_itemIndex = index; }
    QString F_FiltreGrubu() const { return m_group; }
    void setF_FiltreGrubu(const QString& group) { m_group = group; }
    QString About() const { return QStringLiteral("s1.02"); }
    void setAbout(const QString&) {}

    // The Values line of the selected item; empty when none is selected. An
    // item without a line throws std::out_of_range.
    QString GetValue() const;
    // Selects the first item whose line equals the value without regard to
    // case; else the fallback index when it is not negative.
    void SetValue(const QString& value, int fallbackIndex);

    QString GetFilterCode(const QString& fieldName, const QString& group) const;

private:
    QString valueLine(int index) const;

    QString m_fieldName;
    filters::TDateFilterType m_filterType = filters::dftEsit;
    QStringList m_values;
    QPointer<QLabel> m_label;
    int m_itemIndex = 0;
    QString m_group;
};

class TKvFiltreTimeEdit : public TKvTimeEdit
{
    Q_OBJECT
    Q_PROPERTY(QString F_FieldName READ F_FieldName WRITE setF_FieldName)
    Q_PROPERTY(zv::filters::TDateFilterType F_FilterType READ F_FilterType WRITE setF_FilterType)
    Q_PROPERTY(bool F_Customized READ F_Customized WRITE setF_Customized)
    Q_PROPERTY(QString F_FiltreGrubu READ F_FiltreGrubu WRITE setF_FiltreGrubu)
    Q_PROPERTY(QString About READ About WRITE setAbout)

public:
    explicit TKvFiltreTimeEdit(QWidget* parent = nullptr);

    QString F_FieldName() const { return m_fieldName; }
    void setF_FieldName(const QString& name) { m_fieldName = name; }
    // Whether the typed text holds only values the field can hold (a field
    // of `length` characters when above zero): filters::FiltreDegeriUygun.
    bool DegerUygun(int length) const;
    filters::TDateFilterType F_FilterType() const { return m_filterType; }
    void setF_FilterType(filters::TDateFilterType type) { m_filterType = type; }
    bool F_Customized() const { return m_customized; }
    void setF_Customized(bool customized) { m_customized = customized; }
    // The date edit that answers for this time edit; forgotten when destroyed.
    TKvFiltreDateEdit* F_KvFltDateEdit() const { return m_dateEdit; }
    void setF_KvFltDateEdit(TKvFiltreDateEdit* edit) { m_dateEdit = edit; }
    QString F_FiltreGrubu() const { return m_group; }
    void setF_FiltreGrubu(const QString& group) { m_group = group; }
    QString About() const { return QStringLiteral("s1.02"); }
    void setAbout(const QString&) {}

    QString GetFilterCode(const QString& fieldName, const QString& group) const;

private:
    QString m_fieldName;
    filters::TDateFilterType m_filterType = filters::dftEsit;
    bool m_customized = false;
    QPointer<TKvFiltreDateEdit> m_dateEdit;
    QString m_group;
};

} // namespace zv
