#pragma once

#include <QTimeEdit>

namespace quillet {

// A time of day typed in hours and minutes. A paste takes only what makes a time: a whole time
// in the field's format replaces the time, a number that fits the section being edited replaces
// that section; anything else (words, a number out of range, a clipboard without text) leaves
// the field as it was, where the toolkit's field would empty the section.
class TimeField : public QTimeEdit {
    Q_OBJECT
public:
    explicit TimeField(QTime initial, QWidget *parent = nullptr);

    // Pastes `text` as above; false when it left the field unchanged.
    bool pasteText(const QString &text);
    // Pastes the clipboard's text.
    void paste();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

} // namespace quillet
