// Shared main of the test executables: a QApplication on the offscreen platform, so tests can
// run event loops, coroutines and widgets without a display; the build's assets and a silent
// audio output unless the environment names others.
//
// Every test process gets its own home: HOME, the XDG configuration, cache, data and state
// folders and the preferences file all lie in a temporary folder removed at exit, so nothing
// a test does (or a program it starts) reads or writes the user's files.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <utility>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    const QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot make a temporary home folder: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    const std::pair<const char *, const char *> folders[] = {
        {"HOME", "."},
        {"XDG_CONFIG_HOME", ".config"},
        {"XDG_CACHE_HOME", ".cache"},
        {"XDG_DATA_HOME", ".local/share"},
        {"XDG_STATE_HOME", ".local/state"},
        {"LUMARA_PREFERENCES", ".config/lumara/lumara.conf"},
    };
    for (const auto &[name, relative] : folders)
        qputenv(name, QDir::cleanPath(home.filePath(QString::fromLatin1(relative))).toUtf8());
    // The audio server comes from the preferences and the tests, never from the caller.
    qunsetenv("LUMARA_AUDIO_BASE");

    const std::pair<const char *, const char *> defaults[] = {
        {"QT_QPA_PLATFORM", "offscreen"},
        {"LUMARA_ASSETS", LUMARA_TEST_ASSETS},
        {"LUMARA_AUDIO_OUTPUT", "null"},
    };
    for (const auto &[name, value] : defaults) {
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, value);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
