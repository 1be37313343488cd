// Setting the default handler in the text of mimeapps.list: only the handler's line changes.

#include "desktop/x11/MimeAppsList.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Both texts are whole files compared byte for byte, so blank lines and line endings count; the
// name only labels a failure.
struct ListCase {
    const char *name;
    QByteArray before;
    QByteArray after;
};

// Has no line ending, so that each case can add \n or \r\n. It must stay above the table, which is
// built from it when the program starts.
const QByteArray kEntry = "x-scheme-handler/clipboard=quillet-clipboard.desktop";

// A new line goes after the last non-blank line of the group, so the blank lines before the next
// group stay where they were. If the group is missing, it is added at the end after a blank line,
// and an unfinished last line is ended first. With repeats, the first line is replaced and the
// later ones go: a.desktop becomes the new entry, b.desktop and c.desktop vanish, and the second
// group header stays although its group is now empty. A handler line under another group is not
// touched.
const ListCase kListCases[] = {
    {"no file yet", "", "[Default Applications]\n" + kEntry + "\n"},
    {"only another group, no final newline", "[Added Associations]\ntext/plain=org.gnome.TextEditor.desktop;",
     "[Added Associations]\ntext/plain=org.gnome.TextEditor.desktop;\n\n[Default Applications]\n" + kEntry + "\n"},
    {"group present: the line joins its other keys; comments, blanks and other groups stay",
     "# managed by hand\n"
     "[Default Applications]\n"
     "text/html=firefox-esr.desktop\n"
     "  # keep this comment\n"
     "x-scheme-handler/mailto=thunderbird.desktop;\n"
     "\n"
     "\n"
     "[Added Associations]\n"
     "x-scheme-handler/clipboard=other.desktop;\n",
     "# managed by hand\n"
     "[Default Applications]\n"
     "text/html=firefox-esr.desktop\n"
     "  # keep this comment\n"
     "x-scheme-handler/mailto=thunderbird.desktop;\n" +
         kEntry +
         "\n"
         "\n"
         "\n"
         "[Added Associations]\n"
         "x-scheme-handler/clipboard=other.desktop;\n"},
    {"an existing handler line is replaced where it stands",
     "[Default "
     "Applications]\nimage/png=eog.desktop\nx-scheme-handler/clipboard=old-build.desktop;\nimage/gif=eog.desktop\n",
     "[Default Applications]\nimage/png=eog.desktop\n" + kEntry + "\nimage/gif=eog.desktop\n"},
    {"spaces around the key and repeats of the line leave one line",
     "[Default Applications]\nx-scheme-handler/clipboard = a.desktop\nimage/png=eog.desktop\n"
     "x-scheme-handler/clipboard=b.desktop\n[Default Applications]\nx-scheme-handler/clipboard=c.desktop\n",
     "[Default Applications]\n" + kEntry + "\nimage/png=eog.desktop\n[Default Applications]\n"},
    {"a commented-out handler line is a comment", "[Default Applications]\n#x-scheme-handler/clipboard=old.desktop\n",
     "[Default Applications]\n#x-scheme-handler/clipboard=old.desktop\n" + kEntry + "\n"},
    {"a key that only starts like the handler's is another key",
     "[Default Applications]\nx-scheme-handler/clipboard-extra=x.desktop\n",
     "[Default Applications]\nx-scheme-handler/clipboard-extra=x.desktop\n" + kEntry + "\n"},
    {"an empty group that ends the file without a newline", "[Added Associations]\n\n[Default Applications]",
     "[Added Associations]\n\n[Default Applications]\n" + kEntry + "\n"},
    {"Windows line endings stay, and new lines take them",
     "[Default Applications]\r\ntext/html=firefox-esr.desktop\r\n\r\n[Removed "
     "Associations]\r\nimage/png=gimp.desktop\r\n",
     "[Default Applications]\r\ntext/html=firefox-esr.desktop\r\n" + kEntry +
         "\r\n\r\n[Removed Associations]\r\nimage/png=gimp.desktop\r\n"},
};

TEST(MimeAppsList, SetsTheDefaultHandlerAndKeepsEveryOtherLine) {
    for (const ListCase &c : kListCases) {
        SCOPED_TRACE(c.name);
        // The result is fed back in below. By then the group and the line exist, so the second run
        // takes the path of replacing a line by itself, even for cases that began with an empty
        // file or without the group. A run that added a line or a blank each time would fail
        // there.
        const QByteArray once = withDefaultApplication(c.before, QStringLiteral("x-scheme-handler/clipboard"),
                                                       QStringLiteral("quillet-clipboard.desktop"));
        EXPECT_EQ(once, c.after);
        // Every start runs it again: the second run changes nothing.
        EXPECT_EQ(withDefaultApplication(once, QStringLiteral("x-scheme-handler/clipboard"),
                                         QStringLiteral("quillet-clipboard.desktop")),
                  once);
    }
}

} // namespace
} // namespace quillet
