#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace zv::widgets {

// Every message box of the program goes through showMessageBox(), so that the
// buttons carry Turkish texts everywhere and tests can answer a box without a
// modal loop by installing a presenter of their own.
struct MessageBoxRequest
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QWidget* parent = nullptr;
};

using MessageBoxPresenter = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

// Installs a presenter in place of the real message box and answers the one it
// replaced; an empty presenter restores the real box.
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter);

QMessageBox::StandardButton showMessageBox(const MessageBoxRequest& request);

} // namespace zv::widgets
