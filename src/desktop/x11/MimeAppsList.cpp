/*
 * Sets one default-application entry in mimeapps.list text held in memory. The text is cut into
 * lines that keep their own terminators, one pass tracks the current group and replaces or drops
 * matching entries, and a later step adds the entry when the pass replaced none. The helpers trim
 * copies when they compare, so joining the lines gives back the untouched ones unchanged.
 */
#include "MimeAppsList.h"

#include <QList>

namespace quillet {

namespace {

const QByteArray kDefaultGroup = "Default Applications";

// One line of the file with its terminator ("\n", "\r\n" or nothing for a last line).
struct Line {
    QByteArray text;
    QByteArray end;
};

// Text and terminator together hold all the input: "a\r\nb" gives "a" with "\r\n" and "b" with
// nothing. A final newline adds no extra empty line, and empty content gives an empty list.
QList<Line> splitLines(const QByteArray &content) {
    QList<Line> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype newline = content.indexOf('\n', start);
        if (newline < 0) {
            lines.append(Line{content.mid(start), QByteArray()});
            break;
        }
        QByteArray text = content.mid(start, newline - start);
        QByteArray end = "\n";
        if (text.endsWith('\r')) {
            text.chop(1);
            end = "\r\n";
        }
        lines.append(Line{text, end});
        start = newline + 1;
    }
    return lines;
}

// The group a header line opens, or a null array for any other line.
QByteArray groupName(const QByteArray &text) {
    const QByteArray trimmed = text.trimmed();
    if (trimmed.size() < 2 || !trimmed.startsWith('[') || !trimmed.endsWith(']')) return {};
    return trimmed.mid(1, trimmed.size() - 2);
}

bool isEntryFor(const QByteArray &text, const QByteArray &key) {
    const QByteArray trimmed = text.trimmed();
    if (trimmed.startsWith('#')) return false;
    const qsizetype equals = trimmed.indexOf('=');
    // The whole trimmed left side must equal the key, case included: "text/plain" matches
    // "text/plain = a.desktop" but not "text/plainer=a.desktop".
    return equals > 0 && trimmed.left(equals).trimmed() == key;
}

} // namespace

QByteArray withDefaultApplication(const QByteArray &mimeAppsList, const QString &mimeType, const QString &desktopId) {
    const QByteArray key = mimeType.toUtf8();
    const QByteArray entry = key + '=' + desktopId.toUtf8();
    QList<Line> lines = splitLines(mimeAppsList);
    const QByteArray newLineEnd =
        !lines.isEmpty() && lines.first().end == "\r\n" ? QByteArray("\r\n") : QByteArray("\n");

    // The first default group's last line that is not blank: a new entry goes after it.
    qsizetype insertAfter = -1;
    bool seenDefaultGroup = false;
    bool inDefaultGroup = false;
    bool inFirstDefaultGroup = false;
    bool replaced = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray group = groupName(lines[i].text);
        if (!group.isNull()) {
            inDefaultGroup = group == kDefaultGroup;
            inFirstDefaultGroup = inDefaultGroup && !seenDefaultGroup;
            // The header itself counts, so a group without entries gets the new one right below
            // its header.
            if (inFirstDefaultGroup) insertAfter = i;
            seenDefaultGroup = seenDefaultGroup || inDefaultGroup;
            continue;
        }
        if (inDefaultGroup && isEntryFor(lines[i].text, key)) {
            if (replaced) {
                // Stepping back keeps the loop from skipping the line that slides into this place.
                // insertAfter may go stale here, but it is not read once `replaced` is set.
                lines.removeAt(i--); // a repeat of the key: the replaced line stands for it
                continue;
            }
            lines[i].text = entry;
            replaced = true;
        }
        if (inFirstDefaultGroup && !lines[i].text.trimmed().isEmpty()) insertAfter = i;
    }

    if (!replaced) {
        if (insertAfter >= 0) {
            Line &before = lines[insertAfter];
            // Without a terminator here, which the last line of the text may lack, the entry would
            // be glued onto that line.
            if (before.end.isEmpty()) before.end = newLineEnd;
            lines.insert(insertAfter + 1, Line{entry, newLineEnd});
        } else {
            if (!lines.isEmpty()) {
                if (lines.last().end.isEmpty()) lines.last().end = newLineEnd;
                if (!lines.last().text.trimmed().isEmpty()) lines.append(Line{QByteArray(), newLineEnd});
            }
            lines.append(Line{'[' + kDefaultGroup + ']', newLineEnd});
            lines.append(Line{entry, newLineEnd});
        }
    }

    QByteArray result;
    // 32 covers the most that is added beside the entry: 22 bytes of header and four line ends of
    // up to 2 bytes, 30 in all.
    result.reserve(mimeAppsList.size() + entry.size() + 32);
    for (const Line &line : lines) result += line.text + line.end;
    return result;
}

} // namespace quillet
