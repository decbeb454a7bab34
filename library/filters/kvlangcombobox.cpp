#include "library/filters/kvlangcombobox.h"

namespace zv {

TKvLangComboBox::TKvLangComboBox(QWidget* parent)
    : QComboBox(parent)
{}

void TKvLangComboBox::addEntry(const QString& caption, const QString& code)
{
    m_fieldList.append(code);
    addItem(caption);
}

void TKvLangComboBox::clearEntries()
{
    clear();
    m_fieldList.clear();
}

QString SeciliKod(const TKvLangComboBox& combo)
{
    const int index = combo.currentIndex();
    return index >= 0 && index < combo.FieldList().size() ? combo.FieldList().at(index) : QString();
}

} // namespace zv
