#include "platform/fb/services.h"

#include "platform/fb/client.h"

#include "platform/core/terminationsignals.h"
#include "platform/fb/error.h"
#include "platform/fb/paramblock.h"

#include <QFile>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <utility>

namespace zv::fb {

namespace {

// The flags whose option is on, or-ed together.
std::uint32_t flagsOf(std::initializer_list<std::pair<bool, std::uint32_t>> choices)
{
    std::uint32_t flags = 0;
    for (const auto& [on, flag] : choices)
        flags |= on ? flag : 0;
    return flags;
}

std::uint32_t backupFlags(const BackupOptions& options)
{
    return flagsOf({
        {options.ignoreChecksums, isc_spb_bkp_ignore_checksums},
        {options.ignoreLimbo, isc_spb_bkp_ignore_limbo},
        {options.metadataOnly, isc_spb_bkp_metadata_only},
        {options.noGarbageCollection, isc_spb_bkp_no_garbage_collect},
        {options.oldDescriptions, isc_spb_bkp_old_descriptions},
        {options.nonTransportable, isc_spb_bkp_non_transportable},
        {options.convertExternalTables, isc_spb_bkp_convert},
    });
}

std::uint32_t restoreFlags(const RestoreOptions& options)
{
    return flagsOf({
        {options.replace, isc_spb_res_replace},
        {!options.replace, isc_spb_res_create},
        {options.deactivateIndexes, isc_spb_res_deactivate_idx},
        {options.noShadow, isc_spb_res_no_shadow},
        {options.noValidity, isc_spb_res_no_validity},
        {options.oneAtATime, isc_spb_res_one_at_a_time},
        {options.useAllSpace, isc_spb_res_use_all_space},
    });
}

// A backup or restore request: the action, the two files, verbose output and flags.
ParamBlock fileRequest(int action, const QString& database, const QString& backupFile, bool verbose,
                       std::uint32_t flags)
{
    ParamBlock request;
    request.tag(action);
    request.text2(isc_spb_dbname, QFile::encodeName(database));
    request.text2(isc_spb_bkp_file, QFile::encodeName(backupFile));
    if (verbose)
        request.tag(isc_spb_verbose);
    request.number(isc_spb_options, flags);
    return request;
}

// The text of one isc_info_svc_line answer; empty when the service has no more.
QString lineOf(const char* answer)
{
    if (answer[0] != isc_info_svc_line)
        return {};
    const auto length = static_cast<unsigned short>(client().isc_vax_integer(answer + 1, 2));
    return QString::fromLocal8Bit(answer + 3, length);
}

} // namespace

bool isFailureLine(const QString& line)
{
    QString text = line.trimmed();
    if (text.startsWith(QLatin1String("gbak:")))
        text = text.mid(5).trimmed();
    static const QLatin1String failures[] = {
        QLatin1String("ERROR:"),
        QLatin1String("Exiting before completion"),
        // The backup file ended before its end: the engine asks for a next volume.
        QLatin1String("Done with volume"),
        QLatin1String("Database is not online"),
        QLatin1String("cannot commit index"),
        QLatin1String("cannot commit trigger"),
    };
    for (const QLatin1String& failure : failures)
        if (text.startsWith(failure, Qt::CaseInsensitive))
            return true;
    return false;
}

ServiceManager::ServiceManager(const QString& server, const QString& user, const QString& password)
{
    attach(server, user, password);
}

ServiceManager::~ServiceManager()
{
    if (m_handle == 0)
        return;
    ISC_STATUS_ARRAY status{};
    client().isc_service_detach(status, &m_handle);
}

ServiceManager::ServiceManager(ServiceManager&& other) noexcept
    : m_handle(std::exchange(other.m_handle, 0))
{}

ServiceManager& ServiceManager::operator=(ServiceManager&& other) noexcept
{
    std::swap(m_handle, other.m_handle);
    return *this;
}

void ServiceManager::attach(const QString& server, const QString& user, const QString& password)
{
    const QString service = server.isEmpty() ? QStringLiteral("service_mgr") : server + QStringLiteral(":service_mgr");
    const QString context = QStringLiteral("attach ") + service;
    if (attached())
        throw Error(context, QStringLiteral("the service manager is attached already"));
    ParamBlock spb(isc_spb_version);
    spb.tag(isc_spb_current_version);
    spb.text(isc_spb_user_name, user.toUtf8());
    spb.text(isc_spb_password, password.toUtf8());
    const QByteArray name = service.toLocal8Bit();
    ISC_STATUS_ARRAY status{};
    client().isc_service_attach(status, static_cast<unsigned short>(name.size()), name.constData(), &m_handle,
                                static_cast<unsigned short>(spb.size()), spb.data());
    TerminationSignals::reclaim();
    check(status, context);
}

void ServiceManager::detach()
{
    if (!attached())
        return;
    ISC_STATUS_ARRAY status{};
    client().isc_service_detach(status, &m_handle);
    check(status, QStringLiteral("detach service manager"));
    m_handle = 0;
}

void ServiceManager::backup(const QString& database, const QString& backupFile, const LineHandler& onLine,
                            BackupOptions options)
{
    const ParamBlock request =
        fileRequest(isc_action_svc_backup, database, backupFile, options.verbose, backupFlags(options));
    run(request.bytes(), QStringLiteral("backup ") + database, onLine);
}

void ServiceManager::restore(const QString& backupFile, const QString& database, const LineHandler& onLine,
                             RestoreOptions options)
{
    // The engine's lines are always asked for: its closing line is the only
    // sign that the restore reached the end of the backup file. A file cut
    // short restores in part and ends without it, and with no error in the
    // status vector.
    ParamBlock request = fileRequest(isc_action_svc_restore, database, backupFile, true, restoreFlags(options));
    if (options.pageSize > 0)
        request.number(isc_spb_res_page_size, static_cast<std::uint32_t>(options.pageSize));
    if (options.pageBuffers > 0)
        request.number(isc_spb_res_buffers, static_cast<std::uint32_t>(options.pageBuffers));
    const QString context = QStringLiteral("restore ") + database;
    QString last;
    bool closed = false;
    run(request.bytes(), context, [&](const QString& line) {
        last = line;
        closed = closed || line.contains(QLatin1String("going home"));
        if (onLine && options.verbose)
            onLine(line);
    });
    if (!closed)
        throw Error(
            context,
            QStringLiteral("the restore ended before the end of the backup file (last line: %1)").arg(last.trimmed()));
}

void ServiceManager::run(const QByteArray& request, const QString& context, const LineHandler& onLine)
{
    if (!attached())
        throw Error(context, QStringLiteral("the service manager is not attached"));
    ISC_STATUS_ARRAY status{};
    client().isc_service_start(status, &m_handle, nullptr, static_cast<unsigned short>(request.size()),
                               request.constData());
    check(status, context);
    QStringList failures;
    readOutput(
        [&](const QString& line) {
            if (isFailureLine(line))
                failures << line.trimmed();
            if (onLine)
                onLine(line);
        },
        context);
    if (!failures.isEmpty())
        throw Error(context, failures.join(u'\n'));
}

void ServiceManager::readOutput(const LineHandler& onLine, const QString& context)
{
    // Lines come one per query as the engine writes them; an empty line means the
    // service has ended (its failure, if any, comes back in the status vector).
    const std::array<char, 1> item{isc_info_svc_line};
    std::array<char, 8192> answer{};
    for (;;) {
        ISC_STATUS_ARRAY status{};
        client().isc_service_query(status, &m_handle, nullptr, 0, nullptr, static_cast<unsigned short>(item.size()),
                                   item.data(), static_cast<unsigned short>(answer.size()), answer.data());
        check(status, context);
        const QString line = lineOf(answer.data());
        if (line.isEmpty() && answer[0] == isc_info_svc_line && answer[3] == isc_info_end)
            break;
        if (onLine && !line.isEmpty())
            onLine(line);
    }
}

} // namespace zv::fb
