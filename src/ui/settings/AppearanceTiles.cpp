/*
 * Builds the settings rows for theme, colour scheme, theme colour and language, and the two
 * dialogs that pick a colour and a time. The rows read the shared configuration, and the colour
 * row writes back to it once its picker has answered. Both dialogs take the same path: a coroutine
 * looks up the window's dialog host, awaits the dialog there and turns its answer into an
 * optional, where an invalid QVariant means that nothing was picked.
 */
#include "AppearanceTiles.h"

#include "base/icons/AppIcon.h"
#include "base/theme/ThemeSelection.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/common/AppMessenger.h"
#include "ui/common/DialogHost.h"
#include "ui/common/LanguageDropdown.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/TextStyles.h"
#include "ui/common/ThemeColors.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace quillet {

namespace {

// Hands both new buttons back through the reference parameters so that the caller can connect
// them. They have no parent until the row is added to a dialog's layout.
QHBoxLayout *buttonRow(QPushButton *&cancel, QPushButton *&confirm, const QString &confirmText) {
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    cancel = new QPushButton(QCoreApplication::translate("Settings", "Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setProperty("buttonStyle", "text");
    confirm = new QPushButton(confirmText);
    confirm->setObjectName(QStringLiteral("confirm"));
    confirm->setProperty("buttonStyle", "text");
    row->addWidget(cancel);
    row->addWidget(confirm);
    return row;
}

// A null context falls back to the messenger's context widget, so a picker can be opened without a
// widget of the caller's.
QWidget *contextWindow(QWidget *context) { return context ? context : appMessengerKey.context(); }

} // namespace

// fromRgba() keeps the alpha channel, which QColor's constructor from a QRgb would ignore.
QColor shownThemeColor(const AppConfig &config) { return QColor::fromRgba(theme::seedColorOf(config)); }

ChoiceTile *makeThemeModeTile(const SettingsServices &services) {
    // QT_TRANSLATE_NOOP only marks the labels for translation; the strings stay in the source
    // language in this list.
    const QList<SettingChoice> choices = {
        {QT_TRANSLATE_NOOP("Settings", "System"), QVariant::fromValue(int(ThemeMode::system)), true,
         IconId::systemMode},
        {QT_TRANSLATE_NOOP("Settings", "Light"), QVariant::fromValue(int(ThemeMode::light)), true, IconId::lightMode},
        {QT_TRANSLATE_NOOP("Settings", "Dark"), QVariant::fromValue(int(ThemeMode::dark)), true, IconId::darkMode},
    };
    auto *tile = new ChoiceTile(services.config, QT_TRANSLATE_NOOP("Settings", "Theme"), nullptr, choices,
                                &AppConfig::themeMode);
    tile->setObjectName(QStringLiteral("ThemeModeTile"));
    return tile;
}

ChoiceTile *makeColorModeTile(const SettingsServices &services) {
    // Sets label and value only and leaves the other fields at their defaults, unlike the theme
    // modes above, which name an icon each.
    const auto entry = [](const char *label, SchemeVariant v) {
        return SettingChoice{label, QVariant::fromValue(int(v))};
    };
    const QList<SettingChoice> choices = {
        entry(QT_TRANSLATE_NOOP("Settings", "Tonal Spot"), SchemeVariant::tonalSpot),
        entry(QT_TRANSLATE_NOOP("Settings", "Content"), SchemeVariant::content),
        entry(QT_TRANSLATE_NOOP("Settings", "Expressive"), SchemeVariant::expressive),
        entry(QT_TRANSLATE_NOOP("Settings", "Fidility"), SchemeVariant::fidelity),
        entry(QT_TRANSLATE_NOOP("Settings", "Fruit Salad"), SchemeVariant::fruitSalad),
        entry(QT_TRANSLATE_NOOP("Settings", "Monochrome"), SchemeVariant::monochrome),
        entry(QT_TRANSLATE_NOOP("Settings", "Neutral"), SchemeVariant::neutral),
        entry(QT_TRANSLATE_NOOP("Settings", "Rainbow"), SchemeVariant::rainbow),
        entry(QT_TRANSLATE_NOOP("Settings", "Vibrant"), SchemeVariant::vibrant),
    };
    auto *tile = new ChoiceTile(
        services.config, QT_TRANSLATE_NOOP("Settings", "Color Mode"),
        QT_TRANSLATE_NOOP("Settings", "Select the color mode to customize the appearance of the app. The default "
                                      "option is Tonal Spot."),
        choices, &AppConfig::themeVariant);
    tile->setObjectName(QStringLiteral("ColorModeTile"));
    return tile;
}

ThemeColorTile::ThemeColorTile(const SettingsServices &services, QWidget *parent)
    : SettingsTile(
          services.config, QT_TRANSLATE_NOOP("Settings", "Theme Color"),
          QT_TRANSLATE_NOOP("Settings", "This color will influence the overall look and feel of the app."),
          [](const AppConfig &c) { return QVariant(c.themeColor); }, parent),
      m_services(services) {
    setObjectName(QStringLiteral("ThemeColorTile"));
    m_change = new QPushButton;
    m_change->setObjectName(QStringLiteral("changeThemeColor"));
    m_change->setMinimumSize(150, 40);
    m_change->setProperty("buttonStyle", "tonal");
    m_change->setCursor(Qt::PointingHandCursor);
    setTrailing(m_change);
    connect(m_change, &QPushButton::clicked, this, [this] { pickThemeColor(); });
    // refresh() writes to m_change, so the first showing has to wait until the button exists. The
    // base constructor could not do it, because this class's override is not yet in force there.
    showAgain();
}

void ThemeColorTile::refresh(const AppConfig &config) {
    // The text is translated at each refresh rather than once in the constructor, so it can follow
    // a change of language.
    m_change->setText(QCoreApplication::translate("Settings", "Change"));
    m_change->setIcon(appIcon(IconId::swatch, shownThemeColor(config), 20));
}

QCoro::Task<void> ThemeColorTile::pickThemeColor() {
    // Holder and picker are copied into the coroutine's frame, so nothing after the await touches
    // the tile, which may be gone by the time the picker answers.
    auto config = m_services.config;
    auto pick = m_services.pickColor;
    const std::optional<QColor> picked = co_await pick(this, shownThemeColor(config->config()));
    if (!picked) co_return;
    // The alpha travels with the colour: opaque red is handed over as 0xFFFF0000.
    co_await config->setThemeColor(picked->rgba());
}

LanguageTile::LanguageTile(const SettingsServices &services, QWidget *parent)
    : SettingsTile(
          services.config, QT_TRANSLATE_NOOP("Settings", "Language"), nullptr,
          [](const AppConfig &c) { return QVariant(c.effectiveLocale()); }, parent) {
    setObjectName(QStringLiteral("LanguageTile"));
    // The drop-down works on the configuration holder itself, which is why this tile's refresh()
    // is empty.
    m_dropdown = new LanguageDropdown(services.config);
    setTrailing(m_dropdown);
    showAgain();
}

namespace {
// The dialog's margins around the box and what lies below it (the gap and the buttons).
constexpr QMargins kPickerFrame(24, 24, 24, 16 + 12 + 48);
} // namespace

// Example: a room of 600 x 500 leaves 552 x 400 inside the margins. A picker of 500 x 350 keeps
// its size; one of 500 x 450 with a scroll bar of 15 is too tall, grows to 515 wide and ends as a
// box of 515 x 400.
QSize ThemeColorPickerDialog::boxSize(QSize room, QSize picker, int scrollBarExtent) {
    // The floor of 120 x 120 keeps the box from shrinking to nothing, or to a negative size, in a
    // tiny window.
    const QSize inside = room.shrunkBy(kPickerFrame).expandedTo(QSize(120, 120));
    // A picker taller than the room scrolls up and down, beside its whole width.
    if (picker.height() > inside.height()) picker.rwidth() += scrollBarExtent;
    // A picker wider than the inside is cut to it here, and the box then scrolls sideways.
    return picker.boundedTo(inside);
}

// Only the width decides, since a lack of height is met by scrolling. A room 600 wide leaves 552,
// so a picker of 552 still fits and one of 553 does not.
bool ThemeColorPickerDialog::fitsSideBySide(QSize room, QSize picker) {
    return picker.width() <= room.shrunkBy(kPickerFrame).width();
}

namespace {

// Puts the colour dialog's two halves (the colour swatches, and the colour field with its
// value fields) one above the other, for a room too narrow to show them side by side. The
// dialog's layout is Qt's own; one of another shape is left as it is.
void stackPickerHalves(QColorDialog *picker) {
    auto *column = qobject_cast<QBoxLayout *>(picker->layout());
    if (!column || column->count() == 0) return;
    // The first item may hold a widget instead of a layout; layout() is then null, the cast stays
    // null and the check below leaves the dialog unchanged.
    auto *halves = qobject_cast<QBoxLayout *>(column->itemAt(0)->layout());
    if (halves && halves->direction() == QBoxLayout::LeftToRight) halves->setDirection(QBoxLayout::TopToBottom);
}

} // namespace

ThemeColorPickerDialog::ThemeColorPickerDialog(QColor initial, QSize room, QWidget *parent) : DialogFrame(parent) {
    setObjectName(QStringLiteral("ThemeColorPickerDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    m_picker = new QColorDialog(initial);
    // The native dialog is ruled out because only Qt's own widget version can be embedded and have
    // its layout rearranged.
    m_picker->setOptions(QColorDialog::NoButtons | QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
    // A QColorDialog is a window by default; as a plain widget it can sit inside the scroll area.
    m_picker->setWindowFlags(Qt::Widget);
    m_picker->setCurrentColor(initial);
    // Connected after the start colour is set, so setting it does not count as a pick and m_last
    // stays empty until the colour changes in the open dialog.
    connect(m_picker, &QColorDialog::currentColorChanged, this, [this](const QColor &colour) { m_last = colour; });
    m_box = new QScrollArea;
    m_box->setObjectName(QStringLiteral("pickerBox"));
    m_box->setFrameShape(QFrame::NoFrame);
    m_box->setWidget(m_picker);
    // The picker keeps the size adjustSize() gives it, so a smaller box scrolls over it instead of
    // squeezing it.
    m_box->setWidgetResizable(false);
    m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The order matters: the picker first takes its natural size, is stacked and measured again if
    // that is too wide, and only then is the box fixed to the result.
    m_picker->adjustSize();
    if (!fitsSideBySide(room, m_picker->size())) {
        stackPickerHalves(m_picker);
        m_picker->adjustSize();
    }
    m_box->setFixedSize(boxSize(room, m_picker->size(), m_box->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    column->addWidget(m_box);
    column->addSpacing(12);
    column->addLayout(buttonRow(m_cancel, m_done, QCoreApplication::translate("Settings", "Done")));
    connect(m_cancel, &QPushButton::clicked, this, [this] { DialogHost::closeDialogOf(this); });
    // "Done" on an untouched picker answers an invalid QVariant, which showThemeColorPicker()
    // turns into none, so ThemeColorTile leaves the stored colour alone.
    connect(m_done, &QPushButton::clicked, this,
            [this] { DialogHost::closeDialogOf(this, m_last ? QVariant(*m_last) : QVariant()); });
}

QCoro::Task<std::optional<QColor>> showThemeColorPicker(QWidget *context, QColor initial) {
    QWidget *window = contextWindow(context);
    DialogHost *host = DialogHost::forWindow(window);
    if (!host) co_return std::nullopt;
    const int width = window->window()->width();
    DialogOptions options;
    // Wide windows keep 40 to the sides and 24 above and below, compact ones 8 all round.
    options.insetPadding = width > 576 ? QMargins(40, 24, 40, 24) : QMargins(8, 8, 8, 8);
    // The room is taken from the top-level window, not from the context widget. A window of 800 x
    // 600 gives 720 x 552 here, of which the dialog's own margins and buttons leave 672 x 452 for
    // the picker.
    const QSize room = window->window()->size().shrunkBy(options.insetPadding);
    const QVariant answer = co_await host->exec(new ThemeColorPickerDialog(initial, room), options);
    if (!answer.isValid()) co_return std::nullopt;
    co_return answer.value<QColor>();
}

TimePickerDialog::TimePickerDialog(QTime initial, QWidget *parent) : DialogFrame(parent) {
    setObjectName(QStringLiteral("TimePickerDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    auto *title = plainLabel(QCoreApplication::translate("Settings", "Select time"));
    column->addWidget(title);
    column->addSpacing(12);
    m_edit = new TimeField(initial);
    m_edit->setFont(textstyle::headlineSmall(m_edit->font()));
    column->addWidget(m_edit);
    column->addSpacing(12);
    column->addLayout(buttonRow(m_cancel, m_ok, QCoreApplication::translate("Settings", "OK")));
    // Enter in the time field presses "OK".
    m_ok->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { DialogHost::closeDialogOf(this); });
    // "OK" answers the field's time even when it was not changed, unlike "Done" in the colour
    // picker.
    connect(m_ok, &QPushButton::clicked, this, [this] { DialogHost::closeDialogOf(this, QVariant(m_edit->time())); });
    // Focus given to the dialog goes on to the time field, so the time can be typed at once.
    setFocusProxy(m_edit);
}

QCoro::Task<std::optional<QTime>> showTimePicker(QWidget *context, QTime initial) {
    DialogHost *host = DialogHost::forWindow(contextWindow(context));
    // A window without a dialog host gives the same answer as a cancelled picker.
    if (!host) co_return std::nullopt;
    const QVariant answer = co_await host->exec(new TimePickerDialog(initial));
    if (!answer.isValid()) co_return std::nullopt;
    co_return answer.toTime();
}

} // namespace quillet
