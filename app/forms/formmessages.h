#pragma once

#include <QEvent>

// The program's own window messages, posted as events of these types (with
// their parameters as zv::forms::PencereMesaji of app/forms/windowmessage.h).
namespace zv::forms {

// Posted by the form opener to every child window it creates (both parameters
// 0), and by the transaction-type menu to the transaction form (1 = append a
// record, the chosen type's key): the form loads its defaults and filters.
inline constexpr QEvent::Type WM_DEFAULTAYARYUKLE = static_cast<QEvent::Type>(QEvent::User + 0x1000);
// Posted by the form opener when it brings an already open window forward.
inline constexpr QEvent::Type WM_DATASETLOCATE = static_cast<QEvent::Type>(QEvent::User + 0x1001);

} // namespace zv::forms
