#pragma once

#include <ibase.h>

#include <QByteArray>

// Reading and writing whole blobs by their id.
namespace zv::fb {

class Transaction;

// The bytes of the blob with that id.
QByteArray readBlob(Transaction& transaction, const ISC_QUAD& id);
// Writes bytes into a new blob and answers its id, to be bound to a BLOB parameter.
ISC_QUAD writeBlob(Transaction& transaction, const QByteArray& bytes);

} // namespace zv::fb
