#pragma once

#include <QCoro/QCoroTask>

#include <memory>

namespace quillet {

class OfflinePersistanceHolder;

// Captures what the system clipboard holds now as items the user asked for (no pause, no size
// limit), with "Pasting to clipboard" while it runs and "Paste success" after it.
QCoro::Task<void> pasteClipboardIntoApp(std::shared_ptr<OfflinePersistanceHolder> holder);

} // namespace quillet
