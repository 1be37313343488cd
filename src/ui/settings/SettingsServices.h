#pragma once

#include "desktop/PackageInfo.h"
#include "model/DateTime.h"
#include "model/Field.h"
#include "model/hotkey/Hotkey.h"
#include "ui/account/Logout.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QTime>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quillet {

class AppConfigHolder;
class AuthHolder;
class OfflinePersistanceHolder;

// What the settings page and its tiles act on. The dialogs and the clock have the real
// ones by default (withDefaults); tests may give their own clock.
struct SettingsServices {
    std::shared_ptr<AppConfigHolder> config;
    // Signed in or local: decides the "Syncing" and "Encryption" tabs and the header.
    std::shared_ptr<AuthHolder> auth;
    // The frame's paste button.
    std::shared_ptr<OfflinePersistanceHolder> offline;
    // Whether this desktop lets the app paste into other windows (Smart Paste).
    std::function<QCoro::Task<bool>()> pastePermission;
    // The hotkey recorder; none when cancelled.
    std::function<QCoro::Task<Opt<Hotkey>>(QWidget *context)> recordHotkey;
    // The time picker, starting at `initial`; none when cancelled.
    std::function<QCoro::Task<std::optional<QTime>>(QWidget *context, QTime initial)> pickTime;
    // The colour picker, starting at `initial`; none when cancelled or left untouched.
    std::function<QCoro::Task<std::optional<QColor>>(QWidget *context, QColor initial)> pickColor;
    // Now, in local time.
    std::function<DateTime()> clock;
    // The version and build number the about row shows.
    PackageInfo package;
    // The drive connection row of the "Syncing" tab, made anew for each page; none without a
    // cloud drive.
    std::function<QWidget *()> driveConnectionTile;
    // Opens the vault dialog over the window of `context`; none without a vault.
    std::function<void(QWidget *context)> openVault;
    // The header's logout button; shown when a sign-in state is given (`auth`).
    std::shared_ptr<const SignOutSteps> signOutSteps;

    // The services with every missing dialog and the clock filled in.
    SettingsServices withDefaults() const;
};

} // namespace quillet
