/*
 * Every paste, by key or by context menu, is led through pasteText, which first tries the text as
 * a whole time and then as a number for the current section. Only a value already proven valid
 * reaches setTime, so a refused paste changes nothing.
 */
#include "TimeField.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace quillet {

TimeField::TimeField(QTime initial, QWidget *parent) : QTimeEdit(initial, parent) {
    setObjectName(QStringLiteral("timeField"));
    setDisplayFormat(QStringLiteral("HH:mm"));
}

bool TimeField::pasteText(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false;
    // Strictest first: the looser formats admit "7:05" and "7:5".
    for (const QString &format : {displayFormat(), QStringLiteral("H:mm"), QStringLiteral("H:m")}) {
        const QTime whole = QTime::fromString(trimmed, format);
        if (whole.isValid()) {
            setTime(whole);
            return true;
        }
    }
    bool isNumber = false;
    const int number = trimmed.toInt(&isNumber);
    if (!isNumber || number < 0) return false;
    const QTime shown = time();
    QTime next;
    // With 09:30 shown and the hour section current, "12" gives 12:30, while "45" leaves `next`
    // null and is refused below.
    if (currentSection() == QDateTimeEdit::HourSection && number <= 23)
        next = QTime(number, shown.minute());
    else if (currentSection() == QDateTimeEdit::MinuteSection && number <= 59)
        next = QTime(shown.hour(), number);
    if (!next.isValid()) return false;
    // Read before setTime and selected again after it, so that a following paste or keystroke
    // lands in the same section.
    const QDateTimeEdit::Section section = currentSection();
    setTime(next);
    setSelectedSection(section);
    return true;
}

void TimeField::paste() {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    pasteText(clipboard ? clipboard->text() : QString());
}

void TimeField::keyPressEvent(QKeyEvent *event) {
    // Taken before the base class sees it, as its own paste would bypass pasteText.
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        paste();
        return;
    }
    QTimeEdit::keyPressEvent(event);
}

void TimeField::contextMenuEvent(QContextMenuEvent *event) {
    // The line edit's own menu, whose paste goes through the check above; the arrows and the
    // wheel step the time.
    QPointer<QMenu> menu = lineEdit()->createStandardContextMenu();
    if (!menu) return;
    for (QAction *action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste")) continue;
        // Without this the line edit's own paste would run as well as ours.
        disconnect(action, nullptr, lineEdit(), nullptr);
        connect(action, &QAction::triggered, this, &TimeField::paste);
    }
    menu->exec(event->globalPos());
    // exec runs a nested event loop; if the menu was destroyed in it, the QPointer is null and
    // this does nothing.
    delete menu;
    event->accept();
}

} // namespace quillet
