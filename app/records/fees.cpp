#include "app/records/fees.h"

namespace zv::records {

namespace {

double oranliTutar(double tutarAna, const OranTutar& o)
{
    if (!o.uygulanir())
        return 0;
    double sonuc = tutarAna * o.oran / 100;
    sonuc = sonuc + o.tutar;
    return sonuc;
}

} // namespace

double IslemUcreti(double tutarAna, const OranTutar& ucret)
{
    return oranliTutar(tutarAna, ucret);
}

double Komisyon(double tutarAna, const OranTutar& komisyon)
{
    return oranliTutar(tutarAna, komisyon);
}

double ToplamTutar(double tutarAna, double ucret, double komisyon)
{
    return tutarAna + ucret + komisyon;
}

} // namespace zv::records
