#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace lumara {

// What the command line of the lumara program asks for:
//   lumara                   the reader at the page read last
//   lumara --page N          page N (1..604)
//   lumara CHAPTER:VERSE     the page of that verse (18:10)
//   lumara --help / --version   print and exit
struct CommandLine {
    // Set when the program is to print `output` and exit with this status (0 for --help and
    // --version; 2 for arguments it does not understand, `output` then saying why, for stderr).
    std::optional<int> exitStatus;
    QString output;
    // The page asked for by --page, as an index (0..603).
    std::optional<int> pageIndex;
    // The verse asked for, chapter 1..114 and verse 1 or more; its page is looked up in the
    // assets (see pageIndexOfVerse).
    std::optional<int> chapter;
    std::optional<int> verse;

    // The request as one line for the reader already running, and back.
    QByteArray message() const;
    static CommandLine fromMessage(const QByteArray &message);
};

// Reads the arguments (the program's name first).
CommandLine parseCommandLine(const QStringList &arguments);

// The index of the page the verse stands on, from the verse-location files of the assets
// (<assets>/db/<page>); nullopt when the chapter has no such verse or its files cannot be read.
std::optional<int> pageIndexOfVerse(const QString &assetsFolder, int chapter, int verse);

} // namespace lumara
