/*
 * Turns the holder's state into the widgets of the vault dialog. A change signalled by the holder,
 * or a change of language or palette, runs rebuild(), which drops the whole content widget and
 * builds a new one, for the three full views from a table of texts. The button leads to act(),
 * which picks the holder call by the view last built. Label and button pointers are null where the
 * current view has no such part, so the methods that use them test them first. openVaultDialog()
 * puts a page into the window's dialog host and supplies the way to close it.
 */
#include "VaultPage.h"

#include "base/icons/AppIcon.h"
#include "ui/common/DialogHost.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/Snackbars.h"
#include "ui/common/TextStyles.h"
#include "ui/common/ThemeColors.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace quillet {

namespace {

// For the texts marked below with QT_TRANSLATE_NOOP.
QString vaultText(const char *text) { return QCoreApplication::translate("VaultPage", text); }

enum class Banner { none, warning, error, success };

// The fixed parts of one full view. The strings are only marked for translation here; rebuild()
// looks them up through vaultText(), so the tables can be constants and still follow a change of
// language.
struct ViewTexts {
    const char *title;
    Banner banner;
    const char *bannerText;
    const char *text;
    const char *button;
    const char *busyButton;
    IconId icon;
    IconId buttonIcon;
};

const ViewTexts kSetUp{
    QT_TRANSLATE_NOOP("VaultPage", "Setting Up E2EE Vault"),
    Banner::warning,
    QT_TRANSLATE_NOOP("VaultPage", "If you lose your E2EE key and do not have a backup, your encrypted data will be "
                                   "permanently inaccessible. Keep your key safe and backed up."),
    QT_TRANSLATE_NOOP("VaultPage", "Generate your E2EE Vault key and save it in a secure location. You will need this "
                                   "key to set up other devices to access your encrypted information."),
    QT_TRANSLATE_NOOP("VaultPage", "Generate E2EE Vault Key"),
    QT_TRANSLATE_NOOP("VaultPage", "Generating..."),
    IconId::locked,
    IconId::add,
};
// The banner here is the message for a rejected key, so rebuild() shows it only while the holder
// reports an invalid import.
const ViewTexts kImport{
    QT_TRANSLATE_NOOP("VaultPage", "Import E2EE Vault Key"),
    Banner::error,
    QT_TRANSLATE_NOOP("VaultPage", "⚠️ The imported key is invalid!"),
    QT_TRANSLATE_NOOP("VaultPage", "Import your E2EE Vault key below to enable access to your encrypted information on "
                                   "this device. Make sure the key is securely stored and not shared with anyone."),
    QT_TRANSLATE_NOOP("VaultPage", "Import E2EE Vault Key"),
    QT_TRANSLATE_NOOP("VaultPage", "Importing..."),
    IconId::locked,
    IconId::download,
};
// The button has the same text idle and busy: during an export it is only disabled.
const ViewTexts kDone{
    QT_TRANSLATE_NOOP("VaultPage", "E2EE Vault"),
    Banner::success,
    QT_TRANSLATE_NOOP("VaultPage", "Congratulations, you have successfully configured the end-to-end encryption."),
    QT_TRANSLATE_NOOP("VaultPage", "Click the button below to export your E2EE Vault key.\nSave the key in a secure "
                                   "location to ensure you can set up other devices to access your encrypted "
                                   "information."),
    QT_TRANSLATE_NOOP("VaultPage", "Export E2EE Vault Key"),
    QT_TRANSLATE_NOOP("VaultPage", "Export E2EE Vault Key"),
    IconId::locked,
    IconId::exportFile,
};

// Warning and success have fixed colours with alpha 0x40, 64 of 255 or about a quarter, so the
// dialog's own background shows through in light and dark themes. The error colour comes from the
// palette passed in.
QColor bannerColor(Banner banner, const QPalette &palette) {
    switch (banner) {
    case Banner::warning:
        return QColor(0xFF, 0x98, 0x00, 0x40);
    case Banner::error:
        return schemeColor(ColorRole::errorContainer, palette);
    case Banner::success:
        return QColor(0x4C, 0xAF, 0x50, 0x40);
    case Banner::none:
        break;
    }
    return Qt::transparent;
}

QLabel *centredText(const QString &text) {
    QLabel *label = plainLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// The layout has to exist before the first rebuild(), which adds the content to it. Both
// connections have the page as their context and so end with it, even if the holder lives on.
VaultPage::VaultPage(std::shared_ptr<VaultHolder> holder, std::function<void()> close, QWidget *parent)
    : DialogFrame(parent), m_holder(std::move(holder)), m_closeDialog(std::move(close)) {
    setObjectName(QStringLiteral("VaultPage"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(24, 20, 24, 24);
    connect(m_holder.get(), &VaultHolder::changed, this, &VaultPage::rebuild);
    connect(m_holder.get(), &VaultHolder::failed, this, [](const Failure &failure) { showFailureSnackbar(failure); });
    rebuild();
}

VaultPage::~VaultPage() = default;

// Builds the view from nothing each time instead of updating widgets, so no text, colour or
// enabled state is left over from the view before. The two short views return early; the rest
// share one column of title row, banner, text and button.
void VaultPage::rebuild() {
    // The focus stays in the dialog when the view it was in goes.
    const bool hadFocus = m_content && m_content->isAncestorOf(QApplication::focusWidget());
    if (m_content) {
        // Later: the rebuild may come from a click on the button it removes.
        m_layout->removeWidget(m_content);
        // The old content lives until the event loop deletes it. Out of the layout but still
        // visible, it would be painted together with the new one.
        m_content->hide();
        m_content->deleteLater();
    }
    // Cleared before the early returns below: the old widgets are about to be deleted, and the
    // short views do not set all of these again.
    m_title = m_banner = m_text = nullptr;
    m_action = nullptr;
    m_close = nullptr;
    m_content = new QWidget;
    m_layout->addWidget(m_content);
    // Kept for act() and sizeHint(), which must go by the view on screen and not by what the
    // holder has moved on to.
    m_shown = m_holder->view();
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (m_shown == VaultHolder::View::rebuilding) {
        m_text = centredText(QCoreApplication::translate("VaultPage", "⏱️ Rebuilding Database\nPlease Wait..."));
        m_text->setFixedSize(250, 250);
        column->addWidget(m_text, 0, Qt::AlignHCenter);
        if (hadFocus) keepFocus();
        return;
    }
    if (m_shown == VaultHolder::View::nothing) {
        if (hadFocus) keepFocus();
        return;
    }
    // The rebuilding and empty views have returned above, so what is neither set-up nor import
    // here is the done view.
    const ViewTexts &texts = m_shown == VaultHolder::View::setUp    ? kSetUp
                             : m_shown == VaultHolder::View::import ? kImport
                                                                    : kDone;
    const bool busy = m_holder->busy();
    const QColor iconColour = schemeColor(ColorRole::onSurface, palette());

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    auto *icon = new QLabel;
    icon->setPixmap(appIcon(texts.icon, iconColour, 24).pixmap(24, 24));
    titleRow->addWidget(icon);
    m_title = plainLabel(vaultText(texts.title));
    m_title->setObjectName(QStringLiteral("vaultTitle"));
    m_title->setFont(textstyle::headlineSmall(font()));
    // A narrow window has no room for a title of this size on one line.
    m_title->setWordWrap(true);
    titleRow->addWidget(m_title, 1);
    // The icon and the close button stay beside the title's first line.
    icon->setFixedHeight(QFontMetrics(m_title->font()).height());
    icon->setAlignment(Qt::AlignCenter);
    titleRow->setAlignment(icon, Qt::AlignTop);
    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("vaultClose"));
    m_close->setAutoRaise(true);
    m_close->setProperty("buttonStyle", QStringLiteral("icon"));
    m_close->setIcon(appIcon(IconId::close, iconColour, 24));
    m_close->setToolTip(QCoreApplication::translate("VaultPage", "Close"));
    m_close->setAccessibleName(m_close->toolTip());
    // While the keys are being made, the dialog stays.
    m_close->setVisible(!(busy && m_shown == VaultHolder::View::setUp));
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_closeDialog) m_closeDialog();
    });
    titleRow->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(titleRow);

    // Only the error banner depends on a condition; a warning or success banner belongs to its
    // view and is there at each build.
    const bool showBanner = texts.banner != Banner::error || m_holder->importInvalid();
    if (showBanner) {
        m_banner = centredText(vaultText(texts.bannerText));
        m_banner->setObjectName(QStringLiteral("vaultBanner"));
        m_banner->setMaximumWidth(kContentWidth);
        m_banner->setContentsMargins(12, 12, 12, 12);
        // A label does not fill its background by itself. With this set it is filled with the
        // Window colour of its palette, which is changed just below for this label alone.
        m_banner->setAutoFillBackground(true);
        QPalette p = m_banner->palette();
        p.setColor(QPalette::Window, bannerColor(texts.banner, palette()));
        m_banner->setPalette(p);
        m_banner->setProperty("banner", texts.banner == Banner::error     ? "error"
                                        : texts.banner == Banner::warning ? "warning"
                                                                          : "success");
        // Not aligned in the column: an aligned item is laid out narrower than the width its
        // wrapped height was worked out for, which cut the text's last lines off.
        column->addWidget(m_banner);
    }
    m_text = centredText(vaultText(texts.text));
    m_text->setObjectName(QStringLiteral("vaultText"));
    m_text->setMaximumWidth(kContentWidth);
    column->addWidget(m_text);

    // The unbroken text is kept apart from the button, because fitActionText() may put a line
    // break into what the button shows and has to start from the whole text again at the next
    // width.
    m_actionText = vaultText(busy ? texts.busyButton : texts.button);
    m_action = new QPushButton(appIcon(texts.buttonIcon, iconColour, 18), m_actionText);
    m_action->setObjectName(QStringLiteral("vaultAction"));
    m_action->setProperty("buttonStyle", "tonal");
    // Disabled while the holder is busy, so a second click cannot start the same work again.
    m_action->setEnabled(!busy);
    connect(m_action, &QPushButton::clicked, this, &VaultPage::act);
    column->addWidget(m_action, 0, Qt::AlignHCenter);
    // Needed here as well as in resizeEvent(): a rebuild at an unchanged width brings no resize of
    // the page.
    fitActionText();
    if (hadFocus) keepFocus();
}

// The width is 420 + 24 + 24 = 468 with the margins set in the constructor; only the height
// follows the content. The empty view keeps the frame's own hint.
QSize VaultPage::sizeHint() const {
    const QSize hint = DialogFrame::sizeHint();
    if (m_shown == VaultHolder::View::nothing) return hint;
    const QMargins margins = m_layout->contentsMargins();
    return {kContentWidth + margins.left() + margins.right(), hint.height()};
}

// A disabled button cannot take the focus, so a busy import moves it to the close button, and a
// busy set-up, which hides that too, to the page. isHidden() is asked and not isVisible(), as the
// latter is also false while a parent is not shown yet.
void VaultPage::keepFocus() {
    if (m_action && m_action->isEnabled())
        m_action->setFocus(Qt::OtherFocusReason);
    else if (m_close && !m_close->isHidden())
        m_close->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

// Goes through the button's click, so both ways of closing run the same handler.
void VaultPage::escape() {
    if (m_close && !m_close->isHidden()) m_close->click();
}

void VaultPage::fitActionText() {
    if (!m_action) return;
    const QMargins margins = m_layout->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    QString text = m_actionText;
    m_action->setText(text);
    // Before the page has a width there is nothing to fit into, and the text stays on one line.
    // The size hint is read after the whole text is set, so a break made for a narrower width goes
    // away when there is room again.
    if (room <= 0 || m_action->sizeHint().width() <= room) return;
    // Broken at the space nearest the middle.
    const qsizetype middle = text.size() / 2;
    // For "Export E2EE Vault Key", 21 characters long, the middle is 10 and the spaces are at 6,
    // 11 and 17. The distances 4, 1 and 7 choose 11, giving "Export E2EE" over "Vault Key". Of two
    // equally near spaces the first wins.
    qsizetype best = -1;
    for (qsizetype i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1))
        if (best < 0 || std::abs(i - middle) < std::abs(best - middle)) best = i;
    // A text without a space, such as "Generating...", stays on one line even when it is too wide.
    if (best < 0) return;
    text[best] = QLatin1Char('\n');
    m_action->setText(text);
}

void VaultPage::resizeEvent(QResizeEvent *event) {
    DialogFrame::resizeEvent(event);
    fitActionText();
}

void VaultPage::act() {
    switch (m_shown) {
    case VaultHolder::View::setUp:
        m_holder->generate();
        break;
    case VaultHolder::View::import:
        m_holder->importKey();
        break;
    case VaultHolder::View::done: {
        QPointer<VaultPage> self(this);
        // The holder and the page pointer are parameters and not captures: a coroutine keeps its
        // parameters in its own frame, while the captures would go with this temporary lambda at
        // the end of the statement. The shared pointer keeps the holder alive through the export
        // even if the page is closed.
        [](std::shared_ptr<VaultHolder> holder, QPointer<VaultPage> self) -> QCoro::Task<void> {
            const bool exported = co_await holder->exportKey();
            // An export that answers false leaves the dialog open, with no success message.
            if (!exported || !self) co_return;
            if (self->m_closeDialog) self->m_closeDialog();
            showAppSnackbar(QCoreApplication::translate("VaultPage", "✅ Successfully exported"));
        }(m_holder, self);
        break;
    }
    default:
        break;
    }
}

// Texts are translated and icons and colours worked out only while building, so either change
// needs new widgets.
void VaultPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) rebuild();
    DialogFrame::changeEvent(event);
}

void openVaultDialog(QWidget *context, std::shared_ptr<VaultHolder> holder) {
    DialogHost *host = DialogHost::forWindow(context);
    if (!host) return;
    DialogOptions options;
    options.barrierDismissible = false;
    // The page starts without a close function because that function needs a pointer to the page,
    // which exists only after this line. With no host the function has returned already, so no
    // page is left without an owner.
    auto *page = new VaultPage(std::move(holder), {});
    QPointer<VaultPage> guard(page);
    page->setCloseDialog([guard] {
        if (guard) DialogHost::closeDialogOf(guard);
    });
    // The host's options may outlive the page; the guarded pointer turns null with it, and Escape
    // then does nothing.
    options.onEscape = [guard] {
        if (guard) guard->escape();
    };
    host->open(page, options);
}

} // namespace quillet
