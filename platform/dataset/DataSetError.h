#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace leaf {

// A misuse of a client dataset (a field that does not exist, a value that
// cannot be read as the field's class, editing outside Edit/Insert state)
// or a local dataset file that cannot be read.
class DataSetError : public std::exception {
public:
    explicit DataSetError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const char *what() const noexcept override { return m_utf8.constData(); }
    const QString &message() const { return m_message; }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace leaf
