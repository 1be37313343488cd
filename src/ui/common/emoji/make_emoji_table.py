#!/usr/bin/env python3
"""Builds the emoji picker's table from Debian's Unicode data.

Reads the fully-qualified sequences with their groups from emoji-test.txt and the keywords
of the CLDR annotations (English, German, French, Spanish), and writes one UTF-8 text file:
a line "@<group name>" opens each group, then one line per emoji, its characters followed by
a tab and, for each of en, de, fr, es, its lower-case keywords joined by "|", the languages
separated by tabs.
"""
import sys
import xml.etree.ElementTree as ET

LANGUAGES = ("en", "de", "fr", "es")


def strip_variation(text):
    return text.replace("\ufe0f", "")


def read_annotations(folders, language):
    keywords = {}
    for folder in folders:
        try:
            root = ET.parse(f"{folder}/{language}.xml").getroot()
        except FileNotFoundError:
            continue
        for node in root.iter("annotation"):
            cp = node.get("cp")
            if not cp or node.text is None or node.text.strip() == "↑↑↑":
                continue
            words = [w.strip().lower() for w in node.text.split("|") if w.strip()]
            entry = keywords.setdefault(strip_variation(cp), [])
            for w in words:
                if w not in entry:
                    entry.append(w)
    return keywords


def main():
    emoji_test, annotations, derived, out = sys.argv[1:5]
    tables = {lang: read_annotations([annotations, derived], lang) for lang in LANGUAGES}
    lines = []
    group = None
    with open(emoji_test, encoding="utf-8") as source:
        for line in source:
            if line.startswith("# group:"):
                group = line.split(":", 1)[1].strip()
                lines.append(None)  # the group line, written once it has an emoji
                pending_group = group
                continue
            if line.startswith("#") or ";" not in line:
                continue
            codes, rest = line.split(";", 1)
            if rest.split("#", 1)[0].strip() != "fully-qualified":
                continue
            chars = "".join(chr(int(c, 16)) for c in codes.split())
            name = rest.split("#", 1)[1].strip().split(" ", 2)[-1]
            if lines and lines[-1] is None:
                lines[-1] = "@" + pending_group
            key = strip_variation(chars)
            fields = []
            for lang in LANGUAGES:
                words = list(tables[lang].get(key, []))
                if lang == "en" and name.lower() not in words:
                    words.insert(0, name.lower())
                fields.append("|".join(w.replace("\t", " ") for w in words))
            lines.append(chars + "\t" + "\t".join(fields))
    with open(out, "w", encoding="utf-8") as target:
        target.write("\n".join(l for l in lines if l is not None) + "\n")


if __name__ == "__main__":
    main()
