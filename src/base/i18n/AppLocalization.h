#pragma once

#include "model/Errors.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTranslator;

namespace quillet {

// The languages the program has texts for, in the order the settings offer them.
inline const QStringList kAppLanguages = {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"),
                                          QStringLiteral("fr")};

// The language shown for any language the program has no texts for: the first one it has.
inline const QString kFallbackAppLanguage = QStringLiteral("de");

// Asking for the texts of a language the program has none for.
QUILLET_ERROR_TYPE(UnsupportedLocaleError, ArgumentError)

// The language subtag of a locale name ("de_DE", "de-AT", "pt-BR", "sr@latin", "de_DE.UTF-8")
// in lower case, with a deprecated subtag replaced by its current one ("iw" becomes "he",
// "in" becomes "id"). The empty text, "C" and "POSIX" name no language and count as "en".
QString canonicalLanguageCode(const QString &locale);

// True when the program has texts for the locale's language (de, en, es, fr).
bool isAppLocaleSupported(const QString &locale);

// The language whose texts the program loads for the locale: its canonical code. Throws
// UnsupportedLocaleError for any other language.
QString loadAppLocalizations(const QString &locale);

// The language the program shows for the locale setting: the locale's own language when the
// program has texts for it, German for any other.
QString shownAppLanguage(const QString &locale);

// Puts the texts of one language in place for the whole process: the program's own
// translations (embedded, ":/i18n/quillet_<lang>.qm") and Qt's (qtbase_<lang>.qm from Qt's
// translations folder), and the default QLocale. Installing them makes Qt send
// QEvent::LanguageChange to every widget, which then shows its texts again. Main thread only;
// the translators are removed again when the object goes.
class AppLocalization : public QObject {
    Q_OBJECT
public:
    explicit AppLocalization(QObject *parent = nullptr);
    ~AppLocalization() override;

    // Shows the texts for the locale setting (see shownAppLanguage) and answers the language
    // shown. Showing the language already shown changes nothing.
    QString apply(const QString &locale);

    // The language shown; "en" (the source texts) until the first apply.
    QString currentLanguage() const;

signals:
    void languageChanged(const QString &language);

private:
    void install(const QString &language);
    void removeTranslators();

    std::optional<QString> m_language;
    QString m_locale;
    std::unique_ptr<QTranslator> m_appTranslator;
    std::unique_ptr<QTranslator> m_qtTranslator;
};

} // namespace quillet
