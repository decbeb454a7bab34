#include "app/forms/formopen.h"
#include "app/mainwindow/anaf.h"
#include "app/program/folders.h"
#include "app/records/k_hesapf.h"
#include "library/controls/bididbnavigator.h"
#include "library/controls/kvformheader.h"
#include "library/grid/kvrxdbgrid.h"
#include "library/translation/filesearch.h"
#include "platform/text/cp1254.h"
#include "tests/app/data/datamodulefixture.h"
#include "tests/app/forms/formstest.h"
#include "tests/support/filebytes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QString operator""_q(const char* text, std::size_t size)
{
    return QString::fromUtf8(text, qsizetype(size));
}

// An English language file in the program's Data/Language folder; the
// settings file names it under DIL, as the user settings leave it.
void installEnglish()
{
    QDir().mkpath(zv::program::DataDizini() + "Language"_q);
    zv::test::writeFileBytes(zv::program::DataDizini() + "Language/english.lng"_q,
                             zv::text::toCp1254("Zelvanor - English\r\n"
                                                "TAHSİLAT=Collection\r\n"
                                                "İşlem Menüsü=Transaction menu\r\n"
                                                "İşl.Men.=Trans.^Mmenu\r\n"
                                                "Kullanıcı İşlemleri=User\r\n"
                                                "Hesaplar=Accounts\r\n"
                                                "Hesap Tanımı=Account name\r\n"
                                                "Tahsilatta Kullan=Use for ^Tcollections^T\r\n"
                                                "Komisy. Oranı=Comm. ^E rate\r\n"
                                                "Tipi=Type\r\n"
                                                "Banka Hesabı=Bank account\r\n"
                                                "Sonraki kayıt=Next record\r\n"
                                                "Dialog başlığı=Dialog title\r\n"_q));
    QDir().mkpath(zv::program::IniDizini());
    zv::test::writeFileBytes(zv::program::IniDizini() + "ayar.ini"_q, "[KvStored]\r\nDIL=english\r\n");
}

class LanguageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { modul = std::make_unique<zv::app::test::ConnectedModule>(); }
    static void TearDownTestSuite() { modul.reset(); }

    static std::unique_ptr<zv::app::test::ConnectedModule> modul;
};
std::unique_ptr<zv::app::test::ConnectedModule> LanguageTest::modul;

TEST_F(LanguageTest, TheMainWindowAndARecordFormSpeakTheLanguageOfTheSettings)
{
    installEnglish();
    zv::mainwindow::TAnaF window;
    EXPECT_EQ(window.FileSearch1().Filename(), zv::program::DataDizini() + "Language/english.lng"_q);
    EXPECT_FALSE(window.FileSearch1().CaseSensitive());

    // Menus: the key is found without regard to case; hints with their escapes.
    EXPECT_EQ(window.menu("Tahsilat"_q)->title(), "Collection"_q);
    EXPECT_EQ(window.menu("KullaniciIslemleri1"_q)->title(), "User"_q);
    EXPECT_EQ(window.menuItem("IslemMenusu"_q)->text(), "Transaction menu"_q);
    EXPECT_EQ(window.menuItem("IslemMenusu"_q)->toolTip(), "Trans.\r\nmenu"_q);
    EXPECT_EQ(window.menuItem("YeniIslem"_q)->text(), "İşlem Kayıt"_q) << "untranslated texts stay";

    zv::records::TK_HesapF* form = zv::forms::MDIFormAc(zv::records::K_HesapF);
    ASSERT_NE(form, nullptr);
    zv::forms::test::settle();
    EXPECT_EQ(form->findChild<zv::TKVFormHeader*>("KVFormHeader1"_q)->title(), "Accounts"_q);
    EXPECT_EQ(form->findChild<QLabel*>("LabelTANIM"_q)->text(), "Account name"_q);
    EXPECT_EQ(form->findChild<QLabel*>("LabelKOMISYONORANI"_q)->text(), "Comm. = rate"_q);
    EXPECT_EQ(form->findChild<QCheckBox*>("CheckTAHSILAT"_q)->text(), "Use for 'collections'"_q);
    auto* grid = form->findChild<zv::TKVRXDBGrid*>("ASRXDBGrid1"_q);
    EXPECT_EQ(grid->columnTitle(0), "Account name"_q);
    EXPECT_EQ(grid->columnTitle(1), "Type"_q);
    EXPECT_EQ(grid->columnTitle(2), "Komisyon Oranı"_q);
    auto* combo = form->findChild<QComboBox*>("ComboTIP"_q);
    EXPECT_EQ(combo->itemText(0), "Nakit"_q);
    EXPECT_EQ(combo->itemText(1), "Bank account"_q);
    auto* navigator = form->findChild<zv::TBiDiDBNavigator*>("BiDiDBNavigator1"_q);
    ASSERT_NE(navigator, nullptr);
    EXPECT_TRUE(navigator->hints().join(u'|').contains("Next record"_q)) << navigator->hints().join(u'|').toStdString();
    form->close();
    zv::forms::test::settle();

    // A dialog is translated when the opener makes it.
    QPointer<QDialog> dialog;
    const zv::forms::FormSinifi sinif{&QDialog::staticMetaObject, [] {
                                          auto* d = new QDialog;
                                          auto* label = new QLabel("Dialog başlığı"_q, d);
                                          label->setObjectName("Label1"_q);
                                          (new QVBoxLayout(d))->addWidget(label);
                                          return static_cast<QWidget*>(d);
                                      }};
    QPointer<QWidget> ref;
    zv::forms::DialogFormAc(sinif, ref, false);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->findChild<QLabel*>("Label1"_q)->text(), "Dialog title"_q);
    delete ref.data();
}

} // namespace
