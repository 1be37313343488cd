/*
 * Checks how locale strings are reduced to a language code, and how an AppLocalization object
 * swaps the installed texts when locales are applied in turn. Its effects are read back from
 * process-wide Qt state: QCoreApplication::translate, the default QLocale and LanguageChange
 * events. Each test therefore keeps its object local, and the fixture resets the default locale. A
 * locale without texts is refused by loadAppLocalizations, while shownAppLanguage and apply answer
 * with German.
 */
#include "base/i18n/AppLocalization.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QWidget>

namespace quillet {
namespace {

// For an unsupported locale, code is still the canonical code, not the language shown instead.
struct CodeCase {
    const char *locale;
    const char *code;
    bool supported;
};

TEST(LanguageCodes, CanonicalCodeSupportAndLoading) {
    // Case, region, encoding and surrounding spaces must not matter, and outdated codes map to
    // current ones: "iw_IL" loses its region and "iw" becomes "he". An empty locale and "C" count
    // as English.
    const CodeCase cases[] = {
        {"", "en", true},        {"en", "en", true},        {"C", "en", true},
        {"de_DE", "de", true},   {"de-AT", "de", true},     {"DE", "de", true},
        {"fr_CA", "fr", true},   {"es-419", "es", true},    {"de_DE.UTF-8", "de", true},
        {" es_ES ", "es", true}, {"pt-BR", "pt", false},    {"it", "it", false},
        {"iw", "he", false},     {"iw_IL", "he", false},    {"in", "id", false},
        {"ji", "yi", false},     {"jw", "jv", false},       {"mo", "ro", false},
        {"tl", "tl", false},     {"sr@latin", "sr", false}, {"zh-Hant-TW", "zh", false},
    };
    for (const CodeCase &c : cases) {
        const QString locale = QString::fromUtf8(c.locale);
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(canonicalLanguageCode(locale), QString::fromUtf8(c.code));
        EXPECT_EQ(isAppLocaleSupported(locale), c.supported);
        if (c.supported) {
            EXPECT_EQ(loadAppLocalizations(locale), QString::fromUtf8(c.code));
            EXPECT_EQ(shownAppLanguage(locale), QString::fromUtf8(c.code));
        } else {
            EXPECT_THROW(loadAppLocalizations(locale), UnsupportedLocaleError);
            // "pt-BR" has the code "pt" and throws on loading, yet is shown as "de", not as the
            // English an empty locale gets.
            EXPECT_EQ(shownAppLanguage(locale), QStringLiteral("de"));
        }
    }
}

TEST(LanguageCodes, AnUnsupportedLocaleIsRefusedWithTheDelegatesMessage) {
    try {
        loadAppLocalizations(QStringLiteral("it"));
        // Reached only when nothing was thrown; without it a missing exception would pass
        // unnoticed.
        FAIL() << "Italian was loaded";
    } catch (const UnsupportedLocaleError &error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"it\". This is likely an "
                           "issue with the localizations generation tool. Please file an issue on GitHub with a "
                           "reproducible sample app and the gen-l10n configuration that was used."));
    }
}

// Counts the language changes that reach a page and a widget inside it.
class LanguageListener : public QWidget {
public:
    using QWidget::QWidget;
    int changes = 0;

protected:
    void changeEvent(QEvent *event) override {
        if (event->type() == QEvent::LanguageChange) ++changes;
        QWidget::changeEvent(event);
    }
};

class AppLocalizationTest : public ::testing::Test {
protected:
    // apply changes the default locale of the whole process, which would otherwise carry over into
    // later tests.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Widgets get LanguageChange as a posted event, so counts are meaningful only after this call.
    static void deliverEvents() { QCoreApplication::sendPostedEvents(); }
};

TEST_F(AppLocalizationTest, InstallsTheTextsOfTheShownLanguageAndRemovesThePreviousOnes) {
    struct Case {
        const char *locale;
        const char *shown;
        const char *useLocally; // the program's own text
        const char *cancel;     // Qt's standard button text
        QLocale::Language localeLanguage;
    };
    // One object runs through the rows in order, so leftovers show up: the empty locale after
    // "fr_FR" must give "Cancel" again, not "Annuler".
    const Case cases[] = {
        {"de", "de", "Lokal verwenden", "Abbrechen", QLocale::German},
        {"fr_FR", "fr", "Utiliser en local", "Annuler", QLocale::French},
        {"", "en", "Use Locally", "Cancel", QLocale::English},
        {"es", "es", "Usar en local", "Cancelar", QLocale::Spanish},
        {"it", "de", "Lokal verwenden", "Abbrechen", QLocale::German},
        {"en_GB", "en", "Use Locally", "Cancel", QLocale::English},
    };
    AppLocalization localization;
    EXPECT_EQ(localization.currentLanguage(), QStringLiteral("en"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(localization.apply(QString::fromUtf8(c.locale)), QString::fromUtf8(c.shown));
        EXPECT_EQ(localization.currentLanguage(), QString::fromUtf8(c.shown));
        EXPECT_EQ(QCoreApplication::translate("quillet::LoginPage", "Use Locally"), QString::fromUtf8(c.useLocally));
        // Qt's text sits in a different context from the program's own, so a row passes only if
        // both follow the language.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
        EXPECT_EQ(QLocale().language(), c.localeLanguage);
    }
}

TEST_F(AppLocalizationTest, WidgetsHearOfAChangeOfTheShownLanguageOnly) {
    LanguageListener page;
    auto *child = new LanguageListener(&page);
    AppLocalization localization;
    QStringList changed;
    QObject::connect(&localization, &AppLocalization::languageChanged,
                     [&changed](const QString &language) { changed << language; });
    testsupport::LogCapture log(QStringLiteral("quillet.i18n"));

    localization.apply(QStringLiteral("de"));
    deliverEvents();
    // Only the arrival of events matters here, not their number; the signal must come exactly
    // once.
    EXPECT_GT(page.changes, 0);
    EXPECT_GT(child->changes, 0);
    EXPECT_EQ(changed, QStringList{QStringLiteral("de")});

    // German again, and Italian, which shows German too: nothing to show anew.
    page.changes = child->changes = 0;
    localization.apply(QStringLiteral("de_CH"));
    localization.apply(QStringLiteral("it"));
    localization.apply(QStringLiteral("it"));
    // Delivered before the counts are read, so zero means that nothing was posted, not that it is
    // still waiting.
    deliverEvents();
    EXPECT_EQ(page.changes, 0);
    EXPECT_EQ(child->changes, 0);
    EXPECT_EQ(changed.size(), 1);
    // Italian was applied twice in a row, but the fallback is logged once.
    EXPECT_EQ(log.all().filter(QStringLiteral("The locale \"it\" has no texts of its own")).size(), 1)
        << log.joined().toStdString();

    localization.apply(QStringLiteral("fr"));
    deliverEvents();
    EXPECT_GT(page.changes, 0);
    EXPECT_GT(child->changes, 0);
    EXPECT_EQ(changed, (QStringList{QStringLiteral("de"), QStringLiteral("fr")}));
}

TEST_F(AppLocalizationTest, TheSourceTextsComeBackWhenItGoes) {
    {
        AppLocalization localization;
        localization.apply(QStringLiteral("de"));
        // Proves the German text was in place; otherwise the check after the block could pass with
        // nothing ever installed.
        ASSERT_EQ(QCoreApplication::translate("PageAppBar", "Back"), QStringLiteral("Zurück"));
    }
    // The block has ended and destroyed the object, so translate finds no German text and returns
    // the source text.
    EXPECT_EQ(QCoreApplication::translate("PageAppBar", "Back"), QStringLiteral("Back"));
}

} // namespace
} // namespace quillet
