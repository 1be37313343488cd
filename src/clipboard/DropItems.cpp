/*
 * Converts the data of one drop into ClipboardReader objects that answer from memory.
 * dropItemReaders first gathers text, HTML and images into one bundle, then splits a URI list into
 * one reader per entry and merges the bundle into the first entry that is a URI. Without list
 * entries the bundle becomes the only item. chooseDropFormats takes the resulting list, null
 * places included, and asks each reader for its formats to settle on one.
 */
#include "DropItems.h"

#include <QMimeData>
#include <QRegularExpression>

#include <map>

namespace quillet {

namespace {

bool isAbsoluteUri(const QString &text) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:\\S+$"));
    return re.match(text).hasMatch() && QUrl(text, QUrl::StrictMode).isValid();
}

// The list keeps the order in which formats are offered, which the sorted maps would lose. A
// format in the list has its value in the map that matches its kind.
struct DroppedItem {
    QList<ClipboardFormat> formats;
    std::map<ClipboardFormat, QString> texts;
    std::map<ClipboardFormat, NamedUri> uris;
    std::map<ClipboardFormat, QByteArray> files;
};

// One dropped item, read from the copy taken when it was dropped.
class DroppedItemReader : public ClipboardReader {
public:
    explicit DroppedItemReader(DroppedItem item) : m_item(std::move(item)) {}

    int itemCount() const override { return 1; }
    QList<ClipboardFormat> formatsOf(int) const override { return m_item.formats; }
    // None of the read methods suspends, so the returned task is already complete. A format that
    // was not offered gives an empty result, not an error.
    QCoro::Task<Opt<QString>> readText(int, ClipboardFormat format) override {
        const auto it = m_item.texts.find(format);
        if (it == m_item.texts.end()) co_return std::nullopt;
        co_return it->second;
    }
    QCoro::Task<Opt<NamedUri>> readUri(int, ClipboardFormat format) override {
        const auto it = m_item.uris.find(format);
        if (it == m_item.uris.end()) co_return std::nullopt;
        co_return it->second;
    }
    // The flag and the timeout are ignored because the bytes are already in memory.
    QCoro::Task<Opt<ClipboardFile>> readFile(int, ClipboardFormat format, bool, std::chrono::milliseconds) override {
        const auto it = m_item.files.find(format);
        if (it == m_item.files.end()) co_return std::nullopt;
        co_return ClipboardFile{std::nullopt, it->second};
    }

private:
    DroppedItem m_item;
};

// The entries of a URI list (RFC 2483): one per line, "#" lines are comments. Each entry
// counts as a dropped item, also one that is no URI (it then has no value).
QList<Opt<QUrl>> uriListEntries(const QByteArray &bytes) {
    QList<Opt<QUrl>> out;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QString text = QString::fromUtf8(line);
        if (isAbsoluteUri(text))
            out << QUrl::fromEncoded(line, QUrl::StrictMode);
        else
            out << std::nullopt;
    }
    return out;
}

} // namespace

bool isOwnDrag(const QMimeData &data) { return data.hasFormat(kDragItemIdMimeType); }

QList<std::shared_ptr<ClipboardReader>> dropItemReaders(const QMimeData &data) {
    // What is not a URI list: text, HTML and images.
    DroppedItem rest;
    const bool hasList = data.hasFormat(QStringLiteral("text/uri-list"));
    if (data.hasText()) {
        const QString text = data.text();
        // A text that is a URI as a whole is offered as a link ahead of plain text. With a URI
        // list present this is skipped, since the list supplies the URIs.
        if (!hasList && isAbsoluteUri(text.trimmed())) {
            rest.formats << ClipboardFormat::uri;
            rest.uris[ClipboardFormat::uri] = NamedUri{QUrl(text.trimmed()), std::nullopt};
        }
        rest.formats << ClipboardFormat::plainText;
        rest.texts[ClipboardFormat::plainText] = text;
    }
    if (data.hasHtml()) {
        rest.formats << ClipboardFormat::html;
        rest.texts[ClipboardFormat::html] = data.html();
    }
    for (const QString &type : data.formats()) {
        const Opt<ClipboardFormat> format = imageFormatOfMimeType(type);
        // Two MIME types can map to the same format. The first one in the drop's order wins, which
        // keeps the format list free of duplicates.
        if (!format || rest.files.count(*format)) continue;
        rest.formats << *format;
        rest.files[*format] = data.data(type);
    }

    QList<std::shared_ptr<ClipboardReader>> readers;
    if (hasList) {
        const QList<Opt<QUrl>> entries = uriListEntries(data.data(QStringLiteral("text/uri-list")));
        bool first = true;
        for (const Opt<QUrl> &url : entries) {
            if (!url) {
                readers << nullptr;
                continue;
            }
            DroppedItem item;
            if (url->isLocalFile()) {
                item.formats << ClipboardFormat::fileUri;
                item.uris[ClipboardFormat::fileUri] = NamedUri{*url, std::nullopt};
            }
            item.formats << ClipboardFormat::uri;
            item.uris[ClipboardFormat::uri] = NamedUri{*url, std::nullopt};
            // This is the first entry with a URL, not the first line: when line one is no URI, the
            // second line gets the text, HTML and images.
            if (first) {
                for (ClipboardFormat f : rest.formats)
                    if (!item.formats.contains(f)) item.formats << f;
                // The bundle's URIs need no merging, as they are filled in only when there is no
                // list.
                item.texts.insert(rest.texts.begin(), rest.texts.end());
                item.files.insert(rest.files.begin(), rest.files.end());
                first = false;
            }
            readers << std::make_shared<DroppedItemReader>(std::move(item));
        }
        // A list that is empty or holds only comments falls through, so the bundle is still
        // offered.
        if (!entries.isEmpty()) return readers;
    }
    if (!rest.formats.isEmpty()) readers << std::make_shared<DroppedItemReader>(std::move(rest));
    return readers;
}

DropPairs chooseDropFormats(const QList<std::shared_ptr<ClipboardReader>> &items, int limit) {
    DropPairs pairs;
    int index = -1;
    for (const std::shared_ptr<ClipboardReader> &reader : items) {
        // The limit counts collected pairs, so null readers and readers without a usable format do
        // not use it up.
        if (pairs.size() >= limit) break;
        if (!reader) continue;
        const auto [format, newIndex] = choosePreferredFormat(reader->formatsOf(0), index);
        // The index is carried on even when no format was chosen, so the next choice continues
        // from it.
        index = newIndex;
        if (format) pairs.append({reader, *format});
    }
    return pairs;
}

} // namespace quillet
