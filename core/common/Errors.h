#pragma once

#include <QString>
#include <stdexcept>

namespace leaf::common {

// Errors raised by the common functions. what() is UTF-8; text() gives the
// same message as QString for a message box or the log.
// The tag keeps the three kinds apart for catch clauses.
template <typename Base, typename Tag>
class TextError : public Base {
public:
    explicit TextError(const QString &text) : Base(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// A text that should be a number is not one (IPConvert).
using ConvertError = TextError<std::invalid_argument, struct ConvertErrorTag>;
// The settings file could not be written (WriteString, WriteInteger, WriteBool).
using FileError = TextError<std::runtime_error, struct FileErrorTag>;
// The day log could not be written (RecordLog).
using IoError = TextError<std::runtime_error, struct IoErrorTag>;

} // namespace leaf::common
