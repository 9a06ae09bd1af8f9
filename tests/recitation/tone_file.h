#pragma once

#include <QString>

namespace lumara {

// Writes an MP3 file at path holding a sine tone (mono, 22050 Hz), encoded by lame. Throws
// std::runtime_error when it cannot.
void writeToneMp3(const QString &path, double frequencyHz, double seconds);

} // namespace lumara
