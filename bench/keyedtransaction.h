#pragma once

// One transaction keyed into the transaction form as a user keys it: each
// value, then Enter, in the form's own order.

#include "bench/benchkeys.h"

#include "app/records/k_islemf.h"
#include "tests/support/children.h"

#include <QString>
#include <QWidget>

#include <utility>

namespace zv::bench {

// What the user keys in for one transaction; the rest are the form's defaults.
struct KeyedTransaction
{
    QString name;
    QString installation;
    QString invoice;
    QString amount;
    QString fee;
};

// The boxes of the form the keys lead to, looked up once: finding them is no
// part of the user's wait.
class TransactionBoxes
{
public:
    explicit TransactionBoxes(records::TK_IslemF& form)
        : m_form(form)
        , m_name(box("EditADISOYADI"))
        , m_invoice(box("EditFATURANO"))
        , m_amount(box("CalcTUTARANA"))
        , m_fee(box("CalcTUTARUCRET"))
    {}

    QWidget* name() const { return m_name; }

    // Types the name, the installation number, the invoice number, the amount
    // and the fee, each followed by Enter; answers the box an Enter did not
    // lead to, or nullptr when every one did.
    QWidget* type(const KeyedTransaction& keyed) const
    {
        const std::pair<const QString&, QWidget*> steps[] = {{keyed.name, m_form.tesisatKutusu()},
                                                             {keyed.installation, m_invoice},
                                                             {keyed.invoice, m_amount},
                                                             {keyed.amount, m_fee},
                                                             {keyed.fee, m_name}};
        for (const auto& [text, next] : steps)
            if (!typeAndEnter(m_name, text, next))
                return next;
        return nullptr;
    }

private:
    QWidget* box(const char* name) const { return test::child<QWidget>(m_form, QString::fromLatin1(name)); }

    records::TK_IslemF& m_form;
    QWidget* m_name;
    QWidget* m_invoice;
    QWidget* m_amount;
    QWidget* m_fee;
};

} // namespace zv::bench
