#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace quillet {

class EmptyPlaceholder;

// "No collection found" with a "Create Collection" button below it, centred. The button runs
// the given action: the editor's route on the collections tab, the editor over the chooser
// there.
class NoCollectionsView : public QWidget {
    Q_OBJECT
public:
    explicit NoCollectionsView(std::function<void()> create, QWidget *parent = nullptr);

    EmptyPlaceholder *placeholder() const { return m_placeholder; }
    QPushButton *createButton() const { return m_button; }

private:
    EmptyPlaceholder *m_placeholder;
    QPushButton *m_button;
};

} // namespace quillet
