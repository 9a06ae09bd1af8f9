#pragma once

#include <QString>
#include <stdexcept>

namespace lumara {

// Base of the reader's own failures; what() is the UTF-8 form of message().
class ReaderError : public std::runtime_error {
public:
    explicit ReaderError(const QString &message) : std::runtime_error(message.toStdString()), _message(message) { }
    const QString &message() const { return _message; }

private:
    QString _message;
};

// Text that does not have the expected form (not UTF-8, not an integer, not a number).
class FormatError : public ReaderError {
public:
    using ReaderError::ReaderError;
};

// A field, element or number that is missing where the format requires one, or a value
// outside the range it must lie in (a chapter number, a rectangle off its page).
class RangeError : public ReaderError {
public:
    using ReaderError::ReaderError;
};

// An operation that cannot be carried out in the current state (e.g. combining areas).
class StateError : public ReaderError {
public:
    using ReaderError::ReaderError;
};

// An asset that is missing or cannot be read.
class AssetError : public ReaderError {
public:
    using ReaderError::ReaderError;
};

// The preferences file could not be kept: a write that failed (its file and the system's
// reason in the message), a link to a file that is not ours, or a file far too large to be
// ours, moved aside.
class PreferencesError : public ReaderError {
public:
    enum class Kind { notSaved, setAside };
    PreferencesError(Kind kind, const QString &message) : ReaderError(message), _kind(kind) { }
    Kind kind() const { return _kind; }

private:
    Kind _kind;
};

} // namespace lumara
