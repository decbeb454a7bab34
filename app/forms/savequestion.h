#pragma once

namespace zv::data {
class DataSet;
}

namespace zv::forms {

// Asks whether to keep the changes of a data set being edited or inserted: Yes
// posts, No cancels, and both answer true; Cancel leaves the data set as it is and
// answers false (the form stays open). A data set not being edited answers true
// without a question.
bool KaydetSor(zv::data::DataSet& dataSet);

// While the program ends without questions (on a termination signal), KaydetSor
// cancels the changes without asking and answers true: nothing is half-saved.
void setSorusuzKapanis(bool sorusuz);
bool sorusuzKapanis();

} // namespace zv::forms
