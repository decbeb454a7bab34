#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace zv::general {

// What the reusable components share: folding Turkish letters to ASCII, the
// information box, message-text preparation and the yes/no question. Each defers
// to an optional translation hook of the calling component; without hooks the
// plain behaviour applies.

// Translates a text (given in its folded ASCII form) for display.
using MesajCevirHook = std::function<QString(const QString&)>;
// Shows a message in the caller's own way.
using BilgiGosterHook = std::function<void(const QString&)>;
// Asks a question (message, caption, default-button choice) in the caller's own way.
using SoruGosterHook = std::function<QMessageBox::StandardButton(const QString&, const QString&, int)>;
// Called with a dialog form after its texts were folded to ASCII.
using FormCevirHook = std::function<void(QWidget*)>;

// Ç Ğ Ö Ü İ Ş ç ğ ö ü ı ş become C G O U I S c g o u i s; every other sign stays.
QString TurkceKarakterCevir(const QString& text);

// Folds the window title, tool tips and titles of every child of the form (not the
// form itself) with TurkceKarakterCevir.
void FormKarakterCevir(QWidget* form);

// The information box: with a translate hook its translations of "Bilgi" and of
// the folded message; else the show hook; else a plain box captioned "Bilgi".
void BilgiGoster(const QString& message, const MesajCevirHook& translate = {}, const BilgiGosterHook& show = {});

// Without a hook every "^M" becomes a line break; with one, the hook's
// translation of the folded message.
QString MesajCevir(const QString& message, const MesajCevirHook& translate = {});

// "~" becomes Ə and "!" becomes ə.
QString AzericeCevir(const QString& text);

// A Yes/No question with the question icon; No is the default button when the
// choice is 2, else Yes. Answers Yes or No (or the hook's answer).
QMessageBox::StandardButton SoruGoster(const QString& message, const QString& caption, int defaultChoice,
                                       const SoruGosterHook& ask = {});

} // namespace zv::general
