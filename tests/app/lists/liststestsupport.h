#pragma once

#include "app/data/d_genel.h"
#include "app/forms/formats.h"
#include "app/forms/messages.h"
#include "app/session/loginstate.h"
#include "tests/app/data/datamodulefixture.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace zv::lists::test {

using app::test::ConnectedModule;
using app::test::MessageBoxRecorder;

// A fresh database with four transaction types, four accounts (one of each
// kind) and seven transactions:
//
// key type      date        time   receipt name       amount fee comm. total collected    paid        printed
//  1  FATURA    01.03.2024  09:00  M001 ALİ VELİ      100    2   0     102   cash  KASA    bank BANKA  yes
//  2  FATURA    15.03.2024  14:30  M002 AYŞE KAYA     200    3   1     204   POS   POS A   no          no
//  3  BAĞIŞ     31.03.2024  23:00  M003 ALİ VELİ      50     0   0     50    POS   (none)  cash KASA   no
//  4  FATURA    01.04.2024  08:00  M004 O'NEIL        300    4   0     304   no (cash KASA) card (none) no
//  5  İADE      10.03.2024  10:00  M005 MEHMET        -40    0   0     -40   cash  KASA    bank BANKA  no
//  6  FATURA    20.03.2024  10:00  M006 ZEYNEP       10     0   0     10    bank  #99 (deleted) no    no
//  7  FATURA    29.02.2024  12:00  M010 ALİ VELİ      20     1   0     21    no          no          no
// TELEFON has no transaction.
class ListsFixture : public ::testing::Test
{
public:
    ListsFixture()
    {
        session::oturum().KullaniciAdi = QStringLiteral("SYSDBA");
        session::oturum().SysdbaMi = true;
        session::oturum().MesajTipi = 1;
        forms::ParaFormatiAyarla(2, QStringLiteral("TL"));
        app::D_Genel = &db.dm();
        db.execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI) VALUES (1, 'FATURA')"));
        db.execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI) VALUES (2, 'BAĞIŞ')"));
        db.execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI) VALUES (3, 'TELEFON')"));
        db.execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI) VALUES (4, 'İADE')"));
        db.execute(QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM) VALUES (1, 1, 'KASA')"));
        db.execute(QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM) VALUES (2, 2, 'BANKA A')"));
        db.execute(QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM) VALUES (3, 3, 'POS A')"));
        db.execute(QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM) VALUES (4, 4, 'KART')"));
        islem("1, 1, '2024-03-01', '09:00', 'M001', 'ALİ VELİ', 'T100', 'F1', 100, 2, 0, 102, 1, 1, 1, 1, 2, 2, 1");
        islem(
            "2, 1, '2024-03-15', '14:30', 'M002', 'AYŞE KAYA', 'T200', 'F2', 200, 3, 1, 204, 1, 3, 3, 0, NULL, NULL, 0");
        islem("3, 2, '2024-03-31', '23:00', 'M003', 'ALİ VELİ', 'T101', 'F3', 50, 0, 0, 50, 1, 3, NULL, 1, 1, 1, 0");
        islem("4, 1, '2024-04-01', '08:00', 'M004', 'O''NEIL', 'T300', 'F4', 300, 4, 0, 304, 0, 1, 1, 1, 4, NULL, 0");
        islem("5, 4, '2024-03-10', '10:00', 'M005', 'MEHMET', 'T400', 'F5', -40, 0, 0, -40, 1, 1, 1, 1, 2, 2, 0");
        islem("6, 1, '2024-03-20', '10:00', 'M006', 'ZEYNEP', 'T500', 'F6', 10, 0, 0, 10, 1, 2, 99, 0, NULL, NULL, 0");
        islem(
            "7, 1, '2024-02-29', '12:00', 'M010', 'ALİ VELİ', 'T100', 'F7', 20, 1, 0, 21, 0, NULL, NULL, 0, NULL, NULL, 0");
    }
    ~ListsFixture() override
    {
        forms::hideBalloonHint();
        app::D_Genel = nullptr;
    }

    void islem(const char* degerler)
    {
        db.execute(QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, TARIH, SAAT, MAKBUZ_NO, ADI_SOYADI, "
                                  "TESISAT_NO, FATURA_NO, TUTAR_ANA, TUTAR_UCRET, TUTAR_KOMISYON, TUTAR_TOPLAM, "
                                  "TAHSIL_EDILDI, TAHSILAT_TIPI, TAHSILAT_HESABI_BLKODU, ODENDI, ODEME_TIPI, "
                                  "ODEME_HESABI_BLKODU, YAZDIRILDI) VALUES (")
                   + QString::fromUtf8(degerler) + QStringLiteral(")"));
    }

    ConnectedModule db;
};

} // namespace zv::lists::test
