#include "services/notify/wavsound.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace zv::notify {

namespace {

SoundPlayer& installedPlayer()
{
    static SoundPlayer player;
    return player;
}

// A file the player can open: the file itself, or a copy of a resource in the
// temporary folder (named after the resource, so it is copied only once).
QString playableFile(const QString& soundFile)
{
    if (!soundFile.startsWith(QLatin1Char(':')))
        return soundFile;
    const QByteArray key = QCryptographicHash::hash(soundFile.toUtf8(), QCryptographicHash::Md5).toHex();
    const QString copy = QDir::temp().filePath(QStringLiteral("zelvanor-sound-%1.wav").arg(QString::fromLatin1(key)));
    if (!QFileInfo::exists(copy) && !QFile::copy(soundFile, copy))
        return {};
    return copy;
}

void playWithDesktop(const QString& soundFile)
{
    const QString file = playableFile(soundFile);
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        for (const char* command : {"paplay", "aplay"}) {
            const QString program = QStandardPaths::findExecutable(QString::fromLatin1(command));
            if (program.isEmpty())
                continue;
            QStringList arguments;
            if (QLatin1String(command) == QLatin1String("aplay"))
                arguments << QStringLiteral("-q");
            arguments << file;
            if (QProcess::startDetached(program, arguments))
                return;
        }
    }
    QApplication::beep();
}

} // namespace

void playSound(const QString& soundFile)
{
    if (const SoundPlayer& player = installedPlayer())
        player(soundFile);
    else
        playWithDesktop(soundFile);
}

SoundPlayer setSoundPlayer(SoundPlayer player)
{
    SoundPlayer previous = std::move(installedPlayer());
    installedPlayer() = std::move(player);
    return previous;
}

} // namespace zv::notify
