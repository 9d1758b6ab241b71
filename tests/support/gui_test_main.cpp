#include "lib/foundation/QtTranslation.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // GUI tests open no real window unless the caller names a platform (tests/support/on-xvfb: xcb on an X server of
    // its own); the offscreen platform also works without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The tests see the texts that the programs show.
    installGermanQtTranslation();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
