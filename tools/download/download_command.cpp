// lumara-tool download --reciter FOLDER --chapters FIRST[-LAST]: keeps the reciter's verses of
// those chapters for listening offline, as the reader's download does, from the configured
// audio server. FOLDER is the reciter's server folder; one outside the catalogue (a local
// server's) gets the verses' files without chapter openings. Progress goes to stderr, one line
// per verse kept; exit 0 when every verse is kept, 1 otherwise, 2 for wrong arguments.

#include "reader/platform/audio/recitation_downloads.h"
#include "reader/platform/audio/size_text.h"
#include "reader/platform/preference_keys.h"
#include "reader/platform/preferences_store.h"
#include "reader/recitation/audio_address.h"
#include "reader/recitation/recitation_files.h"
#include "reader/recitation/reciter_catalogue.h"
#include "tools/tool_command.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <cstdio>

namespace lumara::tool {

namespace {

// Progress and errors go to stderr and are flushed line by line, so each one shows up while the
// download is still running.
void printError(const QString &line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
}

// Puts the line together in parts: the counts and sizes always, the speed and the time left only
// when they are known. With 3 of 7 verses kept, no speed and no estimate, the line ends after "of
// about" and the expected size.
QString progressLine(const DownloadProgress &progress)
{
    QString line = QStringLiteral("download: %1/%2 verses, %3 of about %4")
                       .arg(progress.keptVerses)
                       .arg(progress.verses)
                       .arg(sizeText(progress.doneBytes), sizeText(progress.expectedBytes));
    if (progress.bytesPerSecond > 0)
        line += QStringLiteral(", %1/s").arg(sizeText(progress.bytesPerSecond));
    if (progress.secondsLeft)
        line += QStringLiteral(", %1 left").arg(durationText(*progress.secondsLeft));
    return line;
}

// Looks for an exact match of the folder name, row by row. Null is an ordinary answer here, not an
// error: runDownload passes it on to recitationFiles for a folder the catalogue does not list.
const Reciter *catalogueReciter(const QString &serverFolder)
{
    const ReciterCatalogue &catalogue = ReciterCatalogue::builtIn();
    for (int row = 0; row < catalogue.size(); ++row) {
        if (catalogue.at(row).serverFolder == serverFolder)
            return &catalogue.at(row);
    }
    return nullptr;
}

// Gives chooseAudioBase both candidates, the environment's and the preferences', and leaves the
// choice to it. A preference that is not set reaches it as an empty string. A warning is printed,
// but the address that came with it is still used.
QString configuredBase()
{
    QString fromPreferences;
    try {
        fromPreferences = PreferencesStore(PreferencesStore::defaultFilePath())
                              .textValue(preferences::kAudioBase)
                              .value_or(QString());
    } catch (const std::exception &) {
        // An unreadable preferences file leaves the default in place, as in the reader.
    }
    const AudioBase base = chooseAudioBase(qEnvironmentVariable("LUMARA_AUDIO_BASE"), fromPreferences);
    if (!base.warning.isEmpty())
        printError(base.warning);
    return base.address;
}

int runDownload(const QCommandLineParser &arguments)
{
    const QString folder = arguments.value(QStringLiteral("reciter"));
    // Takes "2" or "2-5", with at most three digits a number, so toInt cannot overflow. For "2"
    // the second group is empty and last becomes 2; for "2-5" it is 5.
    static const QRegularExpression chapters(QStringLiteral("^(\\d{1,3})(?:-(\\d{1,3}))?$"));
    const QRegularExpressionMatch match = chapters.match(arguments.value(QStringLiteral("chapters")));
    // Without a match the captures are empty and both numbers become 0, so they can be worked out
    // before hasMatch is tested below.
    const int first = match.captured(1).toInt();
    const int last = match.captured(2).isEmpty() ? first : match.captured(2).toInt();
    // The pattern alone lets "0", "115" and "5-2" through; the range tests refuse them. The parser
    // does not reject stray positional arguments by itself, so they are refused here too.
    if (!arguments.positionalArguments().isEmpty() || !KeptRecitations::isSafeName(folder) || !match.hasMatch()
        || first < 1 || last > kChapterCount || first > last)
        return usageError("download",
                          QStringLiteral("wants --reciter FOLDER and --chapters FIRST[-LAST] within 1..114"));

    RecitationDownloads::Settings settings;
    settings.base = configuredBase();
    // Empty when the variable is not set.
    settings.caFile = qEnvironmentVariable("LUMARA_CA_FILE");
    // Unremembered: a second run of the command resumes the files this one left partial.
    RecitationDownloads downloads(settings);

    // Declared after downloads, so it is destroyed first. As the context object of the connections
    // below it takes them with it, and nothing emitted while downloads is destroyed can reach the
    // captured locals.
    QEventLoop loop;
    bool allKept = false;
    QObject::connect(&downloads, &RecitationDownloads::verseKept, &loop,
                     [&] { printError(progressLine(downloads.total())); });
    QObject::connect(&downloads, &RecitationDownloads::downloadEnded, &loop,
                     [&](const DownloadProgress &result, const QStringList &failures) {
                         // The failures come first and the summary last, so the final line on the
                         // terminal is the count.
                         for (const QString &failure : failures)
                             printError(QStringLiteral("download: %1").arg(failure));
                         printError(QStringLiteral("download: %1 of %2 verses kept in %3")
                                        .arg(result.keptVerses)
                                        .arg(result.verses)
                                        .arg(downloads.kept().folderOf(folder)));
                         // Must be set before finished arrives, because that handler turns it into
                         // the exit code: 6 of 7 verses kept leaves it false and the command
                         // returns 1.
                         allKept = result.keptVerses == result.verses;
                     });
    QObject::connect(&downloads, &RecitationDownloads::finished, &loop, [&] { loop.exit(allKept ? 0 : 1); });
    // A stop ends the loop with 1 whatever allKept says.
    QObject::connect(&downloads, &RecitationDownloads::stopped, &loop, [&](const QString &message) {
        printError(QStringLiteral("download: %1").arg(message));
        loop.exit(1);
    });

    const QString label =
        first == last ? QStringLiteral("chapter %1").arg(first) : QStringLiteral("chapters %1-%2").arg(first).arg(last);
    const QStringList files = recitationFiles(chaptersSpan(first, last), catalogueReciter(folder));
    // add returns a text only when it refuses the request; the loop is then never entered.
    if (const std::optional<QString> refusal = downloads.add({folder, label, files})) {
        printError(QStringLiteral("download: %1").arg(*refusal));
        return 1;
    }
    // If nothing is left to do once add returns, any loop.exit from the handlers came before exec
    // and had no effect, so exec would wait for a signal that has already passed. The result is
    // then read from allKept directly.
    return downloads.isEmpty() ? (allKept ? 0 : 1) : loop.exec();
}

const ToolCommand command("download", "keep a reciter's verses of some chapters for listening offline",
                          {{QStringLiteral("reciter"), QStringLiteral("the reciter's server folder FOLDER"),
                            QStringLiteral("FOLDER")},
                           {QStringLiteral("chapters"), QStringLiteral("the chapters, FIRST or FIRST-LAST, 1..114"),
                            QStringLiteral("CHAPTERS")}},
                          {}, runDownload);

} // namespace

} // namespace lumara::tool
