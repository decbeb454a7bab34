#pragma once

#include <QString>

#include <stdexcept>

namespace zv::data {

// A misuse of a data set or field that the data layer itself detects: writing a
// field while browsing, an unknown field name, a value that does not convert to
// the field's type, a required field left empty. Database failures are not
// wrapped: they reach the caller as zv::fb::Error with the engine's codes.
//
// The misuses a caller may want to tell apart carry a code of their own, so that
// they need not be recognised by their wording.
enum class DataErrorCode {
    Other,
    InsertReadOnly, // a record inserted into a read-only data set
    EditReadOnly,   // a record of a read-only data set put into edit
    DeleteReadOnly, // a record deleted from a read-only data set
    InvalidValue,   // a value that does not convert to the field's type
};

class DataError : public std::runtime_error
{
public:
    explicit DataError(const QString& text, DataErrorCode code = DataErrorCode::Other)
        : std::runtime_error(text.toStdString())
        , m_text(text)
        , m_code(code)
    {}
    const QString& text() const { return m_text; }
    DataErrorCode code() const { return m_code; }

private:
    QString m_text;
    DataErrorCode m_code;
};

} // namespace zv::data
