/*
 * Learns from the XDG desktop portal whether the desktop prefers a dark look, once by a blocking
 * call and later through the portal's change signal. Both ways end in isDarkValue, so a first read
 * and a later change agree on what counts as dark. A failed read counts as light and is logged.
 * The watcher reads first and subscribes second, and its slot emits only when the stored answer
 * flips.
 */
#include "DesktopColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLoggingCategory>

#include <optional>

namespace quillet::theme {

namespace {

Q_LOGGING_CATEGORY(themeLog, "quillet.theme")

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");

// Long enough for a running portal, short enough not to hold up the start.
constexpr int kReplyTimeoutMs = 300;

// "color-scheme": 0 no preference, 1 prefer dark, 2 prefer light.
constexpr uint kPreferDark = 1;

// The number inside however many variant layers the portal wrapped it in.
std::optional<uint> colorSchemeValue(QVariant value) {
    // Read's doubly wrapped number takes two passes to unwrap. A value still wrapped after four
    // fails toUInt and gives none.
    for (int depth = 0; depth < 4 && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint number = value.toUInt(&ok);
    if (!ok) return std::nullopt;
    return number;
}

// An empty optional never equals a number, so an unreadable value counts as light, just like 0 and
// 2.
bool isDarkValue(const QVariant &value) { return colorSchemeValue(value) == kPreferDark; }

// One call of the portal's settings interface; the value, or none with the error logged.
std::optional<QVariant> callSettings(QDBusConnection &bus, const QString &method, QDBusError *error) {
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, method);
    call << kAppearanceNamespace << kColorSchemeKey;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kReplyTimeoutMs);
    // A reply without arguments also counts as a failure. It leaves no error type in `error`, so
    // the caller still goes on to Read.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        *error = QDBusError(reply);
        return std::nullopt;
    }
    return reply.arguments().constFirst();
}

} // namespace

bool desktopPrefersDark() {
    try {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            qCInfo(themeLog) << "No session bus: the system theme counts as light";
            return false;
        }
        QDBusError error;
        // ReadOne answers the value itself; older portals only have Read, which wraps it in
        // one more variant.
        std::optional<QVariant> value = callSettings(bus, QStringLiteral("ReadOne"), &error);
        // Read is worth a try only when something answered. After a timeout it could block for
        // another 300 ms, and without the service it would fail the same way.
        if (!value && error.type() != QDBusError::NoReply && error.type() != QDBusError::Timeout &&
            error.type() != QDBusError::TimedOut && error.type() != QDBusError::ServiceUnknown)
            value = callSettings(bus, QStringLiteral("Read"), &error);
        if (!value) {
            qCInfo(themeLog).noquote() << "The desktop portal gave no colour-scheme preference (" + error.name() +
                                              "): the system theme counts as light";
            return false;
        }
        return isDarkValue(*value);
    } catch (...) {
        qCWarning(themeLog)
            << "Reading the desktop's colour-scheme preference failed: the system theme counts as light";
        return false;
    }
}

SystemColorSchemeWatcher::SystemColorSchemeWatcher(QObject *parent) : QObject(parent) {
    m_dark = desktopPrefersDark();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // The slot is found by its text, so a new parameter list in onSettingChanged must be repeated
    // here; the compiler does not check it.
    m_listening = bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                              SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    if (!m_listening) qCInfo(themeLog) << "Cannot follow the desktop portal's setting changes";
}

void SystemColorSchemeWatcher::onSettingChanged(const QString &settingNamespace, const QString &key,
                                                const QDBusVariant &value) {
    // The portal sends this signal for its other settings too.
    if (settingNamespace != kAppearanceNamespace || key != kColorSchemeKey) return;
    const bool dark = isDarkValue(value.variant());
    // A change from 0 to 2 is light before and after, so nothing is emitted.
    if (dark == m_dark) return;
    // Stored before the signal goes out, so that a receiver calling prefersDark() gets the new
    // answer.
    m_dark = dark;
    Q_EMIT systemSchemeChanged(dark);
}

} // namespace quillet::theme
