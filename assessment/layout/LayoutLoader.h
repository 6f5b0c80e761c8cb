#pragma once

#include "assessment/layout/PageLayout.h"

#include <QByteArray>
#include <QList>

// Reads the compiled-in layout of the assessment window: the frame
// (":/layouts/frame.json") and one file per page (":/layouts/page01.json" ...).
class LayoutLoader {
public:
    static constexpr int PageCount = 33;

    // Parses one layout file; `source` names it in errors. Throws
    // std::runtime_error on malformed text, a malformed element, a name used
    // twice or a parent that does not come before its child within the file.
    static PageLayout parse(const QByteArray& json, const QString& source);

    static QString resourcePath(int page);  // page 0 is the frame
    // Loads one file from the resources with its fonts resolved; throws like parse.
    static PageLayout load(int page);
    // The frame followed by pages 1 to 33.
    static QList<PageLayout> loadWindow();

private:
    static QList<PageLayout> readWindow();
};
