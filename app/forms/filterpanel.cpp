/*
 * Turns what the user typed into the filter editors of a form into condition lines for the list's
 * query, and reopens the list with them. ListeyiFiltrele is the main path: it checks the values,
 * puts up the wait panel, closes the list, resets its query lines, appends conditions and sorting,
 * then opens it. Editors are not registered anywhere; they are found by walking the form's
 * children, so the user's own filter fields join in as soon as they stand on the form. Those
 * fields are built from a field code and data type, and are stored and restored through ini files
 * under the form's object name. The dynamic property "Tag" links these steps, since it marks the
 * group boxes and the editor that stands for each stored field.
 */
#include "app/forms/filterpanel.h"

#include "app/forms/developer.h"
#include "app/forms/errorhandler.h"
#include "app/forms/formopen.h"
#include "app/forms/k_filtrecutomizef.h"
#include "app/forms/k_filtreozelkriterf.h"
#include "app/forms/messages.h"
#include "app/forms/sortchoices.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"
#include "library/controls/datasetaction.h"
#include "library/filters/kvlangcombobox.h"
#include "platform/data/dataerror.h"
#include "platform/data/sqldataset.h"
#include "platform/ini/inifile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zv::forms {
namespace {

// Showing and removing both find the panel by this object name, so the two must keep using the
// same one.
const QString kPanelName = QStringLiteral("PanelFILTRE");

// The user's input: the events the wait panel keeps from its form.
bool kullaniciGirdisi(QEvent::Type type)
{
    // Releases are listed beside presses, so that the form does not get half of a click or key
    // stroke. Painting, resizing, timers and the rest fall to the default and go on during the
    // wait.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Eats the user's input meant for the form or anything on it (a shortcut or
// an action counts by the widget it belongs to) while it is switched on.
// The form itself stays enabled: disabling it would repaint every control on
// it twice, greyed and back, for a wait that mostly lasts a few milliseconds.
class GirdiKesici : public QObject
{
public:
    // The parent given here is the wait panel, so the block is destroyed with it. Construction
    // alone blocks nothing; ac() does.
    GirdiKesici(QWidget& form, QObject* parent)
        : QObject(parent)
        , m_form(&form)
    {}

    // Installed on the application object, the filter sees the events of widgets, shortcuts and
    // actions alike without being set on each. Qt keeps one entry per filter object, so a repeated
    // ac() needs just one kapat().
    void ac() { qApp->installEventFilter(this); }
    void kapat() { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event type is tested before the parent walk because this runs for every event of the
        // application while the block is on.
        if (!m_form || !kullaniciGirdisi(event->type()))
            return false;
        // The nearest widget in the parent chain decides. A shortcut owned by a button on the form
        // leads to that button and is eaten. isAncestorOf() holds only within one window, so a
        // dialog opened over the form still gets its input.
        for (QObject* object = watched; object; object = object->parent())
            if (auto* widget = qobject_cast<QWidget*>(object))
                return widget == m_form || m_form->isAncestorOf(widget);
        return false;
    }

private:
    // Becomes null when the form is destroyed; the filter then lets everything pass.
    QPointer<QWidget> m_form;
};

// The input block that a wait panel carries.
GirdiKesici* girdiKesicisi(const QWidget& panel)
{
    // dynamic_cast is needed here: GirdiKesici has no Q_OBJECT macro, so qobject_cast cannot be
    // used on it.
    for (QObject* child : panel.children())
        if (auto* block = dynamic_cast<GirdiKesici*>(child))
            return block;
    return nullptr;
}

// The code of one editor for the empty group; empty for any other widget.
QString editorCode(QObject* object)
{
    const QString none;
    // The first matching type answers. A new kind of filter editor needs a branch here and another
    // in emptyEditor; without them its condition is left out of the query and clearing passes it
    // over.
    if (auto* edit = qobject_cast<TKvFiltreEdit*>(object))
        return edit->GetFilterCode(none, none);
    if (auto* combo = qobject_cast<TKvFiltreComboBox*>(object))
        return combo->GetFilterCode(none, none);
    if (auto* radio = qobject_cast<TKvFiltreRadioGroup*>(object))
        return radio->GetFilterCode(none);
    if (auto* date = qobject_cast<TKvFiltreDateEdit*>(object))
        return date->GetFilterCode(none, none, none);
    if (auto* number = qobject_cast<TKvFiltreCalcEdit*>(object))
        return number->GetFilterCode(none, none);
    if (auto* list = qobject_cast<TKvFiltreLangCombo*>(object))
        return list->GetFilterCode(none, none);
    return {};
}

// Puts one editor back to the resting value of its type; an object of another type is left alone,
// so callers can pass every child of a form.
void emptyEditor(QObject* object)
{
    if (auto* edit = qobject_cast<TKvFiltreEdit*>(object))
        edit->setText(QString());
    else if (auto* combo = qobject_cast<TKvFiltreComboBox*>(object)) {
        // The text selects the item that reads so, or none.
        combo->setCurrentIndex(combo->findText(QStringLiteral(" ")));
        // Written after the index, because changing the index of an editable combo replaces its
        // text. When no item reads as a blank, the index is -1 and this call alone supplies the
        // text.
        combo->setEditText(QStringLiteral(" "));
    } else if (auto* radio = qobject_cast<TKvFiltreRadioGroup*>(object))
        radio->setItemIndex(radio->F_DefaultIndex());
    else if (auto* date = qobject_cast<TKvFiltreDateEdit*>(object))
        date->clearDate();
    else if (auto* number = qobject_cast<TKvFiltreCalcEdit*>(object))
        number->setValue(0);
    else if (auto* list = qobject_cast<TKvFiltreLangCombo*>(object))
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

// The group box of a user filter field: its editors keep their right margin
// when it is resized. The margin is taken once the editors are placed, so a
// box made on a page that is not laid out yet (its first resize brings no
// former size) still fits its editors to the width it gets.
class OzelFiltreGrubu : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

    // Measures the gap right of the first editor, which serves for all of them since they are
    // placed with the same left edge and width. In a box 294 wide with an editor at 10 that is 260
    // wide, the gap is 24; widened to 400, the box gives its editors 366.
    void sagBoslukAl()
    {
        const QList<QWidget*> editors = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (!editors.isEmpty())
            m_sagBosluk = width() - (editors.first()->x() + editors.first()->width());
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QGroupBox::resizeEvent(event);
        // Until the margin is measured, the editors keep the geometry they were placed with.
        if (m_sagBosluk < 0)
            return;
        for (QWidget* editor : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            editor->resize(std::max(width() - editor->x() - m_sagBosluk, 20), editor->height());
    }

private:
    // -1 means not measured yet; it stays so for a box without editors.
    int m_sagBosluk = -1;
};

// Gives the layout that the group boxes stack in, making the content widget on first use. The
// layout is set before setWidget(), as QScrollArea requires, and top alignment keeps a few boxes
// from spreading over the height. The resizable setting makes the boxes follow the width of the
// scroll area, which in turn resizes their editors.
QVBoxLayout* contentLayout(QScrollArea& scrollBox)
{
    if (!scrollBox.widget()) {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->setAlignment(Qt::AlignTop);
        layout->setContentsMargins(2, 2, 2, 2);
        scrollBox.setWidget(content);
        scrollBox.setWidgetResizable(true);
    }
    auto* layout = qobject_cast<QVBoxLayout*>(scrollBox.widget()->layout());
    if (!layout) {
        layout = new QVBoxLayout(scrollBox.widget());
        layout->setAlignment(Qt::AlignTop);
    }
    return layout;
}

// HESAP.ADI becomes KvFiltre_HESAP_ADI. For the tagged editor this name, with its suffix if it has
// one, is also the key it is stored under.
QString editorName(const QString& code)
{
    return QStringLiteral("KvFiltre_") + QString(code).replace(QLatin1Char('.'), QLatin1Char('_'));
}

// Creates one editor of a user filter field. F_Customized is what FiltreKriteriDuzenle later
// tests, and a tag of kOzelFiltreEditorTag makes OzelFiltreKaydet store the editor.
template <class Editor>
Editor* placeEditor(QGroupBox& box, const QString& name, const QString& code, int top, int width, int tag)
{
    auto* editor = new Editor(&box);
    editor->setObjectName(name);
    editor->setGeometry(10, top, width, 21);
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Text, Qt::black);
    editor->setPalette(palette);
    editor->setF_FieldName(code);
    editor->setF_Customized(true);
    editor->setProperty("Tag", tag);
    editor->show();
    return editor;
}

} // namespace

// Walks the children at every depth. Each code is preceded by CR LF, so codes X and Y first give
// "\r\nX\r\nY", and mid(2) drops the leading break. With no codes the result is empty.
QString FiltreKoduTopla(const QObject& owner)
{
    QString joined;
    for (QObject* object : owner.findChildren<QObject*>()) {
        const QString code = editorCode(object);
        if (!code.isEmpty())
            joined += QStringLiteral("\r\n") + code;
    }
    return joined.mid(2);
}

// Appends all conditions as a single list entry, even when they span several lines. It does not
// take out earlier conditions, so the lines must be back at their base before it is called again.
void FiltreUygula(data::SqlDataSet& list, const QObject& owner)
{
    const QString codes = FiltreKoduTopla(owner);
    QStringList* lines = selectLinesOf(list);
    if (!codes.isEmpty() && lines)
        lines->append(codes);
}

void FiltreKutulariniBosalt(QObject& owner)
{
    for (QObject* object : owner.findChildren<QObject*>())
        emptyEditor(object);
}

// The editors are emptied before the question is asked, whatever the answer. The question concerns
// only the selection page and is skipped when there is none. The list itself is not queried again
// here.
void FiltreleriTemizle(QWidget& form)
{
    FiltreKutulariniBosalt(form);
    if (QWidget* page = form.findChild<QWidget*>(QStringLiteral("SecimTAB"))) {
        if (SoruMesaji(QStringLiteral("Seçili kayıtlar temizlensin mi ?")) == AnswerYes)
            delete page;
    }
}

// Without a collation in the session the editors keep theirs. User fields already on the form are
// reached too, and the value replaces the ServerCollate they were made with.
void FiltreCollateAta(QObject& owner)
{
    if (session::oturum().VeritabaniCollate.isEmpty())
        return;
    for (TKvFiltreEdit* edit : owner.findChildren<TKvFiltreEdit*>())
        edit->setF_Collate(session::oturum().VeritabaniCollate);
    for (TKvFiltreComboBox* combo : owner.findChildren<TKvFiltreComboBox*>())
        combo->setF_Collate(session::oturum().VeritabaniCollate);
}

// A null control or one of another type simply opens nothing, since both casts then give null.
void FiltreKriteriDuzenle(QWidget* control)
{
    const auto* edit = qobject_cast<TKvFiltreEdit*>(control);
    const auto* combo = qobject_cast<TKvFiltreComboBox*>(control);
    if ((edit && edit->F_Customized()) || (combo && combo->F_Customized()))
        DialogFormAc(K_FiltreCutomizeF, true);
}

// ---- wait panel ---------------------------------------------------------

TPanelFiltre::TPanelFiltre(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    // A child widget does not paint its own background by default; without this the form would
    // show through around the text.
    setAutoFillBackground(true);
    resize(300, 74);
    auto* label = new QLabel(QStringLiteral("Lütfen Bekleyiniz..."), this);
    label->setObjectName(QStringLiteral("LabelBekleyiniz"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(14);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

// Hidden actions are not touched. The former state is not stored: enabling switches on every
// action visible at that moment.
void EylemleriEtkinlestir(ActionList* actions, bool enabled)
{
    if (!actions)
        return;
    for (QAction* action : actions->actions())
        if (action->isVisible())
            action->setEnabled(enabled);
}

void BeklemePaneliGoster(QWidget& form, ActionList* actions)
{
    try {
        // The form's own panel: a direct child, looked for among those alone.
        // It is made once and hidden between the waits: it is not built and
        // laid out again at every filtering.
        auto* panel = form.findChild<TPanelFiltre*>(kPanelName, Qt::FindDirectChildrenOnly);
        if (!panel) {
            panel = new TPanelFiltre(&form);
            // An explicit hide keeps the panel from appearing along with the form, and makes the
            // isHidden() test below true for a new panel.
            panel->hide();
            panel->setObjectName(kPanelName);
            // As a child of the panel the block is found again by girdiKesicisi and needs no
            // deletion of its own.
            new GirdiKesici(form, panel);
        }
        // A second call while the panel is up neither moves it nor installs the block again.
        if (panel->isHidden()) {
            if (GirdiKesici* block = girdiKesicisi(*panel))
                block->ac();
            // Computed at every showing, since the form may have been resized. In a form of 800 by
            // 600 the 300 by 74 panel goes to 250, 263.
            panel->move(form.width() / 2 - panel->width() / 2, form.height() / 2 - panel->height() / 2);
            panel->show();
            panel->raise();
        }
        EylemleriEtkinlestir(actions, false);
        // Painted at once, without running other events: a click or a timer must
        // not start anything while the list is being filled. Only the panel is
        // painted; the form under it keeps its picture.
        panel->repaint();
    } catch (...) {
        // The wait panel is a courtesy; the list goes on without it.
    }
}

// Works as well when no panel was ever made: the loop finds nothing and the actions are still
// enabled.
void BeklemePaneliKaldir(QWidget& form, ActionList* actions)
{
    try {
        for (TPanelFiltre* panel : form.findChildren<TPanelFiltre*>(kPanelName, Qt::FindDirectChildrenOnly)) {
            panel->hide();
            if (GirdiKesici* block = girdiKesicisi(*panel))
                block->kapat();
        }
        EylemleriEtkinlestir(actions, true);
        if (auto* statusBar = form.findChild<QStatusBar*>(QStringLiteral("StatusBar1")))
            SqlDugmesiEkle(statusBar, nullptr, nullptr);
    } catch (...) {
        // Never leaves the list unusable: the panel, and with it the input
        // block, was taken away first.
    }
}

// Ties the wait to a scope: the panel goes away when the object does, also when the query throws.
// The form and the action list must outlive it.
BeklemePaneli::BeklemePaneli(QWidget& form, ActionList* actions)
    : m_form(form)
    , m_actions(actions)
{
    BeklemePaneliGoster(m_form, m_actions);
}

BeklemePaneli::~BeklemePaneli()
{
    // May run while an exception is being passed on; nothing may be thrown from here, and the
    // called function catches whatever arises in it.
    BeklemePaneliKaldir(m_form, m_actions);
}

namespace {

// The length of the list's text field that a filter editor compares; 0 when
// the field is not a text field of the list.
int alanUzunlugu(const data::SqlDataSet& list, const QString& alan)
{
    // Matches the whole code against the field's origin, or the part after the last dot against
    // its name, ignoring case. For HESAP.ADI, a field of origin hesap.adi fits, and so does one
    // named Adi. The first fit in field order is taken.
    for (const data::Field* field : list.fields())
        if (field->dataType() == data::FieldType::String && field->size() > 0
            && (field->origin().compare(alan, Qt::CaseInsensitive) == 0
                || field->name().compare(alan.section(QLatin1Char('.'), -1), Qt::CaseInsensitive) == 0))
            return field->size();
    return 0;
}

} // namespace

// Stops at the first text editor whose value does not suit the length of its field. Focus is set
// before throwing, so that the user is already in that editor when the error is shown.
void FiltreDegerleriniDenetle(const QWidget& form, const data::SqlDataSet& list)
{
    for (TKvFiltreEdit* edit : form.findChildren<TKvFiltreEdit*>()) {
        if (edit->DegerUygun(alanUzunlugu(list, edit->F_FieldName())))
            continue;
        edit->setFocus();
        throw data::DataError(QStringLiteral("Invalid input value for the filter ") + edit->objectName(),
                              data::DataErrorCode::InvalidValue);
    }
}

void ListeyiFiltrele(QWidget& form, ActionList* actions, data::SqlDataSet& list, const QStringList& baseLines)
{
    // Checked before the list is closed, so a refused value leaves the list open with the rows it
    // had.
    FiltreDegerleriniDenetle(form, list);
    // Lives until the function ends and so covers the opening of the list, the step that runs the
    // query.
    const BeklemePaneli wait(form, actions);
    list.close();
    // Starts from the base lines every time; otherwise the conditions of the previous filtering
    // would stay and pile up.
    if (QStringList* lines = selectLinesOf(list))
        *lines = baseLines;
    FiltreUygula(list, form);
    // Applied after the conditions, in keeping with SQL, where ORDER BY follows WHERE.
    SiralamaUygula(form, list);
    list.open();
}

// ---- user filter fields -------------------------------------------------

QString filtreAlanDosyasi()
{
    // One section per form, holding the editor name as key and the field code as value.
    return QDir(program::IniDizini()).filePath(QStringLiteral("FilterCustField.ini"));
}

// One section per form with the single key Value, the code chosen in ComboOZEL.
QString filtreKriterDosyasi()
{
    return QDir(program::IniDizini()).filePath(QStringLiteral("FilterCustCriter.ini"));
}

// Whether a form has this scroll area decides how its user filter is stored: a set of fields with
// it, one chosen criterion without it.
QScrollArea* ozelFiltreKutusu(const QWidget& form)
{
    return form.findChild<QScrollArea*>(QStringLiteral("SCRL_OZEL"));
}

// Other group boxes in the scroll area are passed over by their tag; a scroll area that has no
// content yet gives an empty list.
QList<QWidget*> ozelFiltreGruplari(const QScrollArea& scrollBox)
{
    QList<QWidget*> boxes;
    if (!scrollBox.widget())
        return boxes;
    for (QGroupBox* box : scrollBox.widget()->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
        if (box->property("Tag").toInt() == kOzelFiltreGrubuTag)
            boxes.append(box);
    return boxes;
}

// Builds a titled box with the editors that suit the data type: one for text, a pair for numbers
// and dates. A type without a branch still gets its box, without editors. Returns null only when
// there is no scroll area.
QWidget* OzelFiltreKontrolEkle(const QString& title, const QString& code, data::FieldType type,
                               const FilterKeyPress& onKeyPress, QScrollArea* scrollBox)
{
    if (!scrollBox)
        return nullptr;
    QVBoxLayout* layout = contentLayout(*scrollBox);
    auto* box = new OzelFiltreGrubu(title, scrollBox->widget());
    box->setProperty("Tag", kOzelFiltreGrubuTag);
    box->setFixedHeight(45);
    box->setStyleSheet(QStringLiteral("QGroupBox { color: #000080; font-weight: bold; }"));
    layout->addWidget(box);
    const int width = std::max(scrollBox->width() - 40, 40);
    // Sized by hand because the layout has not run yet and the margin is measured below. The
    // editors end at 10 + width, so a box of at least width + 20 leaves a margin of 10 or more. A
    // scroll area 300 wide gives editors of 260 and a box of at least 280.
    box->resize(std::max(scrollBox->viewport()->width() - 4, width + 20), box->height());
    const QString name = editorName(code);
    switch (type) {
    case data::FieldType::String: {
        auto* edit = placeEditor<TKvFiltreEdit>(*box, name, code, 15, width, kOzelFiltreEditorTag);
        edit->setF_Collate(session::oturum().ServerCollate);
        edit->setOnKeyPress(onKeyPress);
        break;
    }
    case data::FieldType::SmallInt:
    case data::FieldType::Integer:
    case data::FieldType::LargeInt:
    case data::FieldType::Float: {
        const bool fraction = type == data::FieldType::Float;
        int tag = kOzelFiltreEditorTag;
        // Both editors compare the same field, with different filter types, and their suffixes
        // keep the object names apart.
        for (const auto& [suffix, top, filter] :
             {std::tuple{"_1", 15, filters::dftBuyukEsit}, std::tuple{"_2", 38, filters::dftKucukEsit}}) {
            auto* number = placeEditor<TKvFiltreCalcEdit>(*box, name + QLatin1String(suffix), code, top, width, tag);
            number->setF_FilterType(filter);
            number->setDecimals(fraction ? 2 : 0);
            number->setDisplayFormat(fraction ? QStringLiteral(",0.00") : QString());
            // The same resting value that emptyEditor sets.
            number->setValue(0);
            number->setOnKeyPress(onKeyPress);
            // Just the first editor of the pair carries the tag. If the second did too, the field
            // would be stored twice and come back as two boxes.
            tag = 0;
        }
        // The second editor starts at 38 and is 21 high, so it ends at 59, beyond the 45 of a box
        // with one row.
        box->setFixedHeight(63);
        break;
    }
    case data::FieldType::Date: {
        int tag = kOzelFiltreEditorTag;
        for (const auto& [suffix, top, filter] :
             {std::tuple{"_1", 15, filters::dftBuyukEsit}, std::tuple{"_2", 38, filters::dftKucukEsit}}) {
            auto* date = placeEditor<TKvFiltreDateEdit>(*box, name + QLatin1String(suffix), code, top, width, tag);
            date->setF_FilterType(filter);
            date->clearDate();
            date->setOnKeyPress(onKeyPress);
            tag = 0;
        }
        box->setFixedHeight(63);
        break;
    }
    default:
        break;
    }
    // Has to follow the switch, since the margin is measured on the editors created there.
    box->sagBoslukAl();
    box->show();
    return box;
}

// Stores the user's filter for this form: the field codes when it has the scroll area, else the
// criterion chosen in ComboOZEL. The values typed into the editors are not stored.
void OzelFiltreKaydet(QWidget& form)
{
    if (ozelFiltreKutusu(form)) {
        ini::IniFile file(filtreAlanDosyasi());
        // Clears the form's old entries first, so that a field the user has removed does not
        // return at the next loading.
        file.eraseSection(form.objectName());
        for (QWidget* widget : form.findChildren<QWidget*>()) {
            const QVariant field = widget->property("F_FieldName");
            // For a number field HESAP.BORC this writes KvFiltre_HESAP_BORC_1=HESAP.BORC; the
            // editor ending in _2 has tag 0 and is passed over.
            if (widget->property("Tag").toInt() == kOzelFiltreEditorTag && field.isValid())
                file.writeString(form.objectName(), widget->objectName(), field.toString());
        }
        file.save();
        return;
    }
    auto* criterion = form.findChild<TKvLangComboBox*>(QStringLiteral("ComboOZEL"));
    // With nothing selected the file is left as it is, and the earlier choice stays stored.
    if (criterion && criterion->currentIndex() >= 0) {
        ini::IniFile file(filtreKriterDosyasi());
        file.writeString(form.objectName(), QStringLiteral("Value"), SeciliKod(*criterion));
        file.save();
    }
}

// Rebuilds what OzelFiltreKaydet stored. The file holds no data types, so they come from the data
// set, which must already have its fields. Boxes already in the scroll area are not removed, so a
// second call would add the stored ones again.
void OzelFiltreYukle(QWidget& form, const TKvLangComboBox& captions, const FilterKeyPress& onKeyPress,
                     const data::DataSet& dataSet)
{
    if (QScrollArea* scrollBox = ozelFiltreKutusu(form)) {
        const ini::IniFile file(filtreAlanDosyasi());
        for (const QString& key : file.keys(form.objectName())) {
            const QString code = file.readString(form.objectName(), key);
            // HESAP.ADI gives ADI. Without a dot indexOf() returns -1 and mid(0) keeps the whole
            // code.
            const QString column = code.mid(code.indexOf(QLatin1Char('.')) + 1);
            const data::Field* field = dataSet.findField(column);
            const int at = captions.indexOfCode(code);
            // An entry that no longer fits the list or its captions is logged and skipped, and the
            // remaining ones are still loaded. It leaves the file at the next save, which writes
            // just the editors present.
            if (!field || at < 0 || code.isEmpty()) {
                bozukDosyaGunlugeYaz(filtreAlanDosyasi(),
                                     QStringLiteral("[%1] %2=%3 tanınmadı, atlandı").arg(form.objectName(), key, code));
                continue;
            }
            OzelFiltreKontrolEkle(captions.itemText(at), code, field->dataType(), onKeyPress, scrollBox);
        }
        return;
    }
    auto* criterion = form.findChild<TKvLangComboBox*>(QStringLiteral("ComboOZEL"));
    if (!criterion)
        return;
    try {
        criterion->clearEntries();
        // Starts at 1, so the first entry of the captions is not offered as a criterion; four
        // captions give three entries.
        for (int i = 1; i < captions.count(); ++i)
            criterion->addEntry(captions.itemText(i), captions.FieldList().value(i));
        const ini::IniFile file(filtreKriterDosyasi());
        criterion->setCurrentIndex(criterion->indexOfCode(file.readString(form.objectName(), QStringLiteral("Value"))));
        // setCurrentIndex() does not emit activated, so it is emitted here to make the connected
        // code react as if the user had picked the entry. An exception thrown by a directly
        // connected slot ends in the catch below.
        emit criterion->activated(criterion->currentIndex());
    } catch (...) {
        // A criterion that cannot be restored leaves the combo as it is.
    }
}

void OzelFiltreEkleAc(data::DataSet& query, QScrollArea* scrollBox, TKvLangComboBox* captions,
                      const FilterKeyPress& onKeyPress, QWidget* form)
{
    DialogFormAc(K_FiltreOzelKriterF, false);
    if (!K_FiltreOzelKriterF)
        return;
    // Takes ownership of the dialog, so it is deleted when the function ends, also if filling or
    // running it throws. The lists must be filled before exec(), which returns only once the
    // dialog is closed.
    const std::unique_ptr<TK_FiltreOzelKriterF> picker(K_FiltreOzelKriterF.data());
    picker->AlanlariListele(query, scrollBox, onKeyPress, form, captions);
    picker->exec();
}

// The counterpart of OzelFiltreEkleAc: it uses the same dialog with the same ownership, but fills
// it from the scroll area's groups instead of the query's fields.
void OzelFiltreSilAc(QScrollArea* scrollBox)
{
    DialogFormAc(K_FiltreOzelKriterF, false);
    if (!K_FiltreOzelKriterF)
        return;
    const std::unique_ptr<TK_FiltreOzelKriterF> picker(K_FiltreOzelKriterF.data());
    picker->GruplariListele(scrollBox);
    picker->exec();
}

} // namespace zv::forms
