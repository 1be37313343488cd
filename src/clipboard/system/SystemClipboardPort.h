#pragma once

#include "clipboard/ClipboardPort.h"

#include <QMetaObject>

#include <memory>

namespace quillet {

class X11SelectionReader;

// The desktop's CLIPBOARD selection: change notifications from the toolkit (no polling),
// reads through a reader of our own that never blocks the main thread, writes through the
// toolkit. The PRIMARY selection is not watched.
//
// X11 offers one selection with many targets; the items the engine expects are built from
// them: a URI list of N entries gives N items (file URIs offer the file-URI format), and a
// plain text that is an absolute URI also offers the URI format.
class SystemClipboardPort : public ClipboardPort {
    Q_OBJECT
public:
    explicit SystemClipboardPort(QObject *parent = nullptr);
    ~SystemClipboardPort() override;

    QCoro::Task<void> startNotifier() override;
    QCoro::Task<void> stopNotifier() override;
    QCoro::Task<std::shared_ptr<ClipboardReader>> openReader() override;
    QCoro::Task<void> write(QList<ClipboardWriterItem> items) override;
    // The owner window and the time it took the selection.
    QCoro::Task<Opt<quint64>> currentChange() override;
    // This process owns the CLIPBOARD selection.
    bool holdsOwnCopy() const override;

    // How long listing the targets and reading the text may take when the reader is opened.
    static constexpr std::chrono::milliseconds kSnapshotTimeout{2000};

private:
    std::unique_ptr<X11SelectionReader> m_selection;
    QMetaObject::Connection m_notifier;
    bool m_displayReached = false;
};

} // namespace quillet
