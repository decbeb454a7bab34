#pragma once

#include "services/news/haberayar.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QHttpMultiPart;
class QObject;

// The exchange with the maker's news service: the form the program posts and
// the reply it reads back.
namespace zv::news {

inline const char* const kHaberUserAgent =
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US) AppleWebKit/534.16 (KHTML, like Gecko) "
    "Chrome/10.0.648.151 Safari/534.16";
constexpr int kHaberBaglantiSuresiMs = 30000;

using FormAlanlari = QList<QPair<QString, QString>>;

// The form fields in their order: komut, programkodu, programsurumu, haberlink
// (the MD5 digest of the state's news link), habersurum, dataversiyon.
FormAlanlari haberIstekAlanlari(const HaberAyar& ayar, const QString& programKodu, const QString& programSurumu);
// The fields as a multipart form; values in code page 1254.
std::unique_ptr<QHttpMultiPart> haberFormu(const FormAlanlari& alanlar);

// The reply's name=value lines: the text is cut at every "<br>" (and line break),
// each line trimmed, empty lines dropped.
QStringList cevapSatirlari(const QString& cevap);
// Whether a reply counts: not empty, not beginning with "ERROR", DURUM "OK".
bool cevapGecerli(const QString& cevap);
// The state after a reply that counts (nothing for one that does not): checked
// today, the reply's interval and show time, the news of the reply when it has
// news to show, otherwise the previous news.
std::optional<HaberAyar> cevabiUygula(const HaberAyar& onceki, const QString& cevap, const QDate& today);

// Whether a news address may be opened: an http or https address with a host.
bool haberAdresiAcilabilir(const QString& adres);

} // namespace zv::news
