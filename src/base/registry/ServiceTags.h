#pragma once

#include <QString>

// The tags that tell apart two registrations of one service type in the locator.
namespace quillet::tags {
inline const QString supabaseUrl = QStringLiteral("supabase_url");
inline const QString supabaseKey = QStringLiteral("supabase_key");
inline const QString remote = QStringLiteral("remote");
inline const QString local = QStringLiteral("local");
inline const QString offline = QStringLiteral("offline");
inline const QString deviceId = QStringLiteral("device_id");
inline const QString cloud = QStringLiteral("cloud");
inline const QString googleDrive = QStringLiteral("google_drive");
} // namespace quillet::tags
