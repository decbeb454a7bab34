#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

class QWidget;

namespace zv::version {

// The settings of one version check, and Execute, which runs it in its window.
// The owner gives the caption, the program's name, code and version, and the
// settings file of the automatic check (guncellemeayar.ini in the program
// folder).
class TKVSurumKontrol : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QString ProgName MEMBER ProgName)
    Q_PROPERTY(QString ProgKod MEMBER ProgKod)
    Q_PROPERTY(QString ProgVers MEMBER ProgVers)
    Q_PROPERTY(QString LCompany MEMBER LCompany)
    Q_PROPERTY(QString DwnlAdres MEMBER DwnlAdres)
    Q_PROPERTY(QString WebServicePage MEMBER WebServicePage)
    Q_PROPERTY(bool OtoKontrol MEMBER OtoKontrol)
    Q_PROPERTY(QString Abuout READ Abuout)

public:
    static const QString kVarsayilanServis;

    explicit TKVSurumKontrol(QObject* parent = nullptr);

    QString Caption;
    QPixmap Picture;
    QString ProgName;
    QString ProgKod;
    QString ProgVers;
    QString LCompany = QStringLiteral("KORVEDAN Yazılım");
    QString DwnlAdres;
    QString WebServicePage = kVarsayilanServis;
    bool OtoKontrol = false;
    // Kept for a file transfer that the check does not perform.
    QString Host;
    QString UserName;
    QString Password;
    int Port = 21;
    QString GetFileName;
    QString SaveFileName;
    // The automatic check's settings file.
    QString AyarDosyasi;
    QString Abuout() const { return QStringLiteral("s1.04"); }

    // Runs the check in its window, modally over the parent. When the request
    // fails, says so in an information box once the window has closed.
    void Execute(QWidget* parent = nullptr);
};

} // namespace zv::version
