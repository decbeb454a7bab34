#pragma once

#include <QString>

#include <stdexcept>

namespace zv::data {

// A misuse of a data set or field that the data layer itself detects: writing a
// field while browsing, an unknown field name, a value that does not convert to
// the field's type, a required field left empty. Database failures are not
// wrapped: they reach the caller as zv::fb::Error with the engine's codes.
class DataError : public std::runtime_error
{
public:
    explicit DataError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace zv::data
