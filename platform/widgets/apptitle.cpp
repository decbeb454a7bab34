#include "platform/widgets/apptitle.h"

namespace zv::widgets {

namespace {

QString& title()
{
    static QString value;
    return value;
}

} // namespace

QString applicationTitle()
{
    return title();
}

void setApplicationTitle(const QString& text)
{
    title() = text;
}

} // namespace zv::widgets
