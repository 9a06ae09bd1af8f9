/*
 * Builds sine tones in memory as WAV bytes and writes them in one go; the steady tone is a rising
 * one with equal levels, and the MP3 is encoded from a temporary WAV file.
 */
#include "tone_files.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace lumara {

namespace {

QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray littleEndian16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

bool writeToneWav(const QString &path, double frequencyHz, double seconds)
{
    // Peaks reach 26214 of 32767.
    return writeRisingToneWav(path, frequencyHz, seconds, 0.8, 0.8);
}

bool writeRisingToneWav(const QString &path, double frequencyHz, double seconds, double fromLevel, double toLevel)
{
    // Half a second gives 22050 frames, or 44100 bytes.
    const int frames = int(std::lround(seconds * toneSampleRate));
    QByteArray samples(frames * 2, '\0');
    for (int i = 0; i < frames; ++i) {
        const double level = fromLevel + (toLevel - fromLevel) * i / frames;
        const double value = level * std::sin(2 * std::numbers::pi * frequencyHz * i / toneSampleRate);
        qToLittleEndian(qint16(std::lround(value * 32767)), samples.data() + 2 * i);
    }
    QByteArray wav;
    // The 36 bytes are "WAVE" (4), the whole format chunk (24) and the data chunk's header (8).
    wav += "RIFF" + littleEndian32(36 + samples.size()) + "WAVE";
    // In order: chunk size, PCM, one channel, sample rate, bytes per second, bytes per frame, bits
    // per sample.
    wav += "fmt " + littleEndian32(16) + littleEndian16(1) + littleEndian16(1) + littleEndian32(toneSampleRate)
        + littleEndian32(toneSampleRate * 2) + littleEndian16(2) + littleEndian16(16);
    wav += "data" + littleEndian32(samples.size()) + samples;

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wav) == wav.size();
}

void writeToneMp3(const QString &path, double frequencyHz, double seconds)
{
    // A file already at this path is overwritten and then removed.
    const QString wav = path + QStringLiteral(".wav");
    if (!writeToneWav(wav, frequencyHz, seconds))
        throw std::runtime_error("cannot write " + wav.toStdString());
    QProcess lame;
    lame.start("lame", {"--quiet", "-b", "128", wav, path});
    const bool encoded =
        lame.waitForFinished(30000) && lame.exitStatus() == QProcess::NormalExit && lame.exitCode() == 0;
    // Removed before the check, so that a failed encoding leaves no WAV file behind either.
    QFile::remove(wav);
    if (!encoded)
        throw std::runtime_error("lame could not encode " + path.toStdString());
}

} // namespace lumara
