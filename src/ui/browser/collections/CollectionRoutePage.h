#pragma once

#include "model/ClipCollection.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace quillet {

class ClipCollectionHolder;

// A route's page for the collection with a local id: it looks the collection up through the
// holder (the list first, then the store) and then shows the page `build` makes for it. Until
// the answer it is empty; a collection that does not exist shows `missingText`.
class CollectionRoutePage : public QWidget {
    Q_OBJECT
public:
    CollectionRoutePage(std::shared_ptr<ClipCollectionHolder> holder, qint64 id,
                        std::function<QWidget *(const ClipCollection &)> build, QString missingText,
                        QWidget *parent = nullptr);

    // The page made for the collection, once it was found.
    QWidget *content() const { return m_content; }

private:
    QWidget *m_content = nullptr;
};

} // namespace quillet
