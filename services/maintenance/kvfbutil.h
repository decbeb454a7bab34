#pragma once

#include "platform/fb/attachment.h"

#include "library/general/kvcomponentgenel.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv::maintenance {

// The whole-file maintenance component: rebuilds database files through a
// backup and a restore (BakimYap opens its form). The host sets Database, whose
// user and password run the services and whose way (a plain path for the
// embedded engine, "host/port:path" through a server) they take. OnODSServer
// and OnODSClient are declared for the host; the component never emits them.
class TKVFBUtil : public QObject
{
    Q_OBJECT

public:
    explicit TKVFBUtil(QObject* parent = nullptr);

    // The connection whose parameters the services use; none leaves the run
    // without user and password.
    std::optional<fb::ConnectParams> Database;

    general::FormCevirHook OnFormCevir;
    general::MesajCevirHook OnMesajCevir;
    general::SoruGosterHook OnSoruGoster;

    // Opens the maintenance form modally on the given files (sorted), or, with
    // none given, on every "*.GDB" and "*.FDB" file below the root folder.
    void BakimYap(const QString& kokDizin, const QString& logDosyasi, const QStringList& dosyalar = {});

    // The files the form is offered.
    static QStringList sunulacakDosyalar(const QString& kokDizin, QStringList dosyalar);

signals:
    void OnODSServer();
    void OnODSClient();
};

} // namespace zv::maintenance
