#pragma once

#include "library/controls/kvformheader.h"

#include <QString>
#include <QWidget>

namespace zv::shell::test {

// A child form as the form opener builds one: its name, and a form header
// "KVFormHeader1" with the title unless withHeader is false. The caller owns it
// (an MDI area takes it over).
inline QWidget* childForm(const QString& name, const QString& title, bool withHeader)
{
    auto* form = new QWidget;
    form->setObjectName(name);
    if (withHeader) {
        auto* header = new zv::TKVFormHeader(form);
        header->setObjectName(QStringLiteral("KVFormHeader1"));
        header->setTitle(title);
    }
    return form;
}

} // namespace zv::shell::test
