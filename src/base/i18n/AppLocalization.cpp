/*
 * Turns a locale setting into one of the languages the program has texts for and puts that
 * language's translators in place for the process. A locale name is first reduced to its canonical
 * language code, and the support check and the loader both look this code up in kAppLanguages.
 * AppLocalization::apply() picks the language, logs a fallback, and runs install() only when the
 * language differs from the one shown. The object owns both translators, while the application
 * just points to them, so they leave the application before they are deleted.
 */
#include "AppLocalization.h"

#include "I18nLog.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quillet {

namespace {

// Deprecated language subtags of the IANA language subtag registry that name a preferred
// replacement, with that replacement.
const QHash<QString, QString> &deprecatedLanguageSubtags() {
    // Built on the first call and shared by later ones; the initialisation of a local static is
    // thread-safe.
    static const QHash<QString, QString> table = [] {
        const char *const pairs[][2] = {
            {"in", "id"},   {"iw", "he"},   {"ji", "yi"},   {"jw", "jv"},   {"mo", "ro"},   {"aam", "aas"},
            {"adp", "dz"},  {"aue", "ktz"}, {"ayx", "nun"}, {"bgm", "bcg"}, {"bjd", "drl"}, {"ccq", "rki"},
            {"cjr", "mom"}, {"cka", "cmr"}, {"cmk", "xch"}, {"coy", "pij"}, {"cqu", "quh"}, {"drh", "khk"},
            {"drw", "prs"}, {"gav", "dev"}, {"gfx", "vaj"}, {"ggn", "gvr"}, {"gti", "nyc"}, {"guv", "duz"},
            {"hrr", "jal"}, {"ibi", "opa"}, {"ilw", "gal"}, {"jeg", "oyb"}, {"kgc", "tdf"}, {"kgh", "kml"},
            {"koj", "kwv"}, {"krm", "bmf"}, {"ktr", "dtp"}, {"kvs", "gdj"}, {"kwq", "yam"}, {"kxe", "tvd"},
            {"kzj", "dtp"}, {"kzt", "dtp"}, {"lii", "raq"}, {"lmm", "rmx"}, {"meg", "cir"}, {"mst", "mry"},
            {"mwj", "vaj"}, {"myt", "mry"}, {"nad", "xny"}, {"ncp", "kdz"}, {"nnx", "ngv"}, {"nts", "pij"},
            {"oun", "vaj"}, {"pcr", "adx"}, {"pmc", "huw"}, {"pmu", "phr"}, {"ppa", "bfy"}, {"ppr", "lcq"},
            {"pry", "prt"}, {"puz", "pub"}, {"sca", "hle"}, {"skk", "oyb"}, {"tdu", "dtp"}, {"thc", "tpo"},
            {"thx", "oyb"}, {"tie", "ras"}, {"tkk", "twm"}, {"tlw", "weo"}, {"tmp", "tyj"}, {"tne", "kak"},
            {"tnf", "prs"}, {"tsf", "taj"}, {"uok", "ema"}, {"xba", "cax"}, {"xia", "acn"}, {"xkh", "waw"},
            {"xsj", "suj"}, {"ybd", "rki"}, {"yma", "lrr"}, {"ymt", "mtm"}, {"yos", "zom"}, {"yuu", "yug"},
        };
        QHash<QString, QString> map;
        for (const auto &pair : pairs) map.insert(QLatin1String(pair[0]), QLatin1String(pair[1]));
        return map;
    }();
    return table;
}

// The English name of a language for the log lines: "de" gives "German".
QString languageName(const QString &language) { return QLocale::languageToString(QLocale(language).language()); }

} // namespace

QString canonicalLanguageCode(const QString &locale) {
    const QString text = locale.trimmed();
    // The language subtag ends at the first separator of region, script, encoding or variant.
    qsizetype end = 0;
    while (end < text.size() && !QStringView(u"_-.@").contains(text.at(end))) ++end;
    // Lower-casing comes before the tests, so "C" and "POSIX" match the literals below and "IW"
    // finds its row in the table. A text that starts with a separator, such as "_DE", leaves
    // nothing before it and counts as English.
    QString language = text.left(end).toLower();
    if (language.isEmpty() || language == u"c" || language == u"posix") return QStringLiteral("en");
    // A code without a row comes back unchanged, even when it is no real language; whether the
    // program has texts for it is checked by the callers.
    return deprecatedLanguageSubtags().value(language, language);
}

bool isAppLocaleSupported(const QString &locale) { return kAppLanguages.contains(canonicalLanguageCode(locale)); }

QString loadAppLocalizations(const QString &locale) {
    const QString language = canonicalLanguageCode(locale);
    if (!kAppLanguages.contains(language)) {
        // The message quotes the locale as it was passed in, not the code derived from it.
        throw UnsupportedLocaleError(
            QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\". This is likely an "
                           "issue with the localizations generation tool. Please file an issue on GitHub with a "
                           "reproducible sample app and the gen-l10n configuration that was used.")
                .arg(locale));
    }
    return language;
}

QString shownAppLanguage(const QString &locale) {
    // The check comes first, so loadAppLocalizations() does not throw here: "fr_CA" gives "fr",
    // and "pt_BR" gives the fallback "de".
    return isAppLocaleSupported(locale) ? loadAppLocalizations(locale) : kFallbackAppLanguage;
}

AppLocalization::AppLocalization(QObject *parent) : QObject(parent) {}

AppLocalization::~AppLocalization() { removeTranslators(); }

QString AppLocalization::currentLanguage() const { return m_language.value_or(QStringLiteral("en")); }

QString AppLocalization::apply(const QString &locale) {
    const QString language = shownAppLanguage(locale);
    // The fallback is logged on the first call and when the setting's text changes. Applying "pt"
    // twice logs once; going on to "it" logs again, although the language shown stays "de".
    if ((!m_language || locale != m_locale) && !isAppLocaleSupported(locale)) {
        qCInfo(i18nLog).noquote() << QStringLiteral("The locale \"%1\" has no texts of its own; showing %2 (%3)")
                                         .arg(locale, languageName(language), language);
    }
    // Stored before the early return below, because the log test above compares settings even when
    // the language stays the same.
    m_locale = locale;
    // An empty m_language equals no text, so the first call installs even when the language is
    // "en".
    if (m_language == language) return language;
    install(language);
    // Set before the signal goes out, so a slot that asks currentLanguage() gets the new language.
    m_language = language;
    Q_EMIT languageChanged(language);
    return language;
}

void AppLocalization::install(const QString &language) {
    removeTranslators();
    // Default-constructed QLocale objects follow the shown language from here on, instead of the
    // system's.
    QLocale::setDefault(QLocale(language));

    auto own = std::make_unique<QTranslator>();
    const QString ownFile = QStringLiteral(":/i18n/quillet_%1.qm").arg(language);
    // Only a translator that loaded is installed and kept. After a failure the member stays null
    // and the sources' own texts show through.
    if (own->load(ownFile)) {
        QCoreApplication::installTranslator(own.get());
        m_appTranslator = std::move(own);
    } else if (language != u"en") {
        // English is the language of the sources; its file holds only plural forms.
        qCWarning(i18nLog).noquote() << "The program's texts in" << languageName(language) << "are missing:" << ownFile
                                     << "cannot be loaded";
    }

    auto qt = std::make_unique<QTranslator>();
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt asks the translator installed last first, so this one is searched before the program's
    // own.
    if (qt->load(QStringLiteral("qtbase_") + language, qtFolder)) {
        QCoreApplication::installTranslator(qt.get());
        m_qtTranslator = std::move(qt);
    } else {
        qCInfo(i18nLog).noquote() << "Qt's own texts in" << languageName(language) << "are not installed in" << qtFolder
                                  << "- its standard texts stay English";
    }
    qCInfo(i18nLog).noquote() << "Showing the texts in" << languageName(language);
}

void AppLocalization::removeTranslators() {
    for (auto *translator : {&m_appTranslator, &m_qtTranslator}) {
        // Null when nothing was installed or the file did not load, so this can run before the
        // first install and more than once.
        if (!*translator) continue;
        QCoreApplication::removeTranslator(translator->get());
        translator->reset();
    }
}

} // namespace quillet
