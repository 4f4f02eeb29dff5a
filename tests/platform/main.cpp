// The platform tests run on a Qt event loop. Started with a helper argument, the program is
// instead the second process of the exclusive-open tests: it opens a device and reports.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstring>

#include "test_support.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    namespace t = korvex::platform::support;
    if (argc >= 2 &&
        (std::strcmp(argv[1], t::kTryOpenArg) == 0 || std::strcmp(argv[1], t::kHoldOpenArg) == 0))
        return t::RunHelperMode(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
