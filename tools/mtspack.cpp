// Packs files into an archive of the program's own format, each under its bare
// file name. The build uses it to make mts.azt from the schema script.
//
//   mtspack OUTPUT.azt INPUT...

#include "platform/archive/archive.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>

namespace {

zv::archive::Member readMember(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw zv::archive::ArchiveError(
            QStringLiteral("cannot open %1: %2").arg(path, file.errorString()).toStdString());
    return {QFileInfo(path).fileName(), file.readAll()};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT INPUT...\n", argv[0]);
        return 2;
    }
    try {
        std::vector<zv::archive::Member> members;
        for (int i = 2; i < argc; ++i)
            members.push_back(readMember(QString::fromLocal8Bit(argv[i])));
        zv::archive::writeArchive(QString::fromLocal8Bit(argv[1]), members);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mtspack: %s\n", error.what());
        return 1;
    }
    return 0;
}
