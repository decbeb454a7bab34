#pragma once

#include "app/data/d_genel.h"
#include "app/data/passwordcipher.h"
#include "app/forms/gridmenus.h"
#include "app/login/loginserver.h"
#include "app/session/loginstate.h"
#include "library/controls/imagelist.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/guard.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/text/cp1254.h"

#include "tests/app/data/datamodulefixture.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zv::people::test {

using forms::test::settle;

// A command of the main window's grid menu ("PopupGrid") run on the grid, as
// the user picks it.
inline void gridMenusu(TKVRXDBGrid& grid, const char* eylem)
{
    ImageList resimler{QSize(32, 32)};
    QMainWindow ana;
    auto* menuler = new forms::GridMenuleri(&ana, &resimler, QStringLiteral("Zelvanor"));
    QMenu* menu = menuler->hazirla(grid, QStringLiteral("PopupGrid"));
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>(QLatin1String(eylem))->trigger();
}

// Removes the grid's saved and designed layouts when it goes.
inline auto gridYerlesimleriSilinir(const TKVRXDBGrid& grid)
{
    const QStringList dosyalar{forms::gridYerlesimDosyasi(grid, false, QStringLiteral(".ini")),
                               forms::gridYerlesimDosyasi(grid, true, QStringLiteral(".ini"))};
    return qScopeGuard([dosyalar] {
        for (const QString& dosya : dosyalar)
            QFile::remove(dosya);
    });
}

// Forms of the personnel on a database the suite shares. Before each test the
// persons, their rights and the departments are emptied, the shared data sets
// closed, and the user is SYSDBA with message type 1; the exceptions that
// reach the error handler are kept in `hatalar`.
class PersonelTesti : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { modul = std::make_unique<app::test::ConnectedModule>(); }
    static void TearDownTestSuite() { modul.reset(); }

    void SetUp() override
    {
        for (data::DataSet* ds : std::initializer_list<data::DataSet*>{&dm().Personel_Ds, &dm().PersonelYetki_Ds,
                                                                       &dm().PersonelGrup_Ds, &dm().Genel_Q}) {
            if (ds->editing())
                ds->cancel();
            ds->close();
        }
        for (const char* tablo : {"PERSONEL_YETKI", "PERSONEL", "PERSONEL_DEPARTMAN"})
            modul->execute(QStringLiteral("DELETE FROM ") + QLatin1String(tablo));
        session::oturum().SysdbaMi = true;
        session::oturum().KullaniciAdi = QStringLiteral("SYSDBA");
        session::oturum().ServerPersonelBlKodu = 0;
        session::oturum().MesajTipi = 1;
        session::oturum().AcilacakKayitKodu = 0;
        session::oturum().AramaSonucKodu = 0;
        zv::setExceptionHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                hatalar << QString::fromUtf8(x.what());
            }
        });
    }

    void TearDown() override { zv::setExceptionHandler({}); }

    static app::TD_Genel& dm() { return modul->dm(); }

    // A person with a password (stored enciphered) and optional rights.
    static void kisiEkle(int kod, const QString& kullanici, const QString& adi, const QString& soyadi,
                         const QString& sifre, const QString& yetkiler = {}, int durumu = 1)
    {
        fb::Transaction tr(dm().Ana_DB.attachment());
        fb::Statement ekle(tr,
                           QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, "
                                          "DURUMU, ARAC_KULLANMA) VALUES (?, ?, ?, ?, ?, ?, 0)"));
        const QVariantList degerler{kod, kullanici, app::SifreEncode(sifre), adi, soyadi, durumu};
        for (int i = 0; i < degerler.size(); ++i)
            ekle.setParam(i, degerler[i]);
        ekle.execute();
        if (!yetkiler.isEmpty()) {
            fb::Statement yetki(tr,
                                QStringLiteral("INSERT INTO PERSONEL_YETKI (BLKODU, BLPERSONELKODU, YETKILER) "
                                               "VALUES (?, ?, ?)"));
            yetki.setParam(0, kod + 1000);
            yetki.setParam(1, kod);
            yetki.setParam(2, yetkiler);
            yetki.execute();
        }
        tr.commit();
    }

    // A column of one row, as stored (untrimmed); null when no row.
    static QVariant deger(const QString& sql)
    {
        fb::Transaction tr(dm().Ana_DB.attachment());
        fb::Statement s(tr, sql);
        s.execute();
        QVariant v = s.fetch() ? s.value(0) : QVariant();
        s.close();
        tr.commit();
        return v;
    }

    static void tuslar(QWidget* w, const QString& metin)
    {
        w->setFocus();
        for (const QChar sign : metin) {
            QKeyEvent basis(QEvent::KeyPress, 0, Qt::NoModifier, QString(sign));
            QApplication::sendEvent(w, &basis);
        }
    }

    // Runs the step on the next modal window once it shows (a dialog shown
    // with exec() blocks the test until the step closes it).
    // A window given as `haric` is passed over (one closing after its answer).
    // The wait is long: on a loaded machine a dialog may take seconds to come,
    // and a step run without it would leave that dialog blocking the test.
    static void modalda(std::function<void(QWidget*)> adim, QPointer<QWidget> haric = {})
    {
        QTimer::singleShot(0, [adim, haric] {
            QWidget* w = nullptr;
            (void)QTest::qWaitFor(
                [&w, haric] {
                    w = QApplication::activeModalWidget();
                    return w != nullptr && w != haric.data();
                },
                30000);
            adim(w);
        });
    }

    // The answer of a real login service on this database for the user and
    // password, asked over a loopback socket.
    static QString giris(const QString& kullanici, const QString& sifre)
    {
        login::LoginServer sunucu;
        sunucu.setAttachment(&dm().Ana_DB.attachment());
        sunucu.setSettings({QStringLiteral("masterkey"), QStringLiteral("PXW_TURK"), QStringLiteral("WIN1254"),
                            QStringLiteral("/veri/"), QStringLiteral("s1.02.01")});
        sunucu.listen(0);
        QTcpSocket istemci;
        istemci.connectToHost(QHostAddress::LocalHost, sunucu.port());
        const auto satir = [&istemci] {
            (void)QTest::qWaitFor([&istemci] { return istemci.canReadLine(); }, 10000);
            return istemci.canReadLine() ? istemci.readLine() : QByteArray();
        };
        if (satir() != "   \r\n")
            return {};
        istemci.write(text::toCp1254(QStringLiteral("PROGRAM=ZLV7^MUSERNAME=") + kullanici
                                     + QStringLiteral("^MPASSWORD=") + sifre
                                     + QStringLiteral("^MEXENAME=zelvanor^MEXEDIRNAME=zelvanor\r\n")));
        return text::fromCp1254(satir());
    }
    QString sonMesaj() const { return kutular.boxes.isEmpty() ? QString() : kutular.boxes.last().text; }

    static inline std::unique_ptr<app::test::ConnectedModule> modul;
    app::test::MessageBoxRecorder kutular;
    QStringList hatalar;
};

} // namespace zv::people::test
