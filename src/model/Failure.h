#pragma once

#include "Value.h"

#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace quillet {

// The error value of the whole program: a user-facing message and an optional machine code.
// Failures compare by identity: the shared constants equal themselves, while two failures
// built separately with the same message and code do not.
class Failure {
public:
    Failure(QString message, std::optional<QString> code = std::nullopt);
    // A fresh failure without a message; only used as a placeholder before assignment.
    Failure() : Failure(QString()) {}

    const QString &message() const { return m_data->message; }
    const std::optional<QString> &code() const { return m_data->code; }
    bool hasCode(const QString &c) const { return m_data->code && *m_data->code == c; }

    QString toString() const;
    std::size_t hashValue() const { return std::hash<const void *>{}(m_data.get()); }
    friend bool operator==(const Failure &a, const Failure &b) { return a.m_data == b.m_data; }

    // Turns a caught error into a failure: a failure stays itself; a socket error (also one
    // wrapped by the network client) becomes noInternet(); any other error becomes a new
    // failure with the error's message and its type name as code.
    static Failure fromError(const std::exception_ptr &error);
    static Failure fromCurrentException() { return fromError(std::current_exception()); }

    // The shared constants.
    static const Failure &noInternet();
    static const Failure &notLoggedIn();
    static const Failure &syncNotEnabled();
    static const Failure &fileSyncNotEnabled();
    static const Failure &autoUploadRestriction();
    static const Failure &autoCopyRestriction();
    static const Failure &copyPaused();
    static const Failure &driveNotAvailable();
    static const Failure &driveTimeout();
    static const Failure &drivePermissionNotGranted();
    static const Failure &driveCodeIssue();

    // Failures built where they arise.
    static Failure frequentSyncRequest(qint64 seconds);
    static Failure vaultNotSetUp(const QString &localizedMessage);
    static Failure driveSetupFailed(const QString &errorText);

private:
    struct Data {
        QString message;
        std::optional<QString> code;
    };
    std::shared_ptr<const Data> m_data;
};

inline std::size_t qHash(const Failure &f, std::size_t seed = 0) { return hashCombine(seed, f.hashValue()); }

} // namespace quillet

template <> struct std::hash<quillet::Failure> {
    std::size_t operator()(const quillet::Failure &f) const { return f.hashValue(); }
};
