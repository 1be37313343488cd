#pragma once

#include <QLoggingCategory>

namespace quillet {
// Languages, translations, relative times and the app's fonts.
Q_DECLARE_LOGGING_CATEGORY(i18nLog)
} // namespace quillet
