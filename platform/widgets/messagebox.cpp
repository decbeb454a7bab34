#include "platform/widgets/messagebox.h"

#include "platform/widgets/activation.h"

#include <QAbstractButton>

namespace zv::widgets {
namespace {

MessageBoxPresenter& presenter()
{
    static MessageBoxPresenter installed;
    return installed;
}

void translateButtons(QMessageBox& box)
{
    static const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Ok, "Tamam"},      {QMessageBox::Yes, "Evet"},     {QMessageBox::No, "Hayır"},
        {QMessageBox::Cancel, "İptal"},  {QMessageBox::Abort, "Durdur"}, {QMessageBox::Retry, "Yeniden Dene"},
        {QMessageBox::Ignore, "Yoksay"},
    };
    for (const auto& [button, text] : texts) {
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf8(text));
    }
}

QMessageBox::StandardButton execRealBox(const MessageBoxRequest& request)
{
    QMessageBox box(request.icon, request.caption, request.text, request.buttons, request.parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    translateButtons(box);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    restoreActivation(request.parent);
    return answer;
}

} // namespace

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter replacement)
{
    return std::exchange(presenter(), std::move(replacement));
}

QMessageBox::StandardButton showMessageBox(const MessageBoxRequest& request)
{
    if (const auto& installed = presenter())
        return installed(request);
    return execRealBox(request);
}

} // namespace zv::widgets
