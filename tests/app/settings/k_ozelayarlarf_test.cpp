#include "app/forms/launch.h"
#include "app/mainwindow/anaf.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"
#include "app/settings/k_ozelayarlarf.h"

#include "library/controls/kvformheader.h"
#include "library/controls/kvwinbutton.h"
#include "platform/desktop/wincolor.h"
#include "tests/app/forms/formstest.h"
#include "tests/support/filebytes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zv::settings {
namespace {

using forms::test::MessageBoxRecorder;
using forms::test::ScopedEnv;

// The user settings over the main window's store, in an installation of a
// temporary folder whose ayar.ini the test writes first.
class OzelAyarlar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::writeFileBytes(ayarIni(),
                             QByteArray("[KvStored]\r\nMESAJ_TIPI=1\r\nOTMKAYIT=1\r\nOTMMAKBUZ=True\r\n"
                                        "FORMHEADER_STARTCOLOR=$00CE9363\r\n"));
        ana = std::make_unique<mainwindow::TAnaF>();
        session::oturum().MesajTipi = 1;
        TK_OzelAyarlarF::renkSec = [](const QColor&, QWidget*) {
            return std::optional<QColor>(QColor(0x12, 0x34, 0x56));
        };
    }
    void TearDown() override
    {
        form.reset();
        ana.reset();
        TK_OzelAyarlarF::renkSec = {};
        session::oturum().MesajTipi = 2;
    }
    QString ayarIni() const { return m_home.path() + QStringLiteral("/Data/Ini/ayar.ini"); }
    void ac()
    {
        form = std::make_unique<TK_OzelAyarlarF>();
        form->show();
    }
    template <class T>
    T* bul(const char* ad) const
    {
        T* w = form->findChild<T*>(QLatin1String(ad));
        EXPECT_NE(w, nullptr) << ad;
        return w;
    }
    void tikla(const char* dugme) { emit bul<TKvWinButton>(dugme)->clicked(); }
    std::vector<std::pair<QString, QString>> degerler() const
    {
        std::vector<std::pair<QString, QString>> out;
        for (const TStoredValue& v : ana->FSAyar.storedValues())
            out.emplace_back(v.name, ana->FSAyar.getStoredValue(v.name));
        return out;
    }

    QTemporaryDir m_home;
    ScopedEnv m_env{"ZELVANOR_HOME", m_home.path().toUtf8()};
    MessageBoxRecorder kutular;
    std::unique_ptr<mainwindow::TAnaF> ana;
    std::unique_ptr<TK_OzelAyarlarF> form;
};

TEST_F(OzelAyarlar, OpeningShowsTheStoreAndSavingWritesTheControls)
{
    ac();
    EXPECT_TRUE(bul<QRadioButton>("RadioSISTEMMESAJI")->isChecked());
    EXPECT_TRUE(bul<QRadioButton>("RadioOTMKAYIT1")->isChecked());
    // The receipt box goes with "İşlem formunu kapat" only, and keeps its tick.
    EXPECT_FALSE(bul<QCheckBox>("CheckOTMMAKBUZ")->isEnabled());
    EXPECT_TRUE(bul<QCheckBox>("CheckOTMMAKBUZ")->isChecked());
    bul<QRadioButton>("RadioOTMKAYIT2")->setChecked(true);
    EXPECT_TRUE(bul<QCheckBox>("CheckOTMMAKBUZ")->isEnabled());
    bul<QRadioButton>("RadioOTMKAYIT1")->setChecked(true);

    bul<QRadioButton>("RadioOZELMESAJ")->setChecked(true);
    bul<QComboBox>("ComboBOYUT")->setCurrentIndex(2);
    tikla("ButtonKAYDET");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(session::oturum().MesajTipi, 2);
    const QByteArray dosya = test::readFileBytes(ayarIni());
    for (const char* satir : {"MESAJ_TIPI=2\r\n", "OTMKAYIT=1\r\n", "OTMMAKBUZ=True\r\n", "ISLEMMENUBOYUT=2\r\n",
                              "ISLEMMENUSIRALAMA=4\r\n"})
        EXPECT_TRUE(dosya.contains(satir)) << satir;
    EXPECT_FALSE(dosya.contains("\r\nDIL="));
}

TEST_F(OzelAyarlar, ClosingWithoutSavingLeavesTheFileAndTheMemoryAsTheyWere)
{
    const QByteArray onceki = test::readFileBytes(ayarIni());
    const auto bellek = degerler();
    ac();
    tikla("ButtonFHSTARTCOLOR");
    tikla("ButtonBOVERCOLOR");
    EXPECT_EQ(ana->FSAyar.getStoredValue(u"BUTON_OVERCOLOR"),
              QString::number(desktop::toWinColor(QColor(0x12, 0x34, 0x56))));
    EXPECT_EQ(bul<TKvWinButton>("ButtonKAYDET")->overCol(), QColor(0x12, 0x34, 0x56));
    tikla("ButtonVARSAYILAN");
    EXPECT_EQ(ana->FSAyar.getStoredValue(u"ISLEMMENUSIRALAMA"), QStringLiteral("0"));
    EXPECT_EQ(bul<QComboBox>("ComboSIRALAMA")->currentIndex(), 0);
    bul<QCheckBox>("CheckSEKMEMENU")->setChecked(false);
    tikla("ButtonKAPAT");
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(test::readFileBytes(ayarIni()), onceki);
    EXPECT_EQ(degerler(), bellek);
    EXPECT_EQ(ana->FSAyar.getStoredValue(u"DIL"), QString());
    EXPECT_EQ(session::oturum().MesajTipi, 1);
    // Nothing of it reaches a later save of the store either.
    ana->FSAyar.saveValues();
    EXPECT_FALSE(test::readFileBytes(ayarIni()).contains("\r\nDIL="));
}

TEST_F(OzelAyarlar, TheLanguageOfTheDefaultsIsKeptAtTheNextStart)
{
    ac();
    tikla("ButtonVARSAYILAN");
    tikla("ButtonKAYDET");
    EXPECT_TRUE(test::readFileBytes(ayarIni()).contains("\r\nDIL=turkish\r\n"));
    form.reset();
    ana.reset();
    ana = std::make_unique<mainwindow::TAnaF>();
    EXPECT_EQ(ana->FSAyar.getStoredValue(u"DIL"), QStringLiteral("turkish"));
    EXPECT_EQ(ana->FSAyar.getStoredValue(u"MESAJ_TIPI"), QStringLiteral("2"));
}

TEST_F(OzelAyarlar, SampleMessageAndStartWithTheSession)
{
    const QTemporaryDir config;
    const ScopedEnv xdg("XDG_CONFIG_HOME", config.path().toUtf8());
    ac();
    tikla("ButtonORNEK");
    ASSERT_EQ(kutular.boxes.size(), 1);
    EXPECT_EQ(kutular.boxes.last().text,
              QStringLiteral("Mesaj tipi sistem mesajı seçildiğinde\nprogramın akışını durdurur ve mesaji gösterir."));
    for (int i = 0; i < 2; ++i) {
        tikla("ButtonBASLANGICAEKLE");
        EXPECT_TRUE(QFile::exists(forms::autostartDosyasi(false)));
    }
    EXPECT_EQ(kutular.boxes.size(), 3);
    EXPECT_EQ(kutular.boxes.last().text, QStringLiteral("Program Windows Başlangıcına eklendi !"));
}

} // namespace
} // namespace zv::settings
