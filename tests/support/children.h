#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>

namespace zv::test {

// A new child of the parent under the name, owned by the parent: for building
// designs and forms piece by piece.
//
//   auto* band = zv::test::add<TQRBand>(report, "Detay");
template <typename T>
T* add(QObject* parent, const QString& name)
{
    auto* child = new T(parent);
    child->setObjectName(name);
    return child;
}

// The parent's child (at any depth) of the name and type, as a form's own code
// names its controls: for reaching a form's widgets and actions from a test.
// Throws when there is none, so that the test fails there with the name instead
// of on a null pointer.
//
//   QLabel* toplam = zv::test::child<QLabel>(form, "LabelTOPLAMGENEL");
template <typename T>
T* child(const QObject& parent, const QString& name)
{
    for (QObject* nesne : parent.findChildren<QObject*>(name))
        if (auto* bulunan = dynamic_cast<T*>(nesne))
            return bulunan;
    throw std::logic_error("no child \"" + name.toStdString() + "\" of the type asked for");
}

} // namespace zv::test
