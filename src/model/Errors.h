#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace quillet {

// Base of the errors the program throws. `typeName` is the name a failure built from
// the error carries as its code.
class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }
    virtual QString typeName() const { return QStringLiteral("Error"); }

private:
    QString m_message;
    QByteArray m_utf8;
};

#define QUILLET_ERROR_TYPE(Name, Base)                                                                                 \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
        QString typeName() const override { return QStringLiteral(#Name); }                                            \
    };

// A value outside what an operation accepts (an unknown enum name, a missing required value).
QUILLET_ERROR_TYPE(ArgumentError, Error)
// A value of the wrong kind (a number where text was expected).
QUILLET_ERROR_TYPE(TypeError, Error)
// Text that does not have the expected format (a date, a percent escape).
QUILLET_ERROR_TYPE(FormatError, Error)
// An operation that did not finish in time.
QUILLET_ERROR_TYPE(TimeoutError, Error)
// The operating system's socket error: refused, reset, unreachable, host not found.
QUILLET_ERROR_TYPE(SocketError, Error)

// An error of the network client. It may wrap the socket error that caused it.
class NetworkClientError : public Error {
public:
    explicit NetworkClientError(QString message, std::optional<SocketError> cause = std::nullopt)
        : Error(std::move(message)), m_cause(std::move(cause)) {}
    const std::optional<SocketError> &socketCause() const { return m_cause; }
    QString typeName() const override { return QStringLiteral("NetworkClientError"); }

private:
    std::optional<SocketError> m_cause;
};

} // namespace quillet
