#include "library/translation/filesearch.h"

#include "library/controls/bididbnavigator.h"
#include "library/controls/kvformheader.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/damagedfiles.h"
#include "platform/data/dataaware.h"
#include "platform/text/cp1254.h"
#include "platform/text/turkish.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <exception>
#include <functional>
#include <limits>

namespace zv::translation {

QString DilAnahtariYap(const QString& text)
{
    QString key = text;
    key.replace(QLatin1String("\r\n"), QLatin1String("^M"));
    key.replace(u'\r', QLatin1String("^M"));
    key.replace(u'\n', QLatin1String("^M"));
    key.replace(u'\'', QLatin1String("^T"));
    key.replace(u'=', QLatin1String("^E"));
    const qsizetype ampersand = key.indexOf(u'&');
    if (ampersand >= 0)
        key.remove(ampersand, 1);
    return key;
}

QString DilMetniCoz(const QString& text)
{
    QString result = text;
    result.replace(QLatin1String("^M"), QLatin1String("\r\n"));
    result.replace(QLatin1String("^T"), QLatin1String("'"));
    result.replace(QLatin1String("^E"), QLatin1String("="));
    return result;
}

// ------------------------------------------------------------------ TBaseSearch

TBaseSearch::TBaseSearch(QObject* parent)
    : QObject(parent)
{
    // Entry b: the first byte of the Turkish lower case of the sign b.
    for (int b = 0; b < 256; ++b) {
        const QString sign = zv::text::fromCp1254(QByteArray(1, char(b)));
        const QByteArray lower = zv::text::toCp1254(zv::text::turkishLower(sign));
        m_lower[std::size_t(b)] = lower.isEmpty() ? (unsigned char)b : (unsigned char)lower.at(0);
    }
}

TBaseSearch::~TBaseSearch() = default;

void TBaseSearch::setCaseSensitive(bool on)
{
    if (on != m_caseSensitive)
        m_tableValid = false;
    m_caseSensitive = on;
}

void TBaseSearch::setPattern(const QString& text)
{
    m_patternText = text;
    m_pattern = text.isEmpty() ? QByteArray() : QByteArray(1, '\n') + zv::text::toCp1254(text) + '=';
    m_tableValid = false;
}

void TBaseSearch::setAyirac(char sign)
{
    m_ayirac = sign;
}

void TBaseSearch::SetBuffer(const char* start, qsizetype length)
{
    m_start = nullptr;
    m_size = 0;
    m_position = 0;
    if (start && length > 0) {
        m_start = start;
        m_size = length;
    }
}

unsigned char TBaseSearch::fold(unsigned char sign) const
{
    return m_caseSensitive ? sign : m_lower[sign];
}

void TBaseSearch::buildSkipTable()
{
    const qsizetype length = m_pattern.size();
    m_skip.fill(length);
    for (qsizetype j = 1; j < length; ++j)
        m_skip[fold((unsigned char)m_pattern.at(j - 1))] = length - j;
    const unsigned char last = fold((unsigned char)m_pattern.at(length - 1));
    m_shift = m_skip[last];
    // The last sign is the sentinel: only there a comparison starts.
    m_skip[last] = 0;
    m_tableValid = true;
}

std::optional<qsizetype> TBaseSearch::Search()
{
    const qsizetype length = m_pattern.size();
    if (length == 0 || !m_start || m_size < length)
        return std::nullopt;
    if (!m_tableValid)
        buildSkipTable();
    const auto* buffer = reinterpret_cast<const unsigned char*>(m_start);
    const auto* pattern = reinterpret_cast<const unsigned char*>(m_pattern.constData());
    qsizetype p = length - 1;
    while (p < m_size) {
        const qsizetype step = m_skip[fold(buffer[p])];
        if (step != 0) {
            p += step;
            continue;
        }
        const qsizetype first = p - length + 1;
        qsizetype i = 0;
        while (i < length - 1 && fold(buffer[first + i]) == fold(pattern[i]))
            ++i;
        if (i == length - 1) {
            m_position = p + 1;
            return first;
        }
        p += m_shift;
    }
    m_position = m_size;
    return std::nullopt;
}

QString TBaseSearch::Translate(const QString& text, bool textIfMissing)
{
    setPattern(text);
    m_donusDegeri.clear();
    if (const std::optional<qsizetype> found = Search(); found && m_ayirac != '\0') {
        const qsizetype begin = *found + m_pattern.size();
        qsizetype end = begin;
        while (end < m_size && m_start[end] != '\r')
            ++end;
        m_donusDegeri = zv::text::fromCp1254(QByteArray(m_start + begin, end - begin));
    }
    if (m_donusDegeri.isEmpty() && textIfMissing)
        m_donusDegeri = text;
    if (m_overrides) {
        const QString name = m_donusDegeri + u'=';
        for (const QString& line : *m_overrides) {
            if (line.startsWith(name, Qt::CaseInsensitive) && line.size() > name.size()) {
                m_donusDegeri = line.sliced(name.size());
                break;
            }
        }
    }
    return m_donusDegeri;
}

// ------------------------------------------------------------------ TFileSearch

TFileSearch::TFileSearch(QObject* parent)
    : TBaseSearch(parent)
{}

TFileSearch::~TFileSearch() = default;

void TFileSearch::forget()
{
    SetBuffer(nullptr, 0);
    m_text = QByteArray();
    m_fileName.clear();
}

void TFileSearch::SetFilename(const QString& name)
{
    forget();
    if (name.isEmpty() || !QFileInfo::exists(name))
        return;
    // A language file that is there but cannot serve is passed over: the
    // texts stay as they are, and the file is noted.
    const auto skip = [&name] { noteDamagedFile(name, QStringLiteral("okunamadı; metinler çevrilmiyor")); };
    QFile file(name);
    if (QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly))
        return skip();
    const qint64 size = file.size();
    if (size < 1 || size > qint64(std::numeric_limits<qint32>::max()) - 1)
        return skip();
    // A copy in memory, not a mapping: a mapped file cut short while the
    // program runs would kill it at the next lookup.
    QByteArray text = file.readAll();
    if (text.isEmpty() || file.error() != QFileDevice::NoError)
        return skip();
    m_text = std::move(text);
    SetBuffer(m_text.constData(), m_text.size());
    m_fileName = name;
}

namespace {

// Qt's own parts of a widget (the tab bar of a tab widget, the scroll buttons of
// a tab bar, a combo box's edit ...) are not the form's: they carry "qt_" names.
bool isQtInternal(const QObject& object)
{
    return object.objectName().startsWith(QLatin1String("qt_"));
}

// The list texts of a control, looked up as they stand. True when the object is
// one of these controls.
bool translateLists(TFileSearch& search, QObject& object)
{
    const auto look = [&search](const QString& text) {
        const QString result = search.Translate(text, true);
        return result.isEmpty() ? text : result;
    };
    if (auto* combo = qobject_cast<QComboBox*>(&object)) {
        const int selected = combo->currentIndex();
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, look(combo->itemText(i)));
        if (selected >= 0)
            combo->setCurrentIndex(selected);
        return true;
    }
    if (auto* header = qobject_cast<zv::TKVFormHeader*>(&object)) {
        if (header->title().isEmpty())
            return false;
        header->setTitle(look(header->title()));
        return true;
    }
    if (auto* grid = qobject_cast<zv::TKVRXDBGrid*>(&object)) {
        grid::GridColumns columns = grid->columns();
        for (int i = 0; i < columns.size(); ++i)
            columns[i].titleCaption = look(grid->columnTitle(i));
        grid->setColumns(columns);
        return true;
    }
    if (auto* navigator = qobject_cast<zv::TBiDiDBNavigator*>(&object)) {
        QStringList hints = navigator->hints();
        for (QString& hint : hints)
            hint = look(hint);
        navigator->setHints(hints);
        return true;
    }
    if (auto* list = qobject_cast<QTreeWidget*>(&object); list && !list->isHeaderHidden()) {
        // A list view with its column titles shown: the titles.
        QTreeWidgetItem* titles = list->headerItem();
        for (int c = 0; titles && c < titles->columnCount(); ++c)
            titles->setText(c, look(titles->text(c)));
        return true;
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(&object)) {
        const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            for (int c = 0; c < item->columnCount(); ++c)
                if (!item->text(c).isEmpty())
                    item->setText(c, look(item->text(c)));
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
        return true;
    }
    // A memo's fixed text is translated; a data-bound memo shows a record's
    // text, which is data (and writing it would start editing the record).
    const auto memoText = [&look](auto& memo) {
        if (dynamic_cast<const data::DataAware*>(&memo))
            return;
        const QString text = DilMetniCoz(look(DilAnahtariYap(memo.toPlainText())));
        if (text != memo.toPlainText())
            memo.setPlainText(text);
    };
    if (auto* memo = qobject_cast<QPlainTextEdit*>(&object)) {
        memoText(*memo);
        return true;
    }
    if (auto* memo = qobject_cast<QTextEdit*>(&object)) {
        memoText(*memo);
        return true;
    }
    if (auto* list = qobject_cast<QTableWidget*>(&object)) {
        for (int c = 0; c < list->columnCount(); ++c)
            if (QTableWidgetItem* title = list->horizontalHeaderItem(c))
                title->setText(look(title->text()));
        return true;
    }
    if (auto* tabs = qobject_cast<QTabBar*>(&object)) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, look(tabs->tabText(i)));
        return true;
    }
    if (auto* status = qobject_cast<QStatusBar*>(&object)) {
        if (!status->currentMessage().isEmpty())
            status->showMessage(look(status->currentMessage()));
        return true;
    }
    return false;
}

// Looks up an escaped text and answers the translation in its plain form.
QString translateEscaped(TFileSearch& search, const QString& text)
{
    const QString key = DilAnahtariYap(text);
    const QString result = search.Translate(key, true);
    return DilMetniCoz(result.isEmpty() ? key : result);
}

// The captions of an object (the texts a user reads on it, not its lists),
// translated in their escaped form.
void translateCaption(TFileSearch& search, QObject& object)
{
    const auto apply = [&search](const QString& text, const auto& write) {
        if (!text.isEmpty())
            write(translateEscaped(search, text));
    };
    if (auto* action = qobject_cast<QAction*>(&object)) {
        // A submenu's text is its menu's title, translated with the menu.
        if (!action->menu() && !action->isSeparator())
            apply(action->text(), [action](const QString& t) { action->setText(t); });
    } else if (auto* menu = qobject_cast<QMenu*>(&object)) {
        apply(menu->title(), [menu](const QString& t) { menu->setTitle(t); });
    } else if (auto* toolButton = qobject_cast<QToolButton*>(&object); toolButton && toolButton->defaultAction()) {
        // Its text follows its action.
    } else if (auto* button = qobject_cast<QAbstractButton*>(&object)) {
        apply(button->text(), [button](const QString& t) { button->setText(t); });
    } else if (auto* label = qobject_cast<QLabel*>(&object)) {
        apply(label->text(), [label](const QString& t) { label->setText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(&object)) {
        apply(group->title(), [group](const QString& t) { group->setTitle(t); });
    } else if (auto* pages = qobject_cast<QTabWidget*>(&object)) {
        // The captions of the pages are held by their tab widget.
        for (int i = 0; i < pages->count(); ++i)
            apply(pages->tabText(i), [pages, i](const QString& t) { pages->setTabText(i, t); });
    }
}

// The hint of an object, translated in its escaped form.
void translateHint(TFileSearch& search, QObject& object)
{
    if (auto* action = qobject_cast<QAction*>(&object)) {
        if (!action->isSeparator() && !action->toolTip().isEmpty())
            action->setToolTip(translateEscaped(search, action->toolTip()));
    } else if (auto* widget = qobject_cast<QWidget*>(&object)) {
        if (!widget->toolTip().isEmpty())
            widget->setToolTip(translateEscaped(search, widget->toolTip()));
    }
}

} // namespace

void TFileSearch::DilDosyasiYukle(QObject& owner)
{
    // Translating a control may replace parts of it (a grid's header, ...):
    // an object that went away on the way is passed over.
    QList<QPointer<QObject>> objects;
    for (QObject* object : owner.findChildren<QObject*>())
        objects.append(object);
    for (const QPointer<QObject>& object : objects) {
        if (!object || isQtInternal(*object))
            continue;
        // A failure on one object leaves the others to translate.
        try {
            translateLists(*this, *object);
        } catch (const std::exception&) {
        }
        try {
            translateCaption(*this, *object);
        } catch (const std::exception&) {
        }
        try {
            translateHint(*this, *object);
        } catch (const std::exception&) {
        }
    }
}

} // namespace zv::translation
