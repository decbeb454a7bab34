#pragma once

#include <QStringList>

#include <functional>

class QComboBox;

namespace zv::forms {

// Fills a drop-down the first time the user opens it, types into it or turns
// the wheel over it, so that opening its window does not wait for a long list.
// Until then the box holds no items; its text stays as it is set. The fill puts
// `ilkOge` first and then the items `oku` answers, and leaves the text, the
// cursor and the selection as they were, the item that reads so current, so
// that the key or click that started it goes on as if the items had always been
// there.
void IlkKullanimdaDoldur(QComboBox& kutu, const QString& ilkOge, std::function<QStringList()> oku);

// Fills the box now when it waits for its first use; nothing otherwise.
void BekleyeniDoldur(QComboBox& kutu);

// Whether the box still waits for its first use.
bool DoldurmaBekliyor(const QComboBox& kutu);

} // namespace zv::forms
