#pragma once

#include <QString>

namespace lumara {

class ReciterCatalogue;

// The default audio server; the preferences key "audio/base" and the environment variable
// LUMARA_AUDIO_BASE override it.
inline constexpr const char *kDefaultAudioBase = "https://everyayah.com/";

struct AudioBase {
    QString address; // always an https:// address ending in "/"
    QString warning; // why a configured address was refused; empty when none was
    QString refused; // the refused address, without user name and password; empty when none was
};

// Chooses the audio server base address: the environment's, else the preferences', else the
// default. A configured address that is not https:// or does not end in "/" is refused with
// a warning, which quotes it without its user name and password, and the default is used.
AudioBase chooseAudioBase(const QString &fromEnvironment, const QString &fromPreferences);

// "CCCVVV.mp3": chapter and verse, each zero-filled to three digits.
QString audioFileName(int chapter, int verse);

// The audio address of an entry for the reciter at `reciterRow`: base + "data/" + folder +
// "/" + file, where a chapter opening (verse 0) plays the reciter's verse-zero file.
QString audioAddress(const QString &base, const ReciterCatalogue &catalogue, int reciterRow, int chapter, int verse);

} // namespace lumara
