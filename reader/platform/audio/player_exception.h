#pragma once

#include <QString>
#include <stdexcept>

namespace lumara {

// The audio player's own failure: a numeric code with a readable message.
class PlayerException : public std::runtime_error {
public:
    // Codes of the failures the player raises itself.
    static constexpr int invalidIndex = 1;      // an item index outside the playlist
    static constexpr int engineFailure = 3;     // the sound engine refused a command
    static constexpr int engineUnavailable = 4; // the sound engine could not be started

    PlayerException(int code, const QString &message);

    int code() const;
    QString message() const;

private:
    int _code;
    QString _message;
};

} // namespace lumara
