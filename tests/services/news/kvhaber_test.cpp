#include "services/news/kvhaber.h"
#include "services/news/haberistek.h"

#include "tests/services/news/httpstub.h"

#include "tests/support/settle.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace zv::news;

// A plain page in place of the browser engine: it notes where it was sent.
class DuzGorunum : public HaberGorunumu
{
public:
    using HaberGorunumu::HaberGorunumu;
    void git(const QUrl& adres) override { gidilen = adres; }
    QUrl gidilen;
};

// The form fields of a multipart body, in their order.
QList<QPair<QString, QString>> formFields(const HttpStub::Request& request)
{
    const QByteArray type = request.headers.value("content-type");
    const qsizetype at = type.indexOf("boundary=");
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    QList<QPair<QString, QString>> fields;
    QList<QByteArray> parts;
    const QByteArray marker = "--" + boundary;
    for (qsizetype from = 0;;) {
        const qsizetype next = request.body.indexOf(marker, from);
        parts << request.body.mid(from, next < 0 ? -1 : next - from);
        if (next < 0)
            break;
        from = next + marker.size();
    }
    for (const QByteArray& part : parts) {
        const qsizetype nameAt = part.indexOf("name=\"");
        const qsizetype bodyAt = part.indexOf("\r\n\r\n");
        if (nameAt < 0 || bodyAt < 0)
            continue;
        const qsizetype nameEnd = part.indexOf('"', nameAt + 6);
        fields.append({QString::fromLatin1(part.mid(nameAt + 6, nameEnd - nameAt - 6)),
                       QString::fromLatin1(part.mid(bodyAt + 4).chopped(2))});
    }
    return fields;
}

class News : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = setHaberGorunumuUretici([](QWidget* parent) { return new DuzGorunum(parent); });
    }
    void TearDown() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<TBrowserF*>(window))
                delete window;
        setHaberGorunumuUretici(previous);
    }

    QString statePath() const { return dir.filePath("haberayar.ini"); }
    // A state whose connection is due now.
    void writeDueState(const QString& link = "http://eski.ornek/haber", const QString& surum = "4")
    {
        HaberAyar ayar(HaberAyar::varsayilan());
        ayar.ata("BAGLAN", "1");
        ayar.zamanAta("BAGLANTI", QDateTime::currentDateTime().addDays(2)); // too far: due
        ayar.ata("HABERLINK", link);
        ayar.ata("HABERSURUM", surum);
        ayar.ata("HABERGENISLIK", "500");
        ayar.ata("HABERYUKSEKLIK", "300");
        ASSERT_TRUE(ayar.kaydet(statePath()));
    }
    std::unique_ptr<TKvHaber> started(const QString& service)
    {
        auto haber = std::make_unique<TKvHaber>(statePath());
        haber->setServisAdresi(QUrl(service));
        haber->setBaslik("Zelvanor");
        haber->HaberBaslat("ZLT7", "s1.02.01");
        return haber;
    }
    // One tick that makes the request; answers whether its reply counted.
    bool request(TKvHaber& haber)
    {
        QSignalSpy done(&haber, &TKvHaber::istekBitti);
        haber.zamanlayiciTik();
        EXPECT_TRUE(haber.istekSuruyor());
        EXPECT_TRUE(done.wait(5000));
        return !done.isEmpty() && done[0][0].toBool();
    }

    QTemporaryDir dir;
    HaberGorunumuUretici previous;
    HttpStub server;
};

TEST_F(News, AFirstStartSchedulesAConnectionWithinSixHours)
{
    const QDateTime before = QDateTime::currentDateTime();
    auto haber = started(server.url("/haber"));
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(haber->zamanlayici().isActive());
    EXPECT_EQ(haber->zamanlayici().interval(), 60000);

    const HaberAyar saved = HaberAyar::yukle(statePath());
    EXPECT_EQ(saved.deger("BAGLAN"), "1");
    const QDateTime moment(QDate(saved.deger("BAGLANTIYIL").toInt(), saved.deger("BAGLANTIAY").toInt(),
                                 saved.deger("BAGLANTIGUN").toInt()),
                           QTime(saved.deger("BAGLANTISAAT").toInt(), saved.deger("BAGLANTIDAKIKA").toInt()));
    EXPECT_GE(moment, before.addSecs(60 - 60));
    EXPECT_LE(moment, after.addSecs(360 * 60));
    EXPECT_FALSE(haber->HaberVarMi());

    // Not due yet: the tick only starts the timer again, nothing is asked.
    haber->zamanlayiciTik();
    EXPECT_TRUE(haber->zamanlayici().isActive());
    EXPECT_FALSE(haber->istekSuruyor());
}

TEST_F(News, ARequestWithNewsShowsThePageAtTheNextTick)
{
    writeDueState();
    server.setReply("/haber",
                    HttpStub::ok("DURUM=OK<br>KONTROLARALIK=5<br>GOSTER=1<br>HABERSURUM=5<br>"
                                 "HABERLINK=https://ornek.com.tr/yeni<br>HABERGENISLIK=700"));
    auto haber = started(server.url("/haber"));
    EXPECT_TRUE(haber->zamanlayici().isActive());
    ASSERT_TRUE(request(*haber));

    ASSERT_EQ(server.requests().size(), 1);
    const HttpStub::Request& sent = server.requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.headers.value("user-agent"), kHaberUserAgent);
    EXPECT_TRUE(sent.headers.value("content-type").startsWith("multipart/form-data"));
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash("http://eski.ornek/haber", QCryptographicHash::Md5).toHex().toUpper());
    EXPECT_EQ(formFields(sent),
              (QList<QPair<QString, QString>>{{"komut", "HABER"},
                                              {"programkodu", "ZLT7"},
                                              {"programsurumu", "s1.02.01"},
                                              {"haberlink", digest},
                                              {"habersurum", "4"},
                                              {"dataversiyon", "1"}}));

    const QDate today = QDate::currentDate();
    const HaberAyar saved = HaberAyar::yukle(statePath());
    EXPECT_EQ(saved.lines(),
              (QStringList{"KORVEDANHABERAYAR",
                           "KONTROLYIL=" + QString::number(today.year()),
                           "KONTROLAY=" + QString::number(today.month()),
                           "KONTROLGUN=" + QString::number(today.day()),
                           "KONTROLARALIK=5",
                           "BAGLAN=0",
                           "BAGLANTIYIL=0",
                           "BAGLANTIAY=0",
                           "BAGLANTIGUN=0",
                           "BAGLANTISAAT=0",
                           "BAGLANTIDAKIKA=0",
                           "GOSTER=1",
                           "GOSTERYIL=-1",
                           "GOSTERAY=-1",
                           "GOSTERGUN=-1",
                           "GOSTERSAAT=-1",
                           "GOSTERDAKIKA=-1",
                           "HABERSURUM=5",
                           "HABERLINK=https://ornek.com.tr/yeni",
                           "HABERGENISLIK=700",
                           "HABERYUKSEKLIK=400"}));
    EXPECT_TRUE(haber->HaberVarMi());
    // The timer starts again on the interface thread, through the posted event.
    ASSERT_EVENTUALLY(haber->zamanlayici().isActive());

    // No show time given: the page opens at the next tick.
    haber->zamanlayiciTik();
    EXPECT_FALSE(haber->zamanlayici().isActive());
    EXPECT_EQ(HaberAyar::yukle(statePath()).deger("GOSTER"), "0");
    TBrowserF* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<TBrowserF*>(top))
            window = browser;
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Zelvanor");
    EXPECT_EQ(window->size(), QSize(700, 400));
    auto* page = static_cast<DuzGorunum*>(window->gorunum());
    EXPECT_TRUE(page->gidilen.isEmpty()); // it goes there one second after showing
    EXPECT_EVENTUALLY(page->gidilen == QUrl("https://ornek.com.tr/yeni"));

    // One request per run.
    haber->zamanlayiciTik();
    EXPECT_FALSE(haber->istekSuruyor());
}

TEST_F(News, AReplyWithoutNewsKeepsTheLastNewsAndWaitsTheInterval)
{
    writeDueState("http://eski.ornek/haber", "4");
    server.setReply("/haber", HttpStub::ok("DURUM=OK<br>GOSTER=0<br>KONTROLARALIK=2<br>HABERLINK=http://yok/x"));
    auto haber = started(server.url("/haber"));
    ASSERT_TRUE(request(*haber));

    const HaberAyar saved = HaberAyar::yukle(statePath());
    EXPECT_EQ(saved.deger("GOSTER"), "0");
    EXPECT_EQ(saved.deger("KONTROLARALIK"), "2");
    EXPECT_EQ(saved.deger("HABERLINK"), "http://eski.ornek/haber");
    EXPECT_EQ(saved.deger("HABERSURUM"), "4");
    EXPECT_EQ(saved.deger("HABERGENISLIK"), "500");
    EXPECT_EQ(saved.deger("HABERYUKSEKLIK"), "300");
    zv::test::settle();
    EXPECT_FALSE(haber->zamanlayici().isActive());

    // The next start within the interval asks nothing.
    auto next = started(server.url("/haber"));
    EXPECT_FALSE(next->zamanlayici().isActive());
    EXPECT_EQ(HaberAyar::yukle(statePath()).deger("BAGLAN"), "0");
}

TEST_F(News, ARedirectIsFollowed)
{
    writeDueState();
    server.setReply("/eski",
                    "HTTP/1.1 302 Found\r\nLocation: /haber\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    server.setReply("/haber", HttpStub::ok("DURUM=OK<br>GOSTER=0<br>KONTROLARALIK=9"));
    auto haber = started(server.url("/eski"));
    ASSERT_TRUE(request(*haber));
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(HaberAyar::yukle(statePath()).deger("KONTROLARALIK"), "9");
}

TEST_F(News, AReplyThatDoesNotCountChangesNothingElse)
{
    const QByteArray replies[] = {
        HttpStub::ok("ERROR: veritabanı"), HttpStub::ok("DURUM=HATA<br>GOSTER=1"), HttpStub::ok(""),
        "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 8\r\nConnection: close\r\n\r\nDURUM=OK"};
    for (const QByteArray& reply : replies) {
        writeDueState();
        server.setReply("/haber", reply);
        auto haber = started(server.url("/haber"));
        EXPECT_FALSE(request(*haber)) << reply.constData();
        HaberAyar expected = HaberAyar::yukle(statePath());
        EXPECT_EQ(expected.deger("BAGLAN"), "0");
        EXPECT_EQ(expected.deger("HABERSURUM"), "4");
        EXPECT_EQ(expected.deger("KONTROLYIL"), "-1");
        EXPECT_FALSE(haber->zamanlayici().isActive());
    }

    // Nobody listening at all.
    writeDueState();
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    auto haber = started(QStringLiteral("http://127.0.0.1:%1/haber").arg(port));
    EXPECT_FALSE(request(*haber));
    EXPECT_EQ(HaberAyar::yukle(statePath()).deger("HABERSURUM"), "4");
}

TEST_F(News, OnlyHttpAndHttpsNewsPagesAreOpened)
{
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "ftp://ornek.com.tr/x", "   "}) {
        writeDueState(link);
        TKvHaber haber(statePath());
        EXPECT_FALSE(haber.HaberVarMi()) << link;
        EXPECT_EQ(haber.HaberGoster(), nullptr) << link;
    }
    writeDueState("http://ornek.com.tr/haber");
    TKvHaber haber(statePath());
    EXPECT_TRUE(haber.HaberVarMi());
    TBrowserF* window = haber.HaberGoster();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->adres(), QUrl("http://ornek.com.tr/haber"));
    EXPECT_EQ(window->size(), QSize(500, 300));
}

TEST_F(News, ADamagedStateFileFallsBackToTheDefaults)
{
    writeDueState("http://ornek.com.tr/haber");
    QFile file(statePath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("EK\r\n");
    file.close();
    TKvHaber haber(statePath());
    EXPECT_FALSE(haber.HaberVarMi());
    EXPECT_EQ(haber.ayar().lines(), HaberAyar::varsayilan());
}

} // namespace

namespace {

// The program's own view: the page inside the window through the browser engine.
TEST(NewsWindow, TheBrowserEngineShowsThePage)
{
    if (!zv::news::tarayiciMotoruVar())
        GTEST_SKIP() << "built without the browser engine";
    HttpStub server;
    server.setReply("/haber", HttpStub::ok("<html><head><title>Haberler</title></head><body>Yeni</body></html>"));
    auto* window = new zv::news::TBrowserF(QUrl(server.url("/haber")), QSize(320, 200), "Zelvanor");
    QPointer<zv::news::TBrowserF> guard = window;
    window->show();
    QWidget* view = nullptr;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->inherits("QWebEngineView"))
            view = child;
    ASSERT_TRUE(view);
    // The engine's module came with the window, and before it the context its
    // drawing shares.
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_EVENTUALLY(view->property("title").toString() == QString("Haberler"), 30000);
    EXPECT_EQ(server.requests().value(0).method, "GET");
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

} // namespace
