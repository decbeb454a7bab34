/*
 * Tests the account card by pressing its navigator buttons and controls, then comparing three
 * views of the same record: the widgets, the fields of the dataset and the rows in HESAP. Tests
 * that need existing accounts insert them with SQL first and then call WMDefaultAyarYukle, which
 * loads them into the window. The last test carries the saved accounts on into the transaction
 * type window, whose account lists depend on the flags set here.
 */
#include "app/records/k_hesapf.h"
#include "app/records/k_islemturf.h"

#include "library/controls/bididbnavigator.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/guard.h"
#include "platform/data/dbcheckbox.h"
#include "platform/data/dbcombobox.h"
#include "platform/data/dbnumberedit.h"

#include "tests/app/records/recordcardfixture.h"

#include <gtest/gtest.h>

namespace zv::records {
namespace {

class HesapFormu : public test::KayitKartiTesti<TK_HesapF>
{
protected:
    // The base set-up and ac() come first, because the controls are looked up in the form that
    // ac() opens.
    void SetUp() override
    {
        KayitKartiTesti::SetUp();
        ac();
        tanim = bul<data::DBLineEdit>("DBEdit1");
        tip = bul<data::DBComboBox>("ComboTIP");
        tahsilat = bul<data::DBCheckBox>("CheckTAHSILAT");
        odeme = bul<data::DBCheckBox>("CheckODEME");
        komisyonVar = bul<data::DBCheckBox>("DBCheckBox1");
        oran = bul<data::DBNumberEdit>("EditKOMISYONORANI");
        tutar = bul<data::DBNumberEdit>("EditKOMISYONTUTARI");
    }

    // ASSERT_NE works only in functions returning void, so a missing control is reported with
    // EXPECT_NE and returned as null.
    template <class T>
    T* bul(const char* ad)
    {
        T* w = form->findChild<T*>(QLatin1String(ad));
        EXPECT_NE(w, nullptr) << ad;
        return w;
    }

    data::EditableDataSet& ds() { return form->Hesap_Ds(); }
    data::Field& alan(const char* ad) { return ds().fieldByName(QLatin1String(ad)); }

    // sira is the zero-based position in the list, while the TIP field holds one more: position 2
    // is stored as 3, POS.
    void tipSec(int sira) { sec(tip, sira); }

    // These belong to the form and are valid only while it exists.
    data::DBLineEdit* tanim = nullptr;
    data::DBComboBox* tip = nullptr;
    data::DBCheckBox* tahsilat = nullptr;
    data::DBCheckBox* odeme = nullptr;
    data::DBCheckBox* komisyonVar = nullptr;
    data::DBNumberEdit* oran = nullptr;
    data::DBNumberEdit* tutar = nullptr;
};

TEST_F(HesapFormu, NewAccountIsCashForBothWithoutCommission)
{
    dugme(NavigateBtn::Insert);
    ASSERT_EQ(ds().state(), data::DataSetState::Insert);
    // The key is given when the record is begun, before anything is posted.
    EXPECT_GT(alan("BLKODU").asFloat(), 0);
    EXPECT_EQ(tip->currentText(), QStringLiteral("Nakit"));
    EXPECT_TRUE(tahsilat->isChecked());
    EXPECT_TRUE(odeme->isChecked());
    EXPECT_FALSE(komisyonVar->isChecked());
    EXPECT_FALSE(oran->isEnabled());
    EXPECT_FALSE(tutar->isEnabled());
    EXPECT_EQ(alan("KOMISYON_ORANI").asFloat(), 0);
    EXPECT_EQ(alan("TIP_CSTR").asString(), QStringLiteral("Nakit"));
}

// The expected state after picking position sira: the text shown for the kind and the three flags
// it sets.
struct TipDurumu
{
    int sira;
    const char* ad;
    bool odeme;
    bool tahsilat;
    bool komisyon;
};

TEST_F(HesapFormu, PickingAKindSetsItsDefaults)
{
    // The stored account is already cash, so the list begins with another kind and comes back to
    // cash last; this way every round is a real change. Each round also changes the commission
    // flag or one of the other two, so a default that is not applied shows up.
    const TipDurumu durumlar[] = {
        {2, "POS", false, true, true},
        {1, "Banka Hesabı", true, false, false},
        {3, "Kredi Kartı", true, false, true},
        {0, "Nakit", true, true, false},
    };
    modul->execute(QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM, ODEME, TAHSILAT, KOMISYON_VAR) "
                                  "VALUES (1, 1, 'KASA', 1, 1, 0)"));
    form->WMDefaultAyarYukle();
    for (const TipDurumu& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Choosing in a browsed record puts it into edit first.
        tipSec(d.sira);
        // Nothing is posted between rounds, so only the first one moves from Browse to Edit; the
        // later ones check that it stays there.
        EXPECT_EQ(ds().state(), data::DataSetState::Edit);
        EXPECT_EQ(alan("TIP").asInteger(), d.sira + 1);
        EXPECT_EQ(alan("ODEME").asInteger(), d.odeme ? 1 : 0);
        EXPECT_EQ(alan("TAHSILAT").asInteger(), d.tahsilat ? 1 : 0);
        EXPECT_EQ(alan("KOMISYON_VAR").asInteger(), d.komisyon ? 1 : 0);
        EXPECT_EQ(odeme->isChecked(), d.odeme);
        EXPECT_EQ(tahsilat->isChecked(), d.tahsilat);
        EXPECT_EQ(komisyonVar->isChecked(), d.komisyon);
        // The rate and the amount can be typed only while the account has a commission.
        EXPECT_EQ(oran->isEnabled(), d.komisyon);
        EXPECT_EQ(tutar->isEnabled(), d.komisyon);
        EXPECT_EQ(alan("TIP_CSTR").asString(), QString::fromUtf8(d.ad));
    }
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

TEST_F(HesapFormu, SavingChecksNameDuplicateAndCommissionWithTheirMessages)
{
    // The name typed below differs only in case. Matching it needs the Turkish pair i and İ, which
    // plain ASCII case folding does not join.
    modul->execute(QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM, ODEME, TAHSILAT, KOMISYON_VAR) "
                                  "VALUES (50, 2, 'İŞ BANKASI', 1, 0, 0)"));
    form->WMDefaultAyarYukle();
    dugme(NavigateBtn::Insert);
    // The checks run in the order name, duplicate, commission. Each refused save leaves the record
    // in Insert, so the same record is corrected step by step until it passes.
    dugme(NavigateBtn::Post);
    EXPECT_EQ(sonMesaj(), QStringLiteral("Hesap tanımını giriniz."));
    EXPECT_EQ(ds().state(), data::DataSetState::Insert);

    yaz(tanim, QStringLiteral("iş bankası"));
    dugme(NavigateBtn::Post);
    EXPECT_EQ(sonMesaj(), QStringLiteral("Aynı hesap tanımı daha önce kullanılmış."));
    EXPECT_EQ(ds().state(), data::DataSetState::Insert);

    // Typing replaces the selection, so nothing of the refused name is left.
    tanim->selectAll();
    tuslar(tanim, QStringLiteral("POS CİHAZI"));
    // Picking POS turns the commission on while its rate and amount are both still empty, which
    // brings up the third check.
    tipSec(2);
    dugme(NavigateBtn::Post);
    EXPECT_EQ(sonMesaj(), QStringLiteral("Komisyon için oranı veya tutarı girmediniz."));
    EXPECT_EQ(ds().state(), data::DataSetState::Insert);

    // A commission rate allows the save; the empty amount is stored as 0.
    yaz(oran, QStringLiteral("2"));
    dugme(NavigateBtn::Post);
    EXPECT_EQ(ds().state(), data::DataSetState::Browse) << sonMesaj().toStdString();
    // The new key is not known here, so the row is found by leaving out account 50. In SQL,
    // joining a null makes the whole text null, so this also shows that the untouched amount was
    // stored as 0 and not as null.
    EXPECT_EQ(
        modul->column(QStringLiteral("SELECT TANIM || '/' || TIP || '/' || KOMISYON_ORANI || '/' || KOMISYON_TUTARI "
                                     "FROM HESAP WHERE BLKODU <> 50")),
        QStringList{QStringLiteral("POS CİHAZI/3/2.000000000000000/0.000000000000000")});
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

TEST_F(HesapFormu, UntickingTheCommissionZeroesItAndAllowsTheSave)
{
    modul->execute(
        QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM, ODEME, TAHSILAT, KOMISYON_VAR, KOMISYON_ORANI, "
                       "KOMISYON_TUTARI) VALUES (60, 3, 'POS', 0, 1, 1, 1.5, 0.75)"));
    form->WMDefaultAyarYukle();
    EXPECT_TRUE(oran->isEnabled());
    // Unticking clears both numbers at once in the record being edited; the save that follows only
    // writes them.
    komisyonVar->click();
    EXPECT_EQ(ds().state(), data::DataSetState::Edit);
    EXPECT_EQ(alan("KOMISYON_ORANI").asFloat(), 0);
    EXPECT_EQ(alan("KOMISYON_TUTARI").asFloat(), 0);
    EXPECT_FALSE(oran->isEnabled());
    EXPECT_FALSE(tutar->isEnabled());
    dugme(NavigateBtn::Post);
    EXPECT_EQ(ds().state(), data::DataSetState::Browse) << sonMesaj().toStdString();
    EXPECT_EQ(modul->column(
                  QStringLiteral("SELECT KOMISYON_VAR || '/' || KOMISYON_ORANI || '/' || KOMISYON_TUTARI FROM HESAP")),
              QStringList{QStringLiteral("0/0.000000000000000/0.000000000000000")});

    // A cancel puts the boxes and edits back as the row is.
    komisyonVar->click();
    EXPECT_TRUE(oran->isEnabled());
    dugme(NavigateBtn::Cancel);
    EXPECT_FALSE(komisyonVar->isChecked());
    EXPECT_FALSE(oran->isEnabled());
}

TEST_F(HesapFormu, TheGridNamesTheKindAndTheWindowOpensTheRequestedAccount)
{
    modul->execute(QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM) VALUES (70, 4, 'KART')"));
    modul->execute(QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM) VALUES (71, 3, 'POS')"));
    // Kind 9 has no name in the window and stands for a row with an unexpected value.
    modul->execute(QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM) VALUES (72, 9, 'GARİP')"));
    // Loading goes to this account instead of the first one and sets the request back to 0, so it
    // is used once and a later load does not jump there again.
    session::oturum().AcilacakKayitKodu = 71;
    form->WMDefaultAyarYukle();
    EXPECT_EQ(alan("BLKODU").asFloat(), 71);
    EXPECT_EQ(session::oturum().AcilacakKayitKodu, 0);
    auto* grid = bul<TKVRXDBGrid>("ASRXDBGrid1");
    ASSERT_EQ(grid->columns().size(), 6);
    EXPECT_EQ(grid->columns()[1].fieldName, QStringLiteral("TIP_CSTR"));
    // TIP_CSTR is worked out from TIP, since the rows were inserted without any name for the kind:
    // 4 gives "Kredi Kartı", 3 gives "POS" and the unknown 9 an empty text.
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("Kredi Kartı"));
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("POS"));
    EXPECT_EQ(grid->model()->index(2, 1).data().toString(), QString());
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Hesap Tanımı"));
}

TEST_F(HesapFormu, APaymentOnlyAccountIsNeverOfferedForCollections)
{
    // A bank account: payments only by default.
    dugme(NavigateBtn::Insert);
    yaz(tanim, QStringLiteral("BANKA"));
    tipSec(1);
    dugme(NavigateBtn::Post);
    // A till used only for payments.
    dugme(NavigateBtn::Insert);
    yaz(tanim, QStringLiteral("ÖDEME KASASI"));
    // A new account starts as cash with both boxes ticked, so one click takes collections away and
    // leaves payments.
    tahsilat->click();
    dugme(NavigateBtn::Post);
    // A till for both.
    dugme(NavigateBtn::Insert);
    yaz(tanim, QStringLiteral("KASA"));
    dugme(NavigateBtn::Post);
    // Stops here if the last save was refused, as the lists below need all three accounts. The
    // query after it confirms that only KASA takes collections.
    ASSERT_EQ(ds().state(), data::DataSetState::Browse) << sonMesaj().toStdString();
    EXPECT_EQ(modul->column(QStringLiteral("SELECT TANIM FROM HESAP WHERE TAHSILAT = 1")),
              QStringList{QStringLiteral("KASA")});

    modul->execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, BEDELSIZ, TAHSILAT_TIPI, ODEME_TIPI) "
                                  "VALUES (1, 'TUR', 1, 1, 1)"));
    // A QPointer becomes null if the window is deleted elsewhere, and deleting null is harmless.
    QPointer<TK_IslemTurF> turler = new TK_IslemTurF;
    turler->WMDefaultAyarYukle();
    auto* tahsilatHesabi = turler->findChild<data::DBComboBox*>(QStringLiteral("ComboTAHSILATHESABI"));
    auto* odemeHesabi = turler->findChild<data::DBComboBox*>(QStringLiteral("ComboODEMEHESABI"));
    auto* tahsilatTipi = turler->findChild<data::DBComboBox*>(QStringLiteral("ComboTAHSILATTIPI"));
    ASSERT_TRUE(tahsilatHesabi && odemeHesabi && tahsilatTipi);
    EXPECT_EQ(ogeler(tahsilatHesabi), QStringList{QStringLiteral("KASA")});
    // BANKA takes payments as well but is not offered: its TIP is 2 and the type's ODEME_TIPI is
    // 1, so the list follows the kind as well as the flag. The items are sorted because their
    // order is not being tested.
    QStringList odemeler = ogeler(odemeHesabi);
    odemeler.sort();
    EXPECT_EQ(odemeler, (QStringList{QStringLiteral("KASA"), QStringLiteral("ÖDEME KASASI")}));
    // Picking another kind refills the account list. No stored account of that kind takes
    // collections, so KASA must go and nothing may replace it.
    sec(tahsilatTipi, 2);
    EXPECT_TRUE(ogeler(tahsilatHesabi).isEmpty());
    // Deleted before the last check, so that errors raised while the window closes are counted
    // too.
    delete turler.data();
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

} // namespace
} // namespace zv::records
