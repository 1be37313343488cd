// Every text the sources mark for translation has a finished translation in German, French
// and Spanish, with the same placeholders; the English file has the plural forms. The texts
// are collected from src/ by lupdate, as the update of the .ts files does.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// One message element of a .ts file. readTs() fills it from a file, and the tests also build it by
// hand; the extracted and the committed side use the same type, so both can be matched by key().
struct TsMessage {
    QString context;
    QString source;
    QString comment;
    // Decides where readTs() takes the forms from: the translation element itself, or its
    // numerusform children.
    bool numerus = false;
    QString type; // "", "unfinished", "vanished" or "obsolete"
    // An ordinary message read from a file has one entry, which is an empty string when the
    // translation is empty. A plural message has one entry per numerusform, in file order, and
    // none when there are no such children.
    QStringList forms;

    // The separator is a control character that does not occur in normal text, so the parts cannot
    // run together: context "ab" with source "c" differs from "a" with "bc". The comment belongs
    // to the key because the same source in one context can need different translations.
    QString key() const { return context + QChar(0x1f) + source + QChar(0x1f) + comment; }
    // Gives for example [Page] "Open", with the comment in parentheses if there is one. The three
    // values go into a single arg() call, which replaces them in one pass; chained calls would
    // also fill the %1 inside a source such as "Could not write %1: %2".
    QString describe() const {
        return QStringLiteral("[%1] \"%2\"%3")
            .arg(context, source, comment.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(comment));
    }
};

// The result of reading one file. When ok is false, error says why and messages may hold only the
// part read before the failure, so callers check ok first.
struct TsFile {
    bool ok = false;
    QString error;
    QString language;
    QList<TsMessage> messages;
};

// Reads the file as a stream of XML tokens. Start tags fill the current message, and its end tag
// appends it to the list. Elements without a branch here are passed over, while their children are
// still visited.
TsFile readTs(const QString &path) {
    TsFile ts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ts.error = file.errorString();
        return ts;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    // A parse error also makes atEnd() true, so broken XML ends the loop instead of hanging it;
    // hasError() below then tells the two endings apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"TS")
                ts.language = xml.attributes().value(QLatin1String("language")).toString();
            else if (name == u"context")
                context.clear();
            else if (name == u"name")
                context = xml.readElementText();
            else if (name == u"message") {
                // Starting from a fresh message keeps the comment, type and forms of the previous
                // one from leaking into a message that lacks those elements. The context lives
                // outside the message because its name element comes once, before all messages of
                // that context.
                message = TsMessage();
                message.context = context;
                message.numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
            } else if (name == u"source")
                message.source = xml.readElementText();
            else if (name == u"comment")
                message.comment = xml.readElementText();
            else if (name == u"translation") {
                // The attribute has to be read before readElementText(), which moves the reader on
                // to the end tag, where attributes are no longer available.
                message.type = xml.attributes().value(QLatin1String("type")).toString();
                // The translation of a plural message contains child elements, and
                // readElementText() treats those as an error by default. It is skipped here, and
                // the loop reaches each numerusform on its own.
                if (!message.numerus) message.forms << xml.readElementText();
            } else if (name == u"numerusform")
                message.forms << xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == u"message") {
            // Appended at the end tag, when the source, comment and translation have all been
            // read, whatever their order.
            ts.messages << message;
        }
    }
    if (xml.hasError())
        ts.error = xml.errorString();
    else
        ts.ok = true;
    return ts;
}

// Returns the distinct placeholders of a text in sorted order, so two texts compare equal even if
// a translation moves or repeats one. For example, "%2 of %L1, %2" gives "%1" and "%2". Without
// withCount, %n is left out.
QStringList placeholders(const QString &text, bool withCount) {
    // Up to two digits are taken together, so "%12" is one placeholder and not "%1" followed by a
    // 2. The optional L asks for localised digits and is removed below, which makes "%L1" and "%1"
    // the same.
    static const QRegularExpression pattern(QStringLiteral("%L?(\\d{1,2}|n)"));
    QSet<QString> found;
    for (const auto &match : pattern.globalMatch(text)) {
        QString p = match.captured(0);
        p.remove(QLatin1Char('L'));
        if (withCount || p != u"%n") found.insert(p);
    }
    // A QSet has no fixed iteration order; without the sort, equal sets could give lists that
    // differ.
    QStringList sorted(found.begin(), found.end());
    sorted.sort();
    return sorted;
}

// What is wrong with the translations of `language` for the extracted messages; with
// `pluralOnly` only the plural messages need one (the English file).
QStringList translationProblems(const QList<TsMessage> &extracted, const TsFile &committed, bool pluralOnly) {
    // Index of the committed messages, so each extracted one is found without a scan. If a key
    // occurs twice, the later message replaces the earlier one.
    QHash<QString, TsMessage> byKey;
    for (const TsMessage &m : committed.messages) byKey.insert(m.key(), m);
    QStringList problems;
    for (const TsMessage &wanted : extracted) {
        if (pluralOnly && !wanted.numerus) continue;
        const auto found = byKey.constFind(wanted.key());
        if (found == byKey.constEnd()) {
            problems << QStringLiteral("%1: no translation").arg(wanted.describe());
            continue;
        }
        const TsMessage &t = *found;
        // Any type at all means that the translation is not finished or no longer in use. The
        // continue limits such a message to one problem, since its forms need no further look.
        if (!t.type.isEmpty()) {
            problems << QStringLiteral("%1: the translation is %2").arg(wanted.describe(), t.type);
            continue;
        }
        // The forms of a plural and an ordinary message cannot be compared by the rules below, so
        // a mismatch ends the check of this message.
        if (t.numerus != wanted.numerus) {
            problems << QStringLiteral("%1: plural forms do not match the source").arg(wanted.describe());
            continue;
        }
        // Catches a plural message with no numerusform at all. An ordinary empty translation does
        // have one entry, an empty string, and is caught inside the loop.
        if (t.forms.isEmpty()) problems << QStringLiteral("%1: empty translation").arg(wanted.describe());
        // The loop variable has to stay a reference: the last form is recognised by its address in
        // the list, not by its text. With a copy, no form would count as the last one, and a
        // missing %n would go unnoticed.
        for (const QString &form : t.forms) {
            if (form.isEmpty()) {
                problems << QStringLiteral("%1: empty translation").arg(wanted.describe());
                continue;
            }
            // A singular plural form may spell out its count ("eine Minute"); %n must
            // survive in the last form, the other placeholders in every form.
            const bool lastForm = &form == &t.forms.constLast();
            // For the source "%n minutes", the first form "eine Minute" is compared without %n on
            // both sides and passes. The last form is compared with it, so "Minuten" fails and "%n
            // Minuten" passes. An ordinary message has its %n checked in its single form.
            const bool withCount = !t.numerus || lastForm;
            if (placeholders(form, withCount) != placeholders(wanted.source, withCount))
                problems << QStringLiteral("%1: placeholders %2 in \"%3\"")
                                .arg(wanted.describe(), placeholders(form, withCount).join(u' '), form);
        }
    }
    return problems;
}

// Texts of `committed` whose translation is the English source itself, unless the language
// writes them the same way (`sameInLanguage`): a text left in English looks finished.
QStringList englishLeftIn(const QList<TsMessage> &extracted, const TsFile &committed,
                          const QSet<QString> &sameInLanguage) {
    QHash<QString, TsMessage> byKey;
    for (const TsMessage &m : committed.messages) byKey.insert(m.key(), m);
    QStringList problems;
    for (const TsMessage &wanted : extracted) {
        const auto found = byKey.constFind(wanted.key());
        // A message that is absent is skipped because translationProblems() already reports it;
        // the exemption applies to the whole source text.
        if (found == byKey.constEnd() || sameInLanguage.contains(wanted.source)) continue;
        // An exact comparison with each form, so a single plural form equal to the source is
        // enough to report the message.
        if (found->forms.contains(wanted.source))
            problems << QStringLiteral("%1: the translation is the English text").arg(wanted.describe());
    }
    return problems;
}

// The texts each language writes as English does: names, units, key caps and words spelled alike.
QSet<QString> sameInLanguage(const QString &language) {
    // Entries are whole source texts, not words: "Text" in a list exempts a message that consists
    // of "Text" alone, not a sentence containing it.
    const QStringList everywhere = {"OK", "Quillet Clipboard", "URL", "Alt", "Super", "Tab"};
    const QHash<QString, QStringList> own = {
        {"de", {"Text", "System", "Neutral", "Esc",   "Pause", "B",    "KB",    "MB",    "GB",    "TB",    "PB",
                "EB",   "ZB",     "YB",      "%1 MB", "%1 GB", "5 MB", "10 MB", "20 MB", "50 MB", "100 MB"}},
        {"fr", {"Collection", "Collections", "Description", "Image", "Local", "Monochrome", "Ctrl", "Menu", "Pause"}},
        {"es", {"No",    "Local", "Color", "Asc",   "Desc",  "General", "Experimental", "Ctrl", "Esc",
                "B",     "KB",    "MB",    "GB",    "TB",    "PB",      "EB",           "ZB",   "YB",
                "%1 MB", "%1 GB", "5 MB",  "10 MB", "20 MB", "50 MB",   "100 MB"}},
        {"en", {}},
    };
    QSet<QString> same(everywhere.begin(), everywhere.end());
    // A language without an entry yields an empty list here and keeps just the texts common to all
    // languages.
    for (const QString &text : own.value(language)) same.insert(text);
    return same;
}

// The words of the form of address a language does not use: the program says "du" in German
// (so the capitalised "Sie", "Ihr" and "Ihnen" of the formal address never appear, not even
// as "they" at the start of a sentence), "vous" in French and "tú" in Spanish.
QStringList otherFormOfAddress(const QString &language, const QString &text) {
    // Built once and kept, as compiling the expressions for each form would be wasteful. German is
    // matched with case, since only the capital letter separates "Sie" from "sie"; French and
    // Spanish ignore case. The Unicode option makes accented letters part of a word: without it,
    // the "te" at the end of "tête" would look like a word of its own. The French pattern accepts
    // both the straight and the curly apostrophe after "t".
    static const QHash<QString, QRegularExpression> patterns = {
        {QStringLiteral("de"), QRegularExpression(QStringLiteral("\\b(Sie|Ihnen|Ihr|Ihre|Ihrem|Ihren|Ihrer|Ihres)\\b"),
                                                  QRegularExpression::UseUnicodePropertiesOption)},
        {QStringLiteral("fr"), QRegularExpression(QStringLiteral("\\b(tu|toi|te|ton|ta|tes)\\b|\\bt['’]"),
                                                  QRegularExpression::CaseInsensitiveOption |
                                                      QRegularExpression::UseUnicodePropertiesOption)},
        {QStringLiteral("es"), QRegularExpression(QStringLiteral("\\b(usted|ustedes|desea|espere|cierre la)\\b"),
                                                  QRegularExpression::CaseInsensitiveOption |
                                                      QRegularExpression::UseUnicodePropertiesOption)},
    };
    QStringList words;
    const auto found = patterns.constFind(language);
    // A language without a pattern, such as "en", has no words to report.
    if (found == patterns.constEnd()) return words;
    // The words are collected as the text writes them, in order and with repeats, so "¿Desea ...
    // Usted" gives "Desea" and "Usted".
    for (const auto &match : found->globalMatch(text)) words << match.captured(0);
    return words;
}

// Goes through each form of each message, whatever its type, and reports a form once with all its
// words. The pattern is chosen by the language attribute read from the file, not by the file's
// name.
QStringList formOfAddressProblems(const TsFile &committed) {
    QStringList problems;
    for (const TsMessage &m : committed.messages)
        for (const QString &form : m.forms)
            if (const QStringList words = otherFormOfAddress(committed.language, form); !words.isEmpty())
                problems << QStringLiteral("%1: \"%2\" says %3").arg(m.describe(), form, words.join(u", "));
    return problems;
}

// True only if the whole text was accepted by write(). The file closes when the function returns,
// so its buffer is written out before readTs() opens the same path.
bool writeText(const QString &path, const QByteArray &text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The checker itself, on a small file with one fault of each kind.
TEST(TranslationCoverage, TheCheckFindsMissingUnfinishedEmptyAndBrokenTranslations) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("de.ts"));
    // The raw string has to begin directly with the XML declaration, because a declaration after a
    // line break is not well-formed XML.
    ASSERT_TRUE(writeText(path, R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Page</name>
    <message><source>Fine %1</source><translation>Gut %1</translation></message>
    <message><source>Open</source><translation type="unfinished">Öffnen</translation></message>
    <message><source>Empty</source><translation></translation></message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation><numerusform>eine Minute</numerusform><numerusform>Minuten</numerusform></translation>
    </message>
</context>
</TS>
)"));
    const TsFile committed = readTs(path);
    ASSERT_TRUE(committed.ok) << committed.error.toStdString();

    // Builds the extracted side of the comparison. It leaves forms empty, since
    // translationProblems() reads just the key, the source and the numerus flag of the wanted
    // messages.
    const auto message = [](const char *source, bool numerus = false) {
        TsMessage m;
        m.context = QStringLiteral("Page");
        m.source = QString::fromUtf8(source);
        m.numerus = numerus;
        return m;
    };
    const QList<TsMessage> extracted = {
        message("Fine %1"),          message("Open"),   message("Empty"), message("Could not write %1: %2"),
        message("%n minutes", true), message("Missing")};
    const QStringList problems = translationProblems(extracted, committed, false);
    const QString all = problems.join(u'\n');
    // "Fine %1" is correct, and the other five messages give one problem each. For "%n minutes"
    // that is the last form alone, as the singular may leave its count out.
    EXPECT_EQ(problems.size(), 5) << all.toStdString();
    EXPECT_TRUE(all.contains(u"\"Open\": the translation is unfinished")) << all.toStdString();
    EXPECT_TRUE(all.contains(u"\"Empty\": empty translation")) << all.toStdString();
    EXPECT_TRUE(all.contains(u"\"Could not write %1: %2\": placeholders %1")) << all.toStdString();
    // The two spaces are expected: the list of placeholders found in "Minuten" is empty and leaves
    // nothing between them.
    EXPECT_TRUE(all.contains(u"\"%n minutes\": placeholders  in \"Minuten\"")) << all.toStdString();
    EXPECT_TRUE(all.contains(u"\"Missing\": no translation")) << all.toStdString();
    // The English file needs only the plural one.
    EXPECT_EQ(translationProblems(extracted, committed, true).size(), 1);
}

TEST(TranslationCoverage, TheCheckFindsTextsLeftInEnglish) {
    TsFile committed;
    const auto message = [](const char *source, const char *translation) {
        TsMessage m;
        m.context = QStringLiteral("Settings");
        m.source = QString::fromUtf8(source);
        m.forms << QString::fromUtf8(translation);
        return m;
    };
    committed.messages = {message("Smart Paste", "Smart Paste"), message("Text", "Text"), message("Dark", "Dunkel")};
    // The same list serves as the extracted and the committed side, so each key is found. "Text"
    // is exempt for German and "Dark" has a different translation, which leaves "Smart Paste" as
    // the one problem.
    const QStringList problems = englishLeftIn(committed.messages, committed, sameInLanguage(QStringLiteral("de")));
    EXPECT_EQ(problems, QStringList{QStringLiteral("[Settings] \"Smart Paste\": the translation is the English text")});
}

TEST(TranslationCoverage, TheCheckFindsTheOtherFormOfAddress) {
    struct AddressCase {
        const char *language;
        const char *text;
        QStringList words;
    };
    // The cases with an empty list guard against false alarms: lower-case "sie" for "it" or "they"
    // in German, "vous" in French and the familiar "tu" in Spanish. "As-tu" shows that a hyphen
    // ends a word.
    const AddressCase cases[] = {
        {"de", "Bitte versuchen Sie es später erneut.", {"Sie"}},
        {"de", "Ihre Änderungen wurden nicht gespeichert.", {"Ihre"}},
        {"de", "Wenn du Ihnen schreibst", {"Ihnen"}},
        {"de", "Die Sammlung wurde gelöscht, weil sie leer ist. Versuche es mit deinem Passwort.", {}},
        {"fr", "As-tu oublié ton mot de passe ?", {"tu", "ton"}},
        {"fr", "Veuillez patienter, t’es presque là", {"t’"}},
        {"fr", "Voulez-vous vraiment quitter ? Vos données restent sur cet appareil.", {}},
        {"es", "¿Desea actualizarla ahora? Usted tiene la 1.0.", {"Desea", "Usted"}},
        {"es", "Espere, por favor...", {"Espere"}},
        {"es", "¿Seguro que quieres salir? Guarda tu clave.", {}},
    };
    for (const AddressCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(otherFormOfAddress(QString::fromLatin1(c.language), QString::fromUtf8(c.text)), c.words);
    }
}

TEST(TranslationCoverage, EachLanguageAddressesTheUserInOneForm) {
    for (const char *language : {"de", "fr", "es"}) {
        SCOPED_TRACE(language);
        const QString path =
            QDir(QStringLiteral(QUILLET_TRANSLATIONS_DIR)).filePath(QStringLiteral("quillet_%1.ts").arg(language));
        const TsFile committed = readTs(path);
        ASSERT_TRUE(committed.ok) << path.toStdString() << ": " << committed.error.toStdString();
        // A file that parses but holds hardly any messages would have no problems either, so an
        // empty result counts only above this size.
        ASSERT_GT(committed.messages.size(), 100) << path.toStdString();
        const QStringList problems = formOfAddressProblems(committed);
        EXPECT_TRUE(problems.isEmpty()) << path.toStdString() << ":\n" << problems.join(u'\n').toStdString();
    }
}

// Runs lupdate over the sources into a temporary file, then holds the committed file of each
// language against that list. The committed files are read and not changed.
TEST(TranslationCoverage, EveryExtractedTextIsTranslatedInEveryLanguage) {
    const QString lupdate = QStringLiteral(QUILLET_LUPDATE);
    // Without the tool there is nothing to compare with, so the test is skipped instead of failing
    // on machines that lack it.
    if (lupdate.isEmpty() || !QFileInfo(lupdate).isExecutable())
        GTEST_SKIP() << "lupdate was not found at configure time (Debian package qt6-l10n-tools); the "
                        "translations are not checked";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString extractedPath = dir.filePath(QStringLiteral("extracted.ts"));
    QProcess run;
    // Merges the error channel into the output, so that the search for warnings below and the
    // failure messages see everything lupdate prints.
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(lupdate,
              {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none"),
               QStringLiteral("-source-language"), QStringLiteral("en"), QStringLiteral("-target-language"),
               QStringLiteral("de"), QStringLiteral(QUILLET_SOURCES_DIR), QStringLiteral("-ts"), extractedPath});
    // The limit is 120000 milliseconds, or two minutes. The call also returns false if the program
    // could not be started.
    ASSERT_TRUE(run.waitForFinished(120000)) << "lupdate did not finish";
    const QString output = QString::fromUtf8(run.readAll());
    // Checked before the exit code, which has a meaning only after a normal exit.
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(run.exitCode(), 0) << output.toStdString();

    // Misused translation calls: their texts are not extracted, or not found at run time.
    static const QRegularExpression misuse(
        QStringLiteral("lacks Q_OBJECT macro|cannot be called without context|Cannot invoke tr\\(\\)"));
    QStringList misuses;
    for (const QString &line : output.split(u'\n'))
        if (misuse.match(line).hasMatch()) misuses << line;
    EXPECT_TRUE(misuses.isEmpty()) << misuses.join(u'\n').toStdString();

    const TsFile extracted = readTs(extractedPath);
    ASSERT_TRUE(extracted.ok) << extracted.error.toStdString();
    // lupdate read the views (and not an empty folder).
    const bool hasLoginPage = std::any_of(extracted.messages.begin(), extracted.messages.end(), [](const TsMessage &m) {
        // One known context and text stand for the whole extraction. With an empty list, the loops
        // below would find nothing missing and the test would pass without checking a thing.
        return m.context == u"quillet::LoginPage" && m.source == u"Use Locally";
    });
    ASSERT_TRUE(hasLoginPage) << output.toStdString();

    for (const char *language : {"de", "fr", "es", "en"}) {
        SCOPED_TRACE(language);
        const QString path =
            QDir(QStringLiteral(QUILLET_TRANSLATIONS_DIR)).filePath(QStringLiteral("quillet_%1.ts").arg(language));
        const TsFile committed = readTs(path);
        ASSERT_TRUE(committed.ok) << path.toStdString() << ": " << committed.error.toStdString();
        // The attribute has to agree with the file name, as the form-of-address check picks its
        // pattern by it.
        EXPECT_EQ(committed.language, QString::fromLatin1(language));
        // For "en" the last argument is true: an English source already is its own text, and only
        // messages with a count need separate forms.
        QStringList problems = translationProblems(extracted.messages, committed, QLatin1String(language) == u"en");
        // Skipped for English, where a form equal to its source is no sign of a forgotten
        // translation.
        if (QLatin1String(language) != u"en")
            problems += englishLeftIn(extracted.messages, committed, sameInLanguage(QString::fromLatin1(language)));
        EXPECT_TRUE(problems.isEmpty()) << path.toStdString() << " (update it with the build target "
                                        << "quillet_update_translations):\n"
                                        << problems.join(u'\n').toStdString();
    }
}

} // namespace
