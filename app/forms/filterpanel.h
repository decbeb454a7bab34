#pragma once

#include "library/filters/kvfiltreedit.h"
#include "platform/data/field.h"

#include <QFrame>
#include <QString>

class QScrollArea;
class QObject;
class QWidget;

namespace zv {
class ActionList;
class TKvLangComboBox;
} // namespace zv
namespace zv::data {
class DataSet;
class Query;
class SqlDataSet;
} // namespace zv::data

// The filter panel of the list and analysis forms: the filter codes of the
// form's filter editors joined into the list query, emptying the editors, the
// login's collation, the criterion dialog, the wait panel while a list is
// rebuilt, and the filter fields that the user adds (kept per form in
// FilterCustField.ini of the settings folder).
//
// The editors of a form are its descendant widgets of the classes
// TKvFiltreEdit, TKvFiltreComboBox, TKvFiltreRadioGroup, TKvFiltreDateEdit,
// TKvFiltreCalcEdit and TKvFiltreLangCombo, in creation order.
namespace zv::forms {

// Tags of the user-added filter fields: the group box, and its first editor.
inline constexpr int kOzelFiltreGrubuTag = 1111;
inline constexpr int kOzelFiltreEditorTag = 1112;

// The codes of the owner's editors for the empty filter group, joined by CR LF.
QString FiltreKoduTopla(const QObject& owner);
// Adds the joined codes as one more line of the list's select statement.
void FiltreUygula(data::SqlDataSet& list, const QObject& owner);
// Refuses a value typed or pasted into a filter editor of the form that its
// field of the list cannot hold (text in a number box, a text longer than
// the field), before the list is closed and asked for: the editor takes the
// focus and a data::DataError of InvalidValue (the field message) is thrown.
void FiltreDegerleriniDenetle(const QWidget& form, const data::SqlDataSet& list);
// Empties the owner's editors: edits empty, filter combos a single blank,
// radio groups their default item, dates none, numbers 0, lists their first item.
void FiltreKutulariniBosalt(QObject& owner);
// Empties the form's editors; when the form has a "SecimTAB" page, asks
// whether to drop it and frees it on Yes.
void FiltreleriTemizle(QWidget& form);
// Writes the login's collation into the owner's filter edits and combos.
void FiltreCollateAta(QObject& owner);
// Opens the criterion dialog for a customisable filter edit or combo.
void FiltreKriteriDuzenle(QWidget* control);

// The wait panel: "Lütfen Bekleyiniz..." centred on a form.
class TPanelFiltre : public QFrame
{
    Q_OBJECT

public:
    explicit TPanelFiltre(QWidget* parent = nullptr);
};

// Enables or disables the visible actions of the list.
void EylemleriEtkinlestir(ActionList* actions, bool enabled);
// Shows the wait panel "PanelFILTRE" on the form (one at most, made at the
// first wait and kept hidden between them), keeps the user's input from the
// form while the panel shows, disables the actions and paints the panel.
// Failures are swallowed.
void BeklemePaneliGoster(QWidget& form, ActionList* actions);
// Hides the wait panel (the form takes input again) and enables the actions;
// the developer's SQL button joins the status bar "StatusBar1". Failures are
// swallowed.
void BeklemePaneliKaldir(QWidget& form, ActionList* actions);

// The wait panel for as long as the object lives: a list that fails to open
// never leaves its form refusing input.
class BeklemePaneli
{
public:
    BeklemePaneli(QWidget& form, ActionList* actions);
    ~BeklemePaneli();
    BeklemePaneli(const BeklemePaneli&) = delete;
    BeklemePaneli& operator=(const BeklemePaneli&) = delete;

private:
    QWidget& m_form;
    ActionList* m_actions;
};

// A list form's filter step: behind the wait panel, the list's statement is
// set back to its base lines, the filter codes and the order are added and
// the list is opened. A failure passes on after the panel was removed.
void ListeyiFiltrele(QWidget& form, ActionList* actions, data::SqlDataSet& list, const QStringList& baseLines);

// Adds one user filter field to the scroll box: a group box titled with the
// caption, holding a text edit, two number edits or two date edits by the
// field's type (other types: the box only). Answers the group box.
QWidget* OzelFiltreKontrolEkle(const QString& title, const QString& code, data::FieldType type,
                               const FilterKeyPress& onKeyPress, QScrollArea* scrollBox);
// The user filter fields' scroll box "SCRL_OZEL" of a form; nullptr when none.
QScrollArea* ozelFiltreKutusu(const QWidget& form);
// The group boxes of the user filter fields, in their order.
QList<QWidget*> ozelFiltreGruplari(const QScrollArea& scrollBox);
// Stores the form's user filter fields in FilterCustField.ini (or, for a
// "ComboOZEL" form, its criterion in FilterCustCriter.ini). Throws
// zv::ini::IniError when the file cannot be written.
void OzelFiltreKaydet(QWidget& form);
// Rebuilds the stored user filter fields whose column the data set still has
// and the caption combo knows.
void OzelFiltreYukle(QWidget& form, const TKvLangComboBox& captions, const FilterKeyPress& onKeyPress,
                     const data::DataSet& dataSet);
// The field picker in add mode, and in remove mode.
void OzelFiltreEkleAc(data::DataSet& query, QScrollArea* scrollBox, TKvLangComboBox* captions,
                      const FilterKeyPress& onKeyPress, QWidget* form);
void OzelFiltreSilAc(QScrollArea* scrollBox);

// FilterCustField.ini and FilterCustCriter.ini in the settings folder.
QString filtreAlanDosyasi();
QString filtreKriterDosyasi();

} // namespace zv::forms
