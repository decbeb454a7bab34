#include "library/controls/bididbnavigator.h"
#include "library/controls/kvformheader.h"
#include "library/grid/kvrxdbgrid.h"
#include "library/translation/filesearch.h"
#include "platform/core/damagedfiles.h"
#include "platform/text/cp1254.h"
#include "tests/support/filebytes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zv::translation;

namespace {

QString operator""_q(const char* text, std::size_t size)
{
    return QString::fromUtf8(text, qsizetype(size));
}

// A language file of the given lines (UTF-8 here, code page 1254 on disk).
class LanguageFile
{
public:
    explicit LanguageFile(const QString& text) { zv::test::writeFileBytes(path(), zv::text::toCp1254(text)); }
    QString path() const { return m_dir.path() + QStringLiteral("/english.lng"); }

private:
    QTemporaryDir m_dir;
};

TEST(LanguageKeys, EscapesAndTheirReverse)
{
    EXPECT_EQ(DilAnahtariYap("Satır 1\r\nSatır 2\rSatır 3\nSon"_q), "Satır 1^MSatır 2^MSatır 3^MSon"_q);
    EXPECT_EQ(DilAnahtariYap("&Kaydet && Çık"_q), "Kaydet && Çık"_q) << "only the first ampersand goes";
    EXPECT_EQ(DilAnahtariYap("Müşteri'nin adı = &Ad"_q), "Müşteri^Tnin adı ^E Ad"_q);
    EXPECT_EQ(DilMetniCoz("Line^Mtwo^Tthree^Efour"_q), "Line\r\ntwo'three=four"_q);
}

TEST(BaseSearch, FindsKeysOnlyAfterALineFeedAndTheFirstOccurrence)
{
    const QByteArray bytes = zv::text::toCp1254(
        "Kaydet=Header line\r\nKaydet=Save\r\nSil=Delete\r\nSil=Remove\r\nÇıkış=Exit\nnext line\r\nİptal=\r\n"_q);
    TBaseSearch search;
    search.SetBuffer(bytes.constData(), bytes.size());
    EXPECT_EQ(search.Translate("Kaydet"_q, false), "Save"_q) << "the first line is never a key";
    EXPECT_EQ(search.Translate("Sil"_q, false), "Delete"_q) << "the first of two";
    EXPECT_EQ(search.Translate("Çıkış"_q, false), "Exit\nnext line"_q) << "a lone LF does not end it";
    EXPECT_EQ(search.DonusDegeri(), "Exit\nnext line"_q);
    EXPECT_EQ(search.Translate("Yok"_q, false), QString());
    EXPECT_EQ(search.Translate("Yok"_q, true), "Yok"_q);
    EXPECT_EQ(search.Translate("İptal"_q, true), "İptal"_q) << "an empty translation counts as missing";
    EXPECT_EQ(search.Translate("kaydet"_q, true), "kaydet"_q) << "case-sensitive after creation";
    EXPECT_EQ(search.Translate("Kay"_q, false), QString()) << "a key ends at its '='";

    search.setCaseSensitive(false);
    EXPECT_EQ(search.Translate("KAYDET"_q, false), "Save"_q);
    EXPECT_EQ(search.Translate("çikiş"_q, false), QString()) << "dotless and dotted i stay apart";
    EXPECT_EQ(search.Translate("ÇIKIŞ"_q, false), "Exit\nnext line"_q);

    search.setAyirac('\0');
    EXPECT_EQ(search.Translate("Sil"_q, true), "Sil"_q) << "without a separator a match yields nothing";

    search.SetBuffer(nullptr, 0);
    search.setAyirac('=');
    EXPECT_EQ(search.Translate("Sil"_q, false), QString());
}

TEST(BaseSearch, OverridesReplaceTheResult)
{
    const QByteArray bytes = "\r\nA=B\r\n";
    const QStringList overrides{"B=C"_q};
    TBaseSearch search;
    search.SetBuffer(bytes.constData(), bytes.size());
    search.setSList_LangCust(&overrides);
    EXPECT_EQ(search.Translate("A"_q, true), "C"_q);
    EXPECT_EQ(search.DonusDegeri(), "C"_q);
}

TEST(FileSearch, ReadsTheFileAndForgetsItWhenItCannot)
{
    LanguageFile file("\r\nKaydet=Save\r\n"_q);
    TFileSearch search;
    EXPECT_EQ(TFileSearch::About(), "s1.01"_q);
    search.SetFilename(file.path());
    EXPECT_EQ(search.Filename(), file.path());
    EXPECT_EQ(search.Translate("Kaydet"_q, true), "Save"_q);

    search.SetFilename(file.path() + "x"_q);
    EXPECT_EQ(search.Filename(), QString());
    EXPECT_EQ(search.Translate("Kaydet"_q, true), "Kaydet"_q);

    QTemporaryDir dir;
    zv::test::writeFileBytes(dir.path() + "/bos.lng"_q, QByteArray());
    search.SetFilename(dir.path() + "/bos.lng"_q);
    EXPECT_EQ(search.Filename(), QString()) << "an empty file is not mapped";
}

// A language file that is there but cannot serve (a folder in its place, an
// empty file) is noted once as it is passed over, and the texts stay; a
// missing file (no language chosen) and a sound one note nothing.
TEST(FileSearch, ALanguageFileThatCannotServeIsNoted)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/klasor.lng"_q;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString empty = dir.path() + "/bos.lng"_q;
    zv::test::writeFileBytes(empty, QByteArray());
    const QString sound = dir.path() + "/english.lng"_q;
    zv::test::writeFileBytes(sound, "\r\nKaydet=Save\r\n");
    const struct
    {
        QString path;
        bool noted;
    } cases[] = {{folder, true}, {empty, true}, {dir.path() + "/yok.lng"_q, false}, {sound, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QStringList notes;
        const zv::DamagedFileLog previous = zv::setDamagedFileLog(
            [&notes](const QString& path, const QString& what) { notes << path + ": "_q + what; });
        const auto restore = qScopeGuard([&previous] { zv::setDamagedFileLog(previous); });
        TFileSearch search;
        search.SetFilename(c.path);

        ASSERT_EQ(notes.size(), c.noted ? 1 : 0) << notes.join(u'\n').toStdString();
        if (c.noted) {
            EXPECT_TRUE(notes[0].startsWith(c.path + ": "_q)) << notes[0].toStdString();
            EXPECT_EQ(search.Filename(), QString());
            EXPECT_EQ(search.Translate("Kaydet"_q, true), "Kaydet"_q);
        }
    }
}

// The file is cut short, then rewritten with other text, while the program runs:
// lookups keep answering from what was read when the file was named.
TEST(FileSearch, AFileChangedWhileInUseDoesNotHarmTheProgram)
{
    LanguageFile file("\r\nKaydet=Save\r\nSil=Delete\r\n"_q);
    TFileSearch search;
    search.SetFilename(file.path());
    ASSERT_EQ(search.Translate("Kaydet"_q, true), "Save"_q);

    QFile onDisk(file.path());
    ASSERT_TRUE(onDisk.resize(0)) << "cut in place, as an editor or a copy over it does";
    EXPECT_EQ(search.Translate("Sil"_q, true), "Delete"_q);

    zv::test::writeFileBytes(file.path(), "\r\nSil=Remove\r\n");
    EXPECT_EQ(search.Translate("Sil"_q, true), "Delete"_q);
    search.SetFilename(file.path());
    EXPECT_EQ(search.Translate("Sil"_q, true), "Remove"_q) << "naming the file again reads it again";
}

// A form with one control of each kind the translator knows.
struct SampleForm
{
    QWidget form;
    QPushButton* button = new QPushButton("&Kaydet"_q, &form);
    QLabel* label = new QLabel("Müşteri'nin adı"_q, &form);
    QCheckBox* check = new QCheckBox("Oran = 1"_q, &form);
    QComboBox* combo = new QComboBox(&form);
    QTabWidget* pages = new QTabWidget(&form);
    QTabBar* tabs = new QTabBar(&form);
    QTreeWidget* tree = new QTreeWidget(&form);
    QTreeWidget* list = new QTreeWidget(&form);
    QPlainTextEdit* memo = new QPlainTextEdit("Birinci satır\nİkinci satır"_q, &form);
    zv::TKVFormHeader* header = new zv::TKVFormHeader(&form);
    zv::TBiDiDBNavigator* navigator = new zv::TBiDiDBNavigator(&form);
    zv::TKVRXDBGrid* grid = new zv::TKVRXDBGrid(&form);
    QMenu* menu = new QMenu("&Dosya"_q, &form);
    QAction* action = new QAction("Yeni &Kayıt"_q, &form);

    SampleForm()
    {
        button->setToolTip("Kaydeder"_q);
        combo->addItems({"Nakit"_q, "Banka Hesabı"_q, "Bilinmeyen"_q});
        combo->setCurrentIndex(1);
        pages->addTab(new QWidget, "&Genel"_q);
        pages->addTab(new QWidget, "Notlar"_q);
        tabs->addTab("Açık"_q);
        tree->setHeaderHidden(true);
        new QTreeWidgetItem(tree, QStringList{"Tahsilat"_q});
        list->setHeaderLabels({"Açıklama"_q, "Rapor Dosyası"_q});
        new QTreeWidgetItem(list, QStringList{"Tahsilat"_q, "Tahsilat.krd"_q});
        header->setTitle("Hesaplar"_q);
        QStringList hints = navigator->hints();
        hints[1] = "Önceki kayıt"_q;
        navigator->setHints(hints);
        zv::grid::GridColumn column;
        column.fieldName = "TANIM"_q;
        column.titleCaption = "Hesap Tanımı"_q;
        grid->setColumns({column});
        action->setToolTip("Yeni kayıt ekler"_q);
        menu->addAction(action);
    }
};

TEST(FileSearch, TranslatesEveryKindOfTextOfAForm)
{
    LanguageFile file("Zelvanor language file\r\n"
                      "Kaydet=&Save\r\n"
                      "Kaydeder=Saves^Mthe record\r\n"
                      "Müşteri^Tnin adı=Customer^Ts name\r\n"
                      "Oran ^E 1=Rate ^E one\r\n"
                      "Nakit=Cash\r\n"
                      "Banka Hesabı=Bank account\r\n"
                      "Genel=General\r\n"
                      "Notlar=Notes\r\n"
                      "Açık=Open\r\n"
                      "Tahsilat=Collection\r\n"
                      "Açıklama=Description\r\n"
                      "Rapor Dosyası=Report file\r\n"
                      "Birinci satır^Mİkinci satır=First line^MSecond line\r\n"
                      "Hesaplar=Accounts\r\n"
                      "Önceki kayıt=Previous record\r\n"
                      "Hesap Tanımı=Account name\r\n"
                      "Dosya=File\r\n"
                      "Yeni Kayıt=New record\r\n"
                      "Yeni kayıt ekler=Adds a record\r\n"_q);
    TFileSearch search;
    search.setCaseSensitive(false);
    search.SetFilename(file.path());
    SampleForm sample;
    search.DilDosyasiYukle(sample.form);

    EXPECT_EQ(sample.button->text(), "&Save"_q);
    EXPECT_EQ(sample.button->toolTip(), "Saves\r\nthe record"_q);
    EXPECT_EQ(sample.label->text(), "Customer's name"_q);
    EXPECT_EQ(sample.check->text(), "Rate = one"_q);
    EXPECT_EQ(sample.combo->itemText(0), "Cash"_q);
    EXPECT_EQ(sample.combo->itemText(1), "Bank account"_q);
    EXPECT_EQ(sample.combo->itemText(2), "Bilinmeyen"_q);
    EXPECT_EQ(sample.combo->currentIndex(), 1) << "the selected item stays selected";
    EXPECT_EQ(sample.pages->tabText(0), "General"_q);
    EXPECT_EQ(sample.pages->tabText(1), "Notes"_q);
    EXPECT_EQ(sample.tabs->tabText(0), "Open"_q);
    EXPECT_EQ(sample.tree->topLevelItem(0)->text(0), "Collection"_q);
    // A list view: its column titles, not its rows.
    EXPECT_EQ(sample.list->headerItem()->text(0), "Description"_q);
    EXPECT_EQ(sample.list->headerItem()->text(1), "Report file"_q);
    EXPECT_EQ(sample.list->topLevelItem(0)->text(0), "Tahsilat"_q);
    EXPECT_EQ(sample.memo->toPlainText(), "First line\nSecond line"_q);
    EXPECT_EQ(sample.header->title(), "Accounts"_q);
    EXPECT_EQ(sample.navigator->hints().at(1), "Previous record"_q);
    EXPECT_EQ(sample.grid->columnTitle(0), "Account name"_q);
    EXPECT_EQ(sample.menu->title(), "File"_q);
    EXPECT_EQ(sample.action->text(), "New record"_q);
    EXPECT_EQ(sample.action->toolTip(), "Adds a record"_q);
}

TEST(FileSearch, WithoutAFileTextsStayButLoseTheirFirstAmpersand)
{
    TFileSearch search;
    SampleForm sample;
    search.DilDosyasiYukle(sample.form);
    EXPECT_EQ(sample.button->text(), "Kaydet"_q);
    EXPECT_EQ(sample.label->text(), "Müşteri'nin adı"_q);
    EXPECT_EQ(sample.check->text(), "Oran = 1"_q);
    EXPECT_EQ(sample.pages->tabText(0), "Genel"_q);
    EXPECT_EQ(sample.menu->title(), "Dosya"_q);
    EXPECT_EQ(sample.combo->itemText(1), "Banka Hesabı"_q);
    EXPECT_EQ(sample.combo->currentIndex(), 1);
    EXPECT_EQ(sample.memo->toPlainText(), "Birinci satır\nİkinci satır"_q);
}

} // namespace
