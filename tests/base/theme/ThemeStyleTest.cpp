// The scheme as the widgets get it: palette roles, application properties and a style sheet
// that Qt parses and that colours the widgets it names.

#include "base/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace quillet;
using namespace quillet::theme;

namespace {

// Catches Qt's warnings about a style sheet it cannot parse.
class WarningCatcher {
public:
    // Without a capture the lambda converts to the plain function pointer Qt takes, so it cannot
    // reach an instance. The list is therefore static and emptied here, and two catchers alive at
    // once would share it.
    WarningCatcher() {
        s_warnings.clear();
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            // Everything from warnings up is kept. Nothing is passed on to the previous handler,
            // so messages are not printed while a catcher lives.
            if (type != QtDebugMsg && type != QtInfoMsg) s_warnings << text;
        });
    }
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    const QStringList &warnings() const { return s_warnings; }

private:
    static inline QStringList s_warnings;
    QtMessageHandler m_previous = nullptr;
};

// The colour at a widget's point after it is drawn with the application's style sheet.
QColor drawnColorAt(QWidget &widget, QPoint point) {
    // A widget that was never shown has not been polished yet, and the style sheet's rules take
    // effect at polishing.
    widget.ensurePolished();
    QImage image(widget.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. After this fill a pixel that nothing paints reads as
    // alpha 0, which the check of the outlined field relies on.
    image.fill(Qt::transparent);
    widget.render(&image);
    return image.pixelColor(point);
}

// Each test runs once per brightness. The sheet and palette under test belong to the one
// application object, so tests share that state and must not run side by side in one process.
class ThemeStyle : public testing::TestWithParam<Brightness> {
protected:
    // Undoes the sheet and palette, which would otherwise reach the next test. The published
    // colour properties stay set until the next applyTheme overwrites them.
    void TearDown() override {
        qApp->setStyleSheet(QString());
        qApp->setPalette(QPalette());
    }
    // Built anew on each call. Tests that call it twice count on the same seed, variant and
    // brightness giving the same colours.
    ColorScheme scheme() const { return ColorScheme::fromSeed(0xFF4285F4, SchemeVariant::tonalSpot, GetParam()); }
};

TEST_P(ThemeStyle, PaletteTakesTheSchemeRoles) {
    const ColorScheme s = scheme();
    const QPalette palette = paletteFor(s);
    const std::pair<QPalette::ColorRole, ColorRole> mapping[] = {
        {QPalette::Window, ColorRole::surface},
        {QPalette::WindowText, ColorRole::onSurface},
        {QPalette::Base, ColorRole::surface},
        {QPalette::Text, ColorRole::onSurface},
        {QPalette::Button, ColorRole::surfaceContainer},
        {QPalette::ButtonText, ColorRole::onSurface},
        {QPalette::Highlight, ColorRole::primary},
        {QPalette::HighlightedText, ColorRole::onPrimary},
        {QPalette::PlaceholderText, ColorRole::onSurfaceVariant},
        {QPalette::ToolTipBase, ColorRole::inverseSurface},
        {QPalette::ToolTipText, ColorRole::onInverseSurface},
        {QPalette::Link, ColorRole::primary},
    };
    for (const auto &[paletteRole, schemeRole] : mapping) {
        // The disabled group is left out because its text and buttons have colours of their own,
        // checked apart from this loop.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(palette.color(group, paletteRole), s.color(schemeRole))
                << "palette role " << int(paletteRole) << " should be " << colorRoleName(schemeRole).toStdString();
        }
    }
    // Disabled text fades; a dark scheme gives a dark window.
    EXPECT_LT(palette.color(QPalette::Disabled, QPalette::Text).alpha(), 255);
    // rgb() leaves out the alpha, so this compares the colour alone and the fading is checked
    // separately.
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text).rgb(), s.color(ColorRole::onSurface).rgb());
    EXPECT_EQ(palette.color(QPalette::Window).lightness() < 128, s.isDark());
}

TEST_P(ThemeStyle, ApplyThemePublishesEveryRoleAndSetsPaletteAndStyleSheet) {
    const ColorScheme s = scheme();
    applyTheme(*qApp, s);
    for (ColorRole role : allColorRoles()) {
        const QVariant published = qApp->property(colorPropertyName(role).constData());
        // An unset property gives an invalid QVariant. Stopping here reports the missing name
        // instead of a colour mismatch.
        ASSERT_TRUE(published.canConvert<QColor>()) << colorPropertyName(role).toStdString();
        EXPECT_EQ(published.value<QColor>(), s.color(role)) << colorPropertyName(role).toStdString();
    }
    // The names other views read.
    for (const char *name : {"quillet.color.error", "quillet.color.errorContainer", "quillet.color.secondaryContainer",
                             "quillet.color.inverseSurface", "quillet.color.onInverseSurface",
                             "quillet.color.surfaceContainerHigh", "quillet.color.surfaceContainerLow"})
        EXPECT_TRUE(qApp->property(name).value<QColor>().isValid()) << name;
    // The loop above takes its names from colorPropertyName, so it would still pass if that
    // function spelled them differently. The literal names here would not.
    EXPECT_EQ(qApp->property("quillet.color.errorContainer").value<QColor>(), s.color(ColorRole::errorContainer));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), s.color(ColorRole::surface));
    EXPECT_EQ(qApp->styleSheet(), styleSheetFor(s));
}

TEST_P(ThemeStyle, PropertiesAreSetBeforeThePaletteChanges) {
    // Views re-read the properties when the palette changes; they must already be new then.
    const ColorScheme first = ColorScheme::fromSeed(0xFFFF5722, SchemeVariant::tonalSpot, GetParam());
    const ColorScheme second = scheme();
    applyTheme(*qApp, first);

    // The colour starts invalid, so if no palette event arrives the final comparison fails rather
    // than passing unnoticed.
    struct PaletteWatcher : QObject {
        QColor seenContainer;
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::ApplicationPaletteChange)
                seenContainer = qApp->property("quillet.color.secondaryContainer").value<QColor>();
            // False lets the event go on to its receiver; true would swallow it and change what is
            // being tested.
            return false;
        }
    } watcher;
    // Installed once the first scheme is in place, so that the change to the second is the one
    // observed.
    qApp->installEventFilter(&watcher);
    applyTheme(*qApp, second);
    // Delivers events that were posted rather than sent, while the filter is still installed.
    QCoreApplication::sendPostedEvents();
    qApp->removeEventFilter(&watcher);
    // If both seeds gave the same container colour, a stale property would look like a new one and
    // the next check would prove nothing.
    ASSERT_NE(first.color(ColorRole::secondaryContainer), second.color(ColorRole::secondaryContainer));
    EXPECT_EQ(watcher.seenContainer, second.color(ColorRole::secondaryContainer));
}

TEST_P(ThemeStyle, StyleSheetParsesAndColoursTheNamedWidgets) {
    const ColorScheme s = scheme();
    const QString sheet = styleSheetFor(s);
    // Joined, the text searched for is "{primary", which also finds longer names that begin with
    // it.
    EXPECT_FALSE(sheet.contains(QLatin1Char('{') + QStringLiteral("primary"))) << "a placeholder was left";

    // Must exist before applyTheme, which hands the sheet to Qt. It lives to the end of the test,
    // so warnings from polishing and drawing count too.
    WarningCatcher catcher;
    applyTheme(*qApp, s);

    QWidget window;
    window.resize(400, 400);
    auto *layout = new QVBoxLayout(&window);
    auto *filled = new QPushButton(QStringLiteral("Save"));
    // Set before the widget is polished: Qt does not re-evaluate a sheet's property selectors by
    // itself when a dynamic property changes later.
    filled->setProperty("buttonStyle", "filled");
    auto *tonal = new QPushButton(QStringLiteral("Account"));
    tonal->setProperty("buttonStyle", "tonal");
    auto *danger = new QPushButton(QStringLiteral("Delete"));
    danger->setProperty("buttonStyle", "filledError");
    auto *input = new QLineEdit;
    auto *error = new QLabel(QStringLiteral("Required"));
    error->setProperty("role", "fieldError");
    auto *card = new QFrame;
    card->setProperty("card", "filled");
    // An empty frame has no content to give it a size, so this guarantees an area to sample.
    card->setMinimumSize(100, 40);
    // Adding a widget to the layout makes it a child of the window, which deletes it at the end of
    // the test.
    for (QWidget *w : std::initializer_list<QWidget *>{filled, tonal, danger, input, error, card}) layout->addWidget(w);
    window.ensurePolished();
    // The window is never shown, so the layout has to be run by hand. The sample points below are
    // computed from the sizes it assigns.
    layout->activate();

    // Centred across but three quarters of the way down: a 100 x 40 widget gives (50, 30).
    const auto middle = [](QWidget *w) { return QPoint(w->width() / 2, 3 * w->height() / 4); };
    // Four pixels below the top edge, the point stays clear of the button's centred text.
    EXPECT_EQ(drawnColorAt(*filled, QPoint(filled->width() / 2, 4)), s.color(ColorRole::primary));
    EXPECT_EQ(drawnColorAt(*tonal, QPoint(tonal->width() / 2, 4)), s.color(ColorRole::secondaryContainer));
    EXPECT_EQ(drawnColorAt(*danger, QPoint(danger->width() / 2, 4)), s.color(ColorRole::error));
    EXPECT_EQ(drawnColorAt(*card, middle(card)), s.color(ColorRole::surfaceContainerHighest));
    // The field is outlined, not filled: its top edge has the outline colour, its inside
    // shows what is behind it.
    EXPECT_EQ(drawnColorAt(*input, QPoint(input->width() / 2, 0)), s.color(ColorRole::outline));
    EXPECT_EQ(drawnColorAt(*input, middle(input)).alpha(), 0);
    error->ensurePolished();
    // The sheet's text colour reaches the label's palette at polishing, so it can be read there
    // without looking for a pixel of a glyph.
    EXPECT_EQ(error->palette().color(QPalette::WindowText), s.color(ColorRole::error));

    EXPECT_TRUE(catcher.warnings().isEmpty()) << catcher.warnings().join(u'\n').toStdString();
}

// onSurface laid over the surface at `opacity`, as one opaque colour.
QColor onSurfaceOver(const ColorScheme &s, double opacity) {
    const QColor base = s.color(ColorRole::surface);
    const QColor layer = s.color(ColorRole::onSurface);
    // Works per channel and rounds to the nearest level: base 255 and layer 0 at 0.12 give 255 -
    // 30.6 = 224.4, so 224.
    const auto mix = [opacity](int b, int l) { return int(std::lround(b + (l - b) * opacity)); };
    return QColor(mix(base.red(), layer.red()), mix(base.green(), layer.green()), mix(base.blue(), layer.blue()));
}

// The largest difference in a single channel, alpha ignored: (10, 20, 30) and (12, 15, 30) are 5
// apart.
int channelDistance(const QColor &a, const QColor &b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// A disabled button of the toolkit's own look is drawn on onSurface at 12 % over the surface
// with onSurface at 38 % text, in light and in dark: never a dark box.
TEST_P(ThemeStyle, DisabledButtonsTakeTheDisabledRoles) {
    const ColorScheme s = scheme();
    const QPalette palette = paletteFor(s);
    // QColor's equality includes alpha, so the button colour must be the opaque mix. The text
    // below instead keeps the full onSurface colour and carries its 38 % as alpha, 96.9 rounded to
    // 97.
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Button), onSurfaceOver(s, 0.12));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText).rgb(), s.color(ColorRole::onSurface).rgb());
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText).alpha(), std::lround(0.38 * 255));

    applyTheme(*qApp, s);
    QWidget window;
    window.resize(300, 200);
    auto *layout = new QVBoxLayout(&window);
    auto *plain = new QPushButton(QStringLiteral("Authorizing..."));
    plain->setMinimumSize(200, 48);
    plain->setEnabled(false);
    layout->addWidget(plain);
    window.ensurePolished();
    layout->activate();
    // Six pixels in from the left at mid-height lies on the fill, since the text is centred in a
    // button at least 200 wide.
    const QColor inside = drawnColorAt(*plain, QPoint(6, plain->height() / 2));
    // Near it: the style shades its fill a little from top to bottom.
    EXPECT_LE(channelDistance(inside, onSurfaceOver(s, 0.12)), 24)
        << inside.name().toStdString() << " for " << onSurfaceOver(s, 0.12).name().toStdString();
}

// The toolkit's file dialog (there is no desktop one here) is drawn as with no theme of the
// program: in the desktop's palette, its fields and buttons untouched by the style sheet.
TEST_P(ThemeStyle, FileDialogsLookAsTheDesktopDrawsThem) {
    applyTheme(*qApp, scheme());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Builds a new dialog on every call, so each set of images shows the application's sheet and
    // palette as they are at that moment.
    const auto drawnParts = [&] {
        QFileDialog dialog(nullptr, QStringLiteral("Open"), folder.path(), QStringLiteral("Key (*.enc2)"));
        // The child widgets looked up below exist only in Qt's own dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.resize(640, 480);
        dialog.show();
        dialog.layout()->activate();
        QList<QWidget *> parts{dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))};
        const auto *box = dialog.findChild<QDialogButtonBox *>();
        for (QAbstractButton *button : box ? box->buttons() : QList<QAbstractButton *>()) parts << button;
        QList<QImage> images;
        for (QWidget *part : parts) {
            // An ASSERT cannot be used in a lambda that returns a value. A missing part is
            // reported and skipped, and the size check below then ends the test.
            EXPECT_NE(part, nullptr);
            if (part) images << part->grab().toImage();
        }
        return images;
    };
    const QList<QImage> themed = drawnParts();
    // Saved before both are replaced for the second drawing and put back after it, because the
    // last check needs the program's sheet again.
    const QString sheet = qApp->styleSheet();
    const QPalette palette = QApplication::palette();
    qApp->setStyleSheet(QString());
    QApplication::setPalette(desktopPalette());
    const QList<QImage> desktop = drawnParts();
    qApp->setStyleSheet(sheet);
    QApplication::setPalette(palette);

    ASSERT_EQ(themed.size(), 3) << "the file name and the two buttons";
    // Has to hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(desktop.size(), themed.size());
    for (qsizetype i = 0; i < themed.size(); ++i) {
        EXPECT_TRUE(themed[i] == desktop[i]) << "part " << i;
    }

    // The program's own windows keep the sheet's fields.
    QWidget window;
    auto *input = new QLineEdit(&window);
    // There is no layout in this window, so the field gets its size by hand.
    input->resize(200, 40);
    window.ensurePolished();
    EXPECT_EQ(drawnColorAt(*input, QPoint(input->width() / 2, 0)), scheme().color(ColorRole::outline));
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, ThemeStyle, testing::Values(Brightness::light, Brightness::dark),
                         [](const testing::TestParamInfo<Brightness> &info) {
                             // The name becomes the last part of the test's full name, as in
                             // LightAndDark/ThemeStyle.PaletteTakesTheSchemeRoles/dark, and must
                             // be unique within the suite.
                             return info.param == Brightness::dark ? "dark" : "light";
                         });

} // namespace
