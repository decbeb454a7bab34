#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What the version check reads and writes: the version service's reply, the
// comparison of version texts, the settings file of the automatic check and the
// addresses it may open.
namespace zv::version {

// The reply of the version service: name=value lines separated by "<br>" or by
// line breaks. Names are found without regard to case, the first one counts;
// names and values are trimmed.
struct SurumCevabi
{
    QString surum;        // SURUM
    QString downloadLink; // DOWNLOADLINK
};
SurumCevabi surumCevabiOku(const QString& reply);

// The value of the first name=value line of that name; empty when missing.
QString degerOku(const QStringList& lines, QStringView name);

// A version text as a number: every "." removed and the rest read as a decimal
// integer; 0 when that is not a number ("1.02.01" -> 10201).
qint64 surumSayisi(const QString& version);

// The settings of the automatic check, kept in guncellemeayar.ini as the lines
// OTOKONTROL ("True" or "False") and ARALIK (days between checks, 7 to 30).
struct OtomatikKontrolAyari
{
    static constexpr int kEnAz = 7;
    static constexpr int kEnCok = 30;
    bool otoKontrol = false;
    int aralik = kEnAz;
};
// Nothing when the file is missing or cannot be read.
std::optional<OtomatikKontrolAyari> otomatikKontrolOku(const QString& fileName);
// Writes the file anew (code page 1254, CR LF). Throws std::runtime_error when
// it cannot be written.
void otomatikKontrolYaz(const QString& fileName, const OtomatikKontrolAyari& ayar);

// An address the check may hand to the desktop: only a well-formed http or
// https address with a host; anything else (file:, javascript:, a program
// path) gives nothing.
std::optional<QUrl> webAdresi(const QString& text);

// The maker's update page for a running version: the keys id (empty) and surum
// (the running version from its third character on).
QUrl guncellemeSayfasi(const QString& runningVersion);

} // namespace zv::version
