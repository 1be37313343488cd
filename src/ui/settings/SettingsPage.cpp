/*
 * Assembles the settings page from tiles that all work on one SettingsServices value. The
 * constructor builds the five tab pages, then the header, puts both into the app frame, and
 * listens for failed settings writes. Texts are set at the end by retranslate(), which runs again
 * on each language change. Parts that depend on the sign-in state sit in AccountModeSwitch
 * widgets, and without such a state they are left out while their tabs stay.
 */
#include "SettingsPage.h"

#include "AboutTile.h"
#include "AppearanceTiles.h"
#include "ClipboardTiles.h"
#include "SettingsTabBar.h"
#include "SyncTiles.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/account/Logout.h"
#include "ui/account/MyAccountButton.h"
#include "ui/browser/frame/AccountModeSwitch.h"
#include "ui/browser/frame/AppScaffold.h"
#include "ui/browser/frame/FrameActions.h"
#include "ui/common/CompactLayoutWatcher.h"
#include "ui/common/HotkeyRecorderDialog.h"
#include "ui/common/PaintedIcon.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/ResponsiveCard.h"
#include "ui/common/Snackbars.h"
#include "ui/common/TextStyles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillet {

namespace {

// The order is that of the addTab() calls in the constructor: retranslate() gives tab i the title
// i. A new tab needs its title at the same place here, as a tab beyond the last title would read
// past the end of the array.
const char *const kTabTitles[] = {
    QT_TRANSLATE_NOOP("Settings", "General"),      QT_TRANSLATE_NOOP("Settings", "Customization"),
    QT_TRANSLATE_NOOP("Settings", "Syncing"),      QT_TRANSLATE_NOOP("Settings", "Encryption"),
    QT_TRANSLATE_NOOP("Settings", "Experimental"),
};

// A tab's list: its rows from the top, 12 of space above and below, scrolling vertically.
QScrollArea *tabList(const QList<QWidget *> &rows, const char *name) {
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QString::fromLatin1(name));
    // The inner widget follows the width of the view, so with the horizontal bar off long texts
    // wrap instead of running out of reach.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(0);
    // A null row stands for a gap of 10. "General" uses it to set the about row apart, and a tab
    // whose content is missing passes a single null and becomes an empty page.
    for (QWidget *row : rows) {
        if (row)
            column->addWidget(row);
        else
            column->addSpacing(10);
    }
    // The stretch takes up the spare height, so a short list stays at the top instead of spreading
    // its rows over the page.
    column->addStretch(1);
    // The scroll area takes ownership of the inner widget. The layout has to be in place before
    // this call, or the widget would not become visible.
    scroll->setWidget(inner);
    return scroll;
}

// The "Syncing" tab of the local mode: why there is nothing to set.
class LocalSyncInfo : public QWidget {
public:
    LocalSyncInfo() {
        setObjectName(QStringLiteral("localSyncInfo"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(24, 10, 24, 10);
        row->setSpacing(16);
        row->addWidget(new PaintedIcon(IconId::info, 24), 0, Qt::AlignTop);
        m_text = plainLabel();
        m_text->setWordWrap(true);
        row->addWidget(m_text, 1);
        // Runs last, as it writes to the label made above.
        retranslate();
    }

protected:
    void changeEvent(QEvent *event) override {
        if (event->type() == QEvent::LanguageChange) retranslate();
        QWidget::changeEvent(event);
    }

private:
    void retranslate() {
        m_text->setText(QCoreApplication::translate(
            "Settings", "Sync-related configurations are not available while using the local clipboard."));
    }
    QLabel *m_text;
};

// The "Syncing" tab of a signed-in user.
QWidget *buildSyncTiles(const SettingsServices &services) {
    auto *tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("syncTiles"));
    auto *column = new QVBoxLayout(tiles);
    // No margins here, because tabList() already leaves space above and below the rows.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeEnableSyncTile(services));
    column->addWidget(new FileSyncTile(services));
    column->addWidget(makeAutoSyncIntervalTile(services));
    return tiles;
}

} // namespace

// Works on a copy, so the caller's value keeps its gaps. The recorder, the two pickers and the
// clock are filled in when empty, and a callback that was given, such as a test's clock, is kept.
// pastePermission, driveConnectionTile and openVault stay empty when not given, which tells that
// the feature is not there.
SettingsServices SettingsServices::withDefaults() const {
    SettingsServices s = *this;
    if (!s.recordHotkey) s.recordHotkey = [](QWidget *context) { return showHotkeyRecorder(context); };
    if (!s.pickTime) s.pickTime = [](QWidget *context, QTime initial) { return showTimePicker(context, initial); };
    if (!s.pickColor)
        s.pickColor = [](QWidget *context, QColor initial) { return showThemeColorPicker(context, initial); };
    if (!s.clock) s.clock = [] { return DateTime::now(); };
    return s;
}

SettingsPage::SettingsPage(SettingsServices services, QWidget *parent)
    : QWidget(parent), m_services(services.withDefaults()) {
    setObjectName(QStringLiteral("SettingsPage"));
    // The tiles take their services from the member, which has the defaults filled in, and not
    // from the parameter.
    const SettingsServices &s = m_services;

    m_tabs = new SettingsTabs;
    m_tabs->setObjectName(QStringLiteral("settingsTabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setUsesScrollButtons(true);
    // Tabs that fit keep their own width instead of being stretched over the bar. With eliding off
    // as well, labels stay whole and a narrow bar scrolls rather than shortening them.
    m_tabs->tabBar()->setExpanding(false);
    m_tabs->tabBar()->setElideMode(Qt::ElideNone);
    m_tabs->tabBar()->setDrawBase(false);

    // The tabs are added without a title; retranslate() at the end of the constructor fills them
    // in.
    m_tabs->addTab(
        tabList({new LanguageTile(s), makeSmartPasteTile(s), new ClipboardShortcutTile(s), makeAutoCopyLimitTile(s),
                 makeAutoCopyPauseTile(s), makeLaunchAtStartupTile(s), nullptr, new AboutTile(s.package)},
                "generalTab"),
        QString());
    m_tabs->addTab(tabList({makeThemeModeTile(s), new ThemeColorTile(s), makeColorModeTile(s)}, "customizationTab"),
                   QString());
    // Signed in, the sync tiles come here; in the local mode one line says why there are none.
    auto *syncing = s.auth ? new AccountModeSwitch(s.auth, buildSyncTiles(s), new LocalSyncInfo) : nullptr;
    // Without a sign-in state the row is null, and the tab is still added with an empty page.
    // Leaving it out would shift the later tabs against kTabTitles and the indexes of tabPage().
    m_tabs->addTab(tabList({syncing}, "syncingTab"), QString());
    // Unlike on the "Syncing" tab, no widget is given here for the local mode.
    auto *encryption = s.auth ? new AccountModeSwitch(s.auth, new EncryptionVaultTile(s)) : nullptr;
    m_tabs->addTab(tabList({encryption}, "encryptionTab"), QString());
    m_tabs->addTab(tabList({makeDragAndDropTile(s)}, "experimentalTab"), QString());

    FrameActions actions;
    actions.paste = pasteClipboardAction(s.offline);
    actions.auth = s.auth;
    AppScaffold::Fields fields;
    fields.tab = ShellTab::settings;
    // buildHeader() also sets m_title, which retranslate() needs, and m_logout where there is a
    // sign-in state.
    fields.appBar = buildHeader();
    auto *card = new ResponsiveCard(m_tabs, QMargins(0, 0, 12, 0));
    fields.body = card;
    // The tab bar's scroll arrows take the colour of what lies behind the bar.
    const auto markOnCard = [bar = m_tabs->tabBar()](bool onCard) {
        // A changed property alone does not make a style sheet match its rules again, so each
        // widget is unpolished and polished after it. The bar's direct children are included
        // because the scroll arrows are child widgets of the bar with a style of their own.
        bar->setProperty("onCard", onCard);
        QList<QWidget *> styled = bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        styled << bar;
        for (QWidget *widget : styled) {
            widget->style()->unpolish(widget);
            widget->style()->polish(widget);
        }
    };
    // The compact layout is the one without a card, hence the negation.
    new CompactLayoutWatcher(m_tabs, [markOnCard](bool compact) { markOnCard(!compact); });
    // Sets the first state from the card itself, so the bar is styled correctly before any change
    // of layout.
    markOnCard(card->showsCard());
    m_scaffold = new AppScaffold(std::move(fields), std::move(actions));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    m_configListener = s.config->listen([](const AppConfigState &previous, const AppConfigState &current) {
        // Later states may still carry a failure that was already shown. Comparing with the
        // previous state shows the snackbar when the failure appears or changes, and not again for
        // each unrelated settings change.
        const Opt<Failure> &failure = current.loaded().failure;
        if (failure && failure != previous.loaded().failure) showFailureSnackbar(*failure);
    });
    // Has to come after the header and all tabs are made, as it writes to m_title and to every
    // tab.
    retranslate();
}

QWidget *SettingsPage::buildHeader() {
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("settingsHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 0, 8);
    row->setSpacing(12);
    m_title = plainLabel();
    m_title->setFont(textstyle::headlineSmall(m_title->font()));
    // The stretch gives the title all spare width and so pushes the buttons to the right end.
    row->addWidget(m_title, 1);
    if (m_services.auth) {
        // "My Account" for a signed-in user only, the logout for both kinds of sign-in.
        auto *account = new AccountModeSwitch(m_services.auth, new MyAccountButton);
        row->addWidget(account);
        // The logout gets the sign-in state and the registered sign-out steps together, since it
        // needs both to end a session.
        m_logout = new LogoutTile(LogoutServices{m_services.auth, m_services.signOutSteps});
        row->addWidget(m_logout);
        row->addSpacing(12);
    }
    return header;
}

// The page is the scroll area made by tabList(), not its rows. An index out of range gives null.
QWidget *SettingsPage::tabPage(int index) const { return m_tabs->widget(index); }

void SettingsPage::retranslate() {
    m_title->setText(QCoreApplication::translate("Settings", "Settings"));
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setTabText(i, QCoreApplication::translate("Settings", kTabTitles[i]));
}

void SettingsPage::changeEvent(QEvent *event) {
    // Renews the title and tab labels here; tiles and the local mode's line receive the event
    // themselves and renew their own texts.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

} // namespace quillet
