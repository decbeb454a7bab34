#include "library/general/kvcomponentgenel.h"

#include "platform/text/turkish.h"
#include "platform/widgets/messagebox.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace zv::general {

QString TurkceKarakterCevir(const QString& text)
{
    return zv::text::foldTurkish(text);
}

namespace {

// The texts a translator looks up: captions (button, label, group and window
// texts), hints (tool tips) and titles.
void foldWidgetTexts(QWidget* widget)
{
    widget->setToolTip(TurkceKarakterCevir(widget->toolTip()));
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(TurkceKarakterCevir(button->text()));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(TurkceKarakterCevir(label->text()));
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(TurkceKarakterCevir(group->title()));
    if (widget->isWindow() || qobject_cast<QDockWidget*>(widget))
        widget->setWindowTitle(TurkceKarakterCevir(widget->windowTitle()));
}

} // namespace

void FormKarakterCevir(QWidget* form)
{
    if (!form)
        return;
    for (QWidget* child : form->findChildren<QWidget*>())
        foldWidgetTexts(child);
    for (QAction* action : form->findChildren<QAction*>()) {
        action->setText(TurkceKarakterCevir(action->text()));
        action->setToolTip(TurkceKarakterCevir(action->toolTip()));
    }
}

void BilgiGoster(const QString& message, const MesajCevirHook& translate, const BilgiGosterHook& show)
{
    zv::widgets::MessageBoxRequest request;
    request.icon = QMessageBox::Information;
    if (translate) {
        request.caption = translate(QStringLiteral("Bilgi"));
        request.text = translate(TurkceKarakterCevir(message));
    } else if (show) {
        show(message);
        return;
    } else {
        request.caption = QStringLiteral("Bilgi");
        request.text = message;
    }
    zv::widgets::showMessageBox(request);
}

QString MesajCevir(const QString& message, const MesajCevirHook& translate)
{
    if (translate)
        return translate(TurkceKarakterCevir(message));
    QString text = message;
    return text.replace(QStringLiteral("^M"), QStringLiteral("\r\n"));
}

QString AzericeCevir(const QString& text)
{
    QString result = text;
    result.replace(u'~', QChar(0x018F));
    result.replace(u'!', QChar(0x0259));
    return result;
}

QMessageBox::StandardButton SoruGoster(const QString& message, const QString& caption, int defaultChoice,
                                       const SoruGosterHook& ask)
{
    if (ask)
        return ask(message, caption, defaultChoice);
    zv::widgets::MessageBoxRequest request;
    request.icon = QMessageBox::Question;
    request.caption = caption;
    request.text = message;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = defaultChoice == 2 ? QMessageBox::No : QMessageBox::Yes;
    return zv::widgets::showMessageBox(request);
}

} // namespace zv::general
