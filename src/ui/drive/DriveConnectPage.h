#pragma once

#include "model/state/Subscription.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace quillet {

class DriveSetupHolder;

// The page of the consent's answer: a close button, and a body that follows the drive set-up
// (a progress circle with "Please wait while we setup syncing" while the code is checked, the
// failure's message after an error, nothing otherwise). When the set-up is done it closes
// itself with the toast "Drive Setup Done 🥳".
class DriveConnectPage : public QWidget {
    Q_OBJECT
public:
    DriveConnectPage(std::shared_ptr<DriveSetupHolder> driveSetup, std::function<void()> close,
                     QWidget *parent = nullptr);
    ~DriveConnectPage() override;

    enum class Body { nothing, verifying, failure };
    Body body() const;
    QLabel *failureLabel() const { return m_failure; }
    QToolButton *closeButton() const { return m_close; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void follow(bool finished);
    void restyle();

    std::shared_ptr<DriveSetupHolder> m_driveSetup;
    std::function<void()> m_closePage;
    QToolButton *m_close;
    QStackedWidget *m_body;
    QLabel *m_failure;
    Subscription m_listener;
};

} // namespace quillet
