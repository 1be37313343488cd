#pragma once

#include "model/Errors.h"

namespace quillet {

// A refused request of the hosted backend: the HTTP status and the server's message and code.
class BackendError : public Error {
public:
    BackendError(int status, QString message, QString code = {})
        : Error(std::move(message)), m_status(status), m_code(std::move(code)) {}
    int status() const { return m_status; }
    const QString &code() const { return m_code; }
    QString typeName() const override { return QStringLiteral("BackendError"); }

private:
    int m_status;
    QString m_code;
};

// A request that may have been carried out, whose answer never came: the connection ended or
// the answer was cut off before it was whole. Only a request that is sent once only ends so;
// whoever sent it finds out what became of it before sending it again.
class AnswerLostError : public NetworkClientError {
public:
    explicit AnswerLostError(QString message) : NetworkClientError(message, SocketError(message)) {}
    QString typeName() const override { return QStringLiteral("AnswerLostError"); }
};

// A request while no backend address and key are set up for this installation.
QUILLET_ERROR_TYPE(BackendNotConfigured, Error)

} // namespace quillet
