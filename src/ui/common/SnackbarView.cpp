/*
 * Builds, colours and paints one bar from its own copy of a Snackbar. The constructor lays out a
 * row of optional leading mark, text and optional buttons, then applyColors tints them, and does
 * so again when the palette changes. A press ends in the onClose function with a reason; the view
 * does not hide or delete itself but leaves that to whoever supplied the function. Parts that were
 * not asked for stay null, so code that touches them checks first.
 */
#include "SnackbarView.h"

#include "ClampedText.h"
#include "PaintedIcon.h"
#include "ProgressSpinner.h"
#include "TextStyles.h"
#include "ThemeColors.h"
#include "UiCommonLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>
#include <exception>

namespace quillet {

namespace {
// A floor for the whole bar, the row's vertical margins included.
constexpr int kMinimumBarHeight = 48;
constexpr int kCloseIconSize = 20;
constexpr qreal kFloatingRadius = 4;
} // namespace

SnackbarView::SnackbarView(Snackbar snackbar, std::function<void(SnackbarClosedReason)> onClose, QWidget *parent)
    : QWidget(parent), m_snackbar(std::move(snackbar)), m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("snackbar"));
    const bool trailingButtons = m_snackbar.action || m_snackbar.showCloseIcon;

    auto *row = new QHBoxLayout(this);
    // A button at the end narrows the right margin from 16 to 8; without one both sides have 16.
    row->setContentsMargins(16, 6, trailingButtons ? 8 : 16, 6);
    row->setSpacing(0);

    if (m_snackbar.leading == SnackbarLeading::spinner) {
        m_spinner = new ProgressSpinner(kSnackbarSpinnerSize, 2.0, this);
        m_spinner->setObjectName(QStringLiteral("snackbarSpinner"));
        row->addWidget(m_spinner, 0, Qt::AlignVCenter);
        row->addSpacing(kSnackbarLeadingGap);
    } else if (m_snackbar.leading == SnackbarLeading::errorIcon) {
        m_icon = new PaintedIcon(IconId::error, 24, this);
        m_icon->setObjectName(QStringLiteral("snackbarErrorIcon"));
        row->addWidget(m_icon, 0, Qt::AlignVCenter);
        row->addSpacing(kSnackbarLeadingGap);
    }

    m_text = new ClampedText(m_snackbar.text, this);
    m_text->setObjectName(QStringLiteral("snackbarText"));
    m_text->setFont(textstyle::bodyMedium(font()));
    m_text->setMaxLines(m_snackbar.maxLines);
    // The accessible name holds the whole text, whatever the line limit leaves visible.
    m_text->setAccessibleName(m_snackbar.text);
    // The only item with a stretch, so the text takes the spare width and pushes the buttons to
    // the right end.
    row->addWidget(m_text, 1, Qt::AlignVCenter);

    if (m_snackbar.action) {
        auto *action = new QToolButton(this);
        action->setObjectName(QStringLiteral("snackbarActionButton"));
        action->setText(m_snackbar.action->label);
        action->setAutoRaise(true);
        action->setFont(textstyle::labelLarge(font()));
        action->setCursor(Qt::PointingHandCursor);
        connect(action, &QToolButton::clicked, this, [this] { runAction(); });
        row->addSpacing(8);
        row->addWidget(action, 0, Qt::AlignVCenter);
        m_action = action;
    }
    if (m_snackbar.showCloseIcon) {
        auto *close = new QToolButton(this);
        close->setObjectName(QStringLiteral("snackbarCloseButton"));
        close->setAutoRaise(true);
        close->setIconSize(QSize(kCloseIconSize, kCloseIconSize));
        close->setAccessibleName(QCoreApplication::translate("Snackbar", "Close"));
        close->setToolTip(close->accessibleName());
        close->setCursor(Qt::PointingHandCursor);
        // Under SnackbarHost this call leads to showCurrent, which defers the view's deletion, so
        // the button outlives its own click.
        connect(close, &QToolButton::clicked, this, [this] {
            if (m_onClose) m_onClose(SnackbarClosedReason::dismiss);
        });
        row->addSpacing(4);
        row->addWidget(close, 0, Qt::AlignVCenter);
        m_close = close;
    }
    // Last, because it needs the text and whichever optional parts were made above.
    applyColors();
}

QColor SnackbarView::background() const {
    // A tone with a fixed background keeps it under any palette; the other tones take a scheme
    // colour.
    if (const auto fixed = fixedSnackbarBackground(m_snackbar.tone)) return QColor::fromRgba(*fixed);
    return schemeColor(m_snackbar.tone == SnackbarTone::failure ? SchemeRole::error : SchemeRole::inverseSurface,
                       palette());
}

QColor SnackbarView::foreground() const {
    return schemeColor(m_snackbar.tone == SnackbarTone::failure ? SchemeRole::errorContainer
                                                                : SchemeRole::onInverseSurface,
                       palette());
}

int SnackbarView::barHeightForWidth(int width) const {
    // The layout's height includes its margins. Content that needs 34 still gives 48, while
    // content that needs 72 gives 72. The host uses this before it sets the geometry, so the
    // result must depend on the width passed in and not on the current size.
    return std::max(kMinimumBarHeight, layout()->totalHeightForWidth(width));
}

void SnackbarView::applyColors() {
    const QColor text = foreground();
    m_text->setColor(text);
    if (m_spinner) m_spinner->setColor(text);
    if (m_icon) m_icon->setColor(text);
    // The icon is made in one given colour, so a new colour needs a new icon.
    if (m_close) qobject_cast<QToolButton *>(m_close)->setIcon(appIcon(IconId::close, text, kCloseIconSize));
    if (m_action) {
        QPalette buttonPalette = m_action->palette();
        // Only a plain bar sets its action apart with an accent; on other tones the action shares
        // the text's colour.
        const QColor accent =
            m_snackbar.tone == SnackbarTone::plain ? schemeColor(SchemeRole::inversePrimary, palette()) : text;
        // Both text roles are set, so the label has the accent whichever of the two the style
        // draws with. The rest of the button's palette is kept.
        buttonPalette.setColor(QPalette::ButtonText, accent);
        buttonPalette.setColor(QPalette::WindowText, accent);
        m_action->setPalette(buttonPalette);
    }
    update();
}

void SnackbarView::runAction() {
    if (!m_snackbar.action) return;
    // The handler first, then the bar closes: the handler may still read what it needs.
    const auto onClose = m_onClose;
    // Both functions are copied to locals, so nothing of this view is read once the handler has
    // run, even if the handler caused the bar to go away.
    const auto handler = m_snackbar.action->handler;
    if (handler) {
        // An exception must not pass through Qt's event handling; it is logged, and the bar still
        // closes below.
        try {
            handler();
        } catch (const std::exception &error) {
            qCWarning(uiCommonLog) << "A snackbar action failed:" << error.what();
        } catch (...) {
            qCWarning(uiCommonLog) << "A snackbar action failed";
        }
    }
    // The host's function closes by id, so if the handler closed this bar already the request
    // finds nothing, and a bar that came up meanwhile is untouched.
    if (onClose) onClose(SnackbarClosedReason::action);
}

void SnackbarView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_snackbar.behavior == SnackbarBehavior::floating) {
        QPainterPath shape;
        // The corners outside the curve are left unpainted, so what lies behind the bar shows
        // there.
        shape.addRoundedRect(QRectF(rect()), kFloatingRadius, kFloatingRadius);
        painter.fillPath(shape, background());
    } else {
        painter.fillRect(rect(), background());
    }
}

void SnackbarView::changeEvent(QEvent *event) {
    // applyColors sets a palette on the action button, not on this widget, so it does not bring
    // this event back here.
    if (event->type() == QEvent::PaletteChange) applyColors();
    QWidget::changeEvent(event);
}

} // namespace quillet
