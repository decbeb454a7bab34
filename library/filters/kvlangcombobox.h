#pragma once

#include <QComboBox>
#include <QStringList>

namespace zv {

// A combo box whose items each carry a code: FieldList holds one code per item,
// in item order.
class TKvLangComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList FieldList READ FieldList WRITE setFieldList)
    Q_PROPERTY(QString About READ About WRITE setAbout)

public:
    explicit TKvLangComboBox(QWidget* parent = nullptr);

    const QStringList& FieldList() const { return m_fieldList; }
    QStringList& fieldList() { return m_fieldList; }
    void setFieldList(const QStringList& codes) { m_fieldList = codes; }
    QString About() const { return QStringLiteral("s1.01"); }
    void setAbout(const QString&) {}

    // Adds an item with its code.
    void addEntry(const QString& caption, const QString& code);
    // Empties the items and the codes.
    void clearEntries();
    // The position of the first item with that code, -1 when there is none.
    int indexOfCode(const QString& code) const { return int(m_fieldList.indexOf(code)); }

private:
    QStringList m_fieldList;
};

// The code of the selected item; empty when none is selected (or it has no code).
QString SeciliKod(const TKvLangComboBox& combo);

} // namespace zv
