#include "reports/engine/rawprint.h"

#include <cups/cups.h>

#include <utility>

namespace zv::reports {

namespace {

RawSender& installedSender()
{
    static RawSender sender;
    return sender;
}

bool cupsJob(const QString& printerName, const QByteArray& bytes, int copies, const QString& title)
{
    QByteArray name = printerName.toUtf8();
    if (name.isEmpty()) {
        const char* fallback = cupsGetDefault();
        if (!fallback)
            return false;
        name = fallback;
    }
    cups_option_t* options = nullptr;
    int count = 0;
    count = cupsAddOption("copies", QByteArray::number(std::max(1, copies)).constData(), count, &options);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.toUtf8().constData(), count, options);
    bool ok = job > 0
        && cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, "report", CUPS_FORMAT_RAW, 1)
            == HTTP_STATUS_CONTINUE
        && cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
    if (job > 0)
        ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK && ok;
    cupsFreeOptions(count, options);
    return ok;
}

} // namespace

RawSender setRawSender(RawSender sender)
{
    return std::exchange(installedSender(), std::move(sender));
}

bool printRaw(const QString& printerName, const QByteArray& bytes, int copies, const QString& title)
{
    if (const RawSender& sender = installedSender())
        return sender(printerName, bytes, copies, title);
    return cupsJob(printerName, bytes, copies, title);
}

} // namespace zv::reports
