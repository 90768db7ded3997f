// The main of the test programs without a Qt application object.
#include "support/TestProcess.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setUpTestProcess();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
