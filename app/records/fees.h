#pragma once

// The money of one transaction: the office's fee from its transaction type, the
// commission from its collection account, and the total.
namespace zv::records {

// A rate (percent of the invoice amount) and a fixed amount added to it. It
// applies only when rate + fixed amount is above 0; otherwise the result is 0.
struct OranTutar
{
    double oran = 0;
    double tutar = 0;

    bool uygulanir() const { return oran + tutar > 0; }
};

// The office's fee of a transaction type (ISLEMTUR.UCRET_ORANI, UCRET_TUTARI)
// for the invoice amount: amount × rate / 100 + fixed amount, or 0.
double IslemUcreti(double tutarAna, const OranTutar& ucret);

// The commission of a collection account (HESAP.KOMISYON_ORANI,
// KOMISYON_TUTARI) for the invoice amount, reckoned the same way.
double Komisyon(double tutarAna, const OranTutar& komisyon);

// The total the customer pays: invoice amount + fee + commission.
double ToplamTutar(double tutarAna, double ucret, double komisyon);

} // namespace zv::records
