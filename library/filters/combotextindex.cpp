#include "library/filters/combotextindex.h"

#include <QAbstractItemModel>

namespace zv::filters {
namespace {

// The text as QString::compare() without regard to case sees it: every code
// point folded on its own.
QString foldedKey(const QString& text)
{
    QString key;
    key.reserve(text.size());
    for (const char32_t point : text.toUcs4()) {
        const char32_t folded = QChar::toCaseFolded(point);
        if (QChar::requiresSurrogates(folded)) {
            key.append(QChar(QChar::highSurrogate(folded)));
            key.append(QChar(QChar::lowSurrogate(folded)));
        } else {
            key.append(QChar(char16_t(folded)));
        }
    }
    return key;
}

QString keyOf(const QString& text, Qt::CaseSensitivity sensitivity)
{
    return sensitivity == Qt::CaseSensitive ? text : foldedKey(text);
}

} // namespace

ComboTextIndex::ComboTextIndex(QComboBox& box)
    : m_box(box)
{}

ComboTextIndex::~ComboTextIndex()
{
    forget();
}

int ComboTextIndex::find(const QString& text, Qt::CaseSensitivity sensitivity)
{
    if (!m_built || m_model != m_box.model() || m_sensitivity != sensitivity || m_column != m_box.modelColumn()
        || m_root != m_box.rootModelIndex())
        build(sensitivity);
    return m_rows.value(keyOf(text, sensitivity), -1);
}

void ComboTextIndex::build(Qt::CaseSensitivity sensitivity)
{
    forget();
    QAbstractItemModel* model = m_box.model();
    m_sensitivity = sensitivity;
    m_column = m_box.modelColumn();
    m_root = m_box.rootModelIndex();
    const int rows = model ? model->rowCount(m_root) : 0;
    m_rows.reserve(rows);
    // Read from the last row up, so that a text's first row is the one kept,
    // as findText() answers it.
    for (int row = rows - 1; row >= 0; --row)
        m_rows[keyOf(model->index(row, m_column, m_root).data(Qt::DisplayRole).toString(), sensitivity)] = row;
    watch(model);
    m_built = true;
}

void ComboTextIndex::forget()
{
    for (const QMetaObject::Connection& connection : m_watching)
        QObject::disconnect(connection);
    m_watching.clear();
    m_rows.clear();
    m_built = false;
}

void ComboTextIndex::watch(QAbstractItemModel* model)
{
    m_model = model;
    if (!model)
        return;
    // Any change of the items makes the index read them again when next asked.
    const auto stale = [this] { m_built = false; };
    using M = QAbstractItemModel;
    QComboBox* box = &m_box;
    m_watching = {QObject::connect(model, &M::rowsInserted, box, stale),
                  QObject::connect(model, &M::rowsRemoved, box, stale),
                  QObject::connect(model, &M::rowsMoved, box, stale),
                  QObject::connect(model, &M::dataChanged, box, stale),
                  QObject::connect(model, &M::modelReset, box, stale),
                  QObject::connect(model, &M::layoutChanged, box, stale),
                  QObject::connect(model, &M::columnsInserted, box, stale),
                  QObject::connect(model, &M::columnsRemoved, box, stale)};
}

} // namespace zv::filters
