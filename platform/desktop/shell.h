#pragma once

#include "platform/desktop/opener.h"

#include <QString>

// The computer's name, and handing addresses, documents and programs to the
// desktop: its mail program, its web browser, its opener for a file's type.
namespace zv::desktop {

QString BilgisayarAdi();
// An address to the desktop's mail program, a web address to its browser;
// the answer says whether one was there and started.
OpenResult MailGonder(const QString& address);
OpenResult WebSayfasiAc(const QString& address);

// Opens a file: a program is started with the parameters (split like a command
// line), any other existing file or folder or an address goes to the
// desktop's program for its type.
OpenResult KabukAc(const QString& file, const QString& parameters = {});
// The same without an answer.
void DosyaCalistir(const QString& file, const QString& parameters = {});

} // namespace zv::desktop
