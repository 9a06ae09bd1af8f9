// Shared main of the test executables: a QApplication on the offscreen platform, so tests can
// run event loops, coroutines and widgets without a display; the build's assets and a silent
// audio output unless the environment names others.
#include <QApplication>
#include <clocale>
#include <utility>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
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
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
