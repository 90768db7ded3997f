// The main of the widget test programs: GoogleTest inside a Qt application object.
#include "support/TestProcess.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setUpTestProcess();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
