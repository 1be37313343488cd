#pragma once

#include "cloud/update/Appcast.h"
#include "ui/common/DialogFrame.h"

#include <QCoro/QCoroTask>

#include <memory>

class QLabel;
class QPushButton;

namespace quillet {

class AddressOpener;
class UpdateChecker;

// The panel that tells of a newer release: "Update App?", the versions, the release notes
// as plain text, and the buttons "Later" (not for a critical update) and "Update Now". It
// has no button to ignore the release. "Update Now" opens the release page.
class UpdatePromptPanel : public DialogFrame {
    Q_OBJECT
public:
    UpdatePromptPanel(const AppcastItem &release, const QString &appName, const QString &currentVersion,
                      QWidget *parent = nullptr);

    QLabel *messageLabel() const { return m_message; }
    QLabel *notesLabel() const { return m_notes; }
    QPushButton *laterButton() const { return m_later; }
    QPushButton *updateButton() const { return m_update; }

    // The texts' width when the window has room for it; narrower windows wrap them.
    static constexpr int kTextWidth = 400;
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_message;
    QLabel *m_notes = nullptr;
    QPushButton *m_later = nullptr;
    QPushButton *m_update;
};

// The release notes of a feed item as plain text: its HTML reduced to its text.
QString releaseNotesText(const AppcastItem &release);

// Asks the checker; when it names a release, remembers the alert and shows the prompt over
// the window of `context`. A click outside does not close it. "Update Now" hands the release
// page to `opener` (the browser) when it is an https address (or http to this machine), and
// otherwise opens nothing and says so in a failure snackbar; no opener opens nothing.
QCoro::Task<void> promptForUpdate(std::shared_ptr<UpdateChecker> checker, QString appName, QString currentVersion,
                                  QWidget *context, std::shared_ptr<AddressOpener> opener);

} // namespace quillet
