#pragma once

#include "SettingsServices.h"
#include "model/state/Subscription.h"

#include <QWidget>

class QLabel;
class QTabWidget;

namespace quillet {

class AppScaffold;
class LogoutTile;

// The settings tab: the header "Settings" (with "My Account" for a signed-in user and the
// logout button) over a card holding the tabs "General", "Customization", "Syncing",
// "Encryption" and "Experimental", the first one selected. A write of the settings that fails is shown in
// the failure snackbar, and the tiles show the stored value again.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(SettingsServices services, QWidget *parent = nullptr);

    AppScaffold *scaffold() const { return m_scaffold; }
    QTabWidget *tabs() const { return m_tabs; }
    QLabel *titleLabel() const { return m_title; }
    // The header's logout button; null without a sign-in state.
    LogoutTile *logoutButton() const { return m_logout; }
    // The tab page of `index` (0 "General" to 4 "Experimental").
    QWidget *tabPage(int index) const;

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildHeader();
    void retranslate();

    SettingsServices m_services;
    AppScaffold *m_scaffold;
    QTabWidget *m_tabs;
    QLabel *m_title;
    LogoutTile *m_logout = nullptr;
    Subscription m_configListener;
};

} // namespace quillet
