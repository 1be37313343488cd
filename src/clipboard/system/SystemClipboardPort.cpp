/*
 * Connects the application to the system clipboard for reading, writing and change notices.
 * Opening a reader asks the selection for its targets and takes a snapshot: URIs and text are read
 * at once, while for images only the target name is kept and the bytes are fetched when readFile
 * is called. Those later reads go through the port's own X11SelectionReader, so the port must
 * outlive its readers. Writing goes the other way and flattens all items into one MIME object,
 * which may hold values that are produced only on demand.
 */
#include "SystemClipboardPort.h"

#include "clipboard/ClipboardLog.h"
#include "clipboard/ContentConverter.h"
#include "clipboard/x11/X11SelectionReader.h"
#include "model/Errors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>

#include <map>

namespace quillet {

namespace {

// The targets of plain text, best first.
const QStringList kTextTargets{QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain;charset=utf-8"),
                               QStringLiteral("text/plain"), QStringLiteral("STRING")};
// Tried in this order; the first one that yields a usable entry is taken and the other is not
// read.
const QStringList kUriListTargets{QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files")};

// An absolute URI whose scheme is stored as a link: a scheme, a colon and no white space.
// "ID:12345" or "C:\\Users" have the shape of one but are texts, offered as texts only.
bool isLinkUri(const QString &text) {
    static const QRegularExpression re(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):\\S+$"));
    const QRegularExpressionMatch match = re.match(text);
    // The pattern rejects texts with inner white space, such as "note: buy milk"; the scheme check
    // then rejects words that merely precede a colon, and the strict parse rejects malformed URLs.
    // Callers trim the text first, since surrounding white space would fail the pattern.
    return match.hasMatch() && conversion::isLinkScheme(match.captured(1)) && QUrl(text, QUrl::StrictMode).isValid();
}

QString decodeText(const QString &target, const QByteArray &bytes) {
    // The X11 target STRING is defined as Latin-1; the other text targets are read as UTF-8.
    return target == QLatin1String("STRING") ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

// "copy\nfile:///a\nfile:///b" (GNOME) or one URI per line with "#" comments (RFC 2483).
// Each URI with the line it was read from.
QList<std::pair<QUrl, QString>> parseUriList(const QByteArray &bytes) {
    QList<std::pair<QUrl, QString>> out;
    for (const QByteArray &raw : bytes.split('\n')) {
        // Splitting at "\n" leaves the "\r" of a CRLF line ending behind, and trimming removes it.
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line == "copy" || line == "cut") continue;
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        // Lines without a scheme are dropped, because a relative reference has nothing to be
        // resolved against. The line is kept because a QUrl may print differently from the text it
        // was parsed from.
        if (url.isValid() && !url.scheme().isEmpty()) out.append({url, QString::fromUtf8(line)});
    }
    return out;
}

// Clipboard data whose lazy values are produced when another program asks for them.
class LazyMimeData : public QMimeData {
public:
    // The function may run long after write() has returned, so whatever it captures must stay
    // valid as long as this object. Setting a type again replaces its function.
    void setLazyData(const QString &type, std::function<QByteArray()> produce) { m_lazy[type] = std::move(produce); }
    QStringList formats() const override {
        QStringList out = QMimeData::formats();
        // Lazy types are announced without running their functions.
        for (const auto &[type, produce] : m_lazy)
            if (!out.contains(type)) out << type;
        return out;
    }
    bool hasFormat(const QString &type) const override { return m_lazy.count(type) || QMimeData::hasFormat(type); }

protected:
    QVariant retrieveData(const QString &type, QMetaType metaType) const override {
        const auto it = m_lazy.find(type);
        if (it == m_lazy.end()) return QMimeData::retrieveData(type, metaType);
        // Runs the function at each request; the result is not kept.
        return it->second();
    }

private:
    std::map<QString, std::function<QByteArray()>> m_lazy;
};

// One clipboard entry as found when the reader was opened. `formats` keeps the order in which
// formats were added; `texts` and `uris` hold values, but `fileTargets` holds only the name of the
// target to read later.
struct SnapshotItem {
    QList<ClipboardFormat> formats;
    std::map<ClipboardFormat, QString> texts;
    std::map<ClipboardFormat, NamedUri> uris;
    std::map<ClipboardFormat, QString> fileTargets;
};

// Answers text and URIs from the snapshot, so they don't change when the clipboard does.
// `selection` is borrowed from the port. Item indexes are not checked and must lie within 0 to
// itemCount() - 1.
class SystemClipboardReader : public ClipboardReader {
public:
    SystemClipboardReader(X11SelectionReader *selection, QList<SnapshotItem> items)
        : m_selection(selection), m_items(std::move(items)) {}

    int itemCount() const override { return int(m_items.size()); }
    QList<ClipboardFormat> formatsOf(int item) const override { return m_items[item].formats; }

    QCoro::Task<Opt<QString>> readText(int item, ClipboardFormat format) override {
        const auto &texts = m_items[item].texts;
        const auto it = texts.find(format);
        if (it == texts.end()) co_return std::nullopt;
        co_return it->second;
    }
    QCoro::Task<Opt<NamedUri>> readUri(int item, ClipboardFormat format) override {
        const auto &uris = m_items[item].uris;
        const auto it = uris.find(format);
        if (it == uris.end()) co_return std::nullopt;
        co_return it->second;
    }
    QCoro::Task<Opt<ClipboardFile>> readFile(int item, ClipboardFormat format, bool,
                                             std::chrono::milliseconds timeout) override {
        const auto &targets = m_items[item].fileTargets;
        const auto it = targets.find(format);
        if (it == targets.end()) co_return std::nullopt;
        // The transfer happens here, not when the reader was opened, so a large image costs
        // nothing until it is wanted. A failed read gives none, just like a format the item lacks.
        const std::optional<QByteArray> bytes = co_await m_selection->read(it->second, timeout);
        if (!bytes) co_return std::nullopt;
        co_return ClipboardFile{std::nullopt, *bytes};
    }
    QCoro::Task<Opt<QString>> toolkitText() override {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard) co_return std::nullopt;
        const QString text = clipboard->text(QClipboard::Clipboard);
        // Asks Qt directly instead of the snapshot. A null string means no text and gives none; an
        // empty but non-null one is passed on.
        if (text.isNull()) co_return std::nullopt;
        co_return text;
    }

private:
    X11SelectionReader *m_selection;
    QList<SnapshotItem> m_items;
};

} // namespace

SystemClipboardPort::SystemClipboardPort(QObject *parent)
    : ClipboardPort(parent), m_selection(std::make_unique<X11SelectionReader>()) {}

SystemClipboardPort::~SystemClipboardPort() = default;

QCoro::Task<void> SystemClipboardPort::startNotifier() {
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The stored connection doubles as the "already running" flag, so a second call doesn't
    // connect twice and each change is announced once.
    if (!clipboard || m_notifier) co_return;
    m_notifier = connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        // QClipboard also reports the mouse selection and the find buffer; those modes are
        // ignored.
        if (mode == QClipboard::Clipboard) emit changed();
    });
}

QCoro::Task<void> SystemClipboardPort::stopNotifier() {
    disconnect(m_notifier);
    // Clearing the handle lets startNotifier connect again. Stopping when nothing is connected
    // does no harm.
    m_notifier = {};
    co_return;
}

QCoro::Task<std::shared_ptr<ClipboardReader>> SystemClipboardPort::openReader() {
    // A null reader means that there is no clipboard or display to read from; an empty clipboard
    // gives a reader with no items instead.
    if (!QGuiApplication::clipboard()) co_return std::shared_ptr<ClipboardReader>();
    // Asked until the display answers once, not at every read: the toolkit ends the program when
    // its display goes.
    if (!m_displayReached) m_displayReached = X11SelectionReader::available();
    if (!m_displayReached) co_return std::shared_ptr<ClipboardReader>();
    const QStringList targets = co_await m_selection->targets(kSnapshotTimeout);

    QList<SnapshotItem> items;
    SnapshotItem first;

    // A URI list gives one item per entry; the other targets join the first item.
    for (const QString &listTarget : kUriListTargets) {
        if (!targets.contains(listTarget)) continue;
        const std::optional<QByteArray> bytes = co_await m_selection->read(listTarget, kSnapshotTimeout);
        // A failed read counts as an empty list, so the loop moves on to the next list target.
        const QList<std::pair<QUrl, QString>> urls = bytes ? parseUriList(*bytes) : QList<std::pair<QUrl, QString>>();
        for (const auto &[url, line] : urls) {
            SnapshotItem entry;
            // A local file is offered in two formats, the file URI first and the general URI
            // second; any other URL gets only the second.
            if (url.isLocalFile()) {
                entry.formats << ClipboardFormat::fileUri;
                entry.uris[ClipboardFormat::fileUri] = NamedUri{url, std::nullopt};
            }
            entry.formats << ClipboardFormat::uri;
            entry.uris[ClipboardFormat::uri] = NamedUri{url, std::nullopt, line};
            items << entry;
        }
        // Both targets can describe the same files, so reading on after a success would list them
        // twice.
        if (!urls.isEmpty()) break;
    }
    const bool hasUriList = !items.isEmpty();

    for (const QString &textTarget : kTextTargets) {
        if (!targets.contains(textTarget)) continue;
        const std::optional<QByteArray> bytes = co_await m_selection->read(textTarget, kSnapshotTimeout);
        // A target that is announced but can't be read falls through to the next best one; the
        // first that can be read ends the loop.
        if (!bytes) continue;
        const QString text = decodeText(textTarget, *bytes);
        // Text becomes a link only when no URI list was found, since the list already supplies the
        // URIs. Trimming lets a link copied with a trailing newline be recognised, while the plain
        // text below keeps the newline.
        if (!hasUriList && isLinkUri(text.trimmed())) {
            first.formats << ClipboardFormat::uri;
            first.uris[ClipboardFormat::uri] = NamedUri{QUrl(text.trimmed()), std::nullopt, text};
        }
        first.formats << ClipboardFormat::plainText;
        first.texts[ClipboardFormat::plainText] = text;
        break;
    }
    if (targets.contains(QStringLiteral("text/html"))) first.formats << ClipboardFormat::html;
    for (const QString &target : targets) {
        const Opt<ClipboardFormat> format = imageFormatOfMimeType(target);
        // Several target names can map to one image format; the first one listed is kept.
        if (!format || first.fileTargets.count(*format)) continue;
        first.formats << *format;
        first.fileTargets[*format] = target;
    }

    if (hasUriList) {
        // The first entry also offers what else the selection holds.
        SnapshotItem &head = items.first();
        // With two files and a text on the clipboard, the first item ends up with its URIs plus
        // the text, and the second keeps its URIs alone. `first.uris` needs no merging: it is
        // filled only when there is no URI list.
        for (ClipboardFormat f : first.formats)
            if (!head.formats.contains(f)) head.formats << f;
        head.texts.insert(first.texts.begin(), first.texts.end());
        head.fileTargets.insert(first.fileTargets.begin(), first.fileTargets.end());
    } else if (!first.formats.isEmpty()) {
        items << first;
    }
    co_return std::make_shared<SystemClipboardReader>(m_selection.get(), items);
}

QCoro::Task<Opt<quint64>> SystemClipboardPort::currentChange() {
    co_return co_await m_selection->currentChange(kSnapshotTimeout);
}

bool SystemClipboardPort::holdsOwnCopy() const {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard && clipboard->ownsClipboard();
}

QCoro::Task<void> SystemClipboardPort::write(QList<ClipboardWriterItem> items) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) throw Error(QStringLiteral("There is no clipboard to write to"));
    // A QMimeData holds one value per type, so the items are merged: the first item that offers a
    // type wins, except for URI lists, which are joined.
    auto *mime = new LazyMimeData();
    QByteArray uriList;
    for (const ClipboardWriterItem &item : items) {
        for (const auto &[type, bytes] : item.data) {
            if (type == QLatin1String("text/uri-list"))
                uriList += bytes.endsWith('\n') ? bytes : bytes + "\r\n";
            else if (!mime->hasFormat(type))
                mime->setData(type, bytes);
        }
        for (const auto &[type, produce] : item.lazyData)
            if (!mime->hasFormat(type)) mime->setLazyData(type, produce);
    }
    if (!uriList.isEmpty()) mime->setData(QStringLiteral("text/uri-list"), uriList);
    // The clipboard takes ownership of `mime`, so it must not be deleted or used here afterwards.
    clipboard->setMimeData(mime, QClipboard::Clipboard);
    co_return;
}

} // namespace quillet
