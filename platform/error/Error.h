#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace leaf {

// Base of the platform's errors: a text meant for the person who sees it.
class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const char *what() const noexcept override { return m_utf8.constData(); }
    const QString &message() const { return m_message; }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace leaf
