#pragma once

#include "platform/widgets/balloonside.h"

#include <QString>

class QWidget;

namespace zv::widgets {
class BalloonHint;
}

// The standard questions and information messages of the forms, with their Turkish
// texts. Every box goes through zv::widgets::showMessageBox, so a test can answer it.
namespace zv::forms {

// The pressed button of a question.
enum Answer : int { AnswerNone = 0, AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// SoruSor kinds.
enum QuestionKind : int { PlainQuestion = 0, DeleteQuestion = 1, SaveQuestion = 2 };

// Extra box flag of SoruMesaji: No is the default button.
inline constexpr int DefaultButtonNo = 256;

// Asks a question captioned "Soru": kind 0 the text with Yes/No (Yes default);
// kind 1 a delete confirmation (No default); kind 2 the save question with
// Yes/No/Cancel (Yes default). Kinds 1 and 2 name the record when a text is given.
// Another kind shows nothing and answers AnswerNone.
int SoruSor(int kind, const QString& text = {});

// A Yes/No question captioned "Soru" whose "^M" become line breaks; the extra flags
// DefaultButtonNo make No the default.
int SoruMesaji(const QString& text, int extraFlags = 0);

// Tells the user something: "^M" become line breaks; with a message type other than
// 1 and a control, a balloon hint "Bilgi" on the control for five seconds, else a
// message box captioned with the application title, " - " and "Bilgi". The balloon
// hangs on the given side of the control where there is room, so a form can keep it
// off the boxes next to the control.
void BilgiVer(const QString& text, int messageType, QWidget* control = nullptr,
              zv::widgets::BalloonSide side = zv::widgets::BalloonSide::Below);

// The validation stop: when the condition holds, the message of BilgiVer (in the
// balloon case after bringing the control's tab page forward), the focus to the
// control and a silent abort of the running operation. Otherwise nothing.
void BilgiVerDur(bool condition, const QString& text, int messageType, QWidget* control = nullptr);

// The balloon hint shown last, while it is up; nullptr otherwise.
zv::widgets::BalloonHint* currentBalloonHint();
void hideBalloonHint();

// Hands the questions and messages above to the data module and the record
// helpers (zv::app::mesajKancasi), which cannot reach the forms themselves.
// The program calls it once when it starts.
void installDataModuleMessages();

} // namespace zv::forms
