#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>
#include <vector>

// The line format of the login service. One request or reply is one line of
// name=value pairs joined by the two characters "^M", in code page 1254, ending
// in CR LF. Values travel as they are, without quoting or escaping.
namespace zv::login {

inline constexpr char kLineEnd[] = "\r\n";
inline const QString kPairSeparator = QStringLiteral("^M");
// The product code the program's own client sends as PROGRAM.
inline const QString kProgramCode = QStringLiteral("ZLV7");
// The login service's port when the login dialog's port box is empty.
inline constexpr quint16 kDefaultLoginPort = 3066;
// The text of SERVER_ERROR for a failed user check.
inline const QString kLoginFailedText = QStringLiteral(" Kullanıcı adı veya parolası yanlış.");

using Pairs = std::vector<std::pair<QString, QString>>;

// The line of the pairs, in their order, with its CR LF, as code page 1254 bytes.
QByteArray buildLine(const Pairs& pairs);

// A received line read as a name=value list: trailing CR and LF are removed and
// every "^M" starts a new entry.
class LineValues
{
public:
    explicit LineValues(const QString& line);
    static LineValues fromBytes(const QByteArray& bytes);

    // The text after the first "=" of the first entry whose name equals the key
    // (without regard to case); empty when there is none.
    QString value(QStringView name) const;

private:
    QStringList m_entries;
};

// The line without its trailing CR and LF characters.
QString withoutLineEnd(const QString& line);

// A character-set or collation name that may go into SQL and connection
// parameters: capital letters, digits and "_" only, and not empty.
bool isPlainDatabaseName(QStringView name);

} // namespace zv::login
