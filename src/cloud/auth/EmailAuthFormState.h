#pragma once

#include "model/Enums.h"
#include "model/Value.h"

namespace quillet {

// What the e-mail form offers: signing in, signing up, or asking for a password-reset mail.
#define QUILLET_EMAIL_AUTH_MODE(X) X(signIn) X(signUp) X(resetPassword)
#ifndef Q_MOC_RUN
QUILLET_ENUM(EmailAuthMode, QUILLET_EMAIL_AUTH_MODE)
#endif

#define QUILLET_EMAIL_AUTH_FORM_FIELDS(X)                                                                              \
    X(EmailAuthMode, mode, EmailAuthMode::signIn)                                                                      \
    X(bool, busy, false)                                                                                               \
    X(Opt<QString>, infoMessage, std::nullopt)

// The e-mail form: its mode, whether a request is under way (the buttons are disabled), and a
// notice for the user such as "Password reset email has been sent".
struct EmailAuthFormState {
    QUILLET_REFLECT(EmailAuthFormState, QUILLET_EMAIL_AUTH_FORM_FIELDS)
    QUILLET_COPY_WITH(EmailAuthFormState, QUILLET_EMAIL_AUTH_FORM_FIELDS)
};

} // namespace quillet
