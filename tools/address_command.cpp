// lumara-tool address CHAPTER VERSE [--reciter ROW]: prints the audio address the reader
// requests for a verse (ROW 1..37, default 1), with the configured audio server.
#include "reader/platform/preference_keys.h"
#include "reader/platform/preferences_store.h"
#include "reader/recitation/audio_address.h"
#include "reader/recitation/reciter_catalogue.h"
#include "tools/tool_command.h"

#include <QTextStream>

namespace lumara::tool {
namespace {

// Prints one audio address for a chapter, a verse and a reciter's row. runAddress checks the
// arguments and returns a usage error before it reads any setting, then gives the
// LUMARA_AUDIO_BASE environment value and the stored preference to chooseAudioBase and builds the
// address from the base it returns. The ToolCommand object ties the command's name and arguments
// to runAddress.
int runAddress(const QCommandLineParser &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList numbers = arguments.positionalArguments();
    bool chapterOk = false, verseOk = false, rowOk = false;
    // value() yields an empty string for a missing argument, which fails to convert, so reading
    // both before the count is checked does no harm.
    const int chapter = numbers.value(0).toInt(&chapterOk);
    const int verse = numbers.value(1).toInt(&verseOk);
    const int row = arguments.value(QStringLiteral("reciter")).toInt(&rowOk);
    if (numbers.size() != 2 || !chapterOk || !verseOk || !rowOk || chapter < 1 || chapter > 114 || verse < 0
        || verse > 286 || row < 1 || row > 37)
        return usageError("address", QStringLiteral("wants CHAPTER 1..114, VERSE 0..286 and ROW 1..37"));
    QString fromPreferences;
    try {
        fromPreferences = PreferencesStore(PreferencesStore::defaultFilePath())
                              .textValue(preferences::kAudioBase)
                              .value_or(QString());
    } catch (const std::exception &) {
        // An unreadable preferences file leaves the default in place, as in the reader.
    }
    const AudioBase base = chooseAudioBase(qEnvironmentVariable("LUMARA_AUDIO_BASE"), fromPreferences);
    // Warnings go to the error stream, so standard output carries the address alone.
    if (!base.warning.isEmpty())
        err << base.warning << '\n';
    // Rows count from 1 for the user and from 0 here: ROW 37 becomes 36.
    out << audioAddress(base.address, ReciterCatalogue::builtIn(), row - 1, chapter, verse) << '\n';
    return 0;
}

const ToolCommand command("address", "print the audio address the reader requests for a verse",
                          {{QStringLiteral("reciter"), QStringLiteral("the reciter's row ROW, 1..37"),
                            QStringLiteral("ROW"), QStringLiteral("1")}},
                          {{"chapter", "the chapter, 1..114", "CHAPTER"}, {"verse", "the verse, 0..286", "VERSE"}},
                          runAddress);

} // namespace
} // namespace lumara::tool
