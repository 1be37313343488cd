#include "DeepLinkText.h"

#include <QStringList>

namespace quillet {

namespace {

const QString kMask = QStringLiteral("***");

bool isSecretKey(const QString &key) {
    static const QStringList secrets = {
        QStringLiteral("code"),         QStringLiteral("state"),         QStringLiteral("token"),
        QStringLiteral("access_token"), QStringLiteral("refresh_token"), QStringLiteral("id_token"),
    };
    return secrets.contains(key, Qt::CaseInsensitive);
}

// Masks the values of the secret items of an encoded "key=value&key=value" text, keeping the
// other items byte for byte.
QString maskItems(const QString &encoded) {
    QStringList items = encoded.split(QLatin1Char('&'));
    for (QString &item : items) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString key = QUrl::fromPercentEncoding(item.left(equals < 0 ? item.size() : equals).toUtf8());
        if (equals >= 0 && isSecretKey(key)) item = item.left(equals + 1) + kMask;
    }
    return items.join(QLatin1Char('&'));
}

} // namespace

QString deepLinkLogText(const QUrl &link) {
    if (!link.isValid()) return QStringLiteral("(invalid link)");
    QUrl masked = link;
    if (link.hasQuery()) masked.setQuery(maskItems(link.query(QUrl::FullyEncoded)), QUrl::StrictMode);
    if (link.hasFragment()) masked.setFragment(maskItems(link.fragment(QUrl::FullyEncoded)), QUrl::StrictMode);
    // The drive consent page may hand the code over as the path: "clipboard://drive-connect/<code>".
    if (link.host().compare(QLatin1String("drive-connect"), Qt::CaseInsensitive) == 0) {
        const QString path = link.path(QUrl::FullyEncoded);
        if (path.size() > 1) masked.setPath(QLatin1Char('/') + kMask, QUrl::StrictMode);
    }
    return masked.toString(QUrl::FullyEncoded);
}

} // namespace quillet
