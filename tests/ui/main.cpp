#include "security/PasswordHash.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Hashes made here guard nothing; at the program's cost they would
    // dominate the suite's time.
    setPasswordHashCost(PasswordHashCost::cheapest());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QUILL"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
