#pragma once

#include "platform/controls/DBEdit.h"

#include <QDate>

class QAction;
class QCalendarWidget;

// A date picker that may hold no date: an edit in the fixed text form of
// dates (month, day, year: "03/05/1950") with a calendar button.
// An empty edit is no date, and leaves its field null. The button first
// tells buttonClicked(), then drops the calendar down; a date chosen there is
// typed into the edit as the user's change. Empty, it shows the order it
// reads ("MM/DD/YYYY") where that fits whole; its tool tip always names it.
class DBDateEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);

    QDate date() const;  // invalid when the edit holds no date
    void setDate(const QDate& date);  // an invalid date empties the edit
    void clearDate() { setDate(QDate()); }
    bool calendarPopup() const { return m_popup; }
    void setCalendarPopup(bool on) { m_popup = on; }
    QCalendarWidget* calendar() const { return m_calendar; }
    void clickButton();

Q_SIGNALS:
    void buttonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void pick(const QDate& date);
    void showOrderHint();

    QAction* m_button;
    QCalendarWidget* m_calendar = nullptr;
    bool m_popup = true;
};
