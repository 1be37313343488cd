/*
 * Turns times into filter text and finds the byte range of each row in a JSON list with one pass
 * over the bytes. The pass follows only strings and nesting depth and converts no value, so a
 * caller can parse one span at a time and judge each row alone.
 */
#include "BackendTables.h"

#include "model/Errors.h"

namespace quillet {

QString filterTime(const DateTime &time) { return time.addSeconds(-5).toUtc().toIso8601(); }

namespace {

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

QList<RowSpan> splitRows(QByteArrayView body) {
    const auto notRows = [] { return FormatError(QStringLiteral("The backend's answer is not a list of rows")); };
    const qsizetype n = body.size();
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < n && isJsonSpace(body[i])) ++i;
    };
    skipSpace();
    if (i >= n || body[i] != '[') throw notRows();
    ++i;
    skipSpace();
    QList<RowSpan> spans;
    if (i < n && body[i] == ']') {
        ++i;
    } else {
        // Each round takes one element, up to the comma or closing bracket at depth 0:
        // `[{"a":[1,2]}, 7]` gives the spans {1, 11} and {14, 1}.
        for (;;) {
            const qsizetype start = i;
            int depth = 0;
            bool inString = false;
            for (; i < n; ++i) {
                const char c = body[i];
                if (inString) {
                    // Skipping the escaped character keeps an escaped quote from ending the
                    // string. The skip can carry i past n, so the check after the loop tests for
                    // >=.
                    if (c == '\\')
                        ++i;
                    else if (c == '"')
                        inString = false;
                } else if (c == '"') {
                    inString = true;
                } else if (c == '{' || c == '[') {
                    ++depth;
                } else if (c == '}' || c == ']') {
                    if (depth == 0) break;
                    --depth;
                } else if (c == ',' && depth == 0) {
                    break;
                }
            }
            if (i >= n) throw notRows();
            qsizetype end = i;
            while (end > start && isJsonSpace(body[end - 1])) --end;
            // An element without bytes, as in `[1,]`, fails the whole list.
            if (end == start) throw notRows();
            spans << RowSpan{start, end - start};
            if (body[i++] == ']') break;
            skipSpace();
        }
    }
    skipSpace();
    if (i != n) throw notRows();
    return spans;
}

} // namespace quillet
