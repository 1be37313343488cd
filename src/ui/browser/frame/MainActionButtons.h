#pragma once

#include "FrameActions.h"

#include <QList>
#include <QWidget>

#include "base/router/ShellTab.h"

namespace quillet {

class AccountModeSwitch;
class CreateCollectionFab;
class PasteFab;
class SyncFab;

// The tab's main actions as a column as small as its content: on the clipboard tab the
// paste button, a gap and the sync button; on the collections tab the create-collection
// button, a gap and the sync button; nothing on the other tabs. The logo stands on top when
// shown; reversed (the compact layout) the order turns round, so the first button sits
// lowest, nearest the bottom bar. In the local mode the sync button and its gap are absent.
class MainActionButtons : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 8;
    static constexpr int kLogoSize = 40;

    MainActionButtons(ShellTab tab, bool reversed, bool logoShown, const FrameActions &actions,
                      QWidget *parent = nullptr);

    ShellTab tab() const { return m_tab; }
    bool isReversed() const { return m_reversed; }
    bool isLogoShown() const { return m_logo != nullptr; }

    // Null when the tab has no such button.
    PasteFab *pasteFab() const { return m_paste; }
    CreateCollectionFab *createCollectionFab() const { return m_createCollection; }
    SyncFab *syncFab() const { return m_sync; }
    // The app logo; null when not shown.
    QWidget *logoSpot() const { return m_logo; }

    // The widgets shown now from top to bottom (logo, buttons, gaps), without those hidden.
    QList<QWidget *> shownColumn() const;

private:
    ShellTab m_tab;
    bool m_reversed;
    QWidget *m_logo = nullptr;
    PasteFab *m_paste = nullptr;
    CreateCollectionFab *m_createCollection = nullptr;
    SyncFab *m_sync = nullptr;
    AccountModeSwitch *m_syncGroup = nullptr;
    // Top to bottom, the gap included.
    QList<QWidget *> m_column;
};

} // namespace quillet
