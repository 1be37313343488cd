/*
 * Trims text that pushes an edit field over its limit. After each change the new text is compared
 * with the last accepted one to find what was inserted, fittingInsertion says how much of that may
 * stay, and the rest is removed through a cursor.
 */
#include "TextLengthLimit.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <memory>

namespace quillet {

qsizetype fittingInsertion(QStringView inserted, qsizetype room) {
    // Negative room counts as 0. For "a" plus an emoji (3 units) and room 2, the cut would split
    // the pair, so 1 is kept.
    qsizetype keep = std::clamp<qsizetype>(room, 0, inserted.size());
    if (keep > 0 && keep < inserted.size() && inserted[keep - 1].isHighSurrogate() && inserted[keep].isLowSurrogate())
        --keep;
    return keep;
}

namespace {
struct LimitState {
    QString previous;
    bool fixing = false;
};
} // namespace

void limitTextLength(QPlainTextEdit *field, int limit) {
    // Shared with the slot, so it lives as long as the connection, which ends with the field.
    auto state = std::make_shared<LimitState>();
    state->previous = field->toPlainText();
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, limit, state] {
        if (state->fixing) return;
        const QString now = field->toPlainText();
        // Growth is what gets trimmed: a text still over the limit passes if it is no longer than
        // before.
        if (now.size() <= limit || now.size() <= state->previous.size()) {
            state->previous = now;
            return;
        }
        // The change is what lies between the part both texts start with and the part both
        // end with.
        const QString &before = state->previous;
        const qsizetype shorter = std::min(before.size(), now.size());
        qsizetype head = 0;
        while (head < shorter && before[head] == now[head]) ++head;
        // Bounded by what the head left over, so the two ends never overlap: from "aa" to "aaa"
        // the head is 2, the tail 0 and the insertion 1.
        qsizetype tail = 0;
        while (tail < shorter - head && before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
        // Never cut a pair the common ends would split.
        if (head > 0 && now[head - 1].isHighSurrogate()) --head;
        if (tail > 0 && now[now.size() - tail].isLowSurrogate()) --tail;
        const qsizetype insertedLength = now.size() - head - tail;
        const qsizetype others = now.size() - insertedLength;
        // With limit 5, "abcd" becoming "abXYZcd" has head 2, tail 2 and 4 other units, so room is
        // 1 and "abXcd" remains. A text already over the limit may keep its old length but not
        // exceed it.
        const qsizetype room = std::max<qsizetype>(0, std::max<qsizetype>(limit, before.size()) - others);
        const qsizetype keep = fittingInsertion(QStringView(now).mid(head, insertedLength), room);
        QTextCursor cursor(field->document());
        cursor.setPosition(int(head + keep));
        cursor.setPosition(int(head + insertedLength), QTextCursor::KeepAnchor);
        // The removal emits textChanged again; the flag makes that inner call return at once.
        state->fixing = true;
        cursor.removeSelectedText();
        state->fixing = false;
        // textCursor() returns a copy, so the moved cursor must be set back on the field.
        QTextCursor shown = field->textCursor();
        shown.setPosition(int(head + keep));
        field->setTextCursor(shown);
        state->previous = field->toPlainText();
    });
}

} // namespace quillet
