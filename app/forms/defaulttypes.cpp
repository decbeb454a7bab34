#include "app/forms/defaulttypes.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"

#include "platform/fb/generator.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

namespace zv::forms {

namespace {

const QVariant kNull;

QVariant metin(const char* text)
{
    return QString::fromUtf8(text);
}

const QVariant kTelefonMaskesi = metin("(9999) 999 99 99;1;");

} // namespace

const std::vector<VarsayilanIslemTuru>& VarsayilanIslemTurleri()
{
    static const std::vector<VarsayilanIslemTuru> turler = {
        {QStringLiteral("TELEFON FATURASI (TT)"), kTelefonMaskesi, metin("(0   )"),
         QStringLiteral("TÜRK TELEKOM TELEFON FATURASI")},
        {QStringLiteral("ADSL FATURASI (TTNET)"), metin("9999999999;1;"), metin("18"),
         QStringLiteral("TÜRK TELEKOM ADSL FATURASI")},
        {QStringLiteral("GSM FATURASI TURKCELL"), kTelefonMaskesi, metin("(053 )"),
         QStringLiteral("TURKCELL FATURASI")},
        {QStringLiteral("GSM FATURASI VODAFONE"), kTelefonMaskesi, metin("(054 )"),
         QStringLiteral("VODAFONE FATURASI")},
        {QStringLiteral("GSM FATURASI AVEA"), kTelefonMaskesi, metin("(050 )"), QStringLiteral("AVEA FATURASI")},
        {QStringLiteral("ELEKTRİK FATURASI"), metin("999.99.99.99.99;1;"), kNull, QStringLiteral("TEDAŞ FATURASI")},
        {QStringLiteral("SU FATURASI"), metin("999999;1;"), kNull, QStringLiteral("SU FATURASI")},
        {QStringLiteral("DOĞALGAZ FATURASI"), kNull, kNull, QStringLiteral("DOĞALGAZ FATURASI")},
        {QStringLiteral("KABLO TV ÖDEMESİ"), metin("999 999 9999;1;"), kNull, QStringLiteral("KABLO TV FATURASI")},
        {QStringLiteral("KREDİ KARTI ÖDEMESİ"), metin("9999-9999-9999-9999;1;"), kNull,
         QStringLiteral("KREDİ KARTI ÖDEMESİ")},
        {QStringLiteral("BANKA EFT İŞLEMİ"), kNull, kNull, QStringLiteral("BANKA EFT İŞLEMİ")},
        {QStringLiteral("BANKA HAVALE İŞLEMİ"), kNull, kNull, QStringLiteral("BANKA HAVALE İŞLEMİ")},
        {QStringLiteral("BAĞ-KUR PRİM ÖDEMESİ"), kNull, kNull, QStringLiteral("BAĞ-KUR PRİM ÖDEMESİ")},
        {QStringLiteral("S.S.K. PRİM ÖDEMESİ"), kNull, kNull, QStringLiteral("S.S.K. PRİM ÖDEMESİ")},
        {QStringLiteral("TRAFİK CEZA ÖDEMESİ"), kNull, kNull, QStringLiteral("TRAFİK CEZA ÖDEMESİ")},
        {QStringLiteral("TRAFİK M.T.V. ÖDEMESİ"), kNull, kNull, QStringLiteral("MOTORLU TAŞITLAR VERGİSİ ÖDEMESİ")},
        {QStringLiteral("VERGİ ÖDEMESİ"), metin("999 999 9999;1;"), kNull, QStringLiteral("VERGİ ÖDEMESİ")},
    };
    return turler;
}

bool VarsayilanIslemTurleriEkle()
{
    try {
        const std::vector<VarsayilanIslemTuru>& turler = VarsayilanIslemTurleri();
        if (!app::D_Genel || turler.empty())
            return false;
        app::TD_Genel& dm = *app::D_Genel;

        // Every row goes in one transaction of its own: either the whole set is
        // committed or, on any failure, nothing stays behind for a later commit.
        fb::Transaction transaction(dm.Ana_DB.attachment());
        const qlonglong count =
            fb::singleValue(transaction, QStringLiteral("SELECT COUNT(*) AS SAYI FROM ISLEMTUR")).toLongLong();
        if (count > 0)
            return false;

        fb::Statement insert(
            transaction,
            QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, UCRET_ORANI, UCRET_TUTARI, TESISAT_NO_MASK, "
                           "HAZIR_TESISAT_NO, MAKBUZ_ACIKLAMA, LOGO, BEDELSIZ, TAHSILAT_TIPI, TAHSILAT_HESABI_BLKODU, "
                           "ODEME_TIPI, ODEME_HESABI_BLKODU) VALUES (:BLKODU, :ISLEM_TANIMI, 0, 0, :TESISAT_NO_MASK, "
                           ":HAZIR_TESISAT_NO, :MAKBUZ_ACIKLAMA, NULL, 1, 1, 0, 1, 0)"));
        for (const VarsayilanIslemTuru& tur : turler) {
            const int key = app::GenIdAl(dm.NewKodu_Tr, 1, QStringLiteral("ISLEMTUR_GEN"));
            insert.setParam(QStringLiteral("BLKODU"), double(key));
            insert.setParam(QStringLiteral("ISLEM_TANIMI"), tur.tanim);
            insert.setParam(QStringLiteral("TESISAT_NO_MASK"), tur.maske);
            insert.setParam(QStringLiteral("HAZIR_TESISAT_NO"), tur.hazirNo);
            insert.setParam(QStringLiteral("MAKBUZ_ACIKLAMA"), tur.makbuzAciklama);
            insert.execute();
        }
        transaction.commit();
        return true;
    } catch (...) {
        // The transaction is rolled back as it goes out of scope; the caller
        // only learns that nothing was inserted.
        return false;
    }
}

} // namespace zv::forms
