#pragma once

#include "services/backup/ceviri.h"
#include "services/backup/kvibrestoref.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace zv::backup {

// The backup component: backs the database files of a folder up into dated run
// folders through the Firebird services, by hand (Yedek) or by itself
// (OtoYedek), and puts them back (GeriYukle, OtoGeriYukle). It knows nothing of
// the program: the host fills the folders, the credentials and the way to the
// engine before each call.
class TKVIBYedek : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString KaynakDizin MEMBER KaynakDizin)
    Q_PROPERTY(QString HedefDizin MEMBER HedefDizin)
    Q_PROPERTY(bool UzerineYaz MEMBER UzerineYaz)
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QString YedekBilgiDizini MEMBER YedekBilgiDizini)
    Q_PROPERTY(QStringList Params MEMBER Params)
    Q_PROPERTY(QString DBUzanti MEMBER DBUzanti)
    Q_PROPERTY(QString Sunucu MEMBER Sunucu)
    Q_PROPERTY(QString About READ About)

public:
    explicit TKVIBYedek(QObject* parent = nullptr);

    QString KaynakDizin;      // the folder of the database files (the automatic run also takes one file)
    QString HedefDizin;       // the backup root; each run writes into a new sub-folder
    bool UzerineYaz = false;  // the manual form's "write into an existing run folder"
    QString Caption;          // caption of the forms
    QString YedekBilgiDizini; // second home of every information list; the restore lists it
    QStringList Params;       // "user_name=..." and "password=..." of the services
    QString DBUzanti = QStringLiteral("GDB");
    // The Firebird server the services run on ("host/port"); empty for the
    // embedded engine. It must be the way the host's own connections use.
    QString Sunucu;
    QString About() const { return QStringLiteral("1.04"); }

    general::FormCevirHook OnFormCevir;
    general::MesajCevirHook OnMesajCevir;
    // The host's check of each restored file before it replaces a database.
    DosyaDenetimi VeritabaniDenetimi;
    // The host's error log: a failed run writes the engine's text there.
    HataKaydi HataKaydiYaz;

    // The manual backup form, modally.
    void Yedek();
    // The automatic backup form, modally; it runs and closes by itself. True
    // when the run backed up every file and wrote its information lists.
    bool OtoYedek();
    // The restore form, modally, with closers of the host's database
    // connections (the form closes them before it restores). True when a
    // restore put its files in place and the form was left through "Kapat".
    bool GeriYukle(const QList<BaglantiKapatici>& baglantilar);
    // The unattended restore of one backup file into one database file; true
    // when the file was restored and replaced.
    bool OtoGeriYukle(const QString& yedekDosyasi, const QString& veritabaniDosyasi);

private:
    QWidget* pencere() const;
    ServisBaglantisi baglanti() const;
    CeviriKancalari kancalar() const { return {OnFormCevir, OnMesajCevir}; }
};

} // namespace zv::backup
