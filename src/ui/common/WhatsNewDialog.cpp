/*
 * Fills two scrolling columns, features and links, from fixed lists of rows and sizes the dialog
 * to the window around it. Sizing takes one path: showing the dialog or resizing its window calls
 * followWindow, which takes off the margins and passes the rest to setRoom, and layoutWhatsNew
 * decides the box and whether the feature column fits. The window is known only once the dialog is
 * shown, so the constructor starts from the full box.
 */
#include "WhatsNewDialog.h"

#include "DialogHost.h"
#include "PaintedIcon.h"
#include "PlainLabel.h"
#include "TextStyles.h"
#include "ThemeColors.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillet {

namespace {

// Both the largest size of the dialog and the least room in which the feature column is shown.
constexpr QSize kBox(800, 550);

QLabel *wrappedLabel(const QString &text, QFont font) {
    QLabel *label = plainLabel(text);
    label->setWordWrap(true);
    label->setFont(font);
    return label;
}

QFrame *divider(QFrame::Shape shape) {
    auto *line = new QFrame;
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is drawn in the foreground role's colour; naming a role instead of a
    // fixed colour lets the divider follow the palette.
    line->setForegroundRole(QPalette::Mid);
    return line;
}

// The row's content: icon, title over description, and at a link's end the open icon.
void fillRow(QWidget *row, const WhatsNewRow &entry) {
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(16);
    layout->addWidget(new PaintedIcon(entry.icon, 24), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = wrappedLabel(entry.title, textstyle::bodyLarge(row->font()));
    title->setObjectName(QStringLiteral("rowTitle"));
    texts->addWidget(title);
    auto *description = wrappedLabel(entry.description, textstyle::bodyMedium(row->font()));
    description->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(description);
    layout->addLayout(texts, 1);
    if (entry.link) layout->addWidget(new PaintedIcon(IconId::openInBrowser, 20), 0, Qt::AlignVCenter);
    // Lets clicks on the texts through to the row, which for a link row is the button itself. It
    // must come after addLayout: until then the text column has no parent widget and its labels
    // are not yet children of the row.
    for (QLabel *label : row->findChildren<QLabel *>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A link row: a button with rounded corners (12) that shows a tint under the pointer.
class LinkRow : public QAbstractButton {
public:
    explicit LinkRow(const WhatsNewRow &entry) {
        setObjectName(QStringLiteral("whatsNewLink"));
        // Not painted, since paintEvent draws only the tint; it gives the button a name for
        // accessibility tools.
        setText(entry.title);
        setCursor(Qt::PointingHandCursor);
        fillRow(this, entry);
        // Makes Qt repaint the row when the pointer enters or leaves, which paintEvent depends on
        // because it reads underMouse.
        setAttribute(Qt::WA_Hover);
    }
    // The button's size is that of the layout fillRow has put on it, so fillRow must have run
    // first.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent *) override {
        // Keyboard focus shows the same tint as the pointer; a disabled row never shows it.
        if (!isEnabled() || !(underMouse() || hasFocus())) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        QColor tint = schemeColor(ColorRole::onSurface, palette());
        // Eight per cent of the text colour, thin enough to keep the row's texts readable, and
        // right for light and dark themes as the role changes with them.
        tint.setAlphaF(0.08);
        painter.fillPath(path, tint);
    }
};

// Returns the column and hands back in `rows` the layout to add rows to, which already holds the
// heading. The layout belongs to the scrolled widget and so lives as long as the column does.
QWidget *columnOf(const QString &heading, QVBoxLayout *&rows) {
    auto *column = new QWidget;
    auto *outer = new QVBoxLayout(column);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    // The content takes the width of the viewport, so long texts wrap; with the horizontal bar off
    // they could not be scrolled to sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto *inner = new QWidget;
    inner->setAutoFillBackground(false);
    rows = new QVBoxLayout(inner);
    rows->setContentsMargins(8, 16, 8, 16);
    rows->setSpacing(0);
    auto *title = wrappedLabel(heading, textstyle::headlineSmall(column->font()));
    title->setAlignment(Qt::AlignCenter);
    title->setProperty("textStyle", "headline");
    rows->addWidget(title);
    rows->addSpacing(8);
    // QScrollArea needs the widget's layout to be in place before this call; rows may still be
    // added to that layout later.
    scroll->setWidget(inner);
    outer->addWidget(scroll);
    return column;
}

} // namespace

QList<WhatsNewRow> whatsNewFeatures() {
    return {
        {IconId::sync, QCoreApplication::translate("WhatsNew", "Smart Cross-Platform Clipboard"),
         QCoreApplication::translate(
             "WhatsNew",
             "Seamlessly sync your clipboard content across all your devices. Whether it's text, images, or files, "
             "access your clipboard history wherever you go."),
         std::nullopt},
        {IconId::search, QCoreApplication::translate("WhatsNew", "Unlimited History with Instant Search"),
         QCoreApplication::translate(
             "WhatsNew",
             "Never lose your copied items again. Our unlimited history feature ensures you can instantly search and "
             "retrieve any past clipboard item."),
         std::nullopt},
        {IconId::paste, QCoreApplication::translate("WhatsNew", "Smart Paste"),
         QCoreApplication::translate(
             "WhatsNew",
             "Paste intelligently with context-aware suggestions. Save time by quickly accessing the right content "
             "for your current task."),
         std::nullopt},
        {IconId::collections, QCoreApplication::translate("WhatsNew", "Collections"),
         QCoreApplication::translate(
             "WhatsNew",
             "Organize your clipboard items into collections for easy access and management. Perfect for projects, "
             "research, and more."),
         std::nullopt},
    };
}

// The order here is the order of the rows and of linkRows(). Each entry must carry a link, because
// the dialog's constructor dereferences it unchecked. A trailing `true` sets dividerAfter.
QList<WhatsNewRow> whatsNewLinks() {
    return {
        {IconId::book, QCoreApplication::translate("WhatsNew", "How to Use"),
         QCoreApplication::translate("WhatsNew", "How to use Quillet? Read our documentation to get started."),
         kDocumentationLink},
        {IconId::media, QCoreApplication::translate("WhatsNew", "Video Tutorials"),
         QCoreApplication::translate(
             "WhatsNew", "Learn how to make the most out of Quillet with our step-by-step video tutorials."),
         kVideoTutorialsLink, true},
        {IconId::share, QCoreApplication::translate("WhatsNew", "Share Your Feedback"),
         QCoreApplication::translate(
             "WhatsNew",
             "We value your thoughts!, Whether it’s a suggestion, a bug report, or just to say hello, your input is "
             "invaluable to us."),
         kFeedbackFormLink, true},
        {IconId::chat, QCoreApplication::translate("WhatsNew", "Join Our Discord Community"),
         QCoreApplication::translate("WhatsNew",
                                     "Connect with other users, share ideas, get updates, and chat directly with us."),
         kChatCommunityLink},
        {IconId::collections, QCoreApplication::translate("WhatsNew", "Join Our Google Group"),
         QCoreApplication::translate("WhatsNew", "Stay informed and collaborate with fellow users in our Google Group"),
         kCommunityGroupLink},
    };
}

WhatsNewLayout layoutWhatsNew(QSize room) {
    WhatsNewLayout layout;
    // A room of 600 x 700 gives a box of 600 x 550. Negative sides, which a window smaller than
    // its two margins produces, are raised to 0 first.
    layout.box = kBox.boundedTo(room.expandedTo(QSize(0, 0)));
    // Judged by the room in both directions: 900 x 500 is wide enough but too low, so the features
    // are hidden there too.
    layout.featuresShown = room.width() >= kBox.width() && room.height() >= kBox.height();
    return layout;
}

WhatsNewDialog::WhatsNewDialog(QWidget *parent) : DialogFrame(parent) {
    setObjectName(QStringLiteral("WhatsNewDialog"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(0);

    QVBoxLayout *features = nullptr;
    m_features = columnOf(QCoreApplication::translate("WhatsNew", "What's New?"), features);
    m_features->setObjectName(QStringLiteral("whatsNewFeatures"));
    for (const WhatsNewRow &entry : whatsNewFeatures()) {
        auto *rowWidget = new QWidget;
        fillRow(rowWidget, entry);
        features->addWidget(rowWidget);
    }
    // Takes up the spare height, so that the rows stay together at the top.
    features->addStretch(1);
    // Both columns have stretch 1 and share the width equally; when this one is hidden the links
    // get all of it.
    row->addWidget(m_features, 1);
    m_divider = divider(QFrame::VLine);
    row->addWidget(m_divider);

    QVBoxLayout *links = nullptr;
    m_links = columnOf(QCoreApplication::translate("WhatsNew", "Get Started"), links);
    m_links->setObjectName(QStringLiteral("whatsNewLinks"));
    for (const WhatsNewRow &entry : whatsNewLinks()) {
        auto *link = new LinkRow(entry);
        // A page the deployment does not name cannot be opened: the row says so by being off.
        link->setEnabled(!helpLinkAddress(*entry.link).isEmpty());
        // A copy for the lambda, as the list the entry belongs to is gone after the loop.
        const HelpLink target = *entry.link;
        connect(link, &QAbstractButton::clicked, this, [target] { openHelpLink(target); });
        m_linkRows << link;
        links->addWidget(link);
        if (entry.dividerAfter) links->addWidget(divider(QFrame::HLine));
    }
    links->addStretch(1);
    row->addWidget(m_links, 1);
    // Gives the dialog a definite size before it is first shown; showEvent then fits it to the
    // real window.
    setRoom(kBox);
}

void WhatsNewDialog::setRoom(QSize room) {
    const WhatsNewLayout layout = layoutWhatsNew(room);
    // The divider goes with the features, or it would stand alone at the left edge.
    m_features->setVisible(layout.featuresShown);
    m_divider->setVisible(layout.featuresShown);
    setFixedSize(layout.box);
}

// isVisible would also be false while the dialog itself is not on screen; isHidden asks only about
// the column's own state.
bool WhatsNewDialog::isFeatureColumnShown() const { return !m_features->isHidden(); }

void WhatsNewDialog::followWindow() {
    // Null before the first show and again once the window has been destroyed.
    if (!m_window) return;
    // A window of 828 x 578 leaves exactly 800 x 550, the smallest that shows the features; at a
    // width of 827 they are hidden.
    setRoom(m_window->size() - QSize(2 * kWindowMargin, 2 * kWindowMargin));
}

void WhatsNewDialog::showEvent(QShowEvent *event) {
    DialogFrame::showEvent(event);
    // Showing the dialog again in the same window changes nothing here; in another window the
    // filter moves along, so that the old one no longer sets the size.
    if (window() != m_window) {
        if (m_window) m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
    followWindow();
}

bool WhatsNewDialog::eventFilter(QObject *watched, QEvent *event) {
    // A widget already has its new size when its resize event is sent, so followWindow reads the
    // right one.
    if (watched == m_window && event->type() == QEvent::Resize) followWindow();
    // The event is observed and not consumed: the base class decides, and the window still gets
    // its resize.
    return DialogFrame::eventFilter(watched, event);
}

QCoro::Task<void> showWhatsNewDialog(QWidget *context) {
    DialogHost *host = DialogHost::forWindow(context);
    if (!host) co_return;
    auto *dialog = new WhatsNewDialog;
    DialogOptions options;
    // Must be the same margin that followWindow subtracts, or the dialog's size and the space the
    // host leaves around it would disagree.
    options.insetPadding = QMargins(WhatsNewDialog::kWindowMargin, WhatsNewDialog::kWindowMargin,
                                    WhatsNewDialog::kWindowMargin, WhatsNewDialog::kWindowMargin);
    // Awaited so that the caller's task ends with the dialog; `dialog` is not used after this
    // point, when it may no longer exist.
    co_await host->exec(dialog, options);
}

} // namespace quillet
