#pragma once

#include "isp/Money.h"

#include <QDate>
#include <QLineEdit>

#include <optional>

class QCalendarWidget;
class X12Text;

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
// button and types the chosen date in. Digits, "/" and blanks go in, at most
// ten characters; pasted text holding more is refused whole, naming the box.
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
// It takes nine digits, with dashes or blanks between them; a key outside
// that is dropped, text in one piece that holds more is refused whole.
// A stored value the mask cannot show is shown as it is, unmasked, until
// the nurse types, pastes or deletes: then the box starts again empty and masked.
class SocialSecurityEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SocialSecurityEdit(QWidget* parent = nullptr);

    void showStored(const QString& stored);
    bool showsStored() const { return m_showsStored; }
    // The mask back on; the stored value shown without it goes.
    void showMasked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    static inline const QString kMask = QStringLiteral("999-99-9999;_");
    void toStartWhenEmpty();
    bool m_showsStored = false;
};

// Digits only, at most `most` of them (0: no limit), typed, pasted or
// dropped; what holds more is refused whole, with words naming the box (its
// tool tip), what it takes and its length.
void acceptDigitsOnly(QLineEdit* edit, int most = 0);
// A text box whose text goes into the 278 request: what she types, pastes
// or drops is judged by the value's rule (its characters, the box's whole
// characters: one beyond the basic plane is one, never cut in half), and
// what it refuses is refused whole, with words naming the box, the
// characters and what the box takes.
void acceptX12Text(QLineEdit* edit, const X12Text& rule);
