#pragma once

#include "base/icons/AppIcon.h"
#include "model/AppConfig.h"
#include "model/state/Subscription.h"
#include "store/settings/AppConfigHolder.h"

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace quillet {

// The colours of a switch by its state, from the scheme's roles. A disabled switch that is on
// stays readable on the page and on a card in both brightnesses: its track stands out from
// them and its thumb from the track (3:1 at least), in neutral colours instead of the accent.
struct ToggleSwitchColors {
    QColor track;
    QColor outline; // the track's border, drawn only while the switch is off
    QColor thumb;
};
ToggleSwitchColors toggleSwitchColors(bool on, bool enabled, const QPalette &palette);

// A switch drawn as a track with a sliding thumb in the theme's colours.
class ToggleSwitch : public QAbstractButton {
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {52, 32}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One row of the settings: a title, a description below it and a control at its end. It
// shows what it selects from the settings and is refreshed only when that selection
// changes. Texts are given untranslated (context "Settings") and shown in the current
// language.
class SettingsTile : public QWidget {
    Q_OBJECT
public:
    // The fields of the settings the tile shows, as one comparable value.
    using Select = std::function<QVariant(const AppConfig &)>;

    SettingsTile(std::shared_ptr<AppConfigHolder> config, const char *title, const char *description, Select select,
                 QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *descriptionLabel() const { return m_description; }
    // Shows the current settings again (when built, after the language changed, or when a
    // change was refused).
    void showAgain();
    // The description for the shown settings, instead of the fixed one.
    void setDescribe(std::function<QString(const AppConfig &)> describe) { m_describe = std::move(describe); }
    // Shown disabled, its control showing its value but not changeable, while `enabled`
    // answers false for the settings.
    void setEnabledWhen(std::function<bool(const AppConfig &)> enabled) { m_enabledWhen = std::move(enabled); }

    // How often the tile showed the settings (once when built, then once per change of its
    // selection).
    int refreshCount() const { return m_refreshes; }

protected:
    // Called when built and whenever the tile's selection changed.
    virtual void refresh(const AppConfig &config) = 0;
    void setTrailing(QWidget *control);
    // Below the description, for tiles with more than one line.
    QVBoxLayout *textColumn() const { return m_texts; }
    AppConfigHolder &config() const { return *m_config; }
    const std::shared_ptr<AppConfigHolder> &configHolder() const { return m_config; }
    void changeEvent(QEvent *event) override;

private:
    QString descriptionText(const AppConfig &config) const;

    std::shared_ptr<AppConfigHolder> m_config;
    const char *m_titleSource;
    const char *m_descriptionSource;
    Select m_select;
    std::function<QString(const AppConfig &)> m_describe;
    std::function<bool(const AppConfig &)> m_enabledWhen;
    QLabel *m_title;
    QLabel *m_description;
    QVBoxLayout *m_texts;
    QHBoxLayout *m_row;
    int m_refreshes = 0;
    Subscription m_listener;
};

// A tile whose control is a switch; tapping the row or the switch asks for the opposite
// value. The switch shows what `read` answers.
class SwitchTile : public SettingsTile {
    Q_OBJECT
public:
    using Read = std::function<bool(const AppConfig &)>;
    // Asked with the wanted value; whatever it decides reaches the switch through the
    // settings.
    using Change = std::function<void(bool wanted)>;

    SwitchTile(std::shared_ptr<AppConfigHolder> config, const char *title, const char *description, Read read,
               Select select, QWidget *parent = nullptr);
    // A switch over one stored setting: it shows the field at once, and a tap writes the
    // wanted value unless setChange says otherwise.
    SwitchTile(std::shared_ptr<AppConfigHolder> config, const char *title, const char *description,
               bool AppConfig::*field, QWidget *parent = nullptr);

    ToggleSwitch *toggle() const { return m_switch; }
    bool isOn() const;
    void setChange(Change change) { m_change = std::move(change); }
    // What a tap does: asks for the opposite of the shown value, unless the tile is disabled.
    void tap();

protected:
    void refresh(const AppConfig &config) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Read m_read;
    Change m_change;
    ToggleSwitch *m_switch;
};

// One entry of a choice tile's drop-down.
struct SettingChoice {
    // Shown as it stands when `translated` is false ("5 MB"), else translated.
    const char *label;
    QVariant value;
    bool translated = true;
    // Shown before the label, in the text colour.
    std::optional<IconId> icon = std::nullopt;
};

// A tile whose control is a drop-down; choosing an entry hands its value to `choose`,
// closing the drop-down without a choice changes nothing.
class ChoiceTile : public SettingsTile {
    Q_OBJECT
public:
    // The value the drop-down shows for the settings.
    using Read = std::function<QVariant(const AppConfig &)>;
    using Choose = std::function<void(const QVariant &value)>;

    ChoiceTile(std::shared_ptr<AppConfigHolder> config, const char *title, const char *description,
               QList<SettingChoice> choices, Read read, Choose choose, QWidget *parent = nullptr);
    // A drop-down over one stored setting of an enum type, whose choices hold int(value): it
    // shows the field at once, and a choice writes it.
    template <DescribedEnum E>
    ChoiceTile(std::shared_ptr<AppConfigHolder> config, const char *title, const char *description,
               QList<SettingChoice> choices, E AppConfig::*field, QWidget *parent = nullptr)
        : ChoiceTile(
              config, title, description, std::move(choices),
              [field](const AppConfig &c) { return QVariant::fromValue(int(c.*field)); },
              [config, field](const QVariant &v) { config->setField(field, E(v.toInt())); }, parent) {
        showAgain();
    }

    QComboBox *dropdown() const { return m_dropdown; }
    QVariant shownValue() const;
    QString shownLabel() const;
    // Picks the entry of `value`, as the user does; nothing while the tile is disabled.
    void choose(const QVariant &value);

protected:
    void refresh(const AppConfig &config) override;
    void changeEvent(QEvent *event) override;
    void refreshLabels();

private:
    QList<SettingChoice> m_choices;
    Read m_read;
    Choose m_choose;
    QComboBox *m_dropdown;
};

} // namespace quillet
