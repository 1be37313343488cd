#include "AppLinkChannel.h"

#include "DeepLinkText.h"
#include "DesktopLog.h"

namespace quillet {

AppLinkChannel::AppLinkChannel(QObject *parent) : QObject(parent) {}

void AppLinkChannel::deliver(const QUrl &link) {
    if (!link.isValid() || link.scheme().compare(kAppLinkScheme, Qt::CaseInsensitive) != 0) {
        qCWarning(desktopLog) << "Ignored a start argument that is not a clipboard: link";
        return;
    }
    if (m_receiver) {
        m_receiver(link);
        return;
    }
    m_waiting.append(link);
}

void AppLinkChannel::setReceiver(Receiver receiver) {
    m_receiver = std::move(receiver);
    // The receiver may clear itself while it takes a link; the rest wait for the next one.
    while (m_receiver && !m_waiting.isEmpty()) m_receiver(m_waiting.takeFirst());
}

void AppLinkChannel::clearReceiver() { m_receiver = nullptr; }

} // namespace quillet
