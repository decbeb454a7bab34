#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Form translation from a language file. A language file (".lng", code page
// 1254, CR LF) holds one "key=translation" line per text; the key is the Turkish
// text in its escaped form (DilAnahtariYap). A key counts only right after a line
// feed, so the first line of a file is never found.
namespace zv::translation {

// The escaped form of a text: CR LF, then a lone CR, then a lone LF become "^M";
// apostrophes "^T"; "=" signs "^E"; then the first "&" is dropped.
QString DilAnahtariYap(const QString& text);
// The reverse for translations: "^M" -> CR LF, "^T" -> apostrophe, "^E" -> "=".
// The dropped "&" does not come back.
QString DilMetniCoz(const QString& text);

// Finds "LF key Ayirac" in a block of memory and answers the rest of that line.
// The search skips ahead with a table of the pattern's signs, so no index is
// built over the block.
class TBaseSearch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool CaseSensitive READ CaseSensitive WRITE setCaseSensitive)
    Q_PROPERTY(QString Pattern READ Pattern WRITE setPattern)
    Q_PROPERTY(QString DonusDegeri READ DonusDegeri)

public:
    explicit TBaseSearch(QObject* parent = nullptr);
    ~TBaseSearch() override;

    bool CaseSensitive() const { return m_caseSensitive; }
    void setCaseSensitive(bool on);

    // The text as set; the sought bytes are LF, the text and the separator.
    QString Pattern() const { return m_patternText; }
    void setPattern(const QString& text);

    // The separator after a key, "=" at first. With the zero sign a match yields
    // no translation.
    char Ayirac() const { return m_ayirac; }
    void setAyirac(char sign);

    // The result of the last Translate.
    QString DonusDegeri() const { return m_donusDegeri; }

    // Optional overrides: "name=value" lines; a non-empty value under the name of
    // a result replaces it. Not owned; nullptr for none.
    void setSList_LangCust(const QStringList* overrides) { m_overrides = overrides; }

    // The block searched: cleared, then, when `start` is given and `length` is
    // positive, that block. The memory must outlive its use.
    virtual void SetBuffer(const char* start, qsizetype length);

    // The translation of the key: the bytes after its first "LF key =" up to the
    // next CR or the end of the block. Not found: empty, or the text itself when
    // `textIfMissing` is set.
    QString Translate(const QString& text, bool textIfMissing);

    // The offset of the first occurrence of the pattern in the block.
    std::optional<qsizetype> Search();

private:
    unsigned char fold(unsigned char sign) const;
    void buildSkipTable();

    bool m_caseSensitive = true;
    char m_ayirac = '=';
    QString m_patternText;
    QByteArray m_pattern;
    QString m_donusDegeri;
    const QStringList* m_overrides = nullptr;
    std::array<unsigned char, 256> m_lower{};
    std::array<qsizetype, 256> m_skip{};
    qsizetype m_shift = 0;
    bool m_tableValid = false;
    const char* m_start = nullptr;
    qsizetype m_size = 0;
    qsizetype m_position = 0;
};

// The translator of forms: reads a language file into memory and translates the
// texts of a form and of everything it holds. The file is read whole when it is
// named, so a file changed or cut while the program runs cannot harm it.
class TFileSearch : public TBaseSearch
{
    Q_OBJECT
    Q_PROPERTY(QString Filename READ Filename WRITE SetFilename)
    Q_PROPERTY(QString About READ About)

public:
    explicit TFileSearch(QObject* parent = nullptr);
    ~TFileSearch() override;

    // The language file while its text is held; empty otherwise.
    QString Filename() const { return m_fileName; }
    // Forgets the previous file; reads the named one when it exists and holds
    // between 1 byte and 2 GB - 1. Any failure leaves no file: every lookup then
    // answers the text itself; a file that is there but cannot serve (a folder,
    // unreadable, empty) is noted as damaged (noteDamagedFile).
    void SetFilename(const QString& name);

    static QString About() { return QStringLiteral("s1.01"); }

    // Translates every object that `owner` holds (not `owner` itself): list
    // texts (combo items, grid column titles, navigator hints, tree nodes, list
    // columns, tabs of a tab bar, status text) and the form header's title as
    // they stand; captions, hints and memo texts in their escaped form. The
    // text of a data-bound memo is a record's data and stays as it is.
    void DilDosyasiYukle(QObject& owner);

private:
    void forget();

    QString m_fileName;
    QByteArray m_text;
};

} // namespace zv::translation
