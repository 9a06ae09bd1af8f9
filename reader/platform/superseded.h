#pragma once

namespace lumara {

// Thrown into a step that newer work has made pointless: a page load overtaken by a later one,
// a re-alignment for a page no longer shown, a playlist rebuild a later rebuild replaces. Like
// ObjectGone it is no std::exception: it unwinds the steps awaiting it, which report neither
// success nor failure, and runDetached ends such an operation without a report.
struct Superseded { };

} // namespace lumara
