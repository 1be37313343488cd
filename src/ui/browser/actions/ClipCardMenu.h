#pragma once

#include "CardActions.h"
#include "model/ClipboardItem.h"
#include "ui/common/ContextMenu.h"

#include <QList>

class QWidget;

namespace quillet {

// The context menu of a card, in this order and each only where it applies: "Downloading for
// offline" (the file is not on this device), "Copy to Clipboard" and "Share" (it is),
// "Preview & Edit", "Open in browser" (links), "Export" and "Open" (files and media on this
// device), "Change Collection", a divider and "Delete". The entries act on the item as
// given; `context` is the card's view, replaced by the main window once it is gone.
QList<ContextMenuEntry> clipCardMenuEntries(const ClipboardItem &item, QWidget *context, const CardActions &actions);

} // namespace quillet
