/*
 * Looks up the form's texts through Qt's translation system on each call, so a text already on
 * display must be asked for again after a language change. The context and the English literal
 * together form the lookup key: rewording a literal detaches it from its existing translations,
 * and Qt then answers the English text itself.
 */
#include "EmailAuthFormTexts.h"

#include <QCoreApplication>

namespace quillet {

QString EmailAuthFormTexts::fullNameLabel() { return QCoreApplication::translate("EmailAuthForm", "Full Name"); }
QString EmailAuthFormTexts::emailHint() { return QCoreApplication::translate("EmailAuthForm", "Enter your email"); }
QString EmailAuthFormTexts::invalidEmail() {
    return QCoreApplication::translate("EmailAuthForm", "Please enter a valid email address");
}
QString EmailAuthFormTexts::passwordHint() {
    return QCoreApplication::translate("EmailAuthForm", "Enter your password");
}
// The 6 is written into the text and not taken from isLongEnoughPassword(), which decides the
// check, so the two must change together. PasswordResetFormHolder keeps its own copy of the
// sentence.
QString EmailAuthFormTexts::shortPassword() {
    return QCoreApplication::translate("EmailAuthForm", "Please enter a password that is at least 6 characters long");
}
QString EmailAuthFormTexts::signIn() { return QCoreApplication::translate("EmailAuthForm", "Sign In"); }
QString EmailAuthFormTexts::signUp() { return QCoreApplication::translate("EmailAuthForm", "Sign Up"); }
QString EmailAuthFormTexts::toPasswordReset() {
    return QCoreApplication::translate("EmailAuthForm", "Forgot your password?");
}
QString EmailAuthFormTexts::toSignUp() {
    return QCoreApplication::translate("EmailAuthForm", "Don't have an account? Sign up");
}
QString EmailAuthFormTexts::toSignIn() {
    return QCoreApplication::translate("EmailAuthForm", "Already have an account? Sign in");
}
QString EmailAuthFormTexts::sendPasswordReset() {
    return QCoreApplication::translate("EmailAuthForm", "Send password reset email");
}
QString EmailAuthFormTexts::passwordResetSent() {
    return QCoreApplication::translate("EmailAuthForm", "Password reset email has been sent");
}
QString EmailAuthFormTexts::backToSignIn() { return QCoreApplication::translate("EmailAuthForm", "Back to sign in"); }
QString EmailAuthFormTexts::unexpectedError() {
    return QCoreApplication::translate("EmailAuthForm", "An unexpected error occurred");
}
// Ends with "then sign in" because onSignUpComplete() puts the form back into sign-in mode
// together with this notice.
QString EmailAuthFormTexts::confirmationSent() {
    return QCoreApplication::translate("EmailAuthForm", "Check your email and confirm your address, then sign in");
}

} // namespace quillet
