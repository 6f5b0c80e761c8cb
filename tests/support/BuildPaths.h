#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A file the build made, named by CTest in the test's environment rather than compiled in: the
// test's objects then hold no path of this clone, and the compiler cache serves every clone.
inline QString buildPath(const char* variable)
{
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty())
        qFatal("%s is not set: run the test through ctest", variable);
    return path;
}
