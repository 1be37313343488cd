#include "ItemFiles.h"

#include <QFile>
#include <QFileInfo>

namespace quillet {

void deleteLocalFile(const ClipboardItem &item) {
    if (item.localPath && QFileInfo(*item.localPath).isFile()) QFile::remove(*item.localPath);
}

} // namespace quillet
