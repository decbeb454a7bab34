#include "platform/fb/blob.h"

#include "platform/fb/client.h"

#include "platform/fb/attachment.h"
#include "platform/fb/error.h"
#include "platform/fb/transaction.h"

#include <algorithm>
#include <array>

namespace zv::fb {

namespace {

constexpr unsigned short kSegment = 32768;

// An open blob handle that is closed (or, for an unfinished write, cancelled)
// when it goes out of scope on an error path.
class BlobHandle
{
public:
    explicit BlobHandle(bool writing)
        : m_writing(writing)
    {}
    ~BlobHandle()
    {
        if (m_handle == 0)
            return;
        ISC_STATUS_ARRAY status{};
        if (m_writing)
            client().isc_cancel_blob(status, &m_handle);
        else
            client().isc_close_blob(status, &m_handle);
    }
    BlobHandle(const BlobHandle&) = delete;
    BlobHandle& operator=(const BlobHandle&) = delete;

    isc_blob_handle* get() { return &m_handle; }
    void close(const QString& context)
    {
        ISC_STATUS_ARRAY status{};
        client().isc_close_blob(status, &m_handle);
        check(status, context);
        m_handle = 0;
    }

private:
    isc_blob_handle m_handle = 0;
    bool m_writing;
};

} // namespace

QByteArray readBlob(Transaction& transaction, const ISC_QUAD& id)
{
    const QString context = QStringLiteral("read blob");
    ISC_QUAD blobId = id;
    BlobHandle blob(false);
    ISC_STATUS_ARRAY status{};
    client().isc_open_blob2(status, transaction.attachment().handle(), transaction.handle(), blob.get(), &blobId, 0,
                            nullptr);
    check(status, context);

    QByteArray bytes;
    std::array<char, kSegment> segment{};
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS result = client().isc_get_segment(status, blob.get(), &length, kSegment, segment.data());
        if (result == isc_segstr_eof)
            break;
        if (result != 0 && result != isc_segment)
            check(status, context);
        bytes.append(segment.data(), length);
    }
    blob.close(context);
    return bytes;
}

ISC_QUAD writeBlob(Transaction& transaction, const QByteArray& bytes)
{
    const QString context = QStringLiteral("write blob");
    ISC_QUAD id{};
    BlobHandle blob(true);
    ISC_STATUS_ARRAY status{};
    client().isc_create_blob2(status, transaction.attachment().handle(), transaction.handle(), blob.get(), &id, 0,
                              nullptr);
    check(status, context);
    for (qsizetype offset = 0; offset < bytes.size(); offset += kSegment) {
        const auto length = static_cast<unsigned short>(std::min<qsizetype>(kSegment, bytes.size() - offset));
        client().isc_put_segment(status, blob.get(), length, bytes.constData() + offset);
        check(status, context);
    }
    blob.close(context);
    return id;
}

} // namespace zv::fb
