#include "platform/widgets/inputbox.h"

#include <QInputDialog>

namespace zv::widgets {
namespace {

InputBoxPresenter& presenter()
{
    static InputBoxPresenter installed;
    return installed;
}

std::optional<QString> execRealBox(const InputBoxRequest& request)
{
    QInputDialog box(request.parent);
    box.setWindowTitle(request.caption);
    box.setLabelText(request.prompt);
    box.setTextValue(request.text);
    box.setTextEchoMode(request.echo);
    box.setOkButtonText(QStringLiteral("Tamam"));
    box.setCancelButtonText(QStringLiteral("İptal"));
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

} // namespace

InputBoxPresenter setInputBoxPresenter(InputBoxPresenter replacement)
{
    return std::exchange(presenter(), std::move(replacement));
}

std::optional<QString> showInputBox(const InputBoxRequest& request)
{
    if (const auto& installed = presenter())
        return installed(request);
    return execRealBox(request);
}

} // namespace zv::widgets
