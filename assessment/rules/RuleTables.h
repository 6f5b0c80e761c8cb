#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class AssessmentContext;

// The shapes in which the sections write their rules down as data. A
// section keeps its tables beside its rules, in the order of the paper form;
// the context resolves every name when the window is built, so a control
// that is missing or of the wrong kind fails at once.

// A skip routine: the controls whose items it resets and clears.
struct SkipList {
    QString name;          // skipA1550
    QStringList controls;  // in the order they are cleared
};

// A check group: members share one rule, the none-of-the-above box has its own.
struct CheckGroup {
    QStringList members;  // chkA1550A ... chkA1550E
    QString none;         // chkA1550Z
};

// One branch of a gateway decision. A branch applies when the gateway's shown
// text is one of its answers, or, for a predicate branch, when `when` holds.
// Its steps run in this order: disable, enable, skip.
struct GatewayBranch {
    QStringList answers;
    std::function<bool(const AssessmentContext&)> when;
    QStringList disable;  // containers and single controls
    QStringList enable;
    const SkipList* skip = nullptr;
};

// A gateway: the first branch that applies runs; when none does (an empty
// answer matches no code), nothing changes.
struct Gateway {
    QString control;  // whose shown text chooses; empty for predicate-only tables
    QList<GatewayBranch> branches;
};

// Leaving a control by forward Tab moves on when the condition holds.
struct ExitRule {
    enum class When {
        Always,
        Answer,          // the control's shown text is `answer`
        FollowingClosed  // `following` cannot be answered (it or a container is disabled)
    };
    QString control;
    When when = When::Always;
    QString answer;
    QString following;
    int toPage = 0;  // 0: the Next button's action; otherwise that page
};

// Which typed characters an edit takes.
enum class KeyFilter {
    DigitsAndBackspace,     // social security number, zip, phone, counts
    LettersAndBackspace,    // names: "A" to "Z" and "a" to "z"
    MedicaidNumber,         // Backspace, "+", digits and "N"
    Nothing                 // every key is dropped
};
bool keyAccepted(KeyFilter filter, const QString& typed);
// What a box with the filter takes, for the message when pasted text is refused.
QString keysTaken(KeyFilter filter);

// The checks of a typed value when its edit is left.
enum class FieldCheck {
    Zip,   // empty or exactly 5 characters; otherwise the message and the focus back
    Phone  // exactly 10 characters; otherwise the message, the focus goes on
};

// A table's control names, written as plain literals.
inline QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* name : list)
        out.append(QString::fromLatin1(name));
    return out;
}
