#pragma once

#include <QString>
#include <stdexcept>

namespace lumara::typeset {

// Failure of typesetting or checking; the message names what is wrong and where.
class TypesetError : public std::runtime_error {
public:
    explicit TypesetError(const QString &message) : std::runtime_error(message.toStdString()) { }
};

} // namespace lumara::typeset
