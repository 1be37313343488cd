#pragma once

#include "model/DateTime.h"
#include "model/json/JsonValue.h"

#include <QJsonObject>
#include <QString>

namespace quillet {

inline const QString kItemsTable = QStringLiteral("clipboard_items");
inline const QString kCollectionsTable = QStringLiteral("clip_collections");

// A time in a filter: five seconds earlier, as UTC ISO-8601 text, so rows written by a clock
// slightly behind are not missed.
QString filterTime(const DateTime &time);

// Our ordered JSON as the client's object.
inline QJsonObject toRowObject(const JsonObject &json) { return json.toQJsonObject(); }

} // namespace quillet
