/*
 * Runs lumara-tool once per command line and compares its exit code, standard output and standard
 * error with fixed expectations. The helper tool() starts the process, waits for it and returns
 * all three as a ToolRun, so the tests share no state. Input files are written to temporary
 * folders, while the lines and search tests depend on the mushaf source and the build's indexes.
 * Across the commands, exit code 2 marks a command line that was refused, and 1 a run that failed
 * or found nothing.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

// Entries of extraEnvironment have the form NAME=value and are applied last, so they win over the
// settings made here.
ToolRun tool(const QStringList &args, const QStringList &extraEnvironment = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QDir::tempPath());
    // A base address inherited from the caller would change the addresses that the tests expect; a
    // test that wants one passes it in extraEnvironment.
    environment.remove("LUMARA_AUDIO_BASE");
    // The name ends at the first "=", and later ones stay in the value: A=b=c sets A to b=c.
    for (const QString &pair : extraEnvironment)
        environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
    process.setProcessEnvironment(environment);
    process.start(LUMARA_TOOL, args);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The returned path is good for as long as the caller's QTemporaryDir lives, since its destructor
// deletes the folder.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST(ToolCommands, LocationsPrintsTheWorkedExampleAtEachWidth)
{
    QTemporaryDir dir;
    // The literal is broken after each \xb6 because a hex escape takes in all hex digits that
    // follow, and the next character is often a digit.
    const QString path = writeFile(dir, "example",
                                   "5\xc3\xb6"
                                   "2\xc3\xb6"
                                   "500,800-50,100,150,20\r\n0\xc3\xb6"
                                   "3\xc3\xb6\r\n");
    struct Case {
        const char *width;
        const char *expected;
    };
    // The input gives a rectangle as x, y, width and height on a page 500 wide; the output gives
    // its left, top, right and bottom edges, scaled. At width 400 the factor is 0.8: 50 and 100
    // become 40 and 80, 50+150 becomes 160, and 100+20 becomes 96. The second entry has no
    // rectangles and prints as "empty".
    for (const Case c : {Case {"400", "0 5 2 40.000,80.000,160.000,96.000\n1 0 3 empty\n"},
                         Case {"200", "0 5 2 20.000,40.000,80.000,48.000\n1 0 3 empty\n"}}) {
        const ToolRun run = tool({"locations", path, "--width", c.width});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.expected);
    }
}

TEST(ToolCommands, LocationsReportsTheReadersErrorAndFails)
{
    QTemporaryDir dir;
    // The first line is sound; the second ends in "-", which opens another rectangle with nothing
    // in it, hence the empty number in the message. The sound entry is still printed before the
    // failure.
    const QString path = writeFile(dir, "bad",
                                   "1\xc3\xb6"
                                   "1\xc3\xb6"
                                   "100,100-0,0,1,1\n2\xc3\xb6"
                                   "1\xc3\xb6"
                                   "100,100-0,0,1,1-\n");
    const ToolRun run = tool({"locations", path, "--width", "100"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "0 1 1 0.000,0.000,1.000,1.000\n");
    EXPECT_TRUE(run.err.contains(path + " line 2: Invalid double \"\"")) << run.err.toStdString();
}

// Chapter and verse are padded to three digits each and joined, so 2 and 255 give 002255; verse 0
// is accepted, chapter 115 is not.
TEST(ToolCommands, AddressFollowsTheReciterAndTheConfiguredServer)
{
    EXPECT_EQ(tool({"address", "2", "255"}).out, "https://everyayah.com/data/Alafasy_64kbps/002255.mp3\n");
    EXPECT_EQ(tool({"address", "18", "0", "--reciter", "5"}).out,
              "https://everyayah.com/data/Husary_64kbps/018000.mp3\n");
    EXPECT_EQ(tool({"address", "1", "7"}, {"LUMARA_AUDIO_BASE=https://127.0.0.1:9/"}).out,
              "https://127.0.0.1:9/data/Alafasy_64kbps/001007.mp3\n");
    // A plain http base is turned down with a note on stderr, and the address falls back to the
    // default server.
    const ToolRun refused = tool({"address", "1", "7"}, {"LUMARA_AUDIO_BASE=http://127.0.0.1:9/"});
    EXPECT_TRUE(refused.out.startsWith("https://everyayah.com/"));
    EXPECT_TRUE(refused.err.contains("refused"));
    EXPECT_EQ(tool({"address", "115", "1"}).exitCode, 2);
}

TEST(ToolCommands, TablesPrintsEveryRow)
{
    const ToolRun run = tool({"tables"});
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // 114 chapters, then 30 parts, then 5 readings. Indexes count from 0, so lines[82] is chapter
    // 83 and lines[114 + 29] is part 30.
    ASSERT_EQ(lines.size(), 114 + 30 + 5);
    EXPECT_EQ(lines[82], QString::fromUtf8("chapter\t83\tالمطففين\t587\t20"));
    EXPECT_EQ(lines[114 + 29], QString::fromUtf8("part\t30\tالجزء الثلاثون\t582"));
    EXPECT_EQ(lines.last(), QString::fromUtf8("reading\t4\tالدوري\tdouri"));
}

// Help is printed from the commands' tables on stdout and is no error; a wrong command line
// is one line on stderr and exit code 2.
TEST(ToolCommands, HelpSucceedsAndAWrongCommandLineExitsWithTwo)
{
    const ToolRun help = tool({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    // The line break, two spaces and trailing space tie the match to a row of the command list,
    // not to a mention of the word elsewhere.
    for (const char *command : {"tables", "locations", "address", "play", "typeset", "check", "lines"})
        EXPECT_TRUE(help.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command)))) << command;

    const ToolRun commandHelp = tool({"locations", "--help"});
    EXPECT_EQ(commandHelp.exitCode, 0);
    EXPECT_TRUE(commandHelp.out.contains("lumara-tool locations [options] FILE")) << commandHelp.out.toStdString();
    EXPECT_TRUE(commandHelp.out.contains("--width <W>"));

    struct Case {
        QStringList args;
        const char *message;
    };
    for (const Case &c :
         {Case {{}, "lumara-tool: no command given"}, Case {{"--frob"}, "lumara-tool: Unknown option 'frob'"},
          Case {{"nope"}, "lumara-tool: unknown command \"nope\""},
          Case {{"address", "2", "255", "--speed", "2"}, "lumara-tool address: Unknown option 'speed'"},
          Case {{"locations", "FILE", "--width"}, "lumara-tool locations: Missing value after '--width'"},
          Case {{"locations", "FILE"}, "lumara-tool locations: --width W is needed"}}) {
        const ToolRun wrong = tool(c.args);
        EXPECT_EQ(wrong.exitCode, 2) << c.message;
        EXPECT_TRUE(wrong.out.isEmpty()) << c.message;
        // Other output on stderr, such as warnings from Qt, is left out of the count of lines.
        const QStringList lines = wrong.err.split(u'\n', Qt::SkipEmptyParts).filter("lumara-tool");
        ASSERT_EQ(lines.size(), 1) << wrong.err.toStdString();
        EXPECT_TRUE(lines.first().startsWith(QLatin1String(c.message))) << lines.first().toStdString();
    }
}

TEST(ToolCommands, LinesPrintsTheFirstAndLastWordOfEveryVerseLine)
{
    const QString source = QStringLiteral(LUMARA_MUSHAF_SOURCE_DIR);
    if (!QDir(source).exists())
        GTEST_SKIP() << "no mushaf source at " << qPrintable(source);
    const ToolRun run = tool({"lines", "--source", source, "--reading", "hafs", "--pages", "3-3"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 15);
    // Page, line on the page, then the first and last word as chapter:verse:word.
    EXPECT_EQ(lines.first(), "3 1 2:6:1 2:6:9");
    EXPECT_EQ(lines.last(), "3 15 2:16:5 2:16:11");

    struct Case {
        QStringList args;
        int exitCode;
        const char *message;
    };
    // A well-formed command line naming an unknown reading exits with 1; a backwards page range or
    // a missing --reading exits with 2.
    for (const Case &c : {Case {{"--reading", "nafi"}, 1, "unknown reading"},
                          Case {{"--reading", "hafs", "--pages", "9-3"}, 2, "--pages"}, Case {{}, 2, "--reading"}}) {
        const ToolRun failed = tool(QStringList {"lines", "--source", source} + c.args);
        EXPECT_EQ(failed.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(failed.err.contains(QLatin1String(c.message))) << failed.err.toStdString();
        EXPECT_TRUE(failed.out.isEmpty());
    }
}

// The search on the build's indexes: the referenced verse first, then matches in book order.
TEST(ToolCommands, SearchPrintsOneVersePerLineReferenceFirst)
{
    struct Case {
        QStringList args;
        int exitCode;
        QString firstLine;
        int lines; // -1: any number above one
    };
    // The same verse is asked for as separate words, as one argument, by number in Arabic digits
    // and by chapter name with verse. A chapter name alone puts its verse 1 first and other
    // matches after it. No match exits with 1, and an unknown reading with 2, unlike in the lines
    // command.
    const Case cases[] = {
        {{"--reading", "hafs", "قل", "هو", "الله", "احد"}, 0, "112:1 604", 1},
        {{"--reading", "warsh", "قل هو الله احد"}, 0, "112:1 604", 1},
        {{"--reading", "hafs", "٢:٢٥٥"}, 0, "2:255 42", 1},
        {{"--reading", "hafs", "البقرة 255"}, 0, "2:255 42", 1},
        {{"--reading", "hafs", "الكهف"}, 0, "18:1 293", -1},
        {{"--reading", "hafs", "xyz"}, 1, "", 0},
        {{"--reading", "nafi", "الله"}, 2, "", 0},
    };
    for (const Case &c : cases) {
        const ToolRun run = tool(QStringList {"search"} + c.args);
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString() << run.err.toStdString();
        if (c.lines >= 0) {
            EXPECT_EQ(lines.size(), c.lines) << c.args.join(' ').toStdString();
        }
        // Searches that print nothing have no first line to compare.
        if (c.lines != 0) {
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_EQ(lines.first(), c.firstLine);
        }
        if (c.lines < 0) {
            ASSERT_GT(lines.size(), 1);
            // After the reference, book order.
            for (qsizetype i = 2; i < lines.size(); ++i) {
                // "2:255 42" becomes the pair (2, 255). Comparing numbers puts 2:9 before 2:10,
                // which comparing text would not, and the strict less-than also rules out a verse
                // printed twice.
                const auto place = [](const QString &line) {
                    const QStringList verse = line.section(' ', 0, 0).split(':');
                    return std::pair(verse[0].toInt(), verse[1].toInt());
                };
                EXPECT_LT(place(lines[i - 1]), place(lines[i])) << lines[i].toStdString();
            }
        }
    }
}

} // namespace
