#pragma once

#include "platform/text/namevaluelines.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The news state: name=value lines that keep the schedule of the news checks and
// the last news, stored in "haberayar.ini" as the Base64 text of the lines under
// an MD5 digest of that text, so that an edited or damaged file is noticed.
namespace zv::news {

inline const QString kHaberAyarBaslik = QStringLiteral("KORVEDANHABERAYAR");

class HaberAyar
{
public:
    // The default state: every line of a fresh state in its order.
    static QStringList varsayilan();

    // The state of the file: the default state when the file is missing,
    // damaged, edited or foreign.
    static HaberAyar yukle(const QString& fileName);
    // The file's two lines: the MD5 digest (upper-case hexadecimal) of the
    // second line with CR LF, and the Base64 text of the lines (each with CR
    // LF). Replaces the file once the new one is complete. Answers false when
    // the file cannot be written.
    bool kaydet(const QString& fileName) const;
    // The two lines of the file for the state's lines.
    static QByteArray dosyaIcerigi(const QStringList& lines);

    HaberAyar() = default;
    explicit HaberAyar(QStringList lines)
        : m_lines(std::move(lines))
    {}

    const QStringList& lines() const { return m_lines.lines(); }
    bool isEmpty() const { return m_lines.lines().isEmpty(); }
    // The value of the first line of the name (without regard to case); empty
    // when there is none.
    QString deger(const QString& name) const;
    bool varMi(const QString& name) const;
    // Changes the line of the name, or appends one.
    void ata(const QString& name, const QString& value);

    // The date of the last successful check; today minus 100 days when it is
    // not a valid date.
    QDate sonKontrolTarihi(const QDate& today) const;
    // Days between checks: 3 when not a number, 0 counts as 1.
    int kontrolAraligi() const;
    // The moment of the five values from `prefix`YIL to `prefix`DAKIKA; one hour
    // before now when not a valid moment or more than 24 whole hours from now.
    QDateTime zaman(const QString& prefix, const QDateTime& now) const;
    QDateTime gosterZamani(const QDateTime& now) const { return zaman(QStringLiteral("GOSTER"), now); }
    QDateTime baglantiZamani(const QDateTime& now) const { return zaman(QStringLiteral("BAGLANTI"), now); }
    // Sets the five values of the moment.
    void zamanAta(const QString& prefix, const QDateTime& moment);

private:
    text::NameValueLines m_lines;
};

// The MD5 digest of the bytes in upper-case hexadecimal.
QString md5Hex(const QByteArray& bytes);

} // namespace zv::news
