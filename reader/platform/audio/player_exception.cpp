/*
 * Builds the exception's what() text from code and message, and keeps both so that callers can
 * read them separately.
 */
#include "reader/platform/audio/player_exception.h"

namespace lumara {

PlayerException::PlayerException(int code, const QString &message)
    : std::runtime_error(QStringLiteral("player error %1: %2").arg(code).arg(message).toStdString()), _code(code),
      _message(message)
{
}

int PlayerException::code() const
{
    return _code;
}

QString PlayerException::message() const
{
    return _message;
}

} // namespace lumara
