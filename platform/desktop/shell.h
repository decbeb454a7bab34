#pragma once

#include <QString>

// The computer's name, and handing addresses to the desktop's mail program and
// web browser (failures are ignored).
namespace zv::forms {

QString BilgisayarAdi();
void MailGonder(const QString& address);
void WebSayfasiAc(const QString& address);

} // namespace zv::forms
