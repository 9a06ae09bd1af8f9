#pragma once

#include <QStringView>

#include <optional>

namespace lumara {

struct VerseReference {
    int chapter = 0;
    int verse = 0;

    bool operator==(const VerseReference &) const = default;
};

// The verse a query names, or nothing: "2:255" (Latin or Arabic-Indic digits, ":" "." or "/"
// between), "البقرة 255" (a chapter name, spelled with or without its marks and hamzas, with
// or without "سورة" before it, then a verse number), or a chapter name alone (its first verse).
// Whether the verse exists in a reading is for the caller to check.
std::optional<VerseReference> parseVerseReference(QStringView query);

} // namespace lumara
