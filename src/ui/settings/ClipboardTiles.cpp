/*
 * Builds the settings rows for pasting, the automatic copy limit and pause, launch at startup,
 * drag and drop and the clipboard shortcut. The tiles read their values from the shared
 * configuration. Where a change needs more than a plain write, the tile gets a change step of its
 * own, which may first ask for permission, a time or a hotkey and writes only after a usable
 * answer. Small functions work out the shown limit, the end of a pause and the text for it.
 */
#include "ClipboardTiles.h"

#include "model/hotkey/HotkeyText.h"
#include "model/text/TextUtil.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/common/HotkeyRecorder.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/Snackbars.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

namespace quillet {

namespace {

constexpr qint64 kMiB = 1048576;

// Keeps the same moment and carries over whether it is told in UTC or local time; anything finer
// than a millisecond is dropped.
QDateTime toQDateTime(const DateTime &t) {
    return QDateTime::fromMSecsSinceEpoch(t.millisecondsSinceEpoch(), t.isUtc() ? Qt::UTC : Qt::LocalTime);
}

// The end must be strictly later than now, so a pause is over at its very end. An end that has
// passed may stay stored and simply counts as not paused.
bool isPausedAt(const AppConfig &config, const DateTime &now) {
    return config.pausedTill && config.pausedTill->isAfter(now);
}

} // namespace

// The first entry is 5 * 1048576 = 5242880 bytes. makeAutoCopyLimitTile() pairs this list with its
// labels and dots by position, so the order has to stay the same in both places.
QList<qint64> copyLimitChoices() { return {5 * kMiB, 10 * kMiB, 20 * kMiB, 50 * kMiB, 100 * kMiB}; }

qint64 shownCopyLimit(qint64 stored) { return stored < 0 ? AppConfig().dontCopyOver : stored; }

// Example: at 14:20:35 local time, picking 14:21 ends the pause at 14:21:35 today. Picking 14:20
// gives the present moment itself, which is not later, so the answer is none, as it is for 09:00.
std::optional<DateTime> pauseEndAt(const DateTime &now, QTime picked) {
    // The picked time is a wall-clock time, so the date and the seconds have to come from local
    // time even when `now` is in UTC.
    const DateTime local = now.toLocal();
    const DateTime::Fields f = local.fields();
    const DateTime end = DateTime::fromFields(f.year, f.month, f.day, picked.hour(), picked.minute(), f.second,
                                              f.millisecond, f.microsecond);
    if (!end.isAfter(now)) return std::nullopt;
    return end;
}

// Half past five in the afternoon reads "17:30" in German, French and Spanish and "5:30 PM"
// otherwise. A language not named here gets the last pattern, with the month name still taken from
// its own locale.
QString pauseEndText(const DateTime &end, const QString &language) {
    const QLocale locale(language);
    // The abbreviated date ("yMMMd") and the hour-and-minute time ("jm") of each language.
    QString format;
    if (language == QLatin1String("de"))
        format = QStringLiteral("d. MMM yyyy HH:mm");
    else if (language == QLatin1String("fr") || language == QLatin1String("es"))
        format = QStringLiteral("d MMM yyyy HH:mm");
    else
        format = QStringLiteral("MMM d, yyyy h:mm AP");
    return locale.toString(toQDateTime(end.toLocal()), format);
}

SwitchTile *makeSmartPasteTile(const SettingsServices &services) {
    auto *tile =
        new SwitchTile(services.config, QT_TRANSLATE_NOOP("Settings", "Smart Paste"),
                       QT_TRANSLATE_NOOP("Settings", "Enable to paste clips directly to the last focused window."),
                       &AppConfig::smartPaste);
    tile->setObjectName(QStringLiteral("SmartPasteTile"));
    auto config = services.config;
    auto permission = services.pastePermission;
    tile->setChange([config, permission](bool wanted) {
        // The inner lambda captures nothing and takes everything by value: parameters are copied
        // into the coroutine's frame, while captures would be destroyed with the temporary lambda
        // as soon as the coroutine first suspends.
        [](auto config, auto permission, bool wanted) -> QCoro::Task<void> {
            // Where the desktop refuses, the switch stays as it was.
            if (permission) {
                // Permission is asked for switching off as well as on; without a permission
                // function the setting is written straight away.
                const bool allowed = co_await permission();
                if (!allowed) co_return;
            }
            co_await config->setSmartPaste(wanted);
        }(config, permission, wanted);
    });
    return tile;
}

ChoiceTile *makeAutoCopyLimitTile(const SettingsServices &services) {
    QList<SettingChoice> choices;
    // Sizes are written as the language writes them ("5 Mo" in French).
    const char *labels[] = {QT_TRANSLATE_NOOP("Settings", "5 MB"), QT_TRANSLATE_NOOP("Settings", "10 MB"),
                            QT_TRANSLATE_NOOP("Settings", "20 MB"), QT_TRANSLATE_NOOP("Settings", "50 MB"),
                            QT_TRANSLATE_NOOP("Settings", "100 MB")};
    const IconId dots[] = {IconId::dot7, IconId::dot10, IconId::dot15, IconId::dot20, IconId::dot24};
    const QList<qint64> limits = copyLimitChoices();
    // Labels, dots and limits run side by side, so a new limit needs a label and a dot at the same
    // position, or this loop would read past the end of the arrays.
    for (int i = 0; i < limits.size(); ++i) choices << SettingChoice{labels[i], QVariant(limits[i]), true, dots[i]};
    auto config = services.config;
    // The value is read through shownCopyLimit(), so a negative stored value selects the entry of
    // the default limit.
    auto *tile = new ChoiceTile(
        services.config, QT_TRANSLATE_NOOP("Settings", "Don't Auto Copy Over"), nullptr, choices,
        [](const AppConfig &c) { return QVariant(shownCopyLimit(c.dontCopyOver)); },
        [config](const QVariant &value) { config->setDontCopyOver(value.toLongLong()); });
    tile->setObjectName(QStringLiteral("AutoCopyLimitTile"));
    tile->setDescribe([](const AppConfig &c) {
        return QCoreApplication::translate("Settings",
                                           "Files and Media over a certain size (%1) will not be copied automatically.")
            .arg(formatBytes(shownCopyLimit(c.dontCopyOver), false));
    });
    // The describe function was set after construction, so the tile is shown once more with it.
    tile->showAgain();
    return tile;
}

SwitchTile *makeAutoCopyPauseTile(const SettingsServices &services) {
    auto clock = services.clock;
    auto *tile = new SwitchTile(
        services.config, QT_TRANSLATE_NOOP("Settings", "Is Paused?"), nullptr,
        [clock](const AppConfig &c) { return isPausedAt(c, clock()); },
        [](const AppConfig &c) {
            // Gives the end itself rather than on or off, so moving a pause from one end to
            // another yields a different value although the switch stays on.
            return c.pausedTill ? QVariant(c.pausedTill->microsecondsSinceEpoch()) : QVariant();
        });
    tile->setObjectName(QStringLiteral("AutoCopyPauseTile"));
    tile->setDescribe([clock](const AppConfig &c) {
        // Past this check pausedTill is known to hold a value, because isPausedAt() is false
        // without one; the dereference below relies on that.
        if (!isPausedAt(c, clock())) return QCoreApplication::translate("Settings", "Auto copy is not paused");
        return QCoreApplication::translate("Settings", "Auto Copy is paused until %1")
            .arg(pauseEndText(*c.pausedTill, c.effectiveLocale()));
    });
    auto config = services.config;
    auto pickTime = services.pickTime;
    // The tile can be deleted while the time picker is open; the guarded pointer then turns null
    // instead of dangling.
    QPointer<SwitchTile> guard(tile);
    tile->setChange([config, pickTime, clock, guard](bool wanted) {
        [](auto config, auto pickTime, auto clock, QPointer<SwitchTile> guard, bool wanted) -> QCoro::Task<void> {
            if (!wanted) {
                co_await config->setPausedTill(std::nullopt);
                co_return;
            }
            const QTime initial = toQDateTime(clock().toLocal()).time();
            const std::optional<QTime> picked = co_await pickTime(guard, initial);
            if (!picked) co_return;
            // The clock is read again because the picker may have been open for a while: opened at
            // 14:20, set to 14:22 and confirmed at 14:25, it must count as passed.
            const std::optional<DateTime> end = pauseEndAt(clock(), *picked);
            if (!end) {
                // Pausing until a time that has passed would do nothing: say so.
                showAppSnackbar(QCoreApplication::translate("Settings", "That time has already passed today."));
                co_return;
            }
            co_await config->setPausedTill(*end);
        }(config, pickTime, clock, guard, wanted);
    });
    tile->showAgain();
    return tile;
}

SwitchTile *makeLaunchAtStartupTile(const SettingsServices &services) {
    auto *tile =
        new SwitchTile(services.config, QT_TRANSLATE_NOOP("Settings", "Launch At Startup"),
                       QT_TRANSLATE_NOOP("Settings", "Enable to start the app automatically when your device starts."),
                       &AppConfig::launchAtStartup);
    tile->setObjectName(QStringLiteral("LaunchAtStartupTile"));
    auto config = services.config;
    tile->setChange([config](bool wanted) { config->setLaunchAtStartup(wanted); });
    return tile;
}

// No change step is set here, so switching is left to what SwitchTile does with the member
// pointer.
SwitchTile *makeDragAndDropTile(const SettingsServices &services) {
    auto *tile = new SwitchTile(
        services.config, QT_TRANSLATE_NOOP("Settings", "Drag & Drop"),
        QT_TRANSLATE_NOOP("Settings", "Allow items to be moved freely in both directions within the app."),
        &AppConfig::enableDragNDrop);
    tile->setObjectName(QStringLiteral("DragAndDropTile"));
    return tile;
}

ClipboardShortcutTile::ClipboardShortcutTile(const SettingsServices &services, QWidget *parent)
    : SwitchTile(
          services.config, QT_TRANSLATE_NOOP("Settings", "Clipboard Shortcut"),
          QT_TRANSLATE_NOOP("Settings", "Effortlessly Access Clipboard Anywhere"),
          [](const AppConfig &c) { return c.toggleHotkey.has_value(); },
          [](const AppConfig &c) { return c.toggleHotkey ? QVariant(*c.toggleHotkey) : QVariant(); }, parent),
      m_services(services) {
    setObjectName(QStringLiteral("ClipboardShortcutTile"));
    textColumn()->insertSpacing(1, 4);
    textColumn()->addSpacing(6);
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    m_current = plainLabel();
    m_current->setObjectName(QStringLiteral("currentShortcut"));
    line->addWidget(m_current);
    m_unassigned = plainLabel();
    m_unassigned->setObjectName(QStringLiteral("unassigned"));
    line->addWidget(m_unassigned);
    m_caps = new KeyCapsView;
    line->addWidget(m_caps);
    line->addStretch(1);
    textColumn()->addLayout(line);
    // The task is not awaited: a QCoro coroutine runs on to its end even after its Task object is
    // gone.
    setChange([this](bool wanted) { change(wanted); });
    showAgain();
}

void ClipboardShortcutTile::refresh(const AppConfig &config) {
    // The base class refreshes its own part; without this call only the shortcut line would be
    // updated.
    SwitchTile::refresh(config);
    m_current->setText(QCoreApplication::translate("Settings", "Current Shortcut Key : "));
    m_unassigned->setText(QCoreApplication::translate("Settings", "Unassigned"));
    const Result<Opt<Hotkey>> read = readHotkey(config);
    // A stored text that cannot be read counts as no hotkey: recording a new one replaces it.
    const Opt<Hotkey> hotkey = read.isValue() ? read.value() : Opt<Hotkey>();
    // Key caps and "Unassigned" exclude each other, and both follow the hotkey that could be read.
    // The tile's on state only asks whether a text is stored, so an unreadable text shows
    // "Unassigned" with that state on.
    m_caps->setHotkey(hotkey);
    m_caps->setVisible(hotkey.has_value());
    m_unassigned->setVisible(!hotkey.has_value());
}

QCoro::Task<void> ClipboardShortcutTile::change(bool wanted) {
    auto config = m_services.config;
    if (!wanted) {
        co_await config->setToggleHotkey(std::nullopt);
        co_return;
    }
    // The function is copied like the holder above, so the rest of the coroutine does not need the
    // tile once recording has begun.
    auto record = m_services.recordHotkey;
    const Opt<Hotkey> recorded = co_await record(this);
    // A recording given up leaves the stored hotkey as it was.
    if (!recorded) co_return;
    co_await config->setToggleHotkey(writeHotkeyText(*recorded));
}

} // namespace quillet
