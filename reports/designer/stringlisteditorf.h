#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TStringListEditorF;
}

// Edits a text of several lines (a memo's lines).
namespace zv::reports::designer {

class TStringListEditorF : public QDialog
{
    Q_OBJECT
public:
    explicit TStringListEditorF(QWidget* parent = nullptr);
    ~TStringListEditorF() override;
    QString text() const;
    void setText(const QString& text);

private:
    std::unique_ptr<Ui::TStringListEditorF> ui;
};

} // namespace zv::reports::designer
