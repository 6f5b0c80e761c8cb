#pragma once

#include "isp/Money.h"

#include <QDate>
#include <QLineEdit>

#include <optional>

class QCalendarWidget;

// An amount edit: typed with at most two decimals (no sign), shown in the
// one money format once left. A zero amount may show empty.
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    // The amount; nothing when the edit shows no amount.
    std::optional<Money> value() const { return Money::parse(text()); }
    void setValue(std::optional<Money> amount);
    bool zeroShowsEmpty() const { return m_zeroShowsEmpty; }
    void setZeroShowsEmpty(bool on) { m_zeroShowsEmpty = on; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_zeroShowsEmpty = true;
};

// A date typed as "MM/dd/yyyy", or none; a calendar drops down from its
// button and types the chosen date in.
class PlanDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PlanDateEdit(QWidget* parent = nullptr);

    QDate date() const;  // invalid when no whole date is typed
    void setDate(const QDate& date);  // an invalid date empties the edit
    void showCalendar();

private:
    QCalendarWidget* m_calendar = nullptr;
};

// The masked social security edit ("ddd-dd-dddd"). A click into it while it
// holds no digit puts the cursor at its start, so every digit typed is kept.
class SocialSecurityEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SocialSecurityEdit(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void toStartWhenEmpty();
};

// Lets only digits be typed (Backspace, Tab and the editing keys still work).
void acceptDigitsOnly(QLineEdit* edit);
// A text box whose text goes into the 278 request: lets at most n whole
// characters be typed (a character outside the basic plane is one character,
// never cut in half), and refuses a separator or control character typed or
// pasted with a message naming the box (its tool tip) and the characters.
void acceptX12Text(QLineEdit* edit, int n);
