/*
 * Builds the sign-in page as one scrolling column and puts it into the auth frame, which handles
 * the picture and the reactions to auth state. The page itself only forwards choices: local mode
 * goes to the auth holder, the e-mail form works on its own holder, and the consent links open web
 * pages. The constructor creates the widgets without their translated texts, then retranslate and
 * updateLayoutForWidth complete them; both run again on a language change and on a resize.
 */
#include "LoginPage.h"

#include "AuthPageLayout.h"
#include "EmailAuthForm.h"
#include "cloud/auth/AuthHolder.h"
#include "ui/common/TextStyles.h"
#include "ui/common/WebLinks.h"

#include "ui/common/LanguageDropdown.h"
#include "ui/common/PlainLabel.h"
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillet {

namespace {
// A picture that failed to load is returned as it is, because scaling a null pixmap makes Qt log a
// warning. The label then simply stays empty.
QPixmap catPicture(int height) {
    const QPixmap picture(QStringLiteral(":/assets/images/cat_peek_usd.png"));
    return picture.isNull() ? picture : picture.scaledToHeight(height, Qt::SmoothTransformation);
}
} // namespace

LoginPage::LoginPage(std::shared_ptr<AuthHolder> auth, std::shared_ptr<EmailAuthFormHolder> form,
                     std::shared_ptr<AppConfigHolder> config, QWidget *parent)
    : QWidget(parent), m_auth(std::move(auth)) {
    setObjectName(QStringLiteral("LoginPage"));
    // Widgets created without a parent here get one when they are added to a layout or set on the
    // scroll area, so the page ends up owning all of them.
    auto *scroll = new QScrollArea;
    // Lets the column grow to the width of the viewport; without it the content would stay at its
    // own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A scroll area accepts the focus by default and would be an extra Tab stop before the first
    // button.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    auto *inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(0);

    // The large picture sits in the room that the column's top margin of 180 leaves.
    m_widePicture = new QLabel;
    m_widePicture->setPixmap(catPicture(140));
    m_widePicture->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    // The height is fixed, so the room above the title stays 180 even when updateLayoutForWidth
    // empties the picture. The picture is 140 high and aligned to the bottom, which leaves 40
    // above it.
    m_widePicture->setFixedHeight(180);
    column->addWidget(m_widePicture);

    m_title = plainLabel();
    m_title->setProperty("textStyle", "headline");
    m_title->setFont(textstyle::headlineSmall(m_title->font()));
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    column->addSpacing(12);
    m_tagLine = plainLabel();
    m_tagLine->setAlignment(Qt::AlignCenter);
    m_tagLine->setWordWrap(true);
    column->addWidget(m_tagLine);
    column->addSpacing(24);

    m_localMode = new QPushButton;
    m_localMode->setObjectName(QStringLiteral("useLocally"));
    m_localMode->setProperty("buttonStyle", "filled");
    m_localMode->setCursor(Qt::PointingHandCursor);
    connect(m_localMode, &QPushButton::clicked, this, [this] { m_auth->continueWithoutAccount(); });
    column->addWidget(m_localMode, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    m_divider = plainLabel(QStringLiteral("· · ─────── ·𖥸· ─────── · ·"));
    m_divider->setAlignment(Qt::AlignCenter);
    column->addWidget(m_divider);
    column->addSpacing(10);

    // The form holder is moved on to the form; the page keeps no reference to it.
    auto *emailForm = new EmailAuthForm(std::move(form));
    emailForm->setFixedWidth(350);
    column->addWidget(emailForm, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    // Without a settings holder there is no drop-down, and its spacing is left out too.
    if (config) {
        column->addWidget(new LanguageDropdown(std::move(config)), 0, Qt::AlignHCenter);
        column->addSpacing(10);
    }

    m_consent = new QLabel;
    m_consent->setObjectName(QStringLiteral("consent"));
    m_consent->setAlignment(Qt::AlignCenter);
    m_consent->setWordWrap(true);
    m_consent->setTextFormat(Qt::RichText);
    m_consent->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The link targets are plain keys set in retranslate, not addresses. External opening is not
    // switched on for the label, so a click arrives here, and an unknown key does nothing.
    connect(m_consent, &QLabel::linkActivated, this, [](const QString &link) {
        if (link == QLatin1String("privacy"))
            openPrivacyPage();
        else if (link == QLatin1String("terms"))
            openTermsPage();
    });
    column->addWidget(m_consent);

    m_compactPicture = new QLabel;
    m_compactPicture->setPixmap(catPicture(50));
    m_compactPicture->setAlignment(Qt::AlignCenter);
    column->addWidget(m_compactPicture);
    // Takes up the spare height, so that the rows stay together at the top of a tall window.
    column->addStretch(1);

    scroll->setWidget(inner);
    auto *frameContent = new QWidget;
    auto *frameColumn = new QVBoxLayout(frameContent);
    frameColumn->setContentsMargins(0, 0, 0, 0);
    frameColumn->addWidget(scroll);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AuthPageLayout(m_auth, frameContent));

    // Both calls write to the labels created above, so they have to come after all of them.
    retranslate();
    updateLayoutForWidth();
}

void LoginPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void LoginPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    updateLayoutForWidth();
}

void LoginPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The first choice of the page has the focus, so Space picks the local mode.
    QWidget *focused = window()->focusWidget();
    // The focus is taken only when it is outside the page, so showing the page again leaves the
    // user in the field they were typing in.
    if (!focused || !isAncestorOf(focused)) m_localMode->setFocus(Qt::OtherFocusReason);
}

void LoginPage::updateLayoutForWidth() {
    // The frame fills the page without margins, so testing the page's own size gives the same
    // answer as the frame's test.
    const bool compact = AuthPageLayout::isCompact(size());
    // The wide picture is emptied rather than hidden, because its label has to keep its height as
    // the top margin. The compact one is hidden and gives up its room.
    m_widePicture->setPixmap(compact ? QPixmap() : catPicture(140));
    m_compactPicture->setVisible(compact);
}

void LoginPage::retranslate() {
    m_title->setText(tr("Quillet Clipboard"));
    m_tagLine->setText(tr("One Clipboard, Limitless Posibility"));
    m_localMode->setText(tr("Use Locally"));
    m_localMode->setToolTip(tr("No syncing. All data stays on your device."));
    // The text is escaped because it ends up in rich text: a translation with "&" becomes "&amp;"
    // and is shown as written.
    const auto link = [](const char *target, const QString &text) {
        return QStringLiteral("<a href=\"%1\" style=\"text-decoration: underline\">%2</a>")
            .arg(QLatin1String(target), text.toHtmlEscaped());
    };
    //: %1 is the link "Privacy policies", %2 the link "Terms of Service".
    const QString sentence = tr("By continuing you agree to the following %1 and %2.").toHtmlEscaped();
    // The sentence was escaped before the links go in, as escaping the result would show the tags
    // as text; the place markers pass through escaping unchanged. Both links are filled in by one
    // arg call, so a marker inside the first text would not be replaced by the second.
    m_consent->setText(sentence.arg(link("privacy", tr("Privacy policies")), link("terms", tr("Terms of Service"))));
}

} // namespace quillet
