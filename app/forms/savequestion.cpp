#include "app/forms/savequestion.h"

#include "app/forms/messages.h"
#include "platform/data/dataset.h"

namespace zv::forms {
namespace {

bool sorusuz = false;

} // namespace

void setSorusuzKapanis(bool deger)
{
    sorusuz = deger;
}

bool sorusuzKapanis()
{
    return sorusuz;
}

bool KaydetSor(zv::data::DataSet& dataSet)
{
    if (!dataSet.editing())
        return true;
    if (sorusuz) {
        dataSet.cancel();
        return true;
    }
    switch (SoruSor(SaveQuestion)) {
    case AnswerYes:
        dataSet.post();
        return true;
    case AnswerNo:
        dataSet.cancel();
        return true;
    default:
        // Cancel, or the box closed without an answer: nothing is lost.
        return false;
    }
}

} // namespace zv::forms
