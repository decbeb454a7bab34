#include "services/backup/kvibyedek.h"

#include "services/backup/dadootoyedekf.h"
#include "services/backup/kvibotorestoref.h"
#include "services/backup/kvibyedekf.h"

namespace zv::backup {

TKVIBYedek::TKVIBYedek(QObject* parent)
    : QObject(parent)
{}

QWidget* TKVIBYedek::pencere() const
{
    return qobject_cast<QWidget*>(parent());
}

ServisBaglantisi TKVIBYedek::baglanti() const
{
    return servisBaglantisi(Params, Sunucu);
}

void TKVIBYedek::Yedek()
{
    TKVIBYedekF form(pencere());
    form.setWindowTitle(Caption);
    form.setKaynakDizin(KaynakDizin);
    form.setHedefDizin(HedefDizin);
    form.setBilgiDizini(YedekBilgiDizini);
    form.setUzerineYaz(UzerineYaz);
    form.baglanti = baglanti();
    form.DBUzanti = DBUzanti;
    form.kancalar = kancalar();
    form.hataKaydi = HataKaydiYaz;
    form.exec();
}

bool TKVIBYedek::OtoYedek()
{
    TDaDOOtoYedekF form(pencere());
    form.setWindowTitle(Caption);
    form.kaynakDizin = KaynakDizin;
    form.hedefDizin = HedefDizin;
    form.bilgiDizini = YedekBilgiDizini;
    form.baglanti = baglanti();
    form.DBUzanti = DBUzanti;
    form.kancalar = kancalar();
    form.hataKaydi = HataKaydiYaz;
    form.exec();
    return form.basarili();
}

bool TKVIBYedek::GeriYukle(const QList<BaglantiKapatici>& baglantilar)
{
    TKVIBRestoreF form(pencere());
    form.setWindowTitle(Caption);
    form.setBilgiDizini(YedekBilgiDizini);
    form.setDosyaBaslangicDizini(HedefDizin);
    form.baglanti = baglanti();
    form.DBUzanti = DBUzanti;
    form.kancalar = kancalar();
    form.baglantilar = baglantilar;
    form.denetim = VeritabaniDenetimi;
    form.hataKaydi = HataKaydiYaz;
    return form.exec() == QDialog::Accepted && form.geriYuklendi();
}

bool TKVIBYedek::OtoGeriYukle(const QString& yedekDosyasi, const QString& veritabaniDosyasi)
{
    TKVIBOtoRestoreF form(pencere());
    form.setWindowTitle(Caption);
    form.yedekDosyasi = yedekDosyasi;
    form.veritabaniDosyasi = veritabaniDosyasi;
    form.baglanti = baglanti();
    form.kancalar = kancalar();
    form.denetim = VeritabaniDenetimi;
    form.hataKaydi = HataKaydiYaz;
    return form.exec() == QDialog::Accepted;
}

} // namespace zv::backup
