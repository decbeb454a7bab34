#include "library/filters/kvfiltreedit.h"

#include "library/controls/buttonedit.h"
#include "platform/fb/sqllexer.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace zv {
namespace {

// The filled own condition of an edit: "%v" (without regard to case) becomes
// the typed text with its apostrophes doubled, "%c" the COLLATE clause. One
// pass, so that the typed text is never searched for markers itself.
QString fillSqlCode(const QString& code, const QString& text, const QString& collate)
{
    const QString value = fb::sqllexer::doubledQuotes(text);
    QString result;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar next = i + 1 < code.size() ? code[i + 1].toLower() : QChar();
        if (code[i] == QLatin1Char('%') && next == QLatin1Char('v')) {
            result += value;
            ++i;
        } else if (code[i] == QLatin1Char('%') && next == QLatin1Char('c')) {
            result += QStringLiteral(" COLLATE ") + collate;
            ++i;
        } else {
            result += code[i];
        }
    }
    return result;
}

QString effectiveField(const QString& argument, const QString& own)
{
    return argument.isEmpty() ? own : argument;
}

// The condition of a date, time or number filter on field with a value text
// written after the operator; the IS NULL forms take no value.
QString comparison(const QString& field, filters::TDateFilterType type, const QString& value)
{
    if (type == filters::dftIsNull)
        return QStringLiteral(" AND ") + field + QStringLiteral(" IS NULL");
    if (type == filters::dftIsNotNull)
        return QStringLiteral(" AND ") + field + QStringLiteral(" IS NOT NULL");
    return QStringLiteral(" AND ") + field + filters::dateOperator(type) + value;
}

bool isNullType(filters::TDateFilterType type)
{
    return type == filters::dftIsNull || type == filters::dftIsNotNull;
}

// Runs a form's key-press handler on a typed sign; true when it cleared the sign.
bool keyCleared(const FilterKeyPress& handler, QWidget* sender, QKeyEvent* event)
{
    if (!handler || event->text().isEmpty())
        return false;
    QChar key = event->text().at(0);
    handler(sender, key);
    return key.isNull();
}

} // namespace

// ---- edit ---------------------------------------------------------------

TKvFiltreEdit::TKvFiltreEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_syncEdit)
            m_syncEdit->setText(text);
    });
}

void TKvFiltreEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        buttonedit::pasteWithoutLineBreaks(*this);
        event->accept();
        return;
    }
    if (keyCleared(m_onKeyPress, this, event)) {
        event->accept();
        return;
    }
    if (m_fieldType == filters::ftInteger && !event->text().isEmpty()) {
        const QChar sign = event->text().at(0);
        const bool kept = (sign >= QLatin1Char('0') && sign <= QLatin1Char('9')) || event->key() == Qt::Key_Backspace
            || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || !sign.isPrint();
        if (!kept) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TKvFiltreEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (isReadOnly())
        QLineEdit::contextMenuEvent(event);
    else
        buttonedit::showContextMenu(*this, event->globalPos());
}

bool TKvFiltreEdit::DegerUygun(int length) const
{
    // A condition of the form's own SQL takes the text as it is written.
    if (!m_sqlCode.trimmed().isEmpty())
        return true;
    return filters::FiltreDegeriUygun(text(), m_separator, m_fieldType, m_filterType, length);
}

QString TKvFiltreEdit::GetFilterCode(const QString& fieldName, const QString& group) const
{
    if (m_group != group)
        return {};
    if (!m_sqlCode.trimmed().isEmpty() && !text().trimmed().isEmpty())
        return fillSqlCode(QLatin1Char(' ') + m_sqlCode, text(), m_collate);
    return filters::FiltreKoduOlustur(effectiveField(fieldName, m_fieldName), text(), m_separator, m_collate,
                                      m_fieldType, m_filterType, m_upperType);
}

// ---- combo box ----------------------------------------------------------

TKvFiltreComboBox::TKvFiltreComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // The combo box looks the finished text up among all its items with a
    // search that reads every item; the same lookup goes through an index of
    // the texts instead. Where the box's own handler cannot be taken off, it
    // stays.
    if (disconnect(lineEdit(), SIGNAL(editingFinished()), this, SLOT(_q_editingFinished()))) {
        m_texts = std::make_unique<filters::ComboTextIndex>(*this);
        connect(lineEdit(), &QLineEdit::editingFinished, this, &TKvFiltreComboBox::chooseTypedItem);
    }
}

TKvFiltreComboBox::~TKvFiltreComboBox() = default;

void TKvFiltreComboBox::chooseTypedItem()
{
    QLineEdit* line = lineEdit();
    const QString text = line ? line->text() : QString();
    if (text.isEmpty() || itemText(currentIndex()) == text)
        return;
    const QCompleter* completer = line->completer();
    // A choice being made in the completer's open list is the completer's own.
    if (completer && completer->completionMode() != QCompleter::InlineCompletion && completer->popup()->isVisible()) {
        const QAbstractItemView* popup = completer->popup();
        const QItemSelectionModel* selection = popup->selectionModel();
        if (selection && selection->selectedIndexes().contains(popup->currentIndex()))
            return;
    }
    const Qt::CaseSensitivity sensitivity =
        completer && completer->caseSensitivity() == Qt::CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const int index = m_texts->find(text, sensitivity);
    if (index < 0)
        return;
    setCurrentIndex(index);
    emit activated(index);
    emit textActivated(itemText(index));
}

void TKvFiltreComboBox::keyPressEvent(QKeyEvent* event)
{
    // A cleared box holds one blank, which is no text of the user's: the first
    // character typed takes its place instead of joining it, so that a typed
    // name is searched for as it reads and not with a blank before or after it.
    QLineEdit* line = lineEdit();
    const QString typed = event->text();
    if (line && !typed.isEmpty() && typed.front().isPrint() && !line->text().isEmpty()
        && line->text().trimmed().isEmpty())
        line->selectAll();
    QComboBox::keyPressEvent(event);
}

QString TKvFiltreComboBox::GetFilterCode(const QString& fieldName, const QString& group) const
{
    if (m_group != group)
        return {};
    if (m_sqlCode) {
        const int index = currentIndex();
        if (index < 0 || index >= m_values.size() || m_values[index].trimmed().isEmpty())
            return {};
        return QStringLiteral(" AND ") + m_values[index];
    }
    return filters::FiltreKoduOlustur(effectiveField(fieldName, m_fieldName), currentText(), m_separator, m_collate,
                                      filters::FtString, m_filterType, m_upperType);
}

// ---- radio group --------------------------------------------------------

TKvFiltreRadioGroup::TKvFiltreRadioGroup(QWidget* parent)
    : QGroupBox(parent)
    , m_buttons(new QButtonGroup(this))
{
    new QVBoxLayout(this);
}

QStringList TKvFiltreRadioGroup::Items() const
{
    QStringList items;
    for (QAbstractButton* button : m_buttons->buttons())
        items.append(button->text());
    return items;
}

void TKvFiltreRadioGroup::setItems(const QStringList& items)
{
    for (QAbstractButton* button : m_buttons->buttons()) {
        m_buttons->removeButton(button);
        delete button;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        m_buttons->addButton(button, i);
        layout()->addWidget(button);
    }
}

int TKvFiltreRadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void TKvFiltreRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // No item: every button unchecked.
    m_buttons->setExclusive(false);
    for (QAbstractButton* button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

QString TKvFiltreRadioGroup::GetFilterCode(const QString& group) const
{
    const int index = ItemIndex();
    if (m_group != group || index < 0 || index >= m_sqlValues.size() || m_sqlValues[index].trimmed().isEmpty())
        return {};
    return QStringLiteral(" AND ") + m_sqlValues[index];
}

// ---- date edit ----------------------------------------------------------

TKvFiltreDateEdit::TKvFiltreDateEdit(QWidget* parent)
    : TKvDateEdit(parent)
{}

TKvFiltreTimeEdit* TKvFiltreDateEdit::F_KvFltTimeEdit() const
{
    return qobject_cast<TKvFiltreTimeEdit*>(m_timeEdit.data());
}

void TKvFiltreDateEdit::setF_KvFltTimeEdit(TKvFiltreTimeEdit* edit)
{
    m_timeEdit = edit;
}

void TKvFiltreDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (keyCleared(m_onKeyPress, this, event)) {
        event->accept();
        return;
    }
    TKvDateEdit::keyPressEvent(event);
}

QDate TKvFiltreDateEdit::filterDate() const
{
    return dateOrNull();
}

void TKvFiltreDateEdit::setFilterDate(const QDate& date)
{
    setDateOrBlank(date);
}

QString TKvFiltreDateEdit::GetFilterCode(const QString& fieldName, const QString& timeFieldName,
                                         const QString& group) const
{
    const QString field = effectiveField(fieldName, m_fieldName);
    if (m_group != group || field.trimmed().isEmpty())
        return {};
    if (isNullType(m_filterType))
        return comparison(field, m_filterType, {});
    const QDate date = filterDate();
    if (!date.isValid())
        return {};
    const QString dateText = filters::filterDateText(date);
    const TKvFiltreTimeEdit* timeEdit = F_KvFltTimeEdit();
    if (!timeEdit || timeEdit->time() == TKvTimeEdit::emptyTime)
        return comparison(field, m_filterType, QLatin1Char('\'') + dateText + QLatin1Char('\''));
    const QString moment =
        QLatin1Char('\'') + dateText + QLatin1Char(' ') + filters::filterTimeText(timeEdit->time()) + QLatin1Char('\'');
    const QString timeField = effectiveField(timeFieldName, timeEdit->F_FieldName());
    if (timeField.trimmed().isEmpty())
        return comparison(field, m_filterType, moment);
    return QStringLiteral(" AND CAST(%1 || %2 || %3 AS TIMESTAMP)").arg(field, QStringLiteral("' '"), timeField)
        + filters::dateOperator(m_filterType) + moment;
}

// ---- number edit --------------------------------------------------------

TKvFiltreCalcEdit::TKvFiltreCalcEdit(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setButtonSymbols(NoButtons);
    setRange(-1e15, 1e15);
    setDecimals(2);
    setGroupSeparatorShown(true);
}

void TKvFiltreCalcEdit::keyPressEvent(QKeyEvent* event)
{
    if (keyCleared(m_onKeyPress, this, event)) {
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

QString TKvFiltreCalcEdit::GetFilterCode(const QString& fieldName, const QString& group) const
{
    const QString field = effectiveField(fieldName, m_fieldName);
    if (m_group != group || field.trimmed().isEmpty())
        return {};
    if (isNullType(m_filterType))
        return comparison(field, m_filterType, {});
    if (value() == 0)
        return {};
    // Comparisons always name the edit's own field.
    return comparison(m_fieldName, m_filterType, QString::number(value(), 'f', QLocale::FloatingPointShortest));
}

// ---- language combo -----------------------------------------------------

TKvFiltreLangCombo::TKvFiltreLangCombo(QWidget* parent)
    : QComboBox(parent)
{}

QString TKvFiltreLangCombo::valueLine(int index) const
{
    if (index < 0 || index >= m_values.size())
        throw std::out_of_range(QStringLiteral("Liste dizini sınırların dışında (%1)").arg(index).toStdString());
    return m_values[index];
}

QString TKvFiltreLangCombo::GetValue() const
{
    return currentIndex() < 0 ? QString() : valueLine(currentIndex());
}

void TKvFiltreLangCombo::SetValue(const QString& value, int fallbackIndex)
{
    for (int i = 0; i < m_values.size(); ++i) {
        if (m_values[i].compare(value, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return;
        }
    }
    if (fallbackIndex >= 0)
        setCurrentIndex(fallbackIndex);
}

QString TKvFiltreLangCombo::GetFilterCode(const QString& fieldName, const QString& group) const
{
    const QString field = effectiveField(fieldName, m_fieldName);
    if (field.trimmed().isEmpty() || m_group != group || currentIndex() < 0 || currentText().trimmed().isEmpty())
        return {};
    const QString value = valueLine(currentIndex());
    if (value.trimmed().isEmpty())
        return {};
    if (m_filterType == filters::dftEsit)
        return QStringLiteral(" AND ") + field + QStringLiteral(" IN(") + value + QLatin1Char(')');
    return comparison(field, m_filterType, value);
}

// ---- time edit ----------------------------------------------------------

TKvFiltreTimeEdit::TKvFiltreTimeEdit(QWidget* parent)
    : TKvTimeEdit(parent)
{}

QString TKvFiltreTimeEdit::GetFilterCode(const QString& fieldName, const QString& group) const
{
    const QString field = effectiveField(fieldName, m_fieldName);
    if (m_group != group || field.trimmed().isEmpty() || m_dateEdit)
        return {};
    if (isNullType(m_filterType))
        return comparison(field, m_filterType, {});
    if (time() == emptyTime)
        return {};
    return comparison(field, m_filterType, QLatin1Char('\'') + filters::filterTimeText(time()) + QLatin1Char('\''));
}

} // namespace zv
