/*
 * Shows the state of the cloud drive's connection as a card, a title and a button, and passes a
 * press on to the reconnect step. Each set-up state is reduced to a look, a label with three
 * flags, which the tile keeps, draws from and consults again at a press. New states arrive through
 * a listener on the shared holder, and a change of language or palette runs the same redraw on the
 * present state.
 */
#include "DriveConnectionTile.h"

#include "base/icons/AppIcon.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/TextStyles.h"
#include "ui/common/ThemeColors.h"
#include "ui/common/WarningCard.h"
#include "ui/drive/DriveReconnect.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

// The flags are, in order, whether the button can be pressed, whether the drive counts as
// connected and whether the card shows its error look. The labels are only marked here and
// translated in showButton(), so the context written out must match the one tr() uses in the
// tile's class.
DriveTileLook driveTileLook(const DriveSetupState &state) {
    if (const auto *unknown = state.as<DriveSetupState::Unknown>()) {
        if (unknown->waiting)
            return {QT_TRANSLATE_NOOP("quillet::DriveConnectionTile", "Authorizing..."), false, false, false};
        return {QT_TRANSLATE_NOOP("quillet::DriveConnectionTile", "Loading..."), false, false, false};
    }
    if (state.is<DriveSetupState::SetupDone>())
        return {QT_TRANSLATE_NOOP("quillet::DriveConnectionTile", "Connected"), true, true, false};
    if (state.is<DriveSetupState::SetupError>())
        return {QT_TRANSLATE_NOOP("quillet::DriveConnectionTile", "Connect Now"), true, false, true};
    // Fetching, verifying a code or refreshing the token: the label of a connection, but a
    // press connects at once.
    return {QT_TRANSLATE_NOOP("quillet::DriveConnectionTile", "Connected"), true, false, false};
}

// The look is read through the member because the parameter is empty after the move; m_driveSetup
// therefore has to be declared before m_look.
DriveConnectionTile::DriveConnectionTile(std::shared_ptr<DriveSetupHolder> driveSetup, QWidget *parent)
    : QWidget(parent), m_driveSetup(std::move(driveSetup)), m_look(driveTileLook(m_driveSetup->state())) {
    setObjectName(QStringLiteral("DriveConnectionTile"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);

    auto *cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(16, 0, 16, 0);
    m_card = new WarningCard(QColor(), QString());
    m_card->setObjectName(QStringLiteral("driveWarningCard"));
    cardRow->addWidget(m_card);
    column->addLayout(cardRow);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(24, 10, 24, 10);
    row->setSpacing(16);
    m_title = plainLabel();
    m_title->setObjectName(QStringLiteral("driveTileTitle"));
    m_title->setFont(textstyle::bodyLarge(font()));
    row->addWidget(m_title, 1);
    m_button = new QPushButton;
    m_button->setObjectName(QStringLiteral("driveConnectButton"));
    m_button->setProperty("buttonStyle", QStringLiteral("outlined"));
    m_button->setMinimumSize(kMinimumButtonSize);
    m_button->setIconSize(QSize(kLogoHeight, kLogoHeight));
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, this, &DriveConnectionTile::press);
    row->addWidget(m_button);
    column->addLayout(row);

    // Draws the present state at once, without waiting for a first change to be reported.
    show(m_driveSetup->state());
    // The callback uses this tile, so it must not outlive it; what listen() returns is kept as a
    // member for that reason.
    m_listener =
        m_driveSetup->listen([this](const DriveSetupState &, const DriveSetupState &current) { show(current); });
}

DriveConnectionTile::~DriveConnectionTile() = default;

void DriveConnectionTile::show(const DriveSetupState &state) {
    // The look is replaced first, since both steps below read m_look and not the state.
    m_look = driveTileLook(state);
    showCard();
    showButton();
}

void DriveConnectionTile::showCard() {
    const QString tips = tr("Your files and media are synced securely across devices using Google Drive to protect "
                            "your privacy.");
    // The card stays the same widget: a change of theme reaches this tile while the style
    // walks every widget, and none may go away then.
    if (m_look.errorLook)
        m_card->setContent(QColor::fromRgba(kErrorColor),
                           tips + QStringLiteral("\n\n") +
                               tr("Google Drive not connected, File and media syncing is disabled."));
    else
        m_card->setContent(schemeColor(ColorRole::primary, palette()), tips, tr("ⓘ Tips"));
}

void DriveConnectionTile::showButton() {
    // The drive's own name, the same in every language.
    m_title->setText(QStringLiteral("Google Drive"));
    m_button->setText(tr(m_look.label));
    m_button->setEnabled(m_look.buttonEnabled);
    m_button->setIcon(appIcon(IconId::driveLogo, schemeColor(ColorRole::primary, palette()), kLogoHeight));
}

void DriveConnectionTile::press() {
    // A disabled button sends no clicks, so this only matters when press() is called in another
    // way.
    if (!m_look.buttonEnabled) return;
    // While a code is being verified the label already reads "Connected", but false is passed
    // here, as only SetupDone counts as connected.
    confirmDriveReconnect(m_driveSetup, m_look.connected, this);
}

void DriveConnectionTile::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // Texts come from tr() and colours from the palette at the moment of drawing, so either change
    // needs a redraw; otherwise the old language or colour would stay until the next state.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) show(m_driveSetup->state());
}

} // namespace quillet
