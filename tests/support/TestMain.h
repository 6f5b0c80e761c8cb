#pragma once

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

// Like QTEST_MAIN, with the standard paths in test mode so no test touches
// the user's own settings or data.
#define TENDREL_TEST_MAIN(TestClass)                                     \
    int main(int argc, char** argv)                                      \
    {                                                                    \
        QStandardPaths::setTestModeEnabled(true);                        \
        QApplication app(argc, argv);                                    \
        QCoreApplication::setOrganizationName(QStringLiteral("Tendrel")); \
        QCoreApplication::setApplicationName(QStringLiteral("Tendrel"));  \
        QApplication::setQuitOnLastWindowClosed(false);                  \
        TestClass test;                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                       \
        return QTest::qExec(&test, argc, argv);                          \
    }
