// Shared main of the test executables: a QApplication on the offscreen platform, so tests can
// run event loops, coroutines and widgets without a display; the build's assets and a silent
// audio output unless the environment names others.
//
// Every test process gets its own home: HOME, the XDG configuration, cache, data and state
// folders and the preferences file all lie in a temporary folder removed at exit, so nothing
// a test does (or a program it starts) reads or writes the user's files.
#include "support/temporary_home.h"

#include <QApplication>
#include <cstdio>
#include <utility>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    const lumara::testing::TemporaryHome home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot make a temporary home folder: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    // The audio server comes from the preferences and the tests, never from the caller; the
    // interface is Arabic unless a test chooses English itself.
    qunsetenv("LUMARA_AUDIO_BASE");
    qputenv("LANGUAGE", "ar");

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
