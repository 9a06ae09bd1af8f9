#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace lumara::typeset {

// "FIRST-LAST" (or a single page) as a range of page numbers within 1..604; nothing when
// the text is not such a range.
std::optional<std::pair<int, int>> parsePageRange(const QString &text);

} // namespace lumara::typeset
