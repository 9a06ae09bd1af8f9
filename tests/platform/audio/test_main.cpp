#include <QCoreApplication>
#include <clocale>
#include <gtest/gtest.h>

// The player's reports and the engine's notices travel through the Qt event loop.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
