#pragma once

#include "library/general/kvcomponentgenel.h"

#include <QString>
#include <QWidget>

namespace zv::backup {

// The two translation hooks that the backup component hands to its forms.
struct CeviriKancalari
{
    general::FormCevirHook OnFormCevir;
    general::MesajCevirHook OnMesajCevir;

    // A text as it is shown: the translation of its folded form when the text
    // hook is set, else the text itself.
    QString metin(const QString& turkce) const
    {
        return OnMesajCevir ? OnMesajCevir(general::TurkceKarakterCevir(turkce)) : turkce;
    }
    // Before a form shows: its texts folded to ASCII and the form hook called.
    void formuCevir(QWidget* form) const
    {
        if (!OnFormCevir)
            return;
        general::FormKarakterCevir(form);
        OnFormCevir(form);
    }
};

} // namespace zv::backup
