#pragma once

#include "assessment/rules/RuleMath.h"
#include "assessment/rules/RuleTables.h"
#include "assessment/window/HandlerRegistry.h"
#include "assessment/window/LayoutBuilder.h"
#include "assessment/AssessmentOpening.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <stdexcept>

class Clock;
class DataSet;
class FocusTracker;
class PageControl;
class QLabel;

// What the item rules of the sections see of the assessment window: its
// controls by name, the record through the write protocol, the pages, the
// dialogs, the clock and how the window was opened. The window builds it
// once its pages exist.
//
// A locked window (opened from Locked Forms) is never changed by a rule: the
// write protocol, the skip routines and the texts a rule puts into controls
// do nothing there, and no rule moves the focus. Enabled flags still follow
// the rules.
class AssessmentContext {
public:
    // What the window hands over: its controls, record and pages, and the actions the rules call.
    struct WindowLinks {
        QWidget* window = nullptr;
        const LayoutBuilder* layout = nullptr;
        DataSet* table = nullptr;
        FocusTracker* tracker = nullptr;
        PageControl* pages = nullptr;
        QLabel* pageLabel = nullptr;
        HandlerRegistry* handlers = nullptr;
        const Clock* clock = nullptr;
        OpenMode mode = OpenMode::Pending;
        QString rnState;
        std::function<void()> nextPage;         // the Next button's action
        std::function<void()> postButtonRule;   // enables the Post button by the identity
    };

    explicit AssessmentContext(const WindowLinks& links);

    // Controls, resolved when a section registers its rules: a missing control,
    // or one of another class, throws std::logic_error while the window is built.
    QWidget* widget(const QString& name) const;
    template <typename T>
    T* control(const QString& name) const { return m_links.layout->get<T>(name); }
    // The same, and the control must lie inside that container (group box, panel).
    template <typename T>
    T* controlIn(const QString& name, const QString& container) const
    {
        T* found = control<T>(name);
        requireInside(found, container);
        return found;
    }
    QList<QWidget*> widgets(const QStringList& names) const;
    // The page (1 to 33) whose panel holds the control; 0 for none.
    int pageOf(const QWidget* control) const;
    QWidget* pagePanel(int page) const;

    // How the window was opened, and what it knows of the nurse and the day.
    OpenMode mode() const { return m_links.mode; }
    bool isLocked() const { return m_links.mode == OpenMode::Locked; }
    // The assessment was locked in this window: from now on it is a locked window.
    void lock() { m_links.mode = OpenMode::Locked; }
    // Rules write nothing in a locked window, nor while the window has no row (not found, or deleted on closing).
    bool writesAllowed() const;
    QString rnState() const { return m_links.rnState; }
    QDate today() const;
    QWidget* window() const { return m_links.window; }
    HandlerRegistry& handlers() const { return *m_links.handlers; }

    // Answers as the rules read them: a list's shown text, an edit's text, a
    // date picker's text; a check box's "True", "False" or "" (grayed).
    static QString answer(const QWidget* control);
    static bool isChecked(const QWidget* checkBox);
    QString fieldText(const QString& itemCode) const;
    QDate fieldDate(const QString& itemCode) const;
    // The member's age from A0900 to today (RuleMath::calculateAge).
    int calculateAge() const;

    // The write protocol: ensure edit, set fields by item code (any case),
    // post, edit again. Each step does nothing in a locked window.
    void ensureEdit();
    // A null value clears the field; text goes in as typed ("" stores null in
    // logical, integer and date columns), a date as a date, a number as a number.
    void set(const QString& itemCode, const QVariant& value);
    void post();
    void editAgain();
    enum class AfterPost { EditAgain, Stay };
    struct FieldValue {
        QString itemCode;
        QVariant value;
    };
    void write(const QList<FieldValue>& values, AfterPost after = AfterPost::EditAgain);
    // Puts a text on screen as a rule's change; it reaches the field with the next post.
    void showText(QWidget* control, const QString& text);
    // The skip routine's reset of one control: a list loses its answer, a box
    // is unchecked, a date picker loses its date, an edit is emptied.
    void reset(QWidget* control);
    // The item code a control is bound to.
    static QString itemCodeOf(const QWidget* control);

    // Enabled as the rules mean it: the control's state inside its page panel,
    // so a control in a disabled group box counts as disabled.
    bool isEnabled(const QWidget* control) const;
    static void setEnabled(const QList<QWidget*>& controls, bool enabled);
    // Focuses the control when the window is not locked, its page is the
    // active one and it and every container around it can take the focus.
    bool focus(QWidget* control);
    // No control has the focus any more; the exits run before this returns.
    void clearFocus();

    // Pages are numbered 1 to 33.
    int activePage() const;
    void setPageLabel(int page);
    // Queued moves: they run after the event that asked for them.
    void nextPage();
    void goToPage(int page);
    // Back to a control whose check failed: its page active with its label and
    // the focus in it, its text selected so what is typed replaces it (at once
    // when that page is showing, queued otherwise).
    void returnTo(QWidget* control);

    // Leaving by the forward Tab key; Shift+Tab and the mouse are not.
    static bool leftByTab(const HandlerCall& call) { return call.exit.leftByTab(); }

    void message(const QString& text) const;
    bool confirm(const QString& text) const;  // Yes

    // The Post button's identity rule.
    void applyPostButtonRule() const;

    // Score arithmetic over the items' shown texts: "Please enter a valid
    // integer." once for each item that is no integer.
    RuleMath::ScoreItems readScore(const QList<QWidget*>& items) const;

    // Key filter for a keyPress handler: drops what the filter refuses.
    static void filterKey(HandlerCall& call, KeyFilter filter);
    // A field check for an exit handler.
    void checkField(const HandlerCall& call, FieldCheck check);

private:
    void requireInside(const QWidget* control, const QString& container) const;
    // focus(), with the control's text selected.
    bool focusToReplace(QWidget* control);

    WindowLinks m_links;
};

// A skip routine resolved against the window's controls.
class SkipRoutine {
public:
    SkipRoutine(AssessmentContext& context, const SkipList& list);
    // Ensure edit; reset every control on screen; clear each control's field; post; edit again.
    void run() const;
    QList<QWidget*> controls() const { return m_controls; }

private:
    AssessmentContext* m_context;
    QList<QWidget*> m_controls;
};

// A gateway decision resolved against the window's controls.
class GatewayRule {
public:
    GatewayRule(AssessmentContext& context, const Gateway& gateway);
    // Runs the first branch that applies; returns its index, -1 when none did.
    int run() const;

private:
    struct Branch {
        QStringList answers;
        std::function<bool(const AssessmentContext&)> when;
        QList<QWidget*> disable;
        QList<QWidget*> enable;
        std::optional<SkipRoutine> skip;
    };
    AssessmentContext* m_context;
    QWidget* m_gateway = nullptr;
    QList<Branch> m_branches;
};

// A check group with a none-of-the-above box.
class CheckGroupRule {
public:
    CheckGroupRule(AssessmentContext& context, const CheckGroup& group);
    // A member checked while the none box is checked: none := Null, member := True, post, edit.
    void memberClicked(QWidget* member) const;
    // The none box checked: every member := Null, none := True, post, edit.
    void noneClicked() const;

private:
    AssessmentContext* m_context;
    QList<QWidget*> m_members;
    QWidget* m_none = nullptr;
};

// An exit rule: the forward Tab out of the control moves on when its condition holds.
class TabExit {
public:
    TabExit(AssessmentContext& context, const ExitRule& rule);
    void run(const HandlerCall& call) const;

private:
    AssessmentContext* m_context;
    ExitRule m_rule;
    QWidget* m_control = nullptr;
    QWidget* m_following = nullptr;
};
