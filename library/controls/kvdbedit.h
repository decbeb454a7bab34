#pragma once

#include "library/controls/buttonedit.h"
#include "library/controls/kvedit.h"
#include "platform/data/datasource.h"
#include "platform/data/dblineedit.h"

namespace zv {

// A field-bound line edit with a button inside its right-hand end.
class TKvDBCustomEdit : public ButtonEdit<data::DBLineEdit>
{
    Q_OBJECT
    Q_PROPERTY(int buttonWidth READ buttonWidth WRITE setButtonWidth)
public:
    explicit TKvDBCustomEdit(QWidget* parent = nullptr);
};

// The field-bound button edit whose button click is reported as btnClick.
class TKvDBBtnEdit : public TKvDBCustomEdit
{
    Q_OBJECT
    Q_PROPERTY(QString about READ about)
public:
    explicit TKvDBBtnEdit(QWidget* parent = nullptr);
    QString about() const { return QStringLiteral("s1.04"); }

signals:
    void btnClick();

protected:
    void editButtonClicked() override { emit btnClick(); }
};

// A time edit bound to a time field. It is read-only except while the data set
// edits; typing a digit (or cutting, pasting, deleting) starts the edit. An
// empty time stores NULL.
class TKvDBTimeEdit : public TKvTimeEdit
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(bool dataReadOnly READ dataReadOnly WRITE setDataReadOnly)
public:
    explicit TKvDBTimeEdit(QWidget* parent = nullptr);

    data::DataSource* dataSource() const { return m_link->dataSource(); }
    void setDataSource(data::DataSource* source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->fieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    bool dataReadOnly() const { return m_link->readOnly(); }
    void setDataReadOnly(bool readOnly) { m_link->setReadOnly(readOnly); }
    data::Field* field() const { return m_link->field(); }
    data::FieldDataLink& dataLink() { return *m_link; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void storeTime();
    bool startsEdit(const QKeyEvent* event) const;

    data::FieldDataLink* m_link;
    bool m_entering = false;
    bool m_showing = false;
};

} // namespace zv
