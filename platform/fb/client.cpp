#include "platform/fb/client.h"

#include "platform/fb/error.h"

#include <QFile>

#include <array>

#include <dlfcn.h>

namespace zv::fb {
namespace {

template <typename Fn>
bool resolve(void* handle, const char* name, Fn& slot, QString& error)
{
    slot = reinterpret_cast<Fn>(::dlsym(handle, name));
    if (!slot && error.isEmpty())
        error = QStringLiteral("the client library lacks %1").arg(QLatin1String(name));
    return slot != nullptr;
}

} // namespace

ClientLibrary& ClientLibrary::standard()
{
    static ClientLibrary library(qEnvironmentVariableIsSet("ZELVANOR_FBCLIENT")
                                     ? qEnvironmentVariable("ZELVANOR_FBCLIENT")
                                     : QStringLiteral("libfbclient.so.2"));
    return library;
}

ClientLibrary::ClientLibrary(QString path)
    : m_path(std::move(path))
{}

// The library stays loaded: the engine's threads and exit handlers live in it.
ClientLibrary::~ClientLibrary() = default;

bool ClientLibrary::open()
{
    if (m_handle)
        return true;
    if (!m_error.isEmpty())
        return false;
    m_handle = ::dlopen(QFile::encodeName(m_path).constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!m_handle) {
        const char* text = ::dlerror();
        m_error = text ? QString::fromLocal8Bit(text) : QStringLiteral("cannot open ") + m_path;
    }
    return m_handle != nullptr;
}

QString ClientLibrary::version()
{
    const std::lock_guard lock(m_mutex);
    if (!open())
        return {};
    auto getVersion =
        reinterpret_cast<decltype(&::isc_get_client_version)>(::dlsym(m_handle, "isc_get_client_version"));
    if (!getVersion)
        return {};
    std::array<char, 256> buffer{};
    getVersion(buffer.data());
    return QString::fromLatin1(buffer.data());
}

bool ClientLibrary::load(QString* error)
{
    if (m_loaded.load(std::memory_order_acquire))
        return true;
    const std::lock_guard lock(m_mutex);
    if (!m_loaded && open()) {
        QString missing;
        ClientApi api;
        bool all = true;
#define ZV_FB_RESOLVE(name) all = resolve(m_handle, #name, api.name, missing) && all
        ZV_FB_RESOLVE(isc_attach_database);
        ZV_FB_RESOLVE(isc_detach_database);
        ZV_FB_RESOLVE(isc_drop_database);
        ZV_FB_RESOLVE(isc_dsql_execute_immediate);
        ZV_FB_RESOLVE(isc_start_transaction);
        ZV_FB_RESOLVE(isc_commit_transaction);
        ZV_FB_RESOLVE(isc_commit_retaining);
        ZV_FB_RESOLVE(isc_rollback_transaction);
        ZV_FB_RESOLVE(isc_rollback_retaining);
        ZV_FB_RESOLVE(isc_dsql_allocate_statement);
        ZV_FB_RESOLVE(isc_dsql_prepare);
        ZV_FB_RESOLVE(isc_dsql_describe);
        ZV_FB_RESOLVE(isc_dsql_describe_bind);
        ZV_FB_RESOLVE(isc_dsql_execute);
        ZV_FB_RESOLVE(isc_dsql_execute2);
        ZV_FB_RESOLVE(isc_dsql_fetch);
        ZV_FB_RESOLVE(isc_dsql_free_statement);
        ZV_FB_RESOLVE(isc_dsql_sql_info);
        ZV_FB_RESOLVE(isc_create_blob2);
        ZV_FB_RESOLVE(isc_open_blob2);
        ZV_FB_RESOLVE(isc_get_segment);
        ZV_FB_RESOLVE(isc_put_segment);
        ZV_FB_RESOLVE(isc_close_blob);
        ZV_FB_RESOLVE(isc_cancel_blob);
        ZV_FB_RESOLVE(isc_service_attach);
        ZV_FB_RESOLVE(isc_service_detach);
        ZV_FB_RESOLVE(isc_service_start);
        ZV_FB_RESOLVE(isc_service_query);
        ZV_FB_RESOLVE(isc_sqlcode);
        ZV_FB_RESOLVE(isc_vax_integer);
        ZV_FB_RESOLVE(isc_get_client_version);
        ZV_FB_RESOLVE(fb_interpret);
        ZV_FB_RESOLVE(fb_cancel_operation);
        ZV_FB_RESOLVE(fb_shutdown);
#undef ZV_FB_RESOLVE
        if (all) {
            m_api = api;
            m_loaded.store(true, std::memory_order_release);
        } else {
            m_error = missing;
        }
    }
    if (!m_loaded && error)
        *error = m_error;
    return m_loaded;
}

const ClientApi& ClientLibrary::api()
{
    if (m_loaded.load(std::memory_order_acquire))
        return m_api;
    QString error;
    if (!load(&error))
        throw Error(QStringLiteral("load ") + m_path, error);
    return m_api;
}

void ClientLibrary::shutdown() noexcept
{
    // How long the engine may take to finish its threads and write its caches.
    constexpr unsigned kWaitMs = 10000;
    if (m_loaded.load(std::memory_order_acquire))
        m_api.fb_shutdown(kWaitMs, fb_shutrsn_app_stopped);
}

} // namespace zv::fb
