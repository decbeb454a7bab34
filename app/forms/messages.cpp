#include "app/forms/messages.h"

#include "app/data/formhooks.h"
#include "app/forms/pages.h"

#include "platform/core/abort.h"
#include "platform/widgets/balloonhint.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/apptitle.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QWidget>

namespace zv::forms {
namespace {

// Texts a language file may replace.
const QString kSoru = QStringLiteral("Soru");
const QString kBilgi = QStringLiteral("Bilgi");
const QString kDeleteRecord = QStringLiteral("Bu kaydi silmek istediğinizden emin misiniz?");
const QString kSaveChanges = QStringLiteral("Kayıt üzerindeki değişiklikleri kaydetmek ister misiniz?");

constexpr int kBalloonMs = 5000;

QPointer<zv::widgets::BalloonHint>& balloon()
{
    static QPointer<zv::widgets::BalloonHint> current;
    return current;
}

QString withLineBreaks(QString text)
{
    return text.replace(QStringLiteral("^M"), QStringLiteral("\n"));
}

int answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return AnswerOk;
    case QMessageBox::Cancel:
        return AnswerCancel;
    case QMessageBox::Yes:
        return AnswerYes;
    case QMessageBox::No:
        return AnswerNo;
    default:
        return AnswerNone;
    }
}

int ask(const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return answerOf(zv::widgets::showMessageBox(
        {QMessageBox::Question, kSoru, text, buttons, defaultButton, QApplication::activeWindow()}));
}

void showBalloon(const QString& text, QWidget* control, zv::widgets::BalloonSide side = zv::widgets::BalloonSide::Below)
{
    hideBalloonHint();
    // The control's window owns the hint; it goes away once it has been hidden.
    auto* hint = new zv::widgets::BalloonHint(control->window());
    QObject::connect(hint, &zv::widgets::BalloonHint::hidden, hint, &QObject::deleteLater);
    balloon() = hint;
    hint->showAt(control, kBilgi, text, kBalloonMs, control->style()->standardIcon(QStyle::SP_MessageBoxInformation),
                 side);
}

void showInformationBox(const QString& text, QWidget* control)
{
    QWidget* parent = control ? control->window() : QApplication::activeWindow();
    zv::widgets::showMessageBox({QMessageBox::Information,
                                 zv::widgets::applicationTitle() + QStringLiteral(" - ") + kBilgi, text,
                                 QMessageBox::Ok, QMessageBox::Ok, parent});
}

bool useBalloon(int messageType, const QWidget* control)
{
    return messageType != 1 && control;
}

} // namespace

int SoruSor(int kind, const QString& text)
{
    switch (kind) {
    case PlainQuestion:
        return ask(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    case DeleteQuestion:
        return ask(text.isEmpty() ? kDeleteRecord
                                  : text + QStringLiteral(" kaydını silmek istediğinizden emin misiniz?"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    case SaveQuestion:
        return ask(text.isEmpty() ? kSaveChanges
                                  : text + QStringLiteral(" kaydı üzerindeki değişiklikleri kaydetmek ister misiniz?"),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    default:
        return AnswerNone;
    }
}

int SoruMesaji(const QString& text, int extraFlags)
{
    return ask(withLineBreaks(text), QMessageBox::Yes | QMessageBox::No,
               (extraFlags & DefaultButtonNo) ? QMessageBox::No : QMessageBox::Yes);
}

void BilgiVer(const QString& text, int messageType, QWidget* control, zv::widgets::BalloonSide side)
{
    if (useBalloon(messageType, control))
        showBalloon(withLineBreaks(text), control, side);
    else
        showInformationBox(withLineBreaks(text), control);
}

void BilgiVerDur(bool condition, const QString& text, int messageType, QWidget* control)
{
    if (!condition)
        return;
    if (useBalloon(messageType, control)) {
        SekmesiniGoster(control);
        showBalloon(withLineBreaks(text), control);
    } else {
        showInformationBox(withLineBreaks(text), control);
    }
    if (control && control->isEnabled() && control->isVisibleTo(control->window()))
        control->setFocus(Qt::OtherFocusReason);
    zv::abortSilently();
}

zv::widgets::BalloonHint* currentBalloonHint()
{
    zv::widgets::BalloonHint* hint = balloon();
    return hint && hint->isVisible() ? hint : nullptr;
}

void hideBalloonHint()
{
    if (zv::widgets::BalloonHint* hint = balloon())
        hint->hide();
    balloon() = nullptr;
}

namespace {

// The messages above, as the data module asks for them.
class DataModuleMessages final : public zv::app::MesajKancasi
{
public:
    bool silmeOnayi() override { return SoruSor(DeleteQuestion) == AnswerYes; }
    void bilgiVer(const QString& text, int messageType, QWidget* control) override
    {
        BilgiVer(text, messageType, control);
    }
    void bilgiVerDur(const QString& text, int messageType, QWidget* control) override
    {
        BilgiVerDur(true, text, messageType, control);
    }
    void balonuGizle() override { hideBalloonHint(); }
};

} // namespace

void installDataModuleMessages()
{
    static DataModuleMessages messages;
    zv::app::mesajKancasi = &messages;
}

} // namespace zv::forms
