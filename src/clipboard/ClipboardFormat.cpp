/*
 * Keeps fixed tables about the clipboard formats and answers lookups from them: a format's name
 * and MIME types, the format for a MIME type, and the best of several offered formats. Each table
 * is a function-local static, built on first use and handed out by const reference, so callers
 * share one copy. The choice at the end ranks formats by their position in the priority list, so
 * reordering that list changes which format is read from a clipboard item.
 */
#include "ClipboardFormat.h"

#include <map>

namespace quillet {

const ClipboardFormatInfo &formatInfo(ClipboardFormat format) {
    // Rows stand in the order of the enum, because the enum value is the row index. A format
    // inserted in one place only would shift the later rows or read past the end.
    static const ClipboardFormatInfo infos[] = {
        {"plainText", false, {}},
        {"html", false, {}},
        {"uri", false, {}},
        {"fileUri", false, {}},
        {"plainTextFile", true, {QStringLiteral("text/plain")}},
        {"htmlFile", true, {QStringLiteral("text/html")}},
        {"jpeg", true, {QStringLiteral("image/jpeg")}},
        {"png", true, {QStringLiteral("image/png")}},
        {"svg", true, {QStringLiteral("public.svg-image")}},
        {"gif", true, {QStringLiteral("image/gif")}},
        {"webp", true, {QStringLiteral("image/webp")}},
        {"tiff", true, {}},
        {"bmp", true, {QStringLiteral("image/bmp")}},
        {"heic", true, {QStringLiteral("image/heic")}},
        {"avifImage", true, {QStringLiteral("image/avif")}},
        {"svgImage",
         true,
         {QStringLiteral("public.svg-image"), QStringLiteral("image/svg+xml"), QStringLiteral("image/svg")}},
    };
    return infos[int(format)];
}

QString formatName(ClipboardFormat format) { return QString::fromLatin1(formatInfo(format).name); }

// The lookup is exact and case-sensitive, so a type with parameters after it finds nothing.
// "image/jpg" is accepted beside "image/jpeg", and "image/svg+xml" gives svgImage, not svg.
Opt<ClipboardFormat> imageFormatOfMimeType(const QString &type) {
    static const std::map<QString, ClipboardFormat> map{
        {QStringLiteral("image/avif"), ClipboardFormat::avifImage},
        {QStringLiteral("image/png"), ClipboardFormat::png},
        {QStringLiteral("image/jpeg"), ClipboardFormat::jpeg},
        {QStringLiteral("image/jpg"), ClipboardFormat::jpeg},
        {QStringLiteral("image/gif"), ClipboardFormat::gif},
        {QStringLiteral("image/tiff"), ClipboardFormat::tiff},
        {QStringLiteral("image/webp"), ClipboardFormat::webp},
        {QStringLiteral("image/heic"), ClipboardFormat::heic},
        {QStringLiteral("image/bmp"), ClipboardFormat::bmp},
        {QStringLiteral("image/svg+xml"), ClipboardFormat::svgImage},
    };
    const auto it = map.find(type);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

const QList<ClipboardFormat> &supportedClipboardFormats() {
    using F = ClipboardFormat;
    static const QList<F> list{F::plainText, F::html, F::uri,       F::fileUri, F::plainTextFile, F::htmlFile,
                               F::jpeg,      F::png,  F::svg,       F::gif,     F::webp,          F::tiff,
                               F::bmp,       F::heic, F::avifImage, F::svgImage};
    return list;
}

const QList<ClipboardFormat> &imageFormatPriority() {
    using F = ClipboardFormat;
    // html, htmlFile and svg are absent, so indexOf gives -1 for them and they win only when
    // nothing listed is offered.
    static const QList<F> list{F::avifImage, F::png,      F::jpeg,    F::gif, F::tiff,          F::webp,     F::heic,
                               F::bmp,       F::svgImage, F::fileUri, F::uri, F::plainTextFile, F::plainText};
    return list;
}

std::pair<Opt<ClipboardFormat>, int> choosePreferredFormat(const QList<ClipboardFormat> &offered, int previousIndex) {
    if (offered.isEmpty()) return {std::nullopt, previousIndex};
    Opt<ClipboardFormat> candidate;
    int candidateIndex = -1;
    // For html, uri, png the indexes are -1, 10 and 1: uri replaces html, png replaces uri, and
    // the result is png with 1.
    for (ClipboardFormat f : offered) {
        const int index = int(imageFormatPriority().indexOf(f));
        // A listed format beats an unlisted one; among listed ones the smaller index wins; among
        // unlisted ones the last offered wins.
        if (!candidate || candidateIndex == -1 || (index != -1 && index < candidateIndex)) {
            candidate = f;
            candidateIndex = index;
        }
    }
    return {candidate, candidateIndex};
}

} // namespace quillet
