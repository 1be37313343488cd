#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class QWidget;

namespace quillet {

class DriveSetupHolder;

// "Connect Now" and "Re-Connect" of the drive tile: when `connected`, asks first whether the
// drive should be connected again ("⚠️ Re-Connect Google Drive?") and starts the consent only
// on "Confirm"; when not connected, starts it at once.
QCoro::Task<void> confirmDriveReconnect(std::shared_ptr<DriveSetupHolder> driveSetup, bool connected, QWidget *context);

} // namespace quillet
