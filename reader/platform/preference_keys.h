#pragma once

#include <QLatin1StringView>
#include <QtGlobal>

// Every key of the preferences file, each with what stands in for it when it holds nothing
// usable. The names are those of the files users already have: a key is never renamed.
namespace lumara::preferences {

// The page index reached last, 0..603; the first page when absent.
inline constexpr QLatin1StringView kPage {"page"};
inline constexpr qint64 kDefaultPage = 0;

// How pages are fitted into the window: "page" (whole pages) or "width", the default.
inline constexpr QLatin1StringView kViewFit {"view/fit"};

// The window's size and position (QWidget::saveGeometry, base64); a size from the screen when
// absent.
inline constexpr QLatin1StringView kWindowGeometry {"window/geometry"};

// The audio server's base address, an https address ending in "/"; LUMARA_AUDIO_BASE goes
// before it and the built-in server after it.
inline constexpr QLatin1StringView kAudioBase {"audio/base"};

// The megabytes of verse audio the cache keeps on disk: from one megabyte (little more than a
// page of verses) to a terabyte, 500 when absent or outside that range.
inline constexpr QLatin1StringView kVerseCacheMegabytes {"audio/cacheMegabytes"};
inline constexpr qint64 kLeastVerseCacheMegabytes = 1;
inline constexpr qint64 kMostVerseCacheMegabytes = 1024 * 1024;
inline constexpr qint64 kDefaultVerseCacheMegabytes = 500;
inline constexpr qint64 kDefaultVerseCacheBytes = kDefaultVerseCacheMegabytes * 1024 * 1024;

// The speed of recitation in hundredths, 50..200 (0.5x to 2x in steps of 0.05); normal speed
// (100) when absent or unusable.
inline constexpr QLatin1StringView kRecitationSpeed {"recitation/speed"};

// The pause after each verse of a recitation: "none" (the default), "fixed", "verse" or
// "verse-twice" (as long as the verse, once or twice); the seconds of a fixed pause (1..10),
// also the pause after each pass of a range when kPauseAfterPass is 1.
inline constexpr QLatin1StringView kPause {"recitation/pause"};
inline constexpr QLatin1StringView kPauseSeconds {"recitation/pauseSeconds"};
inline constexpr QLatin1StringView kPauseAfterPass {"recitation/pauseAfterPass"};

// Where a recitation stops by itself: "none" (the default), "page", "chapter", "part", "range"
// or "sleep", after kSleepMinutes (5..120).
inline constexpr QLatin1StringView kStopPoint {"recitation/stopPoint"};
inline constexpr QLatin1StringView kSleepMinutes {"recitation/sleepMinutes"};

// The interface's language, "ar" or "en"; the system's languages decide when absent.
inline constexpr QLatin1StringView kInterfaceLanguage {"interface/language"};

} // namespace lumara::preferences
