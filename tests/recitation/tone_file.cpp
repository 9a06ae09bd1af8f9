/*
 * Produces test audio by building a 16-bit mono WAV in memory, saving it beside the target as path
 * plus .wav, and having the external lame program turn it into the MP3. The intermediate file is
 * removed once encoding has succeeded.
 */
#include "tone_file.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace lumara {

namespace {

constexpr int kSampleRate = 22050;

template<typename T>
void appendLittleEndian(QByteArray &bytes, T value)
{
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

QByteArray monoWav(double frequencyHz, double seconds)
{
    const quint32 frames = quint32(std::lround(seconds * kSampleRate));
    QByteArray bytes("RIFF");
    // This size counts everything after the field itself: 36 header bytes plus two bytes per
    // frame. One second gives 22050 frames, so 44136 here and 44100 in the data chunk.
    appendLittleEndian<quint32>(bytes, 36 + frames * 2);
    bytes.append("WAVEfmt ");
    appendLittleEndian<quint32>(bytes, 16);
    appendLittleEndian<quint16>(bytes, 1); // PCM
    appendLittleEndian<quint16>(bytes, 1); // mono
    appendLittleEndian<quint32>(bytes, kSampleRate);
    appendLittleEndian<quint32>(bytes, kSampleRate * 2);
    appendLittleEndian<quint16>(bytes, 2);
    appendLittleEndian<quint16>(bytes, 16);
    bytes.append("data");
    appendLittleEndian<quint32>(bytes, frames * 2);
    for (quint32 i = 0; i < frames; ++i)
        appendLittleEndian<qint16>(bytes, qint16(12000 * std::sin(2 * std::numbers::pi * frequencyHz * i / kSampleRate)));
    return bytes;
}

} // namespace

void writeToneMp3(const QString &path, double frequencyHz, double seconds)
{
    const QString wav = path + QStringLiteral(".wav");
    QFile file(wav);
    if (!file.open(QIODevice::WriteOnly) || file.write(monoWav(frequencyHz, seconds)) < 0)
        throw std::runtime_error("cannot write " + wav.toStdString());
    // Closing flushes buffered samples to disk before lame opens the file from its own process.
    file.close();
    QProcess lame;
    lame.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("64"), wav, path});
    // A lame that never starts fails here too, because waitForFinished then returns false.
    if (!lame.waitForFinished(30000) || lame.exitStatus() != QProcess::NormalExit || lame.exitCode() != 0)
        throw std::runtime_error("lame could not encode " + path.toStdString());
    QFile::remove(wav);
}

} // namespace lumara
