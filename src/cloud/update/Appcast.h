#pragma once

#include "model/Field.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace quillet {

// One release of an appcast (an RSS feed with the Sparkle attributes).
struct AppcastItem {
    QString title;
    // The release notes as the feed writes them (often HTML).
    QString description;
    QString version;              // "sparkle:version", of the item or of its enclosure
    QString os;                   // "sparkle:os"; empty: every platform
    QString minimumSystemVersion; // "sparkle:minimumSystemVersion"; empty: any
    QString releaseNotesLink;     // "sparkle:releaseNotesLink"
    bool criticalUpdate = false;  // "sparkle:criticalUpdate"
    QString link;                 // the item's page
    QString fileUrl;              // the enclosure's "url"
    // The page the update action opens: the item's page, else its download.
    QString releasePage() const { return link.isEmpty() ? fileUrl : link; }
};

// The release page of `release` when it may be handed to the browser: an https address, or
// plain http to this machine. None for every other scheme ("file:", "javascript:", ...), for
// plain http to another host and for an address that is not well formed.
Opt<QUrl> openableReleasePage(const AppcastItem &release);

// Every item of the feed, in its order. Throws FormatError for a document that is not a
// well-formed RSS feed; an item without a version is left out.
QList<AppcastItem> parseAppcast(const QByteArray &document);

// Compares dotted version numbers numerically ("1.10" after "1.9"; "1.2" equals "1.2.0"); a
// build or pre-release suffix after "+" or "-" is not compared. Negative, 0 or positive.
int compareVersions(const QString &a, const QString &b);

// The newest item for `platform` ("linux") whose minimum system version `osVersion` meets.
Opt<AppcastItem> newestItemFor(const QList<AppcastItem> &items, const QString &platform, const QString &osVersion);

} // namespace quillet
