#pragma once

#include <ibase.h>

#include <QByteArray>
#include <QString>

#include <functional>

// Backup and restore through the Firebird services manager.
namespace zv::fb {

struct BackupOptions
{
    bool verbose = true; // deliver the engine's progress lines
    bool ignoreChecksums = false;
    bool ignoreLimbo = false;
    bool metadataOnly = false;
    bool noGarbageCollection = false;
    bool oldDescriptions = false;
    bool nonTransportable = false;
    bool convertExternalTables = false;
};

struct RestoreOptions
{
    bool verbose = true;
    bool replace = false; // replace an existing file; otherwise create a new one
    bool deactivateIndexes = false;
    bool noShadow = false;
    bool noValidity = false;
    bool oneAtATime = false; // commit after each table
    bool useAllSpace = false;
    int pageSize = 0;    // 0: the page size of the backup
    int pageBuffers = 0; // 0: the default
};

using LineHandler = std::function<void(const QString&)>;

// Whether an output line of a backup or restore reports that the run failed.
// The engine ends a restore of a cut-short backup file with only such lines
// ("Done with volume #1, ...", "ERROR: Backup incomplete") and no error in the
// status vector, and a restore that could not activate an index or a trigger
// says so the same way; the file it leaves is not a whole database.
bool isFailureLine(const QString& line);

// One attachment to a services manager. Move-only; detaches in the destructor.
class ServiceManager
{
public:
    ServiceManager() = default;
    // server empty: the embedded engine ("service_mgr"); "host" or "host/port":
    // the Firebird server there ("host/port:service_mgr").
    ServiceManager(const QString& server, const QString& user, const QString& password);
    ~ServiceManager();
    ServiceManager(ServiceManager&& other) noexcept;
    ServiceManager& operator=(ServiceManager&& other) noexcept;
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    // Attaches; throws Error (context "attach service manager ...").
    void attach(const QString& server, const QString& user, const QString& password);
    void detach();
    bool attached() const { return m_handle != 0; }

    // Backs database up into backupFile. Each output line is handed to onLine as
    // it arrives (onLine may be empty). Returns when the engine is done; a
    // failure throws Error (context "backup <database>"), and so does a run
    // whose output had failure lines (isFailureLine; the lines are its text).
    void backup(const QString& database, const QString& backupFile, const LineHandler& onLine,
                BackupOptions options = {});
    // Restores backupFile into database, the same way (context "restore <database>").
    // A restore whose engine did not report its closing line (the one of "finishing,
    // closing, and going home") did not reach the end of the backup file: it
    // throws Error too, with or without verbose output asked for.
    void restore(const QString& backupFile, const QString& database, const LineHandler& onLine,
                 RestoreOptions options = {});

private:
    void run(const QByteArray& request, const QString& context, const LineHandler& onLine);
    void readOutput(const LineHandler& onLine, const QString& context);

    isc_svc_handle m_handle = 0;
};

} // namespace zv::fb
