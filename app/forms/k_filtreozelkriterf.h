#pragma once

#include "library/filters/kvfiltreedit.h"
#include "platform/data/datasource.h"
#include "platform/data/memtable.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QScrollArea;

namespace Ui {
class TK_FiltreOzelKriterF;
}

namespace zv {
class TKvLangComboBox;
}

namespace zv::forms {

// "Filtre Kriter Ekle": the fields of a list that can become user filter
// fields (mode 1, "Ekle"), or the user filter fields that can be removed
// (mode 2, "Sil"), in a list sorted by caption.
class TK_FiltreOzelKriterF : public QDialog
{
    Q_OBJECT

public:
    explicit TK_FiltreOzelKriterF(QWidget* parent = nullptr);
    ~TK_FiltreOzelKriterF() override;

    // Add mode: every field of the query that is not calculated, has no user
    // filter field on the form yet and (with a caption source) is listed there.
    void AlanlariListele(data::DataSet& query, QScrollArea* scrollBox, const FilterKeyPress& onKeyPress, QWidget* form,
                         TKvLangComboBox* captions);
    // Remove mode: the user filter fields on the scroll box.
    void GruplariListele(QScrollArea* scrollBox);

    int mode() const { return m_mode; }
    data::MemTable& table() { return m_table; }
    // The action button (or a double click in the list).
    void eylem();

private:
    void fill(const QList<QStringList>& rows);

    std::unique_ptr<Ui::TK_FiltreOzelKriterF> ui;
    data::MemTable m_table;
    data::DataSource m_source{&m_table};
    int m_mode = 0;
    QPointer<QScrollArea> m_scrollBox;
    QPointer<data::DataSet> m_query;
    QPointer<QWidget> m_form;
    FilterKeyPress m_onKeyPress;
};

inline QPointer<TK_FiltreOzelKriterF> K_FiltreOzelKriterF;

} // namespace zv::forms
