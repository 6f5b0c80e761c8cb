#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTabWidget>

#include <functional>

class FocusTracker;

// A tabbed page control whose pages change in one way, whatever asks for it
// (buttons, search, rules, the user's tab click):
//   1. the same page again: nothing happens;
//   2. when the focus is on the old page it is cleared, which runs the exits
//      of the control, its containers and the old page; when one of them
//      changes the page or keeps the focus on the old page, the change stops;
//   3. the new page is shown;
//   4. its show handlers run, every time (they may focus the page's first item);
//   5. when no control of the new page has the focus now (and no other
//      window holds it), the first control of the new page in tab order
//      that can take it gets it;
//   6. changed() tells that the active page changed.
// The Tab keys cycle through the active page's controls: forward from its
// last control is its first (a control alone on its page is left all the
// same, and gets the focus back when nothing moved on). The mouse wheel over the tabs changes nothing,
// and neither the tabs nor their scroll buttons take the focus.
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    void setFocusTracker(FocusTracker* tracker) { m_tracker = tracker; }
    int activePage() const { return currentIndex(); }
    void setActivePage(int index);
    // A page's show handler (the page-entry rule); runs through the error guard.
    void onPageShow(int index, std::function<void()> handler);
    // Runs the show handlers of the page already active (when the window first shows).
    void showActivePage();

Q_SIGNALS:
    void pageShown(int index);
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void runShowHandlers(int index);
    bool focusFirstControl(QWidget* page);

    QPointer<FocusTracker> m_tracker;
    QHash<int, QList<std::function<void()>>> m_show;
};
