#pragma once

#include "FloatingActionButton.h"

#include <functional>

namespace quillet {

// "Create a new collection", the collections tab's main action. Without an own action it
// goes to the editor for a new collection.
class CreateCollectionFab : public FloatingActionButton {
    Q_OBJECT
public:
    explicit CreateCollectionFab(std::function<void()> create = {}, QWidget *parent = nullptr);

    // Goes to the route "create-edit-collection" with the id "new".
    static void openNewCollectionEditor();

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyTexts();

    std::function<void()> m_create;
};

} // namespace quillet
