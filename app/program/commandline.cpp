#include "app/program/commandline.h"

namespace zv::program {

bool resimsizAcilis(const QStringList& arguments)
{
    return arguments.value(1).toLower() == QLatin1String("-sp");
}

} // namespace zv::program
