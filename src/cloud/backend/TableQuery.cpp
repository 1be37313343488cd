/*
 * Builds the URL query text of a table read: the column list, then filters in the order added,
 * sort order and page.
 */
#include "TableQuery.h"

#include <QUrl>

namespace quillet {

QString encodeQueryPart(const QString &part) {
    // The dot stays readable ("eq.u1", "modified.desc.nullslast") and is unreserved anyway.
    return QString::fromLatin1(QUrl::toPercentEncoding(part, QByteArrayLiteral(".-_~*")));
}

QString TableQuery::queryString() const {
    // Names are joined before encoding, so columns a and b give "select=a%2Cb".
    QStringList parts{QStringLiteral("select=") +
                      (m_columns.isEmpty() ? QStringLiteral("*") : encodeQueryPart(m_columns.join(QLatin1Char(','))))};
    for (const auto &[column, condition] : m_filters)
        parts << encodeQueryPart(column) + "=" + encodeQueryPart(condition);
    if (!m_order.isEmpty()) parts << "order=" + encodeQueryPart(m_order);
    // Negative means unset, so range(0, 50) still writes "offset=0&limit=50".
    if (m_offset >= 0) parts << QStringLiteral("offset=%1").arg(m_offset);
    if (m_limit >= 0) parts << QStringLiteral("limit=%1").arg(m_limit);
    return parts.join(QLatin1Char('&'));
}

} // namespace quillet
