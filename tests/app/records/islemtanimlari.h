#pragma once

#include "tests/app/data/datamodulefixture.h"

#include "app/data/d_genel.h"

#include "platform/data/editabledataset.h"

#include <QString>

namespace zv::records::test {

// What every transaction test's database holds: the settings row (automatic
// receipt numbers), two transaction types and two collection accounts.
//  type 1 "FATURA": fee 2 % + 1.5, receipt text "FATURA MAKBUZU"
//  type 2 "BAĞIŞ": free of charge, no fee
//  account 1 "POS A" (POS, collections): commission 1.5 % + 0.25
//  account 2 "KASA" (cash, collections and payments): no commission
inline void islemTanimlariniYaz(app::test::ConnectedModule& db)
{
    data::EditableDataSet& ayar = db.dm().Ayar_Ds;
    ayar.open();
    ayar.insert();
    ayar.post();
    db.execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, UCRET_ORANI, UCRET_TUTARI, "
                              "MAKBUZ_ACIKLAMA, BEDELSIZ) VALUES (1, 'FATURA', 2, 1.5, 'FATURA MAKBUZU', 0)"));
    db.execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, UCRET_ORANI, UCRET_TUTARI, "
                              "BEDELSIZ) VALUES (2, 'BAĞIŞ', 0, 0, 1)"));
    db.execute(QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM, ODEME, TAHSILAT, KOMISYON_VAR, "
                              "KOMISYON_ORANI, KOMISYON_TUTARI) VALUES (1, 3, 'POS A', 0, 1, 1, 1.5, 0.25)"));
    db.execute(QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM, ODEME, TAHSILAT, KOMISYON_VAR, "
                              "KOMISYON_ORANI, KOMISYON_TUTARI) VALUES (2, 1, 'KASA', 1, 1, 0, 0, 0)"));
}

} // namespace zv::records::test
