#include "lib/foundation/QtTranslation.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // GUI tests never open a real window; the offscreen platform also works without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The tests see the texts that the programs show.
    installGermanQtTranslation();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
