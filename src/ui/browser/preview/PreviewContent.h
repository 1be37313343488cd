#pragma once

#include "model/ClipboardItem.h"
#include "ui/common/PlainLabel.h"
#include <QPainterPath>

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QSvgRenderer;

namespace quillet {

// The card every preview content lies on: in the wide layout its left corners are rounded
// (12) and it has no margin; in the compact layout it has the default card shape and a
// margin of 16 left, top and right.
class PreviewFrame : public QWidget {
public:
    explicit PreviewFrame(bool compact, QWidget *parent = nullptr);

    bool isCompact() const { return m_compact; }
    // The card's own colour instead of the theme's.
    void setFillColor(const QColor &color);
    QColor fillColor() const;
    // The card's shape inside this widget.
    QPainterPath cardShape() const;
    QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_compact;
    QColor m_fill;
};

// "Nothing Here": the text shown for an item without its text or link.
QString nothingHereText();

// A text or a link, selectable, in a scroll view that leaves room for the actions bar at the
// bottom. A colour text lies on its own colour, in the colour that reads on it.
class TextPreview : public PreviewFrame {
public:
    TextPreview(const ClipboardItem &item, bool compact, QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_text; }
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    // For UrlPreview: the shown text, without colour.
    TextPreview(const QString &text, bool compact, QWidget *parent);

private:
    void build(const QString &text, const QColor *color);

    QLabel *m_text = nullptr;
    QScrollArea *m_scroll = nullptr;
};

class UrlPreview : public TextPreview {
public:
    UrlPreview(const ClipboardItem &item, bool compact, QWidget *parent = nullptr);
};

// The lines a file preview shows: the whole name (the view cuts it in the middle to its
// width), the MIME type in brackets and the size, each only when the item has it.
struct FilePreviewLines {
    QString name;
    Opt<QString> mimeType;
    Opt<QString> size;
};
FilePreviewLines filePreviewLines(const ClipboardItem &item);

// A file's size: whole bytes below 1 KB ("22 B"), then the largest unit of 1024 steps that
// keeps the number below 1024, with one decimal ("1.5 KB", "22.0 MB").
QString formatFileSize(qint64 bytes);

// The name, type and size of a file, and "Open" when the file is on this device.
class FilePreview : public PreviewFrame {
public:
    FilePreview(const ClipboardItem &item, bool compact, std::function<void()> onOpen, QWidget *parent = nullptr);

    MiddleElidedLabel *nameLabel() const { return m_name; }
    QLabel *mimeLabel() const { return m_mime; }
    QLabel *sizeLabel() const { return m_size; }
    QPushButton *openButton() const { return m_open; }

private:
    MiddleElidedLabel *m_name;
    QLabel *m_mime = nullptr;
    QLabel *m_size = nullptr;
    QPushButton *m_open = nullptr;
};

// What a media preview draws its picture from.
enum class MediaSource { file, vector, blurHash, blurredAsset };
// What lies over the picture: an icon in the top-left corner, or a centred "Open".
enum class MediaOverlay { none, imageIcon, videoIcon, audioIcon, openButton };

MediaSource mediaSourceFor(const ClipboardItem &item);
MediaOverlay mediaOverlayFor(const ClipboardItem &item);

// The picture fitted inside the frame (contain, centred): the file at full resolution, an
// SVG drawn as a vector, or without a local file the blur hash or the blurred asset.
class MediaPreview : public PreviewFrame {
public:
    MediaPreview(const ClipboardItem &item, bool compact, std::function<void()> onOpen, QWidget *parent = nullptr);
    ~MediaPreview() override;

    MediaSource source() const { return m_source; }
    MediaOverlay overlay() const { return m_overlay; }
    const QImage &image() const { return m_image; }
    QPushButton *openButton() const { return m_open; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintPicture(QWidget *on);

    MediaSource m_source;
    MediaOverlay m_overlay;
    QImage m_image;
    std::unique_ptr<QSvgRenderer> m_svg;
    QPushButton *m_open = nullptr;
};

struct PreviewCallbacks {
    // Opens the item's file with the desktop's program.
    std::function<void()> openItem;
};

// The content view for the item's type: text, media, file or url.
QWidget *previewContentFor(const ClipboardItem &item, bool compact, PreviewCallbacks callbacks);

} // namespace quillet
