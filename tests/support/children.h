#pragma once

#include <QObject>
#include <QString>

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

} // namespace zv::test
