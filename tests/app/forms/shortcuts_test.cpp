#include "app/forms/shortcuts.h"
#include "app/forms/errorhandler.h"
#include "app/forms/shortcutstext.h"
#include "app/program/folders.h"
#include "library/controls/datasetaction.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp1254.h"
#include "services/tools/kvaraclar.h"
#include "tests/app/forms/formstest.h"
#include "tests/support/filebytes.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

using namespace zv::forms;
using zv::forms::test::ScopedEnv;

namespace {

QString operator""_q(const char* text, std::size_t size)
{
    return QString::fromUtf8(text, qsizetype(size));
}

// A program home of its own, with the shortcut folder inside.
class ShortcutsTest : public ::testing::Test
{
protected:
    QTemporaryDir home;
    ScopedEnv env{"ZELVANOR_HOME", home.path().toUtf8()};

    void writeShortcutFile(const QString& name, const QByteArray& bytes)
    {
        zv::test::writeFileBytes(zv::program::KisayolDizini() + name, bytes);
    }
};

// A form's record-navigation actions, the ones a form names itself and one
// recognised by its kind only.
struct NavigationForm
{
    QWidget form;
    zv::ActionList list{&form};

    NavigationForm()
    {
        for (const char* name : {"DsFirst", "DsPrior", "DsNext", "DsLast", "xDsInsert2", "DsDelete", "DsEdit", "DsPost",
                                 "DsCancel", "DsRefresh"})
            add(new QAction(QString::fromLatin1(name), &form));
        add(new zv::DataSetAction(zv::NavigateBtn::Next, &form), "Ileri");
        add(new QAction(&form), "Yazdir", QKeySequence(Qt::CTRL | Qt::Key_P));
    }

    void add(QAction* action, const char* name = nullptr, const QKeySequence& shortcut = {})
    {
        if (name)
            action->setObjectName(QString::fromLatin1(name));
        else
            action->setObjectName(action->text());
        action->setShortcut(shortcut);
        list.addAction(action);
    }

    std::map<QString, QString> shortcuts() const
    {
        std::map<QString, QString> texts;
        for (QAction* action : list.actions())
            texts[action->objectName()] = shortcutToText(action->shortcut());
        return texts;
    }
};

struct NavigationCase
{
    const char* name;
    std::optional<QByteArray> file;
    std::map<QString, QString> expected;
};

class VeritabaniKisayolYukleTest
    : public ShortcutsTest
    , public ::testing::WithParamInterface<NavigationCase>
{};

TEST_P(VeritabaniKisayolYukleTest, GivesTheNavigationActionsTheirKeys)
{
    if (GetParam().file)
        writeShortcutFile("Veritabani.ini"_q, *GetParam().file);
    NavigationForm form;
    VeritabaniKisayolYukle(form.list);
    EXPECT_EQ(form.shortcuts(), GetParam().expected);
}

const std::map<QString, QString> kNoKeys{
    {"DsFirst"_q, ""_q},    {"DsPrior"_q, ""_q},   {"DsNext"_q, ""_q}, {"DsLast"_q, ""_q},
    {"xDsInsert2"_q, ""_q}, {"DsDelete"_q, ""_q},  {"DsEdit"_q, ""_q}, {"DsPost"_q, ""_q},
    {"DsCancel"_q, ""_q},   {"DsRefresh"_q, ""_q}, {"Ileri"_q, ""_q},  {"Yazdir"_q, "Ctrl+P"_q},
};

std::map<QString, QString> keys(std::map<QString, QString> changes)
{
    std::map<QString, QString> result = kNoKeys;
    for (auto& [name, text] : changes)
        result[name] = text;
    return result;
}

INSTANTIATE_TEST_SUITE_P(
    Files, VeritabaniKisayolYukleTest,
    ::testing::Values(NavigationCase{"BuiltInWithoutFile", std::nullopt,
                                     keys({{"DsPrior"_q, "PgUp"_q},
                                           {"DsNext"_q, "PgDn"_q},
                                           {"Ileri"_q, "PgDn"_q},
                                           {"xDsInsert2"_q, "Ctrl+F2"_q},
                                           {"DsDelete"_q, "Ctrl+F3"_q},
                                           {"DsPost"_q, "Alt+F2"_q},
                                           {"DsCancel"_q, "F3"_q}})},
                      NavigationCase{"OnlyPriorYok", QByteArray("PRIOR=Yok\r\n"), kNoKeys},
                      NavigationCase{"FirstLineOfANameInAnyCaseCounts",
                                     QByteArray("prior=Ctrl+PgUp\r\nPRIOR=F5\r\nNext = Shift+Ctrl+F1\nEDIT=Ctrl+E\r\n"
                                                "INSERT=\r\nREFRESH=F5"),
                                     keys({{"DsPrior"_q, "Ctrl+PgUp"_q},
                                           {"DsNext"_q, "Shift+Ctrl+F1"_q},
                                           {"Ileri"_q, "Shift+Ctrl+F1"_q},
                                           {"DsEdit"_q, "Ctrl+E"_q},
                                           {"DsRefresh"_q, "F5"_q}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Every text the shortcut editors offer reads as a key and writes back the same.
QStringList offeredTexts()
{
    QStringList texts;
    for (const char* prefix : {"Ctrl+", "Alt+", "Ctrl+Alt+"})
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            texts << QString::fromLatin1(prefix) + QChar::fromLatin1(letter);
    for (const char* prefix : {"", "Ctrl+", "Alt+", "Shift+", "Shift+Ctrl+"})
        for (int f = 1; f <= 12; ++f)
            texts << QStringLiteral("%1F%2").arg(QString::fromLatin1(prefix)).arg(f);
    texts << "PgDn"_q
          << "Ctrl+PgDn"_q
          << "PgUp"_q
          << "Ctrl+PgUp"_q
          << "Home"_q
          << "Ctrl+Home"_q
          << "End"_q
          << "Ctrl+End"_q
          << "Esc"_q
          << "Enter"_q;
    for (int digit = 1; digit <= 9; ++digit)
        texts << QStringLiteral("Ctrl+%1").arg(digit);
    return texts;
}

TEST(ShortcutTextTest, OfferedTextsRoundTripThroughTheirKeys)
{
    const QStringList texts = offeredTexts();
    ASSERT_EQ(texts.size(), 157); // the editors' list without "Yok"
    for (const QString& text : texts) {
        const QKeySequence key = shortcutFromText(text);
        EXPECT_FALSE(key.isEmpty()) << text.toStdString();
        EXPECT_EQ(shortcutToText(key), text);
    }
}

TEST(ShortcutTextTest, TextsMeanTheKeysQtKnows)
{
    const std::pair<const char*, QKeySequence> cases[] = {
        {"PgUp", QKeySequence(Qt::Key_PageUp)},
        {"PgDn", QKeySequence(Qt::Key_PageDown)},
        {"Ctrl+F2", QKeySequence(Qt::CTRL | Qt::Key_F2)},
        {"Shift+Ctrl+F1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1)},
        {"ctrl+SHIFT+f1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1)},
        {"Alt+F2", QKeySequence(Qt::ALT | Qt::Key_F2)},
        {"Esc", QKeySequence(Qt::Key_Escape)},
        {"Ctrl+Alt+Z", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z)},
        {"Del", QKeySequence(Qt::Key_Delete)},
        {"Yok", QKeySequence()},
        {"", QKeySequence()},
        {"Ctrl+", QKeySequence()},
        {"F0", QKeySequence()},
        {"F25", QKeySequence()},
        {"Ctrl+Yok", QKeySequence()},
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(shortcutFromText(QString::fromLatin1(text)), key) << text;
    EXPECT_EQ(shortcutToText(QKeySequence(Qt::Key_Enter)), "Enter"_q);
    EXPECT_EQ(shortcutToText(QKeySequence(Qt::Key_Launch0)), QString());
}

// The editors' combo boxes, each offering "Yok" and a few keys.
std::vector<std::unique_ptr<QComboBox>> combos(int count)
{
    std::vector<std::unique_ptr<QComboBox>> boxes;
    for (int i = 0; i < count; ++i) {
        auto box = std::make_unique<QComboBox>();
        box->addItems(
            {"Yok"_q, "PgUp"_q, "PgDn"_q, "Ctrl+F2"_q, "Ctrl+F3"_q, "F3"_q, "Alt+F2"_q, "F5"_q, "Ctrl+PgUp"_q});
        boxes.push_back(std::move(box));
    }
    return boxes;
}

QList<QComboBox*> pointers(const std::vector<std::unique_ptr<QComboBox>>& boxes)
{
    QList<QComboBox*> list;
    for (const auto& box : boxes)
        list << box.get();
    return list;
}

QStringList selected(const std::vector<std::unique_ptr<QComboBox>>& boxes)
{
    QStringList texts;
    for (const auto& box : boxes)
        texts << box->currentText();
    return texts;
}

TEST_F(ShortcutsTest, SixBoxesReadTheDefaultsAndWriteExactlyTheirKeys)
{
    const auto six = combos(6);
    VeritabaniKisayolAyar(pointers(six), true);
    EXPECT_EQ(selected(six), QStringList({"PgUp"_q, "PgDn"_q, "Ctrl+F2"_q, "Ctrl+F3"_q, "F3"_q, "Alt+F2"_q}));

    six[0]->setCurrentText("Ctrl+PgUp"_q);
    six[4]->setCurrentText("Yok"_q);
    VeritabaniKisayolAyar(pointers(six), false);
    EXPECT_EQ(zv::test::readFileBytes(veritabaniKisayolDosyasi()),
              QByteArray("PRIOR=Ctrl+PgUp\r\nNEXT=PgDn\r\nINSERT=Ctrl+F2\r\nDELETE=Ctrl+F3\r\nCANCEL=Yok\r\n"
                         "POST=Alt+F2\r\n"));

    // Seven boxes read the file back; REFRESH has no line, so its box shows its first item.
    const auto seven = combos(7);
    seven[6]->setCurrentText("F5"_q);
    VeritabaniKisayolAyar(pointers(seven), true);
    EXPECT_EQ(selected(seven),
              QStringList({"Ctrl+PgUp"_q, "PgDn"_q, "Ctrl+F2"_q, "Ctrl+F3"_q, "Yok"_q, "Alt+F2"_q, "Yok"_q}));
}

TEST_F(ShortcutsTest, FewerBoxesKeepTheLinesOfTheKeysTheyDoNotShow)
{
    writeShortcutFile("Veritabani.ini"_q, "FIRST=Home\r\nPRIOR=PgUp\r\nrefresh=F5\r\nEDIT=Ctrl+E\r\nPOST=Alt+F2\r\n");
    const auto six = combos(6);
    VeritabaniKisayolAyar(pointers(six), true);
    six[1]->setCurrentText("Ctrl+PgUp"_q);
    VeritabaniKisayolAyar(pointers(six), false);
    EXPECT_EQ(zv::test::readFileBytes(veritabaniKisayolDosyasi()),
              QByteArray("PRIOR=PgUp\r\nNEXT=Ctrl+PgUp\r\nINSERT=Yok\r\nDELETE=Yok\r\nCANCEL=Yok\r\nPOST=Alt+F2\r\n"
                         "FIRST=Home\r\nrefresh=F5\r\nEDIT=Ctrl+E\r\n"));

    // Seven boxes own REFRESH: their text replaces the line.
    const auto seven = combos(7);
    VeritabaniKisayolAyar(pointers(seven), true);
    EXPECT_EQ(seven[6]->currentText(), "F5"_q);
    seven[6]->setCurrentText("F3"_q);
    VeritabaniKisayolAyar(pointers(seven), false);
    const QByteArray written = zv::test::readFileBytes(veritabaniKisayolDosyasi());
    EXPECT_TRUE(written.contains("REFRESH=F3\r\nFIRST=Home\r\nEDIT=Ctrl+E\r\n")) << written.toStdString();
    EXPECT_FALSE(written.contains("refresh=F5"));
}

TEST(ShortcutTextTest, TheEditorsOfferYokAndTheRoundTrippingTexts)
{
    QStringList expected{"Yok"_q};
    expected << offeredTexts();
    EXPECT_EQ(KisayolMetinleri(), expected);
}

TEST_F(ShortcutsTest, NavigatorTextsFollowTheFileOrTheBuiltInKeys)
{
    const auto texts = [] {
        QStringList result;
        for (int button = -1; button <= 10; ++button)
            result << NavigatorKisayolMetni(button, true);
        return result;
    };
    EXPECT_EQ(texts(),
              QStringList({""_q, ""_q, " (PgUp)"_q, " (PgDn)"_q, ""_q, " (Ctrl+F2)"_q, " (Ctrl+F3)"_q, ""_q,
                           " (Alt+F2)"_q, " (F3)"_q, ""_q, ""_q}));
    writeShortcutFile("Veritabani.ini"_q, "POST=Yok\r\nCANCEL=  \r\nNEXT=Ctrl+N\r\n");
    EXPECT_EQ(texts(), QStringList({""_q, ""_q, ""_q, " (Ctrl+N)"_q, ""_q, ""_q, ""_q, ""_q, ""_q, ""_q, ""_q, ""_q}));
    EXPECT_EQ(NavigatorKisayolMetni(7, false), "Yok"_q);
}

TEST_F(ShortcutsTest, MainMenuTakesItsFileAndKeepsTheWindowListItem)
{
    QMenuBar bar;
    QMenu* file = bar.addMenu("&Dosya"_q);
    const auto item = [file](const char* name, const QKeySequence& key) {
        QAction* action = file->addAction(QString::fromLatin1(name));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        return action;
    };
    QAction* save = item("Kaydet1", Qt::CTRL | Qt::Key_S);
    QAction* quit = item("Cikis1", Qt::ALT | Qt::Key_X);
    QAction* windows = item("Pencere1", Qt::CTRL | Qt::Key_W);
    QAction* hidden = item("Gizli1", Qt::Key_F11);
    hidden->setVisible(false);
    QMenu* sub = file->addMenu("Araçlar"_q);
    QAction* calculator = sub->addAction("Hesap Makinesi"_q);
    calculator->setObjectName("HesapMakinesi1"_q);

    AnaMenuKisayolYukle(bar); // no file: nothing changes
    EXPECT_EQ(shortcutToText(quit->shortcut()), "Alt+X"_q);

    writeShortcutFile("Anamenu.ini"_q, "KAYDET1=F9\r\nPencere1=F8\r\nHesapMakinesi1=Ctrl+H\r\nGizli1=F7\r\n");
    AnaMenuKisayolYukle(bar);
    EXPECT_EQ(shortcutToText(save->shortcut()), "F9"_q);
    EXPECT_TRUE(quit->shortcut().isEmpty());
    EXPECT_EQ(shortcutToText(windows->shortcut()), "Ctrl+W"_q);
    EXPECT_EQ(shortcutToText(hidden->shortcut()), "F11"_q);
    EXPECT_EQ(shortcutToText(calculator->shortcut()), "Ctrl+H"_q);
}

// The tools menu's entries keep the keys of the tools files when Anamenu.ini
// exists; the menu's own commands take theirs from Anamenu.ini.
TEST_F(ShortcutsTest, TheToolsEntriesKeepTheirOwnKeys)
{
    QMenuBar bar;
    QMenu* tools = bar.addMenu("Araçlar"_q);
    QAction* edit = tools->addAction("Araçlar Menüsünü Düzenle"_q);
    edit->setObjectName("AracMenuDuzenle1"_q);
    auto* entry = new zv::tools::TAraclarMenuItem("Hesap Makinesi"_q, tools);
    entry->setObjectName("AraclarSabit0"_q);
    entry->setShortcut(QKeySequence(Qt::Key_PageDown));
    tools->addAction(entry);

    writeShortcutFile("Anamenu.ini"_q, "AracMenuDuzenle1=Ctrl+T\r\n");
    AnaMenuKisayolYukle(bar);
    EXPECT_EQ(shortcutToText(edit->shortcut()), "Ctrl+T"_q);
    EXPECT_EQ(shortcutToText(entry->shortcut()), "PgDn"_q);
}

TEST_F(ShortcutsTest, FormActionsTakeTheFormsFile)
{
    NavigationForm form;
    form.form.setObjectName("F_IslemF"_q);
    ActionKisayolYukle(form.list); // no file: nothing changes
    EXPECT_EQ(form.shortcuts().at("Yazdir"_q), "Ctrl+P"_q);

    // Code page 1254 names in the file.
    writeShortcutFile("F_IslemF.ini"_q, "Yazdir=Alt+Y\r\nDsPrior=Ctrl+PgUp\r\n\xdd\xfe\x6c\x65m=F4\r\n");
    auto* turkish = new QAction(&form.form);
    turkish->setObjectName("İşlem"_q);
    form.list.addAction(turkish);
    ActionKisayolYukle(form.list);
    const auto texts = form.shortcuts();
    EXPECT_EQ(texts.at("Yazdir"_q), "Alt+Y"_q);
    EXPECT_EQ(texts.at("DsPrior"_q), "Ctrl+PgUp"_q);
    EXPECT_EQ(texts.at("İşlem"_q), "F4"_q);
    EXPECT_EQ(texts.at("DsNext"_q), ""_q);
}

TEST_F(ShortcutsTest, AnUnreadableFileGivesTheBuiltInKeysAndIsReportedOnce)
{
    zv::forms::test::MessageBoxRecorder boxes;
    ASSERT_TRUE(QDir().mkpath(veritabaniKisayolDosyasi()));
    ASSERT_TRUE(QDir().mkpath(anaMenuKisayolDosyasi()));
    for (int i = 0; i < 2; ++i) {
        NavigationForm form;
        VeritabaniKisayolYukle(form.list);
        EXPECT_EQ(form.shortcuts().at("DsNext"_q), "PgDn"_q);
        EXPECT_EQ(NavigatorKisayolMetni(4, true), " (Ctrl+F2)"_q);
    }
    QMenuBar bar;
    QAction* save = bar.addMenu("&Dosya"_q)->addAction("Kaydet"_q);
    save->setObjectName("Kaydet1"_q);
    save->setShortcut(Qt::CTRL | Qt::Key_S);
    AnaMenuKisayolYukle(bar);
    EXPECT_EQ(shortcutToText(save->shortcut()), "Ctrl+S"_q);
    // One message for each file, naming it.
    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes.at(0).text,
              "Kısayol dosyası okunamadı, varsayılan kısayollar kullanılıyor:\n"_q + veritabaniKisayolDosyasi());
    EXPECT_TRUE(boxes.boxes.at(1).text.endsWith(anaMenuKisayolDosyasi()));
    // And one line of the error log for each.
    const QStringList log = zv::text::fromCp1254(zv::test::readFileBytes(zv::forms::programHataKaydi()))
                                .split("\r\n"_q, Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(
            log[i].contains(" - Bozuk dosya atlandı: "_q
                            + QDir::toNativeSeparators(i == 0 ? veritabaniKisayolDosyasi() : anaMenuKisayolDosyasi())))
            << log[i].toStdString();
    // The file itself still refuses to be read.
    EXPECT_THROW(ShortcutFile::read(veritabaniKisayolDosyasi()), zv::ini::IniError);
}

} // namespace
