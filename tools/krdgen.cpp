// Writes the report designs the program ships, through the program's own
// design writer, into a folder.
//
//   krdgen OUTPUT_FOLDER

#include "reports/design/krdfile.h"
#include "reports/design/shipped.h"

#include <QCoreApplication>
#include <QDir>
#include <QObject>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        QDir().mkpath(folder);
        for (const zv::reports::ShippedDesign& design : zv::reports::shippedDesigns()) {
            QObject stage;
            zv::reports::writeDesignFile(QDir(folder).filePath(design.fileName), design.build(&stage));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "krdgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
