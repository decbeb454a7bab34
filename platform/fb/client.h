#pragma once

// ibase.h gives the types and the prototypes the table below is typed from;
// nothing here links against the client library.
#include <ibase.h>

#include <QString>

#include <atomic>
#include <mutex>

// The Firebird client library, loaded at run time: a program without it starts
// and can say so instead of dying in the system's loader.
namespace zv::fb {

// The functions of the client library this layer calls.
struct ClientApi
{
    decltype(&::isc_attach_database) isc_attach_database = nullptr;
    decltype(&::isc_detach_database) isc_detach_database = nullptr;
    decltype(&::isc_drop_database) isc_drop_database = nullptr;
    decltype(&::isc_dsql_execute_immediate) isc_dsql_execute_immediate = nullptr;
    decltype(&::isc_start_transaction) isc_start_transaction = nullptr;
    decltype(&::isc_commit_transaction) isc_commit_transaction = nullptr;
    decltype(&::isc_commit_retaining) isc_commit_retaining = nullptr;
    decltype(&::isc_rollback_transaction) isc_rollback_transaction = nullptr;
    decltype(&::isc_rollback_retaining) isc_rollback_retaining = nullptr;
    decltype(&::isc_dsql_allocate_statement) isc_dsql_allocate_statement = nullptr;
    decltype(&::isc_dsql_prepare) isc_dsql_prepare = nullptr;
    decltype(&::isc_dsql_describe) isc_dsql_describe = nullptr;
    decltype(&::isc_dsql_describe_bind) isc_dsql_describe_bind = nullptr;
    decltype(&::isc_dsql_execute) isc_dsql_execute = nullptr;
    decltype(&::isc_dsql_execute2) isc_dsql_execute2 = nullptr;
    decltype(&::isc_dsql_fetch) isc_dsql_fetch = nullptr;
    decltype(&::isc_dsql_free_statement) isc_dsql_free_statement = nullptr;
    decltype(&::isc_dsql_sql_info) isc_dsql_sql_info = nullptr;
    decltype(&::isc_create_blob2) isc_create_blob2 = nullptr;
    decltype(&::isc_open_blob2) isc_open_blob2 = nullptr;
    decltype(&::isc_get_segment) isc_get_segment = nullptr;
    decltype(&::isc_put_segment) isc_put_segment = nullptr;
    decltype(&::isc_close_blob) isc_close_blob = nullptr;
    decltype(&::isc_cancel_blob) isc_cancel_blob = nullptr;
    decltype(&::isc_service_attach) isc_service_attach = nullptr;
    decltype(&::isc_service_detach) isc_service_detach = nullptr;
    decltype(&::isc_service_start) isc_service_start = nullptr;
    decltype(&::isc_service_query) isc_service_query = nullptr;
    decltype(&::isc_sqlcode) isc_sqlcode = nullptr;
    decltype(&::isc_vax_integer) isc_vax_integer = nullptr;
    decltype(&::isc_get_client_version) isc_get_client_version = nullptr;
    decltype(&::fb_interpret) fb_interpret = nullptr;
    decltype(&::fb_cancel_operation) fb_cancel_operation = nullptr;
    decltype(&::fb_shutdown) fb_shutdown = nullptr;
};

// One client library file, opened by the system's loader on first use and
// never unloaded. A bare name is looked up where the system looks up libraries.
class ClientLibrary
{
public:
    // The library the program uses: $ZELVANOR_FBCLIENT when set, else
    // "libfbclient.so.2".
    static ClientLibrary& standard();

    explicit ClientLibrary(QString path);
    ~ClientLibrary();
    ClientLibrary(const ClientLibrary&) = delete;
    ClientLibrary& operator=(const ClientLibrary&) = delete;

    const QString& path() const { return m_path; }
    // The library's version text (isc_get_client_version); empty when the file
    // cannot be opened or does not answer it.
    QString version();
    // Opens the library and finds every function of the table. False, with the
    // loader's text in *error, when it cannot.
    bool load(QString* error = nullptr);
    // The table; throws Error when the library cannot be loaded.
    const ClientApi& api();
    // Ends the library's work before the process ends: detaches what is still
    // attached and waits for the engine's own threads, which would otherwise run
    // on while the exit handlers take down what they use. Nothing when the
    // library was never loaded; afterwards it refuses every call.
    void shutdown() noexcept;

private:
    bool open();

    QString m_path;
    void* m_handle = nullptr;
    std::mutex m_mutex;
    QString m_error;
    std::atomic<bool> m_loaded{false};
    ClientApi m_api;
};

// The standard library's table; throws Error when it cannot be loaded.
inline const ClientApi& client()
{
    return ClientLibrary::standard().api();
}

// The standard library's shutdown, for the end of main().
inline void shutdownClient() noexcept
{
    ClientLibrary::standard().shutdown();
}

} // namespace zv::fb
