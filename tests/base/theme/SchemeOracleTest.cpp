// Every colour of every scheme in the table that the published dynamic colour
// implementation produced (tools/theme-oracle): all seeds, variants, brightnesses, contrast
// levels and roles must match to the ARGB value, and so must each palette's key colour and
// the solver's answers for a grid of requests.

#include "base/theme/ColorScheme.h"
#include "base/theme/DynamicScheme.h"
#include "base/theme/Hct.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace quillet;
using namespace quillet::theme;

namespace {

// Recomputes theme colours from the inputs in a JSON table and compares them with the table's
// answers as exact ARGB values. The table is parsed on first use and then shared by the tests; the
// scheme rows become SchemeCase values, while the solver rows are read straight from the JSON. One
// test checks that the table is broad enough, and the others compare role colours, palette key
// colours and solver answers. Differences are counted instead of ending the loop, so a run shows
// how far a change in the colour code reaches.
QJsonObject loadTable() {
    QFile file(QStringLiteral(QUILLET_THEME_EXPECTED_SCHEMES));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << QUILLET_THEME_EXPECTED_SCHEMES;
        return {};
    }
    QJsonParseError error;
    // Malformed text gives a null document, whose object() is empty, so callers then find no rows
    // instead of half a table.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) ADD_FAILURE() << "bad JSON: " << error.errorString().toStdString();
    return document.object();
}

// The static is filled by the first test that asks, so a failure to open or parse the file is
// recorded in that test alone; later ones in the same process get the same empty object.
const QJsonObject &table() {
    static const QJsonObject loaded = loadTable();
    return loaded;
}

Argb argbOf(const QJsonValue &value) {
    bool ok = false;
    // Base 16 reads "FF7469B6" as 0xFF7469B6. A missing or non-string value turns into an empty
    // string, which does not parse: the check below fails and the result is 0.
    const Argb argb = value.toString().toUInt(&ok, 16);
    EXPECT_TRUE(ok) << "not an ARGB value: " << value.toString().toStdString();
    return argb;
}

// Padding to eight digits keeps leading zeros, so 0x0000FF00 prints as 0000FF00 and lines up with
// the table's notation.
QString hex(Argb argb) { return QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper(); }

// One row of the table's schemes. The two colour maps stay JSON, keyed by role or palette name, so
// a test can tell an absent entry from a wrong colour.
struct SchemeCase {
    Argb seed = 0;
    SchemeVariant variant = SchemeVariant::tonalSpot;
    Brightness brightness = Brightness::light;
    double contrast = 0;
    QJsonObject colors;
    QJsonObject keyColors;

    std::string label() const {
        return QStringLiteral("seed %1, %2, %3, contrast %4")
            .arg(hex(seed), enumName(variant), brightness == Brightness::dark ? u"dark" : u"light")
            .arg(contrast)
            .toStdString();
    }
};

QList<SchemeCase> schemeCases() {
    QList<SchemeCase> cases;
    for (const QJsonValue &entry : table().value(u"schemes").toArray()) {
        const QJsonObject o = entry.toObject();
        const std::optional<SchemeVariant> variant = enumFromName<SchemeVariant>(o.value(u"variant").toString());
        EXPECT_TRUE(variant.has_value()) << "unknown variant " << o.value(u"variant").toString().toStdString();
        // A row with an unknown variant has already failed the test; it is left out because no
        // scheme can be built for it, and the remaining rows are still compared.
        if (!variant) continue;
        cases.append({argbOf(o.value(u"seed")), *variant,
                      o.value(u"brightness").toString() == u"dark" ? Brightness::dark : Brightness::light,
                      o.value(u"contrast").toDouble(), o.value(u"colors").toObject(),
                      o.value(u"keyColors").toObject()});
    }
    return cases;
}

// Reports at most this many differing colours in full, then only their number.
constexpr int kReportedMismatches = 40;

TEST(SchemeOracle, TableCoversEverySeedVariantAndBrightnessWithEveryRole) {
    const QList<SchemeCase> cases = schemeCases();
    QSet<Argb> seeds;
    QSet<QString> combinations;
    for (const SchemeCase &c : cases) {
        // Coverage is demanded at contrast 0 only. Rows at other levels may be sparser, yet the
        // tests below still compare what they hold.
        if (c.contrast != 0.0) continue;
        seeds.insert(c.seed);
        combinations.insert(QStringLiteral("%1/%2/%3").arg(c.seed).arg(int(c.variant)).arg(int(c.brightness)));
        for (ColorRole role : allColorRoles())
            EXPECT_TRUE(c.colors.contains(colorRoleName(role)))
                << c.label() << ": no expected colour for " << colorRoleName(role).toStdString();
    }
    EXPECT_GE(seeds.size(), 4);
    EXPECT_TRUE(seeds.contains(kDefaultSeedColor));
    // The set drops duplicates and its keys use only seeds seen above, so the sizes match only if
    // each seed occurs with each variant in both brightnesses. With 4 seeds and n variants that
    // takes 8n different rows.
    EXPECT_EQ(combinations.size(), seeds.size() * qsizetype(enumCount<SchemeVariant>()) * 2);
}

TEST(SchemeOracle, EveryRoleOfEverySchemeMatchesThePublishedImplementation) {
    int mismatches = 0;
    int compared = 0;
    for (const SchemeCase &c : schemeCases()) {
        const ColorScheme scheme = ColorScheme::fromSeed(c.seed, c.variant, c.brightness, c.contrast);
        for (ColorRole role : allColorRoles()) {
            const QString name = colorRoleName(role);
            // A role absent from the row is skipped here; at contrast 0 the coverage test reports
            // it.
            if (!c.colors.contains(name)) continue;
            const Argb expected = argbOf(c.colors.value(name));
            ++compared;
            if (scheme.argb(role) == expected) continue;
            // The counter goes up for each difference, also past the limit, so the total below
            // stays exact while the detailed output ends after 40.
            if (++mismatches <= kReportedMismatches)
                ADD_FAILURE() << c.label() << ", role " << name.toStdString() << ": expected "
                              << hex(expected).toStdString() << ", got " << hex(scheme.argb(role)).toStdString();
        }
    }
    // Without this, an empty table would pass, having compared nothing and found no mismatch.
    EXPECT_GT(compared, 0);
    EXPECT_EQ(mismatches, 0) << mismatches << " of " << compared << " colours differ";
}

TEST(SchemeOracle, PaletteKeyColorsMatchThePublishedImplementation) {
    int mismatches = 0;
    for (const SchemeCase &c : schemeCases()) {
        const DynamicScheme scheme(c.seed, c.variant, c.brightness == Brightness::dark, c.contrast);
        const std::pair<const char *, const TonalPalette *> palettes[] = {
            {"primary", &scheme.palettes().primary},
            {"secondary", &scheme.palettes().secondary},
            {"tertiary", &scheme.palettes().tertiary},
            {"neutral", &scheme.palettes().neutral},
            {"neutralVariant", &scheme.palettes().neutralVariant},
        };
        for (const auto &[name, palette] : palettes) {
            // Unlike a missing role, a missing key colour is not skipped: the lookup yields an
            // undefined value and argbOf fails the test.
            const Argb expected = argbOf(c.keyColors.value(QLatin1String(name)));
            const Argb actual = palette->keyColor().argb();
            // The counter sits behind the comparison, so equal colours never raise it.
            if (actual != expected && ++mismatches <= kReportedMismatches)
                ADD_FAILURE() << c.label() << ", " << name << " key colour: expected " << hex(expected).toStdString()
                              << ", got " << hex(actual).toStdString();
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(SchemeOracle, SolverAnswersMatchThePublishedImplementation) {
    const QJsonArray rows = table().value(u"solver").toArray();
    // Stops here, since a loop over no rows would end with zero mismatches and pass.
    ASSERT_FALSE(rows.isEmpty());
    int mismatches = 0;
    for (const QJsonValue &row : rows) {
        // A row is hue, chroma, tone and the expected colour as hex text, in that order.
        const QJsonArray r = row.toArray();
        const double hue = r.at(0).toDouble();
        const double chroma = r.at(1).toDouble();
        const double tone = r.at(2).toDouble();
        const Argb expected = argbOf(r.at(3));
        const Argb actual = Hct::from(hue, chroma, tone).argb();
        if (actual != expected && ++mismatches <= kReportedMismatches)
            ADD_FAILURE() << "HCT(" << hue << ", " << chroma << ", " << tone << "): expected "
                          << hex(expected).toStdString() << ", got " << hex(actual).toStdString();
    }
    EXPECT_EQ(mismatches, 0) << mismatches << " of " << rows.size() << " answers differ";
}

} // namespace
