#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class TParametreEditorF;
}

// Chooses a report parameter from the report service's parameter list
// (lines "name|text").
namespace zv::reports::designer {

class TParametreEditorF : public QDialog
{
    Q_OBJECT
public:
    TParametreEditorF(const QStringList& parametreList, const QString& current,
                      const std::function<QString(const QString&)>& translate, QWidget* parent = nullptr);
    ~TParametreEditorF() override;

    // Whether the user chose (clearing included) and the chosen name.
    bool chosen() const { return m_chosen; }
    const QString& name() const { return m_name; }

    void TamamClick();
    void TemizleClick();

private:
    std::unique_ptr<Ui::TParametreEditorF> ui;
    bool m_chosen = false;
    QString m_name;
};

} // namespace zv::reports::designer
