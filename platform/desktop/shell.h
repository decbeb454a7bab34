#pragma once

#include <QString>

// The computer's name, and handing addresses, documents and programs to the
// desktop: its mail program, its web browser, its opener for a file's type.
namespace zv::desktop {

QString BilgisayarAdi();
// These two ignore failures: the desktop reports them.
void MailGonder(const QString& address);
void WebSayfasiAc(const QString& address);

// Opens a file: a program is started with the parameters (split like a command
// line), any other existing file or an address goes to the desktop's opener.
// True when it started.
bool KabukAc(const QString& file, const QString& parameters = {});
// The same without an answer.
void DosyaCalistir(const QString& file, const QString& parameters = {});

} // namespace zv::desktop
