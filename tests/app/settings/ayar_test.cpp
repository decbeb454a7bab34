#include "app/settings/ayar.h"
#include "platform/text/cp1254.h"

#include "tests/support/filebytes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using zv::test::readFileBytes;
using zv::test::writeFileBytes;
using namespace zv::settings;

class AyarTest : public ::testing::Test
{
protected:
    QString fileName() const { return ayarFileName(m_dir.path() + u'/'); }

    // A store as the main window makes it: declared, then pointed at the file.
    void open(TKvStorage& store) const
    {
        declareAyar(store);
        store.setFileName(fileName());
    }

    QTemporaryDir m_dir;
};

TEST_F(AyarTest, FreshComputerHasEveryDefault)
{
    TKvStorage store;
    open(store);
    EXPECT_EQ(fileName(), m_dir.path() + QStringLiteral("/ayar.ini"));
    ASSERT_EQ(store.storedValues().size(), 37u);
    EXPECT_EQ(store.storedValues().front().name, QStringLiteral("ServerClient"));
    EXPECT_EQ(store.storedValues().back().name, QStringLiteral("ISLEMMENUSIRALAMA"));
    const struct
    {
        const char16_t* key;
        const char16_t* value;
    } rows[] = {
        {u"ServerAdi", u"192.168.0.1"},
        {u"PORT", u"3066"},
        {u"SERVER", u"True"},
        {u"TRY", u"False"},
        {u"USERPWD", u""},
        {u"MESAJ_TIPI", u"2"},
        {u"BASLANGIC", u"2"},
        {u"FORMHEADER_STARTCOLOR", u"$00CE9363"},
        {u"BUTON_OVERCOLOR", u"clMaroon"},
        {u"ISLEMMENUSIRALAMA", u"4"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(store.getStoredValue(row.key), QString::fromUtf16(row.value))
            << QString::fromUtf16(row.key).toStdString();
    EXPECT_TRUE(store.getStoredValue(u"YEDEKDIZIN").contains(QStringLiteral("Zelvanor")));
    EXPECT_FALSE(QFile::exists(fileName())) << "opening wrote the file";
}

TEST_F(AyarTest, SaveKeepsOtherSectionsAndUndeclaredKeys)
{
    writeFileBytes(fileName(),
                   "; kept\r\n"
                   "[Baska]\r\n"
                   "X=1\r\n"
                   "\r\n"
                   "[KvStored]\r\n"
                   "PORT=4000\r\n"
                   "Eski=undeclared\r\n"
                   "USERNAME=\r\n");
    TKvStorage store;
    open(store);
    EXPECT_EQ(store.getStoredValue(u"PORT"), QStringLiteral("4000"));
    EXPECT_EQ(store.getStoredValue(u"USERNAME"), QString()) << "an empty value is a value";
    EXPECT_EQ(store.getStoredValue(u"Eski"), QString()) << "undeclared keys are not read";
    EXPECT_EQ(store.getStoredValue(u"SERVER"), QStringLiteral("True"));

    store.setStoredValue(u"USERPWD", QStringLiteral("abc"));
    store.saveValues();
    const QByteArray saved = readFileBytes(fileName());
    EXPECT_TRUE(
        saved.startsWith("; kept\r\n[Baska]\r\nX=1\r\n\r\n[KvStored]\r\nPORT=4000\r\nEski=undeclared\r\nUSERNAME=\r\n"
                         "ServerClient=True\r\n"))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("\r\nUSERPWD=\x9E\x9D\x9C\r\n"));
    EXPECT_TRUE(saved.endsWith("\r\nISLEMMENUSIRALAMA=4\r\n"));
}

TEST_F(AyarTest, PasswordsSurviveASaveAndAFreshRead)
{
    const QString passwords[] = {
        QStringLiteral("şifreĞÜİ"), // complements hold control bytes and a quote
        QStringLiteral("parolaö"),  // ends in a tab once complemented
        QStringLiteral("ößparola"), // begins with a tab and a blank
        QStringLiteral("İabcİ"),    // enclosed in double quotes once complemented
        QStringLiteral("aÿõòb"),    // NUL, LF and CR once complemented
        QStringLiteral("£x£ö"),     // backslashes and a tab once complemented
        QStringLiteral("ö"),
    };
    for (const QString& password : passwords) {
        TKvStorage writer;
        open(writer);
        writer.setStoredValue(u"USERPWD", password);
        writer.setStoredValue(u"APWD", password + u'ö');
        writer.saveValues();
        EXPECT_FALSE(readFileBytes(fileName()).contains(zv::text::toCp1254(password))) << "plain text in the file";

        TKvStorage reader;
        open(reader);
        EXPECT_EQ(reader.getStoredValue(u"USERPWD"), password) << password.toStdString();
        EXPECT_EQ(reader.getStoredValue(u"APWD"), password + u'ö') << password.toStdString();
        EXPECT_EQ(reader.getStoredValue(u"PORT"), QStringLiteral("3066")) << "the line after the password";
    }
}

TEST_F(AyarTest, NamesWithoutRegardToCaseAndUnknownNamesAppended)
{
    TKvStorage store;
    open(store);
    store.setStoredValue(u"port", 3070);
    store.setStoredValue(u"otmmakbuz", true);
    store.setStoredValue(u"DIL", QStringLiteral("turkish"));
    EXPECT_EQ(store.getStoredValue(u"Port"), QStringLiteral("3070"));
    EXPECT_EQ(store.getStoredValue(u"OTMMAKBUZ"), QStringLiteral("True"));
    EXPECT_EQ(store.getStoredValue(u"dil"), QStringLiteral("turkish"));
    EXPECT_EQ(store.getStoredValue(u"Yok"), QString());
    EXPECT_FALSE(store.storedValues().back().encode);
    store.saveValues();
    EXPECT_TRUE(readFileBytes(fileName()).endsWith("ISLEMMENUSIRALAMA=4\r\nDIL=turkish\r\n"));

    TKvStorage reread;
    open(reread);
    EXPECT_EQ(reread.getStoredValue(u"PORT"), QStringLiteral("3070"));
    EXPECT_TRUE(boolSetting(reread, u"OTMMAKBUZ", false));
    EXPECT_EQ(intSetting(reread, u"port", 0), 3070);
    EXPECT_EQ(reread.getStoredValue(u"DIL"), QString()) << "an undeclared key is not read";
}

TEST_F(AyarTest, ColourReading)
{
    TKvStorage store;
    open(store);
    const QColor fallback(1, 2, 3);
    const struct
    {
        const char* text;
        QColor color;
    } rows[] = {
        {"16777215", QColor(255, 255, 255)},
        {"128", QColor(128, 0, 0)},
        {"$00FF00", QColor(0, 255, 0)},
        {"$00CE9363", QColor(0x63, 0x93, 0xCE)},
        {"clWhite", fallback},
        {"", fallback},
        {"$1FFFFFFF", fallback},
    };
    for (const auto& row : rows) {
        store.setStoredValue(u"BUTON_ENDCOLOR", QString::fromLatin1(row.text));
        EXPECT_EQ(ayarlar::BUTON_ENDCOLOR.stored(store).value_or(fallback), row.color) << row.text;
    }
    EXPECT_EQ(ayarlar::FORMHEADER_FONTCOLOR.get(store), QColor(Qt::white)) << "declared name";
    ayarlar::BUTON_ENDCOLOR.set(store, QColor(0x77, 0xA0, 0xEC));
    EXPECT_EQ(store.getStoredValue(u"BUTON_ENDCOLOR"), QStringLiteral("15507575"));
}

// Each setting is read through its declaration: a text that does not convert
// reads as the declared default, whichever reader asks.
TEST_F(AyarTest, DeclaredSettingsReadTheirDefaultsForTextsThatDoNotConvert)
{
    TKvStorage store;
    open(store);
    EXPECT_EQ(ayarlar::BASLANGIC.get(store), 2);
    EXPECT_EQ(ayarlar::ISLEMMENUSIRALAMA.get(store), 4);
    EXPECT_EQ(ayarlar::MESAJ_TIPI.get(store), 2);
    EXPECT_TRUE(ayarlar::SEKMEMENU.get(store));
    EXPECT_FALSE(ayarlar::OTMMAKBUZ.get(store));
    EXPECT_EQ(ayarlar::PORT.get(store), QStringLiteral("3066"));
    for (const StoredSetting* setting : {static_cast<const StoredSetting*>(&ayarlar::BASLANGIC),
                                         static_cast<const StoredSetting*>(&ayarlar::ISLEMMENUSIRALAMA),
                                         static_cast<const StoredSetting*>(&ayarlar::MESAJ_TIPI),
                                         static_cast<const StoredSetting*>(&ayarlar::SEKMEMENU)})
        store.setStoredValue(setting->name(), QStringLiteral("bozuk"));
    EXPECT_EQ(ayarlar::BASLANGIC.get(store), 2) << "the start-up and the settings form agree";
    EXPECT_EQ(ayarlar::ISLEMMENUSIRALAMA.get(store), 4) << "the menu and the settings form agree";
    EXPECT_EQ(ayarlar::MESAJ_TIPI.get(store), 2);
    EXPECT_TRUE(ayarlar::SEKMEMENU.get(store));

    const struct
    {
        const StoredOption<QColor>* setting;
        QColor color;
    } colours[] = {
        {&ayarlar::FORMHEADER_FONTCOLOR, QColor(255, 255, 255)},
        {&ayarlar::FORMHEADER_STARTCOLOR, QColor(0x63, 0x93, 0xCE)},
        {&ayarlar::FORMHEADER_ENDCOLOR, QColor(0xE5, 0xEF, 0xFF)},
        {&ayarlar::BUTON_STARTCOLOR, QColor(255, 255, 255)},
        {&ayarlar::BUTON_ENDCOLOR, QColor(0x77, 0xA0, 0xEC)},
        {&ayarlar::BUTON_FONTCOLOR, QColor(0, 0, 0)},
        {&ayarlar::BUTON_OVERCOLOR, QColor(128, 0, 0)},
    };
    for (const auto& row : colours) {
        EXPECT_EQ(row.setting->get(store), row.color) << row.setting->name().toString().toStdString();
        row.setting->set(store, QColor(1, 2, 3));
        EXPECT_EQ(row.setting->get(store), QColor(1, 2, 3));
    }

    ayarlar::BASLANGIC.set(store, 1);
    ayarlar::SEKMEMENU.set(store, false);
    EXPECT_EQ(store.getStoredValue(u"BASLANGIC"), QStringLiteral("1"));
    EXPECT_EQ(store.getStoredValue(u"SEKMEMENU"), QStringLiteral("False"));
    EXPECT_EQ(ayarlar::BASLANGIC.get(store), 1);
    EXPECT_FALSE(ayarlar::SEKMEMENU.get(store));
}

} // namespace
