#include "app/settings/ayar.h"

#include "platform/desktop/wincolor.h"
#include "platform/text/integer.h"

#include <QDir>

namespace zv::settings {
namespace {

struct Declaration
{
    const char* name;
    const char* defaultValue;
    bool encode;
    const char* folder = nullptr; // the default is this folder below the user's home
};

// Folders named after the program, below the user's home (the database folder
// is kept for the file's sake only; the backup folder is the backup target
// until the user chooses one).
QString programFolder(const char* name)
{
    return QDir::homePath() + QStringLiteral("/Zelvanor/") + QLatin1String(name) + u'/';
}

constexpr Declaration kAyar[] = {
    {"ServerClient", "True", false},
    {"ServerAdi", "192.168.0.1", false},
    {"DBYolu", "", false, "Data"},
    {"IletisimPrt", "TCP/IP", false},
    {"OTOYEDEK", "True", false},
    {"YEDEKDIZIN", "", false, "Yedek"},
    {"USERNAME", "", false},
    {"USERPWD", "", true},
    {"PWDHAT", "False", false},
    {"APWD", "", true},
    {"YEDEKTURU", "0", false},
    {"SMSKULLANICIADI", "", false},
    {"SMSKULLANICISIFRE", "", false},
    {"PROGDIL", "0", false},
    {"DBCHARSET", "", false},
    {"DBCOLLATE", "", false},
    {"MESAJ_TIPI", "2", false},
    {"FORMHEADER_FONTCOLOR", "clWhite", false},
    {"FORMHEADER_STARTCOLOR", "$00CE9363", false},
    {"FORMHEADER_ENDCOLOR", "$00FFEFE5", false},
    {"BASLANGIC", "2", false},
    {"SESLIUYARI", "True", false},
    {"SPEAKER", "False", false},
    {"PORT", "3066", false},
    {"SERVER", "True", false},
    {"TRY", "False", false},
    {"SIRALAMA", "0", false},
    {"SEKMEMENU", "True", false},
    {"YARDIM_UYARI", "True", false},
    {"BUTON_STARTCOLOR", "clWhite", false},
    {"BUTON_ENDCOLOR", "$00ECA077", false},
    {"BUTON_FONTCOLOR", "clBlack", false},
    {"BUTON_OVERCOLOR", "clMaroon", false},
    {"OTMMAKBUZ", "False", false},
    {"OTMKAYIT", "0", false},
    {"ISLEMMENUBOYUT", "0", false},
    {"ISLEMMENUSIRALAMA", "4", false},
};

QString defaultOf(const Declaration& declaration)
{
    return declaration.folder ? programFolder(declaration.folder)
                              : QString::fromLatin1(declaration.defaultValue);
}

} // namespace

QString ayarFileName(const QString& iniDizini)
{
    return QDir(iniDizini).filePath(QStringLiteral("ayar.ini"));
}

void declareAyar(TKvStorage& store)
{
    for (const Declaration& declaration : kAyar)
        store.addStoredValue(QString::fromLatin1(declaration.name), defaultOf(declaration),
                             declaration.encode);
}

QColor colorSetting(const TKvStorage& store, QStringView key, const QColor& fallback)
{
    const auto value = text::parseInteger(store.getStoredValue(key));
    if (!value)
        return fallback;
    const QColor color = desktop::fromWinColor(*value);
    return color.isValid() ? color : fallback;
}

void setColorSetting(TKvStorage& store, QStringView key, const QColor& color)
{
    store.setStoredValue(key, desktop::toWinColor(color));
}

bool boolSetting(const TKvStorage& store, QStringView key, bool fallback)
{
    const QString text = store.getStoredValue(key).trimmed();
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    const auto number = text::parseInteger(text);
    return number ? *number != 0 : fallback;
}

int intSetting(const TKvStorage& store, QStringView key, int fallback)
{
    return text::parseInteger(store.getStoredValue(key)).value_or(fallback);
}

} // namespace zv::settings
