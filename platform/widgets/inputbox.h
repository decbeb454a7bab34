#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zv::widgets {

// Every one-line question of the program goes through showInputBox(), so that
// its buttons carry Turkish texts and tests can answer it without a modal loop.
struct InputBoxRequest
{
    QString caption;
    QString prompt;
    QString text; // the answer offered
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QWidget* parent = nullptr;
};

// The typed text after "Tamam"; nothing after "İptal" or closing the box.
using InputBoxPresenter = std::function<std::optional<QString>(const InputBoxRequest&)>;

// Installs a presenter in place of the real box and answers the one it replaced;
// an empty presenter restores the real box.
InputBoxPresenter setInputBoxPresenter(InputBoxPresenter presenter);

std::optional<QString> showInputBox(const InputBoxRequest& request);

} // namespace zv::widgets
