#pragma once

#include "platform/fb/attachment.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "services/backup/servisislemleri.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A database folder for the backup tests: DATA.FDB and DOSYA.FDB made with the
// embedded engine, each holding a table of a few rows.
namespace zv::test {

inline fb::ConnectParams baglantiParametreleri(const QString& dosya)
{
    fb::ConnectParams parametreler;
    parametreler.database = dosya;
    parametreler.password = QStringLiteral("masterkey");
    return parametreler;
}

inline backup::ServisBaglantisi gomuluServis()
{
    return backup::servisBaglantisi({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")}, {});
}

inline void calistir(const QString& dosya, const QString& sql)
{
    fb::Attachment baglanma(baglantiParametreleri(dosya));
    fb::Transaction islem(baglanma);
    fb::Statement komut(islem, sql);
    komut.execute();
    islem.commit();
}

inline QStringList satirlar(const QString& dosya)
{
    fb::Attachment baglanma(baglantiParametreleri(dosya));
    fb::Transaction islem(baglanma);
    fb::Statement sorgu(islem, QStringLiteral("SELECT KODU, ADI FROM KAYIT ORDER BY KODU"));
    sorgu.execute();
    QStringList sonuc;
    while (sorgu.fetch())
        sonuc << QStringLiteral("%1|%2").arg(sorgu.value(0).toInt()).arg(sorgu.value(1).toString());
    return sonuc;
}

// The two database files, made once per test program; each folder gets copies.
inline QString sablonKlasoru()
{
    static QTemporaryDir sablon;
    static const bool hazir = [] {
        for (const QString& ad : {QStringLiteral("DATA.FDB"), QStringLiteral("DOSYA.FDB")}) {
            const QString dosya = sablon.filePath(ad);
            fb::Attachment baglanma;
            baglanma.create(baglantiParametreleri(dosya));
            baglanma.executeImmediate(
                QStringLiteral("CREATE TABLE KAYIT (KODU INTEGER NOT NULL PRIMARY KEY, ADI VARCHAR(30))"));
            fb::Transaction islem(baglanma);
            for (int kodu = 1; kodu <= 20; ++kodu) {
                fb::Statement ekle(islem,
                                   QStringLiteral("INSERT INTO KAYIT VALUES (%1, 'Müşteri %1 %2')").arg(kodu).arg(ad));
                ekle.execute();
            }
            islem.commit();
        }
        return true;
    }();
    (void)hazir;
    return sablon.path();
}

class VeritabaniKlasoru
{
public:
    VeritabaniKlasoru()
    {
        EXPECT_TRUE(m_kok.isValid());
        QDir().mkpath(klasor());
        for (const QString& ad : {QStringLiteral("DATA.FDB"), QStringLiteral("DOSYA.FDB")})
            EXPECT_TRUE(QFile::copy(QDir(sablonKlasoru()).filePath(ad), yol(ad)));
    }

    QString kok() const { return m_kok.path(); }
    QString klasor() const { return m_kok.filePath(QStringLiteral("Data")); }
    QString yol(const QString& ad) const { return QDir(klasor()).filePath(ad); }
    QString yedekKoku() const { return m_kok.filePath(QStringLiteral("Yedek")); }
    QString bilgiKlasoru() const { return QDir(klasor()).filePath(QStringLiteral("BACKUPINF")); }

private:
    QTemporaryDir m_kok;
};

} // namespace zv::test
