/*
 * Turns an update feed into release records and picks the newest one that suits this system.
 * parseAppcast walks rss, channel and item with one stream reader, which readItem moves on to the
 * end of its item. newestItemFor filters the records and ranks them through compareVersions, and
 * openableReleasePage separately decides whether a release's address may be opened.
 */
#include "Appcast.h"

#include "cloud/backend/BackendClient.h"
#include "model/Errors.h"

#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace quillet {

namespace {

const QString kSparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

// Matches by namespace, whatever prefix the feed binds to it, or by the literal "sparkle:" prefix
// when that is bound to another namespace.
bool isSparkle(const QXmlStreamReader &xml, QLatin1StringView name) {
    return xml.name() == name &&
           (xml.namespaceUri() == kSparkleNamespace || xml.qualifiedName() == QLatin1String("sparkle:") + name);
}

QString sparkleAttribute(const QXmlStreamAttributes &attributes, const QString &name) {
    const QString value = attributes.value(kSparkleNamespace, name).toString();
    return value.isEmpty() ? attributes.value(QStringLiteral("sparkle:") + name).toString() : value;
}

AppcastItem readItem(QXmlStreamReader &xml) {
    AppcastItem item;
    // Each branch must consume its whole element; otherwise the loop would continue inside the
    // child and take the child's end tag for the end of the item.
    while (xml.readNextStartElement()) {
        // The empty namespace keeps extension elements such as media:title from overwriting the
        // feed's own title.
        if (xml.name() == QLatin1String("title") && xml.namespaceUri().isEmpty()) {
            item.title = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (xml.name() == QLatin1String("description") && xml.namespaceUri().isEmpty()) {
            item.description = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (xml.name() == QLatin1String("link") && xml.namespaceUri().isEmpty()) {
            item.link = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("enclosure")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            item.fileUrl = attributes.value(QStringLiteral("url")).toString();
            // Fills in only what is still empty, while the elements below assign outright, so a
            // non-empty sparkle:version element wins over the attribute in either order.
            if (item.version.isEmpty()) item.version = sparkleAttribute(attributes, QStringLiteral("version"));
            if (item.os.isEmpty()) item.os = sparkleAttribute(attributes, QStringLiteral("os"));
            xml.skipCurrentElement();
        } else if (isSparkle(xml, QLatin1StringView("version"))) {
            item.version = xml.readElementText().trimmed();
        } else if (isSparkle(xml, QLatin1StringView("os"))) {
            item.os = xml.readElementText().trimmed();
        } else if (isSparkle(xml, QLatin1StringView("minimumSystemVersion"))) {
            item.minimumSystemVersion = xml.readElementText().trimmed();
        } else if (isSparkle(xml, QLatin1StringView("releaseNotesLink"))) {
            item.releaseNotesLink = xml.readElementText().trimmed();
        } else if (isSparkle(xml, QLatin1StringView("criticalUpdate"))) {
            item.criticalUpdate = true;
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    return item;
}

// Cuts the suffix, then reads the leading digits of each dotted part and drops trailing zeros:
// "1.2.0-beta.3" becomes 1, 2. A part without leading digits counts as 0.
QList<int> versionParts(const QString &version) {
    QString core = version.trimmed();
    const qsizetype suffix = core.indexOf(QRegularExpression(QStringLiteral("[+-]")));
    if (suffix >= 0) core.truncate(suffix);
    QList<int> parts;
    for (const QString &part : core.split(QLatin1Char('.'))) {
        qsizetype digits = 0;
        while (digits < part.size() && part.at(digits).isDigit()) ++digits;
        parts << part.left(digits).toInt();
    }
    while (parts.size() > 1 && parts.last() == 0) parts.removeLast();
    return parts;
}

} // namespace

Opt<QUrl> openableReleasePage(const AppcastItem &release) {
    const QUrl page(release.releasePage(), QUrl::StrictMode);
    if (!page.isValid() || page.host().isEmpty()) return std::nullopt;
    // The same rule as for the backend: encrypted, or it stays on this machine.
    if (!BackendClient::mayCarrySecrets(page)) return std::nullopt;
    return page;
}

QList<AppcastItem> parseAppcast(const QByteArray &document) {
    QXmlStreamReader xml(document);
    QList<AppcastItem> items;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("rss"))
        throw FormatError(QStringLiteral("The update feed is not an RSS document"));
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("channel")) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("item")) {
                AppcastItem item = readItem(xml);
                if (!item.version.isEmpty()) items << item;
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    // An error also makes readNextStartElement return false, so the loops end as if the feed were
    // finished; this check keeps a partial list from being returned.
    if (xml.hasError())
        throw FormatError(
            QStringLiteral("The update feed is damaged: %1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber()));
    return items;
}

int compareVersions(const QString &a, const QString &b) {
    const QList<int> x = versionParts(a);
    const QList<int> y = versionParts(b);
    for (qsizetype i = 0; i < qMax(x.size(), y.size()); ++i) {
        // The shorter list is padded with zeros: 1.2 against 1.2.1 compares 0 with 1 in the third
        // place and gives -1.
        const int left = x.value(i, 0);
        const int right = y.value(i, 0);
        if (left != right) return left < right ? -1 : 1;
    }
    return 0;
}

Opt<AppcastItem> newestItemFor(const QList<AppcastItem> &items, const QString &platform, const QString &osVersion) {
    Opt<AppcastItem> best;
    for (const AppcastItem &item : items) {
        if (!item.os.isEmpty() && item.os.compare(platform, Qt::CaseInsensitive) != 0) continue;
        if (!item.minimumSystemVersion.isEmpty() && compareVersions(osVersion, item.minimumSystemVersion) < 0) continue;
        // Strictly greater, so of two equal versions the one earlier in the feed stays.
        if (!best || compareVersions(item.version, best->version) > 0) best = item;
    }
    return best;
}

} // namespace quillet
