#pragma once

#include <QString>

namespace quillet {

// The texts of the e-mail sign-in form, translated (context "EmailAuthForm") into the current
// language when asked for.
struct EmailAuthFormTexts {
    static QString fullNameLabel();
    static QString emailHint();
    static QString invalidEmail();
    static QString passwordHint();
    static QString shortPassword();
    static QString signIn();
    static QString signUp();
    static QString toPasswordReset();
    static QString toSignUp();
    static QString toSignIn();
    static QString sendPasswordReset();
    static QString passwordResetSent();
    static QString backToSignIn();
    static QString unexpectedError();
    // After a sign-up that the backend wants confirmed through the e-mail it sent.
    static QString confirmationSent();

    // The minimum-length message of the name field, which like every message of the form-check
    // facility is English in every language.
    static inline const QString fullNameTooShort = QStringLiteral("The field must be at least 1 characters long");
};

} // namespace quillet
