#include "services/about/aboutf.h"
#include "services/about/kvabout.h"
#include "tests/support/messageboxes.h"
#include "tests/support/urlcatcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace zv::about;

namespace {

QLabel* label(const QWidget& form, const char* name)
{
    return form.findChild<QLabel*>(QString::fromLatin1(name));
}

} // namespace

TEST(AboutBox, TakesTheOwnersTextsAndKeepsTheNoticeWhenNoneIsGiven)
{
    TKVAbout about;
    about.Caption = QStringLiteral("KORVEDAN Zelvanor s1.02.01");
    about.ProgramName = QStringLiteral("Zelvanor");
    about.ProgramVersion = QStringLiteral("s1.02.01");
    about.Team = {QStringLiteral("----- Destek -----"), QStringLiteral("Ali Veli")};
    const auto form = about.hazirla();
    EXPECT_EQ(form->windowTitle(), about.Caption);
    EXPECT_EQ(label(*form, "LabelTitle")->text(), QStringLiteral("Zelvanor"));
    EXPECT_EQ(label(*form, "LabelVersion")->text(), QStringLiteral("s1.02.01"));
    const QString design = label(*form, "PanelUyari")->text();
    EXPECT_FALSE(design.isEmpty());
    const QStringList staff = form->ekip();
    for (const char* heading : {"----- Proje Yönetimi -----", "----- Yazılım Geliştirme -----", "----- Ar-Ge -----",
                                "----- Kalite Kontrol -----"})
        EXPECT_TRUE(staff.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_EQ(staff.mid(staff.size() - 2), about.Team);

    about.UyariMetni = QStringLiteral("Deneme sürümüdür.");
    EXPECT_EQ(label(*about.hazirla(), "PanelUyari")->text(), QStringLiteral("Deneme sürümüdür."));
}

TEST(AboutBox, StaffDisplayRunsLineByLineAndRestartsAtTheFirstLine)
{
    TKVAbout about;
    about.Team = {QStringLiteral("Son Satır")};
    const auto form = about.hazirla();
    form->show();
    auto* link = label(*form, "LabelEkip");
    auto* team = label(*form, "LabelTeam");
    EXPECT_FALSE(form->ekipGosteriliyor());
    QApplication::processEvents();
    const QSize acilis = form->size();

    form->ekipTikla();
    QApplication::processEvents();
    EXPECT_EQ(form->size(), acilis) << "the box jumped when the staff panel showed";
    EXPECT_TRUE(form->ekipGosteriliyor());
    EXPECT_FALSE(label(*form, "ImageLogo")->isVisible());
    EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("BtnTamam"))->isVisible());
    EXPECT_TRUE(link->text().contains(QStringLiteral(">Gizle<")));
    EXPECT_TRUE(form->ekipZamanlayici()->isActive());
    EXPECT_EQ(form->ekipZamanlayici()->interval(), 1000);
    EXPECT_EQ(team->text(), QStringLiteral("----- Proje Yönetimi -----"));
    form->sonrakiSatir();
    form->sonrakiSatir();
    EXPECT_EQ(form->gosterilenSatir(), 2);
    EXPECT_EQ(team->text(), form->ekip().at(2));

    form->ekipTikla();
    QApplication::processEvents();
    EXPECT_EQ(form->size(), acilis);
    EXPECT_FALSE(form->ekipGosteriliyor());
    EXPECT_FALSE(form->ekipZamanlayici()->isActive());
    EXPECT_TRUE(label(*form, "ImageLogo")->isVisible());
    EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("BtnTamam"))->isVisible());
    EXPECT_TRUE(link->text().contains(QStringLiteral(">Yazılım Ekibi<")));

    form->ekipTikla();
    EXPECT_EQ(form->gosterilenSatir(), 0);
    EXPECT_EQ(team->text(), QStringLiteral("----- Proje Yönetimi -----"));
    while (form->ekipZamanlayici()->isActive())
        form->sonrakiSatir();
    EXPECT_EQ(team->text(), QStringLiteral("Son Satır"));
    EXPECT_EQ(form->gosterilenSatir(), form->ekip().size() - 1);
}

TEST(AboutBox, LinksOpenTheSitesAndTheSupportMail)
{
    TAboutF form;
    zv::test::UrlCatcher urls;
    for (const char* name : {"LabelWeb1", "LabelWeb2", "LabelDestek3"}) {
        QLabel* link = label(form, name);
        const QString href = link->text().section(QLatin1Char('"'), 1, 1);
        emit link->linkActivated(href);
    }
    ASSERT_EQ(urls.opened.size(), 3);
    EXPECT_EQ(urls.opened[0].scheme(), QStringLiteral("http"));
    EXPECT_EQ(
        urls.opened[2].toString(),
        QStringLiteral("mailto:")
            + label(form, "LabelDestek3")->text().section(QLatin1Char('>'), 1, 1).section(QLatin1Char('<'), 0, 0));
}

// Where nothing opens web pages or mail, a click on a link says so.
TEST(AboutBox, ALinkNothingOpensIsSaid)
{
    TAboutF form;
    const zv::test::TestDesktop bare;
    const zv::test::MessageBoxRecorder boxes;
    for (const char* name : {"LabelWeb1", "LabelDestek3"}) {
        const QString href = label(form, name)->text().section(QLatin1Char('"'), 1, 1);
        emit label(form, name)->linkActivated(href);
    }
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("adresi açılamadı"))) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[1].startsWith(QStringLiteral("\"mailto:"))) << boxes.texts()[1].toStdString();
}

TEST(AboutBox, TranslationHookGetsTheFoldedForm)
{
    TKVAbout about;
    QWidget* translated = nullptr;
    QString merkez;
    about.OnFormCevir = [&](QWidget* form) {
        translated = form;
        merkez = label(*form, "LabelMerkez")->text();
    };
    const auto form = about.hazirla();
    EXPECT_EQ(translated, nullptr);
    form->show();
    EXPECT_EQ(translated, form.get());
    EXPECT_FALSE(merkez.contains(QStringLiteral("İ")));
    EXPECT_TRUE(merkez.contains(QStringLiteral("Istanbul")));
}
