/*
 * Tests the version check from the parsing of a reply to the window's buttons, using an HTTP
 * server inside the test process. The plain functions are tried on tables of strings; for the
 * window, check() fills in a form, shows it and waits for kontrolBitti, after which the tests read
 * its widgets by object name and look at the settings file. Server and form share one thread, so a
 * request is answered only while an event loop runs, as it does during that wait. The stub's
 * status and body must therefore be set before check().
 */
#include "services/version/kvsurumkontrol.h"
#include "services/version/surumbilgisi.h"
#include "services/version/surumkontrolf.h"
#include "tests/support/messageboxes.h"
#include "tests/support/urlcatcher.h"
#include "tests/services/version/httpstub.h"
#include "tests/support/filebytes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace zv::version;
using BoxRecorder = zv::test::MessageBoxRecorder;
using zv::test::UrlCatcher;
using zv::version::test::HttpStub;

namespace {

// The form must hold a QLabel of that object name, at whatever depth, since the result of the
// search is dereferenced at once.
QString text(const QWidget& form, const char* label)
{
    return form.findChild<QLabel*>(QString::fromLatin1(label))->text();
}

// Each test gets its own stub and an empty folder, so the settings file does not exist until a
// form or the test writes it.
class VersionCheck : public ::testing::Test
{
protected:
    // Runs one check against the stub in a shown window.
    void check(TSurumKontrolF& form)
    {
        form.WebServicePage = server.page();
        form.ProgName = QStringLiteral("Zelvanor");
        form.ProgKod = QStringLiteral("ZLT7");
        form.ProgVers = QStringLiteral("s1.02.01");
        form.LCompany = QStringLiteral("KORVEDAN Yazılım");
        form.AyarDosyasi = settings();
        // The spy must exist before show(): showing sets the request going, and a spy records only
        // what is emitted after its creation.
        QSignalSpy done(&form, &TSurumKontrolF::kontrolBitti);
        form.show();
        // Control has not gone back to the event loop since show(), so the reply cannot have been
        // handled and the waiting panel must still be up.
        EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("PanelBekle"))->isVisible());
        // A timeout here ends only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(done.wait(5000));
    }
    QString settings() const { return dir.filePath(QStringLiteral("guncellemeayar.ini")); }

    HttpStub server;
    QTemporaryDir dir;
};

} // namespace

TEST(VersionReply, LinesNamesAndNumbers)
{
    // Both <br> in either case and a line break end a line. Names match in any case with spaces
    // around them dropped, the value runs from the first equals sign (so x=1 stays in the link),
    // and the first SURUM wins over the later SURUM=9.
    const SurumCevabi cevap =
        surumCevabiOku(QStringLiteral("<html>OK<br>surum = 1.02.02 <BR>DOWNLOADLINK=http://a/b?x=1\r\nSURUM=9"));
    EXPECT_EQ(cevap.surum, QStringLiteral("1.02.02"));
    EXPECT_EQ(cevap.downloadLink, QStringLiteral("http://a/b?x=1"));
    EXPECT_EQ(surumCevabiOku(QStringLiteral("SURUM=1.0")).downloadLink, QString());

    // The dots go and the remaining digits are read as one number: 1.02.01 gives 10201, but 1.2.1
    // gives only 121. Text that is not all digits after that counts as 0.
    const struct
    {
        const char* text;
        qint64 number;
    } numbers[] = {
        {"1.02.01", 10201}, {"1.2.1", 121}, {"", 0}, {"abc", 0}, {"1.0a", 0}, {"20.00.01", 200001},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(surumSayisi(QString::fromLatin1(n.text)), n.number) << n.text;
}

TEST(VersionReply, OnlyWebAddressesAreOpened)
{
    const struct
    {
        const char* text;
        bool web;
    } cases[] = {
        {"http://www.example.com/setup.exe", true},
        {"https://example.com", true},
        {" HTTPS://example.com/a ", true},
        {"file:///bin/sh", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"smb://host/share/x.exe", false},
        {"http://", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(webAdresi(QString::fromLatin1(c.text)).has_value(), c.web) << c.text;
}

TEST_F(VersionCheck, SendsTheProgramCodeAndComparesTheVersions)
{
    // The program's s1.02.01 counts as 10201, and only a larger number means an update: 1.02.02 is
    // 10202 and 2.00.00 is 20000, while 1.2.1 is 121 and both the empty text and "yeni" are 0.
    const struct
    {
        const char* surum;
        bool update;
    } cases[] = {
        {"1.02.02", true}, {"1.02.01", false}, {"1.2.1", false}, {"", false}, {"yeni", false}, {"2.00.00", true},
    };
    for (const auto& c : cases) {
        server.body = "SURUM=" + QByteArray(c.surum) + "<br>DOWNLOADLINK=http://example.com/kur.exe";
        TSurumKontrolF form;
        check(form);
        // A failed request would also report no update, so the cases expecting false prove
        // something only once this holds.
        ASSERT_FALSE(form.istekBasarisiz());
        EXPECT_EQ(form.guncellemeVar(), c.update) << c.surum;
        EXPECT_EQ(text(form, "LabelDurum"),
                  c.update ? QStringLiteral("Güncelleme Yapılmalı.")
                           : QStringLiteral("Şu anda programın son sürümünü kullanmaktasınız."));
        EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("PanelGuncelle"))->isVisible(), c.update);
        EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("PanelTamam"))->isVisible(), !c.update);
        EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("PanelBekle"))->isVisible());
        EXPECT_EQ(text(form, "LabelSurum"), QString::fromLatin1(c.surum));
        EXPECT_EQ(text(form, "LabelKullanilan"), QStringLiteral("1.02.01"));
        EXPECT_EQ(text(form, "LabelFirma"), QStringLiteral("KORVEDAN Yazılım"));
        EXPECT_EQ(text(form, "LabelProgAdi"), QStringLiteral("Zelvanor"));
        EXPECT_EQ(text(form, "LabelProgKodu"), QStringLiteral("ZLT7"));
    }
    // The stub outlives the forms of the loop and keeps adding to its list, hence one request for
    // each of the six cases.
    ASSERT_EQ(server.requests.size(), 6);
    EXPECT_TRUE(server.requests[0].startsWith("GET /surum.php?prg=ZLT7 HTTP/1.1\r\n"))
        << server.requests[0].toStdString();
}

TEST_F(VersionCheck, UpdateOpensOnlyWebLinksElseTheMakersPage)
{
    const struct
    {
        QByteArray link;
        QString opened;
    } cases[] = {
        {"https://example.com/zelvanor-kur.exe", QStringLiteral("https://example.com/zelvanor-kur.exe")},
        {"", QStringLiteral("http://www.korvedan.com.tr/guncelleme.php?id=&surum=02.01")},
        {"file:///bin/sh", QStringLiteral("http://www.korvedan.com.tr/guncelleme.php?id=&surum=02.01")},
        {"javascript:alert(1)", QStringLiteral("http://www.korvedan.com.tr/guncelleme.php?id=&surum=02.01")},
    };
    for (const auto& c : cases) {
        server.body = "SURUM=1.02.09<br>DOWNLOADLINK=" + c.link;
        // The catcher also takes file and javascript, so that a refused link opened by mistake
        // would appear in its list.
        UrlCatcher urls(
            {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"), QStringLiteral("javascript")});
        TSurumKontrolF form;
        check(form);
        form.findChild<QPushButton*>(QStringLiteral("BtnGuncelle"))->click();
        ASSERT_EQ(urls.opened.size(), 1) << c.link.toStdString();
        EXPECT_EQ(urls.opened[0].toString().toStdString(), c.opened.toStdString());
    }
}

TEST_F(VersionCheck, AFailedRequestClosesTheWindowAndIsToldAfterwards)
{
    // The body is a well-formed reply, so it is the status alone that makes this request fail.
    server.status = "500 Internal Server Error";
    server.body = "SURUM=9.9.9";
    TSurumKontrolF form;
    check(form);
    EXPECT_TRUE(form.istekBasarisiz());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);

    // Through Execute, against a port where nobody listens.
    const QString page = server.page();
    // The address is taken before closing because page() asks for serverPort(), which is 0 once
    // the server no longer listens.
    server.close();
    BoxRecorder boxes;
    TKVSurumKontrol kontrol;
    kontrol.WebServicePage = page;
    kontrol.ProgKod = QStringLiteral("ZLT7");
    kontrol.ProgVers = QStringLiteral("s1.02.01");
    kontrol.Execute();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Bilgi"));
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Information);
    // A refused connection is reported with the same timeout text; the user is not told the two
    // apart.
    EXPECT_EQ(boxes.boxes[0].text,
              QStringLiteral("İstek zaman aşımına uğradı.\nLütfen internet bağlantınızı kontrol ediniz."));
}

TEST_F(VersionCheck, SettingsFileReadOnShowingAndWrittenOnClosing)
{
    // No settings file exists yet, so this first form shows the defaults, and closing it with the
    // button writes them out: False and 7.
    server.body = "SURUM=1.02.01";
    {
        TSurumKontrolF form;
        EXPECT_FALSE(form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->isTabVisible(1));
        check(form);
        EXPECT_FALSE(form.findChild<QCheckBox*>(QStringLiteral("CheckOtomatik"))->isChecked());
        form.findChild<QPushButton*>(QStringLiteral("BtnTamam"))->click();
    }
    EXPECT_EQ(zv::test::readFileBytes(settings()), QByteArray("OTOKONTROL=False\r\nARALIK=7\r\n"));

    zv::test::writeFileBytes(settings(), "OTOKONTROL=True\r\nARALIK=12\r\n");
    {
        TSurumKontrolF form;
        // Without this call the second tab stays hidden, as the first form showed.
        form.setOtomatikKontrolGorunur(true);
        EXPECT_TRUE(form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->isTabVisible(1));
        check(form);
        auto* box = form.findChild<QCheckBox*>(QStringLiteral("CheckOtomatik"));
        auto* slider = form.findChild<QSlider*>(QStringLiteral("TrackAralik"));
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(slider->value(), 12);
        EXPECT_EQ(text(form, "LabelAralik"), QStringLiteral("12"));
        slider->setValue(30);
        EXPECT_EQ(text(form, "LabelAralik"), QStringLiteral("30"));
        box->setChecked(false);
        EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("GroupAralik"))->isVisibleTo(&form));
        // Closing by reject() saves as well, and the interval is written even though the automatic
        // check is now off.
        form.reject();
    }
    EXPECT_EQ(zv::test::readFileBytes(settings()), QByteArray("OTOKONTROL=False\r\nARALIK=30\r\n"));

    // An interval that is not a number falls back to the default 7 instead of making the read
    // fail.
    zv::test::writeFileBytes(settings(), "ARALIK=onbes\r\n");
    EXPECT_EQ(otomatikKontrolOku(settings())->aralik, 7);
}
