#pragma once

#include "platform/ui/Dialogs.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// Answers the program's message boxes from a script. Each expected box names
// its kind, its exact text and the answer; a box that was not expected, or an
// expected one that did not come, is a failure that verify() reports.
class ScriptedDialogs final : public Dialogs::Provider {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    ScriptedDialogs& expect(Dialogs::Kind kind, const QString& text, Dialogs::Button answer = Dialogs::Button::Ok);
    // Runs an action while the box is open (e.g. to look at the window behind it).
    ScriptedDialogs& expect(Dialogs::Kind kind, const QString& text, Dialogs::Button answer, std::function<void()> whileOpen);
    // An error box whose text contains the fragment.
    ScriptedDialogs& expectErrorContaining(const QString& fragment, std::function<void()> whileOpen = {});
    // A box of the kind whose text contains the fragment.
    ScriptedDialogs& expectContaining(Dialogs::Kind kind, const QString& fragment, Dialogs::Button answer,
                                      std::function<void()> whileOpen = {});

    Dialogs::Button show(const Dialogs::Request& request) override;

    // Strict: a box that does not match the script fails the running test at once.
    void setStrict(bool strict) { m_strict = strict; }
    // Each box also opens as a modal window until it is the active one, so the
    // focus leaves the program's window and comes back as with a real box.
    void setShowsWindows(bool shows) { m_showsWindows = shows; }

    // Empty when every expected box came and no other; otherwise what went wrong.
    QString problems() const;
    bool verify() const { return problems().isEmpty(); }
    // Waits until every expected box came, then lets the program run on until
    // what the last box set off is done (the window under it active again),
    // so a box that comes late, a second one for a single step, is counted as
    // unexpected and never meets the expectation of the test's next step.
    // True when exactly the expected boxes came.
    bool settled();
    QStringList shown() const { return m_shown; }
    void clear();

private:
    void unexpected(const QString& seen);
    static void showAsWindow(const Dialogs::Request& request, QWidget* returnTo);

    struct Expected {
        Dialogs::Kind kind;
        QString text;
        bool containing = false;
        Dialogs::Button answer;
        std::function<void()> whileOpen;
    };
    // Lets what is already on its way arrive before a new step is expected.
    void catchUp();

    QList<Expected> m_expected;
    QStringList m_unexpected;
    QStringList m_shown;
    Dialogs::Provider* m_previous = nullptr;
    bool m_strict = false;
    bool m_showsWindows = false;
    int m_open = 0;  // boxes being shown now
    QPointer<QWidget> m_returnTo;  // the window a box shown as a window hands back to
};

// QVERIFY2 with the dialog script's report.
#define VERIFY_DIALOGS(dialogs) QVERIFY2((dialogs).verify(), qPrintable((dialogs).problems()))
