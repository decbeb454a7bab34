#pragma once

#include <QString>
#include <QVariant>

#include <vector>

// The default transaction types a new installation starts with.
namespace zv::forms {

// One default transaction type; NULL columns are invalid QVariants.
struct VarsayilanIslemTuru
{
    QString tanim;          // ISLEM_TANIMI
    QVariant maske;         // TESISAT_NO_MASK
    QVariant hazirNo;       // HAZIR_TESISAT_NO
    QString makbuzAciklama; // MAKBUZ_ACIKLAMA
};

// The 17 default types, in the order they are inserted.
const std::vector<VarsayilanIslemTuru>& VarsayilanIslemTurleri();

// Inserts the default transaction types into ISLEMTUR of D_Genel's DATA.FDB when
// the table is empty: fee 0, free of charge (BEDELSIZ 1), collection and
// payment type 1 with account 0, no logo, keys from ISLEMTUR_GEN. All rows go in
// one transaction of their own, committed together: any failure rolls every row
// back (so the next start tries the whole set again) and answers false, showing
// nothing. True when the types were inserted; false when the table had rows.
bool VarsayilanIslemTurleriEkle();

} // namespace zv::forms
