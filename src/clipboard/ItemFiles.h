#pragma once

#include "model/ClipboardItem.h"

namespace quillet {

// Deletes the item's local file copy, when it has one and the file exists; a file that
// cannot be removed is logged.
void deleteLocalFile(const ClipboardItem &item);

} // namespace quillet
