/*
 * Builds the widget that shows an item's content: a scrollable text or link, a file's name, type
 * and size, or a picture. previewContentFor picks the class by item type, and each class derives
 * from PreviewFrame, which paints the card behind it. The compact flag given at construction sets
 * both the card's shape and its margins, and the layouts inside add those margins so that children
 * stay on the card. Pictures are loaded once in the constructor and then scaled again at each
 * paint. The free functions hold the choices about text, source and overlay apart from the
 * widgets.
 */
#include "PreviewContent.h"

#include "base/icons/AppIcon.h"
#include "clipboard/blurhash/BlurHash.h"
#include "clipboard/blurhash/BlurHashWorker.h"
#include "ui/browser/actions/ItemFileActions.h"
#include "ui/browser/list/ClipColors.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/TextStyles.h"
#include "ui/common/ThemeColors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <cmath>

namespace quillet {

namespace {

constexpr qreal kCornerRadius = 12;
constexpr qreal kCompactCardRadius = 12;
// Inside the card, the room left for the actions bar below a text.
constexpr int kActionsBarRoom = 95;

// The compact card has no bottom margin, and the wide one fills its widget completely.
QMargins frameMargins(bool compact) { return compact ? QMargins(16, 16, 16, 0) : QMargins(); }

// Used for the card and also for clipping the picture, so both have the same outline.
QPainterPath shapeOf(const QRectF &r, bool compact) {
    QPainterPath path;
    if (compact) {
        path.addRoundedRect(r, kCompactCardRadius, kCompactCardRadius);
        return path;
    }
    // Left corners rounded, right ones square.
    const qreal d = 2 * kCornerRadius;
    path.moveTo(r.right(), r.top());
    path.lineTo(r.left() + kCornerRadius, r.top());
    // Qt counts angles anticlockwise from three o'clock: this arc starts at the top (90) and
    // sweeps 90 degrees to the left side. The second arc goes on from 180 to the bottom.
    path.arcTo(QRectF(r.left(), r.top(), d, d), 90, 90);
    path.lineTo(r.left(), r.bottom() - kCornerRadius);
    path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 180, 90);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

// Adds the frame's margins to the caller's. For a compact text that makes 16 + 16 = 32 on the
// left, and 0 + 95 = 95 at the bottom.
QVBoxLayout *cardLayout(PreviewFrame *frame, const QMargins &inner) {
    auto *layout = new QVBoxLayout(frame);
    const QMargins outer = frameMargins(frame->isCompact());
    layout->setContentsMargins(outer + inner);
    layout->setSpacing(0);
    return layout;
}

QPushButton *makeOpenButton(QWidget *parent, std::function<void()> onOpen) {
    auto *button = new QPushButton(QCoreApplication::translate("PreviewContent", "Open"), parent);
    button->setObjectName(QStringLiteral("openButton"));
    // With the parent as context, the connection ends when the parent is destroyed. An empty
    // callback makes the click do nothing.
    QObject::connect(button, &QPushButton::clicked, parent, [onOpen = std::move(onOpen)] {
        if (onOpen) onOpen();
    });
    return button;
}

} // namespace

// ---- frame -------------------------------------------------------------------------------

PreviewFrame::PreviewFrame(bool compact, QWidget *parent) : QWidget(parent), m_compact(compact) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PreviewFrame::setFillColor(const QColor &color) {
    m_fill = color;
    update();
}

// An invalid m_fill means no colour was set. The theme's colour is then looked up at each call, so
// it follows a palette change.
QColor PreviewFrame::fillColor() const {
    return m_fill.isValid() ? m_fill : schemeColor(SchemeRole::surfaceContainerHigh, palette());
}

QRect PreviewFrame::cardRect() const { return rect().marginsRemoved(frameMargins(m_compact)); }

QPainterPath PreviewFrame::cardShape() const { return shapeOf(QRectF(cardRect()), m_compact); }

void PreviewFrame::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(cardShape(), fillColor());
}

QString nothingHereText() { return QCoreApplication::translate("PreviewContent", "Nothing Here"); }

// ---- text and link -----------------------------------------------------------------------

TextPreview::TextPreview(const ClipboardItem &item, bool compact, QWidget *parent) : PreviewFrame(compact, parent) {
    const Opt<QColor> color = parseColorClip(item);
    // The pointer refers to the local `color`, which is enough because build() reads it during the
    // call and does not keep it.
    build(item.text ? *item.text : nothingHereText(), color ? &*color : nullptr);
}

TextPreview::TextPreview(const QString &text, bool compact, QWidget *parent) : PreviewFrame(compact, parent) {
    build(text, nullptr);
}

// Shared by both constructors. The passed colour may be null, in which case the card and the text
// keep their theme colours.
void TextPreview::build(const QString &text, const QColor *color) {
    setObjectName(QStringLiteral("TextPreview"));
    QVBoxLayout *layout = cardLayout(this, QMargins(16, 16, 16, kActionsBarRoom));
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card shows through the scroll view.
    QPalette clear = m_scroll->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    clear.setColor(QPalette::Window, Qt::transparent);
    m_scroll->setPalette(clear);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Created without a parent; adding it to the layout of `body` below makes `body` its owner,
    // and the scroll view in turn takes over `body`.
    m_text = plainLabel(text, nullptr);
    m_text->setObjectName(QStringLiteral("previewText"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    // Keyboard selection is enabled as well as mouse selection, so the text can be marked without
    // a pointer.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFont(textstyle::bodyLarge(font()));
    m_text->setAutoFillBackground(false);
    if (color) {
        setFillColor(*color);
        QPalette palette = m_text->palette();
        // A translucent colour shows mixed with the page under it; the text must read on that.
        palette.setColor(QPalette::WindowText, contrastTextColor(shownOver(*color, palette.color(QPalette::Window))));
        m_text->setPalette(palette);
    }
    // The text wraps at the view's width: the label takes the width it is given, and its
    // box asks for the height that width needs.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    m_text->setSizePolicy(policy);
    // Not the height a narrow label would need: the box asks for its height at its width.
    m_text->setMinimumSize(1, 1);
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_text);
    m_scroll->setWidget(body);
    // The scroll view fills what it is given; the card shows through.
    body->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
}

UrlPreview::UrlPreview(const ClipboardItem &item, bool compact, QWidget *parent)
    : TextPreview(item.url ? *item.url : nothingHereText(), compact, parent) {
    // Runs after build() has set the name "TextPreview", and so replaces it.
    setObjectName(QStringLiteral("UrlPreview"));
}

// ---- file --------------------------------------------------------------------------------

QString formatFileSize(qint64 bytes) {
    // The units as the language writes them ("Ko", "Mo" in French).
    static const char *suffixes[] = {
        QT_TRANSLATE_NOOP("FileSize", "B"),  QT_TRANSLATE_NOOP("FileSize", "KB"), QT_TRANSLATE_NOOP("FileSize", "MB"),
        QT_TRANSLATE_NOOP("FileSize", "GB"), QT_TRANSLATE_NOOP("FileSize", "TB"), QT_TRANSLATE_NOOP("FileSize", "PB"),
        QT_TRANSLATE_NOOP("FileSize", "EB"), QT_TRANSLATE_NOOP("FileSize", "ZB"), QT_TRANSLATE_NOOP("FileSize", "YB")};
    // The index of the last suffix. It stops the loop below, so `unit` cannot run past the end of
    // the table.
    constexpr int kLastUnit = 8;
    if (bytes < 1024)
        return QString::number(std::max<qint64>(bytes, 0)) + QLatin1Char(' ') +
               QCoreApplication::translate("FileSize", suffixes[0]);
    int unit = 0;
    // Held as a double so that the divisions keep the fraction: 1536 bytes become 1.5.
    double value = double(bytes);
    // 1048575 bytes are "1.0 MB", not "1024.0 KB": the unit is chosen after the rounding.
    while (unit < kLastUnit && std::round(value * 10) >= 1024 * 10) {
        // For 1048575 the first division gives 1023.999. Ten times that rounds to 10240, which
        // still reaches the limit, so a second division follows and the result is 1.0 with the
        // unit MB.
        value /= 1024;
        ++unit;
    }
    return QString::number(value, 'f', 1) + QLatin1Char(' ') + QCoreApplication::translate("FileSize", suffixes[unit]);
}

// A missing name becomes an empty string, while a missing type or size stays unset, so that
// FilePreview creates no label for it. A type of "text/plain" is shown as "(text/plain)".
FilePreviewLines filePreviewLines(const ClipboardItem &item) {
    FilePreviewLines lines;
    lines.name = item.fileName.value_or(QString());
    if (item.fileMimeType) lines.mimeType = QStringLiteral("(") + *item.fileMimeType + QStringLiteral(")");
    if (item.fileSize) lines.size = formatFileSize(*item.fileSize);
    return lines;
}

// The stretches at both ends of the layout keep the lines and the button together in the middle of
// the card's height. Labels are created just for the lines that exist, so mimeLabel() and
// sizeLabel() can return null.
FilePreview::FilePreview(const ClipboardItem &item, bool compact, std::function<void()> onOpen, QWidget *parent)
    : PreviewFrame(compact, parent) {
    setObjectName(QStringLiteral("FilePreview"));
    QVBoxLayout *layout = cardLayout(this, QMargins(16, 16, 16, 16));
    layout->addStretch(1);
    const FilePreviewLines lines = filePreviewLines(item);
    const QColor muted = palette().color(QPalette::PlaceholderText);
    // A long name or type is cut in the middle to the card's width instead of widening it.
    const auto line = [&](const QString &text, const QFont &font) {
        auto *label = new MiddleElidedLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, muted);
        label->setPalette(p);
        layout->addWidget(label);
        return label;
    };
    m_name = line(lines.name, textstyle::titleMedium(font()));
    m_name->setObjectName(QStringLiteral("fileName"));
    QFont small = font();
    small.setPixelSize(12);
    if (lines.mimeType) m_mime = line(*lines.mimeType, textstyle::labelLarge(small));
    QFont smaller = font();
    smaller.setPixelSize(11);
    if (lines.size) m_size = line(*lines.size, smaller);
    // For a file that is not on this device m_open stays null, and openButton() returns that.
    if (isAvailableLocally(item)) {
        layout->addSpacing(12);
        m_open = makeOpenButton(this, std::move(onOpen));
        layout->addWidget(m_open, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
}

// ---- media -------------------------------------------------------------------------------

namespace {

// The hash decoded as the blur-hash worker's "decode" does; a null image when it is bad.
QImage decodeHashNow(const QString &hash) {
    // The hash comes with the item and may be malformed. Turning an exception into a null image
    // lets callers test one thing, isNull().
    try {
        return decodeBlurHash(hash, kBlurHashPlaceholderWidth, kBlurHashPlaceholderHeight);
    } catch (...) {
        return QImage();
    }
}

} // namespace

// A set local path wins over the blur hash. The hash is decoded here just to see whether it works,
// so a bad one falls back to the asset; the constructor decodes it again for drawing.
// "image/svg+xml" contains "svg" and is drawn as a vector.
MediaSource mediaSourceFor(const ClipboardItem &item) {
    if (!item.localPath) {
        if (item.imgBlurHash && !decodeHashNow(*item.imgBlurHash).isNull()) return MediaSource::blurHash;
        return MediaSource::blurredAsset;
    }
    if (item.fileMimeType && item.fileMimeType->contains(QLatin1String("svg"))) return MediaSource::vector;
    return MediaSource::file;
}

// Goes by the start of the MIME type. "video/mp4" gives the open button when the file is on this
// device and the video icon otherwise. An item without a MIME type gets no overlay.
MediaOverlay mediaOverlayFor(const ClipboardItem &item) {
    const QString mime = item.fileMimeType.value_or(QString());
    if (mime.startsWith(QLatin1String("image"))) return MediaOverlay::imageIcon;
    if (mime.startsWith(QLatin1String("video")))
        return isAvailableLocally(item) ? MediaOverlay::openButton : MediaOverlay::videoIcon;
    if (mime.startsWith(QLatin1String("audio"))) return MediaOverlay::audioIcon;
    return MediaOverlay::none;
}

MediaPreview::MediaPreview(const ClipboardItem &item, bool compact, std::function<void()> onOpen, QWidget *parent)
    : PreviewFrame(compact, parent), m_source(MediaSource::blurredAsset), m_overlay(mediaOverlayFor(item)) {
    setObjectName(QStringLiteral("MediaPreview"));
    m_source = mediaSourceFor(item);
    if (m_source == MediaSource::file) {
        QImageReader reader(*item.localPath);
        // Applies the orientation stored in the file, so a photo taken with a turned camera
        // appears upright.
        reader.setAutoTransform(true);
        // A file that cannot be read gives a null image; paintPicture then draws no picture, just
        // the overlay icon if there is one.
        m_image = reader.read();
    } else if (m_source == MediaSource::vector) {
        m_svg = std::make_unique<QSvgRenderer>(*item.localPath);
        // Without a valid renderer paintPicture falls back to m_image, which is null for this
        // source, so the picture area stays empty.
        if (!m_svg->isValid()) m_svg.reset();
    } else if (m_source == MediaSource::blurHash) {
        m_image = decodeHashNow(*item.imgBlurHash);
    }
    if (m_source == MediaSource::blurredAsset) m_image = QImage(QStringLiteral(":/assets/images/blurred.png"));

    auto *layout = cardLayout(this, QMargins());
    auto *picture = new QWidget(this);
    picture->setObjectName(QStringLiteral("mediaPicture"));
    // The picture is a plain QWidget without a class of its own; its paint events are caught by
    // eventFilter and drawn by paintPicture.
    picture->installEventFilter(this);
    layout->addWidget(picture);
    if (m_overlay == MediaOverlay::openButton) {
        // The button is a child of the picture, so it is painted after it and lies on top. The
        // filter is not installed on the button, which therefore paints itself.
        auto *centre = new QVBoxLayout(picture);
        m_open = makeOpenButton(picture, std::move(onOpen));
        centre->addWidget(m_open, 0, Qt::AlignCenter);
    }
}

// Defined here, where QSvgRenderer is a complete type. The header just declares that class, and
// the unique_ptr needs the full type to delete it.
MediaPreview::~MediaPreview() = default;

bool MediaPreview::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint) {
        paintPicture(static_cast<QWidget *>(watched));
        // True ends the handling of the event, so the widget's own paint code does not run after
        // ours.
        return true;
    }
    return PreviewFrame::eventFilter(watched, event);
}

void MediaPreview::paintPicture(QWidget *on) {
    QPainter painter(on);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(on->rect());
    // The layout gives the picture exactly the card's rectangle, so the same shape cuts the
    // picture at the card's rounded corners.
    painter.setClipPath(shapeOf(area, isCompact()));
    // The vector's own size or the image's pixel size. Either may be empty, and the check below
    // then avoids a division by zero.
    QSizeF natural = m_svg ? QSizeF(m_svg->defaultSize()) : QSizeF(m_image.size());
    if (!natural.isEmpty()) {
        // The smaller ratio makes the whole picture fit. In an area of 200 x 200, a picture of 400
        // x 200 gets min(0.5, 1) = 0.5 and is shown as 200 x 100. Small pictures are enlarged the
        // same way: 100 x 100 gets the factor 2.
        const qreal scale = std::min(area.width() / natural.width(), area.height() / natural.height());
        const QSizeF shown = natural * scale;
        const QRectF target(area.center().x() - shown.width() / 2, area.center().y() - shown.height() / 2,
                            shown.width(), shown.height());
        if (m_svg)
            m_svg->render(&painter, target);
        else
            painter.drawImage(target, m_image);
    }
    if (m_overlay == MediaOverlay::imageIcon || m_overlay == MediaOverlay::videoIcon ||
        m_overlay == MediaOverlay::audioIcon) {
        // Near the top-left corner (98 % of the way towards it).
        const qreal size = 24;
        // The icon's offset is 1 % of the free space: in an area 424 wide it starts 0.01 * (424 -
        // 24) = 4 pixels from the left.
        const QPointF corner(area.left() + 0.01 * (area.width() - size), area.top() + 0.01 * (area.height() - size));
        const IconId icon = m_overlay == MediaOverlay::imageIcon   ? IconId::media
                            : m_overlay == MediaOverlay::videoIcon ? IconId::video
                                                                   : IconId::audio;
        paintAppIcon(painter, icon, QRectF(corner, QSizeF(size, size)), Qt::white);
    }
}

// The new widget has no parent, so the caller must place it in a layout or otherwise take
// ownership.
QWidget *previewContentFor(const ClipboardItem &item, bool compact, PreviewCallbacks callbacks) {
    switch (item.type) {
    case ClipItemType::text:
        return new TextPreview(item, compact);
    case ClipItemType::url:
        return new UrlPreview(item, compact);
    case ClipItemType::file:
        return new FilePreview(item, compact, callbacks.openItem);
    case ClipItemType::media:
        return new MediaPreview(item, compact, callbacks.openItem);
    }
    // Reached for a type value outside the enum, which is shown as text.
    return new TextPreview(item, compact);
}

} // namespace quillet
