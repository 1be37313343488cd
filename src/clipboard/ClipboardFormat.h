#pragma once

#include "model/Field.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace quillet {

// The kinds of content the clipboard can offer. Value formats carry a value (a text, a URI);
// file formats carry bytes. `avifImage` and `svgImage` are the program's own additions to
// the standard list.
enum class ClipboardFormat {
    plainText,
    html,
    uri,
    fileUri,
    plainTextFile,
    htmlFile,
    jpeg,
    png,
    svg,
    gif,
    webp,
    tiff,
    bmp,
    heic,
    avifImage,
    svgImage,
};

struct ClipboardFormatInfo {
    const char *name;
    bool isFile;
    // What an item's MIME type is matched against when writing it back; empty: never matched.
    QStringList mimeTypes;
};

const ClipboardFormatInfo &formatInfo(ClipboardFormat format);
QString formatName(ClipboardFormat format);

// The image format a MIME type (a clipboard target, a drop's type) stands for: "image/png"
// gives png; none for a type that is no image format of ours.
Opt<ClipboardFormat> imageFormatOfMimeType(const QString &type);

// Every format the program reads, in the facility's order: value formats, file formats,
// then the two own formats.
const QList<ClipboardFormat> &supportedClipboardFormats();

// One format per clipboard item is chosen by this list: a smaller index wins.
const QList<ClipboardFormat> &imageFormatPriority();

// The format with the smallest priority index among `offered`, with that index; when none
// is listed, the last offered format with -1; with nothing offered, none and `previousIndex`.
std::pair<Opt<ClipboardFormat>, int> choosePreferredFormat(const QList<ClipboardFormat> &offered, int previousIndex);

} // namespace quillet
