// The main of test programs that need a Qt application (documents, pictures, windows).
#include "platform/QtApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tarvik::ensureQtApplication();
    return RUN_ALL_TESTS();
}
