#pragma once

#include <QStringView>

namespace quillet {

// Where the holders report what the user did: signing in, sharing an item, searching. The
// program keeps no usage records, so the hook takes the notice and does nothing with it.
class EventHook {
public:
    void notify(QStringView /*event*/) const {}
};

} // namespace quillet
