#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;

// How an assessment is opened: the opener tells the assessment window which
// row and in which mode, instead of the window reading other windows' flags.
enum class OpenMode { New, Pending, Locked };

struct OpenContext {
    OpenMode mode = OpenMode::Pending;
    qint64 formId = 0;
};

// The program installs the function that shows the assessment window modally;
// the lists call it without depending on the window itself.
namespace AssessmentOpening {
using Opener = std::function<void(const OpenContext& context, QWidget* parent)>;
void setOpener(Opener opener);
// Shows the assessment and returns when it is closed. Throws when no window can be opened.
void open(const OpenContext& context, QWidget* parent);
}
