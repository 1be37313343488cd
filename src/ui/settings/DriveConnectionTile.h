#pragma once

#include "model/state/DriveSetupState.h"
#include "model/state/Subscription.h"

#include <QSize>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace quillet {

class DriveSetupHolder;
class WarningCard;

// What the drive row shows for a set-up state: the button's label (untranslated, context
// "quillet::DriveConnectionTile"), whether the button can be pressed, whether the drive counts as
// connected (a press then asks before connecting again) and whether the warning look is used.
struct DriveTileLook {
    const char *label;
    bool buttonEnabled;
    bool connected;
    bool errorLook;
};
DriveTileLook driveTileLook(const DriveSetupState &state);

// The drive row below "Sync Files and Medias": a card of tips, or after a failed set-up the
// warning that files and media are not synced, then "Google Drive" with a button that
// connects the drive. It follows every state of the set-up.
class DriveConnectionTile : public QWidget {
    Q_OBJECT
public:
    explicit DriveConnectionTile(std::shared_ptr<DriveSetupHolder> driveSetup, QWidget *parent = nullptr);
    ~DriveConnectionTile() override;

    static constexpr QSize kMinimumButtonSize{185, 40};
    static constexpr int kLogoHeight = 20;
    // The warning look's colour, deep orange.
    static constexpr QRgb kErrorColor = 0xFFFF5722;

    const DriveTileLook &look() const { return m_look; }
    WarningCard *warningCard() const { return m_card; }
    QLabel *titleLabel() const { return m_title; }
    QPushButton *connectButton() const { return m_button; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void show(const DriveSetupState &state);
    void showCard();
    void showButton();
    void press();

    std::shared_ptr<DriveSetupHolder> m_driveSetup;
    DriveTileLook m_look;
    WarningCard *m_card;
    QLabel *m_title;
    QPushButton *m_button;
    Subscription m_listener;
};

} // namespace quillet
