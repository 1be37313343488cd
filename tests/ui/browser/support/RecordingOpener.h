#pragma once

// The desktop's handlers as the tests see them: what would be opened is recorded instead of
// starting a browser or a file manager.

#include "ui/browser/actions/DesktopOpener.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace quillet::testsupport {

class RecordingOpener : public DesktopOpener {
public:
    QList<QUrl> urls;
    QStringList shownFiles;
    // What the desktop answers: false as if no handler took the request.
    bool answer = true;
    QCoro::Task<bool> open(QUrl url) override {
        urls << url;
        co_return answer;
    }
    bool showInFileManager(const QString &path) override {
        shownFiles << path;
        return answer;
    }
};

} // namespace quillet::testsupport
