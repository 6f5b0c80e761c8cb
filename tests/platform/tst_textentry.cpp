// Every kind of one-line box, by every way text comes into it: a box that
// is off takes nothing and says nothing; what a box refuses leaves it as it
// was, also when an input method had already put its composition over the
// selection, and a refused drop is refused to its source; a key the box does
// not take never enters it, whatever kind of character it types.

#include "TestMain.h"

#include "DataDemoWindow.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "UserInput.h"
#include "isp/IspControls.h"
#include "isp/X12Text.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/EntryNotice.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/Table.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// One box of each kind on a window: the assessment's, bound to a row of the
// test table, and the plan's, named by their tool tips as the plan names them.
struct Boxes {
    TestDatabase db;
    ScriptedDialogs dialogs;
    qint64 id = 0;
    Table table {db.connection(), QStringLiteral("answers")};
    DataSource source {&table};
    QWidget window;
    QGroupBox* group = new QGroupBox(&window);
    QMap<QString, QLineEdit*> boxes;

    Boxes()
    {
        dialogs.setStrict(true);
        DataDemoWindow::createTable(db.connection());
        id = DataDemoWindow::addRow(db.connection(), {});
        auto* layout = new QVBoxLayout(group);
        const auto bound = [&](DBEdit* edit, const char* field) {
            edit->setDataSource(&source);
            edit->setDataField(QString::fromLatin1(field));
            return edit;
        };
        auto* mask = new DBMaskEdit(group);
        mask->setInputMask(QStringLiteral("9999; "));
        add(QStringLiteral("text"), bound(new DBEdit(group), "NAME"));
        add(QStringLiteral("number"), bound(new DBEdit(group), "SCORE"));
        add(QStringLiteral("mask"), bound(mask, "ANSWER"));
        add(QStringLiteral("date"), bound(new DBDateEdit(group), "BORN"));
        add(QStringLiteral("plan date"), new PlanDateEdit(group), QStringLiteral("Effective Date"));
        auto* digits = add(QStringLiteral("digits"), new QLineEdit(group), QStringLiteral("Medicaid #"));
        acceptDigitsOnly(digits, 9);
        auto* name = add(QStringLiteral("x12 text"), new QLineEdit(group), QStringLiteral("Last Name"));
        acceptX12Text(name, X12Text::lastName());
        auto* initial = add(QStringLiteral("x12 initial"), new QLineEdit(group), QStringLiteral("Middle Init."));
        acceptX12Text(initial, X12Text::middleInitial());
        add(QStringLiteral("social security"), new SocialSecurityEdit(group), QStringLiteral("Social Security#"));
        add(QStringLiteral("amount"), new CurrencyEdit(group), QStringLiteral("Rate, row 4"));
        for (QLineEdit* box : std::as_const(boxes))
            layout->addWidget(box);
        (new QVBoxLayout(&window))->addWidget(group);
        table.setFilter(QStringLiteral("ID"), id);
        table.open();
        table.edit();
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window did not become active");
    }
    QLineEdit* add(const QString& kind, QLineEdit* box, const QString& name = {})
    {
        box->setObjectName(kind);
        box->setToolTip(name);
        boxes.insert(kind, box);
        return box;
    }
    QLineEdit* box(const QString& kind) const { return boxes.value(kind); }
    // The box of the kind, in the focus, after `text` was typed into it.
    QLineEdit* typedInto(const QString& kind, const QString& text) const
    {
        QLineEdit* edit = box(kind);
        edit->setFocus();
        QTest::keyClicks(edit, text);
        return edit;
    }
    QString stored(const QString& column)
    {
        return db.scalar(QStringLiteral("SELECT quote(%1) FROM answers WHERE ID = ?").arg(column), {id}).toString();
    }
};

struct Shown {
    QString text;
    QString selected;
    int cursor = 0;
    bool operator==(const Shown&) const = default;
};
Shown shownBy(const QLineEdit* box) { return {box->displayText(), box->selectedText(), box->cursorPosition()}; }
char* toString(const Shown& s)
{
    return QTest::toString(QStringLiteral("\"%1\", \"%2\" selected, cursor at %3").arg(s.text, s.selected).arg(s.cursor));
}

// Selects `length` characters from `from`; a negative length leaves the
// cursor at the selection's start, none only places the cursor there.
void selectText(QLineEdit* box, int from, int length)
{
    if (length < 0)
        box->setSelection(from - length, length);
    else if (length > 0)
        box->setSelection(from, length);
    else
        box->setCursorPosition(from);
}

// An input method composes over what is selected, then commits.
void compose(QLineEdit* box, const QString& commit)
{
    QInputMethodEvent composing(commit.left(2), {});
    QApplication::sendEvent(box, &composing);
    QInputMethodEvent composingMore(commit, {});
    QApplication::sendEvent(box, &composingMore);
    QInputMethodEvent finished;
    finished.setCommitString(commit);
    QApplication::sendEvent(box, &finished);
}

const QStringList kKinds {QStringLiteral("text"),      QStringLiteral("number"),  QStringLiteral("mask"),
                          QStringLiteral("date"),      QStringLiteral("plan date"), QStringLiteral("digits"),
                          QStringLiteral("x12 text"),  QStringLiteral("social security"), QStringLiteral("amount")};

}  // namespace

class TestTextEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Disabled on its own, inside a disabled group, or read-only: nothing
    // enters by any way, nothing is said, and a post stores nothing.
    void aBoxThatIsOffTakesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("off");
        for (const QString& kind : kKinds) {
            for (const char* off : {"disabled", "in a disabled group", "read-only"})
                QTest::addRow("%s, %s", qPrintable(kind), off) << kind << QString::fromLatin1(off);
        }
    }
    void aBoxThatIsOffTakesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, off);
        Boxes b;
        QLineEdit* box = b.box(kind);
        box->setFocus();
        const Shown before = shownBy(box);
        if (off == QLatin1String("disabled"))
            box->setEnabled(false);
        else if (off == QLatin1String("read-only"))
            box->setReadOnly(true);
        else
            b.group->setEnabled(false);
        const QString text = QStringLiteral("1234");
        QTest::keyClicks(box, text);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("\u200C"), Qt::ShiftModifier);
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        QVERIFY2(QApplication::clipboard()->supportsSelection(), UserInput::kNoSelection);
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(box, Qt::MiddleButton, {}, box->rect().center());
        // The context menu, if the box shows one, offers no Paste that works.
        QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, box->rect().center(), box->mapToGlobal(box->rect().center()));
        QApplication::sendEvent(box, &menuAsked);
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                QVERIFY2(!action->text().startsWith(QLatin1String("&Paste")) || !action->isEnabled(), "Paste is offered");
            menu->close();
        }
        const UserInput::DragAnswer dragged = UserInput::dragOnto(box, text, Qt::MoveAction);
        QVERIFY(!dragged.moveAccepted);
        QVERIFY(!dragged.dropAccepted);
        QCOMPARE(dragged.dropAction, Qt::IgnoreAction);
        compose(box, text);
        QCoreApplication::processEvents();
        QCOMPARE(shownBy(box), before);
        QCOMPARE(UserInput::noteBeside(box), QString());
        VERIFY_DIALOGS(b.dialogs);
        b.table.post();
        for (const char* column : {"NAME", "SCORE", "ANSWER", "BORN"})
            QCOMPARE(b.stored(QString::fromLatin1(column)), QStringLiteral("NULL"));
    }

    // The composition has taken the selection's place when its commit is
    // refused: the box shows its text again, with the same selection and
    // cursor; the refusal is told beside the box, as typing is.
    void aRefusedCommitLeavesTheBoxAsItWas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectLength");  // negative: the cursor at the selection's start
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("told");
        const QString date = QStringLiteral("%1: \"B\" and \"x\" cannot go into this box, which takes a date typed as %2. "
                                            "The box holds at most 10 characters; with the text it would hold 11.");
        QTest::newRow("date, all of it") << "date" << "3/10/2026" << 0 << 9 << "12B/0x/2021"
                                         << date.arg(QStringLiteral("BORN"), QStringLiteral("MM/DD/YYYY, such as 01/31/1950"));
        QTest::newRow("plan date, all of it") << "plan date" << "03/10/2026" << 0 << 10 << "12B/0x/2021"
                                              << date.arg(QStringLiteral("Effective Date"), QStringLiteral("MM/DD/YYYY"));
        QTest::newRow("name, all of it") << "x12 text" << "Rodriguez" << 0 << 9 << "O*Neil"
                                         << QStringLiteral("Last Name: \"*\" cannot go into this box, which takes Western European letters (such as é, ñ or Ø), digits, spaces and punctuation except * : | ~ ^.");
        QTest::newRow("name, a part, selected backwards") << "x12 text" << "Rodriguez" << 2 << -3 << "O*Neil"
                                                          << QStringLiteral("Last Name: \"*\" cannot go into this box, which takes Western European letters (such as é, ñ or Ø), digits, spaces and punctuation except * : | ~ ^.");
        QTest::newRow("digits, all of them") << "digits" << "512345678" << 0 << 9 << "12*4"
                                             << "Medicaid #: \"*\" cannot go into this box, which takes digits only.";
        // What would read as nothing or as a blank between quotes is named by its number.
        QTest::newRow("digits, an accent apart and a no-break space")
            << "digits" << "512345678" << 0 << 9 << QStringLiteral("1\u0301\u00A02")
            << "Medicaid #: U+0301 and U+00A0 cannot go into this box, which takes digits only.";
        QTest::newRow("number, a part") << "number" << "1250" << 1 << 2 << "1a"
                                        << "SCORE: \"a\" cannot go into this box, which takes a whole number in digits.";
        QTest::newRow("text, all of it") << "text" << "Lee" << 0 << 3 << QStringLiteral("Ann\u200F")
                                         << "NAME: U+200F cannot go into this box, which takes printable characters only.";
    }
    void aRefusedCommitLeavesTheBoxAsItWas()
    {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(int, selectFrom);
        QFETCH(int, selectLength);
        QFETCH(QString, commit);
        QFETCH(QString, told);
        Boxes b;
        QLineEdit* box = b.typedInto(kind, before);
        QCOMPARE(box->text(), before);
        selectText(box, selectFrom, selectLength);
        const Shown shown = shownBy(box);
        compose(box, commit);
        QCOMPARE(shownBy(box), shown);
        QCOMPARE(UserInput::noteBeside(box), told);
        QCOMPARE(QApplication::focusWidget(), box);
        // And a commit the box takes goes in over the selection.
        box->selectAll();
        const QString taken = kind == QLatin1String("number") || kind == QLatin1String("digits") ? QStringLiteral("42")
                                                                                                 : QStringLiteral("5/6/2021");
        compose(box, taken);
        QCOMPARE(box->text(), taken);
        VERIFY_DIALOGS(b.dialogs);
    }

    // A refused commit gives back only what its own composition replaced. A
    // composition the box no longer shows as it left it was ended without a
    // word to the box (the program set the text, a click moved the cursor):
    // the next composition begins afresh, and its refused commit leaves the
    // box as the nurse last saw it, not as it was before the first one.
    void aRefusedCommitGivesBackOnlyItsOwnComposition_data()
    {
        QTest::addColumn<QString>("ended");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<int>("cursorAfter");
        QTest::newRow("the program set the text") << "set" << 0 << "Smithson" << 8;
        QTest::newRow("a click moved the cursor") << "click" << 5 << "Rodri" << 0;
    }
    void aRefusedCommitGivesBackOnlyItsOwnComposition()
    {
        QFETCH(QString, ended);
        QFETCH(int, selectFrom);
        QFETCH(QString, shownAfter);
        QFETCH(int, cursorAfter);
        Boxes b;
        QLineEdit* box = b.typedInto(QStringLiteral("text"), QStringLiteral("Rodriguez"));
        box->setSelection(selectFrom, 9 - selectFrom);
        QInputMethodEvent composing(QStringLiteral("So"), {});
        QApplication::sendEvent(box, &composing);
        if (ended == QLatin1String("set")) {
            box->setText(QStringLiteral("Smith"));
            QTest::keyClicks(box, QStringLiteral("son"));
        } else {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2));
        }
        const Shown seen = shownBy(box);
        QCOMPARE(seen, (Shown {shownAfter, QString(), cursorAfter}));
        compose(box, QStringLiteral("x\u200F"));
        QCOMPARE(shownBy(box), seen);
        QCOMPARE(UserInput::noteBeside(box), QStringLiteral("NAME: U+200F cannot go into this box, which takes printable characters only."));
        VERIFY_DIALOGS(b.dialogs);
    }

    // A commit that replaces text around the cursor is judged as the box
    // will apply it: over the selection first, then over the range, which
    // makes room; a range that runs past the text replaces nothing, as the
    // box does it. A refused one leaves the box as it was.
    void aCommitIsJudgedAsItWillApply_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selectFrom");  // -1: nothing selected
        QTest::addColumn<int>("selectLength");
        QTest::addColumn<int>("replaceFrom");  // from the cursor
        QTest::addColumn<int>("replaceLength");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("told");
        const QString x25(25, QLatin1Char('x'));
        const QString date = Field::formatDate(QDate(2026, 12, 15));
        const int year = int(date.indexOf(QLatin1String("2026")));
        const QString dateTakes = QStringLiteral("which takes a date typed as %1, such as %2.")
                                      .arg(Field::dateFormat().toUpper(), Field::formatDate(QDate(1950, 1, 31)));
        QTest::newRow("four digits, the last two") << "mask" << "1234" << 4 << -1 << 0 << -2 << 2 << "56" << "1256" << "";
        QTest::newRow("a full date, its year") << "date" << date << year + 4 << -1 << 0 << -4 << 4 << "2027"
                                               << Field::formatDate(QDate(2027, 12, 15)) << "";
        QTest::newRow("a full name, a selection and a range before it")
            << "text" << x25.left(23) + "ab" << 25 << 23 << 2 << -3 << 3 << "QRSTU" << x25.left(20) + "QRSTU" << "";
        QTest::newRow("a full name, a range past its end") << "text" << x25 << 25 << -1 << 0 << 0 << 3 << "y" << x25
                                                           << "NAME: the box holds at most 25 characters; with the text it would hold 26.";
        QTest::newRow("a full date, a letter in its year") << "date" << date << year + 4 << -1 << 0 << -4 << 4 << "2x27" << date
                                                           << "BORN: \"x\" cannot go into this box, " + dateTakes;
    }
    void aCommitIsJudgedAsItWillApply()
    {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(int, selectFrom);
        QFETCH(int, selectLength);
        QFETCH(int, replaceFrom);
        QFETCH(int, replaceLength);
        QFETCH(QString, commit);
        QFETCH(QString, after);
        QFETCH(QString, told);
        Boxes b;
        QLineEdit* box = b.box(kind);
        box->setFocus();
        box->setCursorPosition(0);  // a masked box's first place
        QTest::keyClicks(box, before);
        QCOMPARE(box->text(), before);
        box->setCursorPosition(cursor);
        if (selectFrom >= 0)
            box->setSelection(selectFrom, selectLength);
        const Shown shown = shownBy(box);
        QInputMethodEvent replacing;
        replacing.setCommitString(commit, replaceFrom, replaceLength);
        QApplication::sendEvent(box, &replacing);
        QCOMPARE(box->text(), after);
        QCOMPARE(UserInput::noteBeside(box), told);
        if (!told.isEmpty())
            QCOMPARE(shownBy(box), shown);
        VERIFY_DIALOGS(b.dialogs);
    }

    // Words quoting what a box would hold name what would read as nothing
    // or as a blank in the quotes: an accent apart shown from the record.
    void aQuotedTextNamesWhatDoesNotShow()
    {
        Boxes b;
        QLineEdit* box = b.box(QStringLiteral("amount"));
        box->setText(QStringLiteral("1234.56\u0301"));
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, QStringLiteral("5"));
        QCOMPARE(box->text(), QStringLiteral("1234.56\u0301"));
        QCOMPARE(UserInput::noteBeside(box), QStringLiteral("Rate, row 4: \"1234.56<U+0301>5\" would be no amount. The box takes "
                                                           "dollars with at most 13 digits before a point and two after it, such "
                                                           "as 1234.50 or 1,234.50."));
    }

    // The drag says over the box that it will not be taken, and the source is
    // told so at the drop and keeps its text; the drop is told in one message.
    void aRefusedDropIsRefusedToItsSource_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("message");  // empty: taken
        QTest::newRow("date, letters") << "date" << "" << "12B/0x/2021"
                                       << "BORN: \"B\" and \"x\" cannot go into this box, which takes a date typed as MM/DD/YYYY, such as "
                                          "01/31/1950. The box holds at most 10 characters; with the text it would hold 11.";
        QTest::newRow("date, a date") << "date" << "" << "1/31/2021" << "";
        QTest::newRow("number, digits past a sign") << "number" << "-5" << "12" << "";
        QTest::newRow("digits, past nine") << "digits" << "5" << "123456789"
                                           << "Medicaid #: the box holds at most 9 digits; with the text it would hold 10.";
        QTest::newRow("amount, three decimals") << "amount" << "" << "1.234"
                                                << "Rate, row 4: \"1.234\" would be no amount. The box takes dollars with at most 13 "
                                                   "digits before a point and two after it, such as 1234.50 or 1,234.50.";
    }
    void aRefusedDropIsRefusedToItsSource()
    {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(QString, dropped);
        QFETCH(QString, message);
        Boxes b;
        QLineEdit* box = b.typedInto(kind, before);
        box->setCursorPosition(box->cursorPositionAt(box->rect().center()));
        // The assessment's boxes tell it as an error, the plan's plainly.
        if (!message.isEmpty())
            b.dialogs.expect(qobject_cast<DBEdit*>(box) ? Dialogs::Kind::Error : Dialogs::Kind::Plain, message);
        const UserInput::DragAnswer answer = UserInput::dragOnto(box, dropped, Qt::MoveAction);
        QTRY_VERIFY2(b.dialogs.verify(), qPrintable(b.dialogs.problems()));
        const bool taken = message.isEmpty();
        QCOMPARE(answer.moveAccepted, taken);
        QCOMPARE(answer.dropAccepted, taken);
        QCOMPARE(answer.dropAction, taken ? Qt::MoveAction : Qt::IgnoreAction);
        QCOMPARE(box->text().size(), taken ? before.size() + dropped.size() : before.size());
    }

    // A drag passing over a box and away, without a drop, leaves its caret
    // and selection as they were: text the box refuses moves neither while
    // it is over the box, and text it would take shows where it would go and
    // gives the box back as it leaves.
    void aDragPassingOverLeavesTheBoxAsItWas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectLength");  // negative: the cursor at the selection's start
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<bool>("taken");
        const QString date = Field::formatDate(QDate(2026, 12, 15));
        QTest::newRow("date, all selected, letters") << "date" << date << 0 << int(date.size()) << "12B/0x/2021" << false;
        QTest::newRow("date, a part selected backwards") << "date" << date << 3 << -2 << "x" << false;
        QTest::newRow("a full date, nothing selected") << "date" << date << 7 << 0 << "1" << false;
        QTest::newRow("digits, a part") << "digits" << "512345678" << 2 << 3 << "*" << false;
        QTest::newRow("number, a letter") << "number" << "1250" << 1 << 2 << "a" << false;
        QTest::newRow("text, taken") << "text" << "Rodriguez" << 0 << 9 << "Smith" << true;
        QTest::newRow("number, taken") << "number" << "1250" << 1 << 2 << "7" << true;
    }
    void aDragPassingOverLeavesTheBoxAsItWas()
    {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(int, selectFrom);
        QFETCH(int, selectLength);
        QFETCH(QString, dragged);
        QFETCH(bool, taken);
        Boxes b;
        QLineEdit* box = b.typedInto(kind, before);
        QCOMPARE(box->text(), before);
        selectText(box, selectFrom, selectLength);
        const Shown shown = shownBy(box);
        QStringList movedOver;
        const bool answered = UserInput::dragAcross(box, dragged, Qt::MoveAction, [&] {
            if (!taken && !(shownBy(box) == shown))
                movedOver << QString::fromLatin1(toString(shownBy(box)));
        });
        QCOMPARE(answered, taken);
        QVERIFY2(movedOver.isEmpty(), qPrintable(movedOver.join(QStringLiteral("; "))));
        QCOMPARE(shownBy(box), shown);
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(UserInput::noteBeside(box), QString());
        VERIFY_DIALOGS(b.dialogs);
    }

    // Keys that type a character that does not show (a joiner from a Persian
    // keyboard's Shift+Space, a direction mark, a soft hyphen, a private-use
    // character) are judged as any key: no box takes one, and a full box is
    // not made one longer, so nothing is cut from it when it is stored.
    void unseenCharactersTypedNeverEnter_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        const QString joiner = QStringLiteral("\u200C");
        QTest::newRow("a full date") << "date" << "12/31/2021" << joiner
                                     << "BORN: U+200C cannot go into this box, which takes a date typed as MM/DD/YYYY, such as 01/31/1950. "
                                        "The box holds at most 10 characters; with the text it would hold 11.";
        QTest::newRow("plan digits") << "digits" << "5123" << joiner
                                     << "Medicaid #: U+200C cannot go into this box, which takes digits only.";
        QTest::newRow("plan date") << "plan date" << "03/1" << joiner
                                   << "Effective Date: U+200C cannot go into this box, which takes a date typed as MM/DD/YYYY.";
        QTest::newRow("a full text") << "text" << QString(25, QLatin1Char('x')) << joiner
                                     << "NAME: U+200C cannot go into this box, which takes printable characters only. "
                                        "The box holds at most 25 characters; with the text it would hold 26.";
        QTest::newRow("a name, a direction mark") << "x12 text" << "Lee" << QStringLiteral("\u200F")
                                                  << QStringLiteral("Last Name: U+200F cannot go into this box, which takes Western European letters (such as é, ñ or Ø), digits, spaces and punctuation except * : | ~ ^.");
        QTest::newRow("a name, a soft hyphen") << "x12 text" << "Lee" << QStringLiteral("\u00AD")
                                               << QStringLiteral("Last Name: U+00AD cannot go into this box, which takes Western European letters (such as é, ñ or Ø), digits, spaces and punctuation except * : | ~ ^.");
        QTest::newRow("a name, private use") << "x12 text" << "Lee" << QStringLiteral("\uE000")
                                             << QStringLiteral("Last Name: U+E000 cannot go into this box, which takes Western European letters (such as é, ñ or Ø), digits, spaces and punctuation except * : | ~ ^.");
        QTest::newRow("a number") << "number" << "12" << joiner
                                  << "SCORE: U+200C cannot go into this box, which takes a whole number in digits.";
    }
    void unseenCharactersTypedNeverEnter()
    {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        Boxes b;
        QLineEdit* box = b.typedInto(kind, before);
        QCOMPARE(box->text(), before);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, typed, Qt::ShiftModifier);
        QCOMPARE(box->text(), before);
        QCOMPARE(UserInput::noteBeside(box), told);
        VERIFY_DIALOGS(b.dialogs);
        if (auto* bound = qobject_cast<DBEdit*>(box)) {
            b.table.post();
            const QString column = bound->dataField();
            QCOMPARE(b.table.field(column)->asText(), before);
        }
    }

    // A character that does not show as itself (an accent apart from its
    // letter, a no-break space) goes in only where a letter can still follow
    // it: not into a one-character box, nor into the last place of a longer
    // one; there the note names it by number, and a letter still goes in.
    void theLastPlaceTakesWhatShowsOnItsOwn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("limit");  // 0: the box's own
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");  // empty: taken
        const QString lastPlace = QStringLiteral("%1: %2 cannot fill the last place of this box, which takes there a character "
                                                 "that shows on its own, such as a letter.");
        const QString accent = QStringLiteral("\u0301");
        const QString noBreak = QStringLiteral("\u00A0");
        QTest::newRow("one place, an accent") << "text" << 1 << "" << accent << lastPlace.arg("NAME", "U+0301");
        QTest::newRow("one place, a no-break space") << "text" << 1 << "" << noBreak << lastPlace.arg("NAME", "U+00A0");
        QTest::newRow("one place, a letter") << "text" << 1 << "" << "Q" << "";
        QTest::newRow("one place, the blank") << "text" << 1 << "" << " " << "";
        QTest::newRow("room after it, an accent") << "text" << 3 << "" << accent << "";
        QTest::newRow("room after it, a no-break space") << "text" << 3 << "J" << noBreak << "";
        QTest::newRow("the last place, a no-break space") << "text" << 3 << "JR" << noBreak << lastPlace.arg("NAME", "U+00A0");
        QTest::newRow("plan initial, a no-break space") << "x12 initial" << 0 << "" << noBreak << lastPlace.arg("Middle Init.", "U+00A0");
        QTest::newRow("plan initial, a letter and its accent") << "x12 initial" << 0 << "" << QStringLiteral("e\u0301") << "";
        QTest::newRow("plan name, a no-break space last") << "x12 text" << 0 << QString(19, QLatin1Char('x')) << noBreak
                                                          << lastPlace.arg("Last Name", "U+00A0");
        QTest::newRow("plan name, a no-break space before the last") << "x12 text" << 0 << QString(18, QLatin1Char('x')) << noBreak << "";
    }
    void theLastPlaceTakesWhatShowsOnItsOwn()
    {
        QFETCH(QString, kind);
        QFETCH(int, limit);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        Boxes b;
        auto* bound = qobject_cast<DBEdit*>(b.box(kind));
        if (limit > 0)
            bound->setTypingLimit(limit);
        QLineEdit* box = b.typedInto(kind, before);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, typed, Qt::NoModifier);
        // Taken as the box takes it: the plan's boxes compose a letter and its accent.
        const QString taken = kind.startsWith(QLatin1String("x12")) ? typed.normalized(QString::NormalizationForm_C) : typed;
        QCOMPARE(box->text(), told.isEmpty() ? before + taken : before);
        QCOMPARE(UserInput::noteBeside(box), told);
        if (told.isEmpty())
            return;
        b.dialogs.expect(bound ? Dialogs::Kind::Error : Dialogs::Kind::Plain, told);
        UserInput::putText(box, typed, UserInput::TextWay::CtrlV);
        QTRY_VERIFY2(b.dialogs.verify(), qPrintable(b.dialogs.problems()));
        QCOMPARE(box->text(), before);
        QTest::keyClicks(box, QStringLiteral("Q"));
        QCOMPARE(box->text(), before + QStringLiteral("Q"));
        VERIFY_DIALOGS(b.dialogs);
    }

    // A line or paragraph separator shows as a blank in a one-line box and
    // would be stored unseen: no box takes one, typed or pasted, and the
    // words name it by its number, never in quotes.
    void separatorsNeverPassAsText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("told");
        const QString date = QStringLiteral("which takes a date typed as %1, such as %2.")
                                 .arg(Field::dateFormat().toUpper(), Field::formatDate(QDate(1950, 1, 31)));
        for (const char16_t separator : {u'\u2028', u'\u2029'}) {
            const QString named = QStringLiteral("U+%1").arg(quint32(separator), 4, 16).toUpper();
            const QString c(QChar {separator});
            QTest::addRow("text, %s", qPrintable(named))
                << "text" << "Rod" << c << "NAME: " + named + " cannot go into this box, which takes printable characters only.";
            QTest::addRow("an empty text, %s", qPrintable(named))
                << "text" << "" << c << "NAME: " + named + " cannot go into this box, which takes printable characters only.";
            QTest::addRow("mask, %s", qPrintable(named))
                << "mask" << "12" << c << "ANSWER: " + named + " cannot go into this box, which takes printable characters only.";
            QTest::addRow("number, %s", qPrintable(named))
                << "number" << "12" << c << "SCORE: " + named + " cannot go into this box, which takes a whole number in digits.";
            QTest::addRow("date, %s", qPrintable(named)) << "date" << "3/1/" << c << "BORN: " + named + " cannot go into this box, " + date;
        }
    }
    void separatorsNeverPassAsText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(QString, separator);
        QFETCH(QString, told);
        Boxes b;
        QLineEdit* box = b.typedInto(kind, before);
        const Shown shown = shownBy(box);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, separator, Qt::NoModifier);
        QCOMPARE(shownBy(box), shown);
        QCOMPARE(UserInput::noteBeside(box), told);
        b.dialogs.expect(Dialogs::Kind::Error, told);
        UserInput::putText(box, QStringLiteral("1") + separator, UserInput::TextWay::CtrlV);
        QTRY_VERIFY2(b.dialogs.verify(), qPrintable(b.dialogs.problems()));
        QCOMPARE(shownBy(box), shown);
        if (kind == QLatin1String("text")) {
            b.table.post();
            QCOMPARE(b.stored(QStringLiteral("NAME")), before.isEmpty() ? QStringLiteral("NULL") : "'" + before + "'");
        }
    }

    // Each paste key pastes from where Qt's own edit takes it on this
    // platform: on X11, Ctrl+Shift+Insert the selection, the others the clipboard.
    void pasteKeysTakeFromWhereTheEditTakes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ControlModifier | Qt::ShiftModifier);
    }
    void pasteKeysTakeFromWhereTheEditTakes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Boxes b;
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->setText(QStringLiteral("111"));
        QVERIFY2(clipboard->supportsSelection(), UserInput::kNoSelection);
        clipboard->setText(QStringLiteral("222"), QClipboard::Selection);
        QLineEdit plain(&b.window);
        plain.setFocus();
        QTest::keyClick(&plain, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QLineEdit* box = b.box(QStringLiteral("digits"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(box->text(), plain.text());
        VERIFY_DIALOGS(b.dialogs);
    }

    // A middle click the box refuses leaves its selection and cursor as they were.
    void aRefusedMiddleClickKeepsTheSelection()
    {
        QVERIFY2(QApplication::clipboard()->supportsSelection(), UserInput::kNoSelection);
        Boxes b;
        QLineEdit* box = b.typedInto(QStringLiteral("digits"), QStringLiteral("5123"));
        box->setSelection(1, 2);
        const Shown before = shownBy(box);
        b.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Medicaid #: \"x\" cannot go into this box, which takes digits only."));
        QApplication::clipboard()->setText(QStringLiteral("1x"), QClipboard::Selection);
        QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(2, box->height() / 2));
        QTRY_VERIFY2(b.dialogs.verify(), qPrintable(b.dialogs.problems()));
        QCOMPARE(shownBy(box), before);
    }

    // The note beside the box takes neither the focus nor the keys after it,
    // and goes once the box is left.
    void theNoteLeavesTheKeysToTheBox()
    {
        Boxes b;
        QLineEdit* box = b.typedInto(QStringLiteral("digits"), QStringLiteral("51x23"));
        QCOMPARE(box->text(), QStringLiteral("5123"));
        EntryNotice* notice = EntryNotice::shownFor(box);
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Medicaid #: \"x\" cannot go into this box, which takes digits only."));
        QVERIFY(notice->geometry().top() >= box->mapToGlobal(QPoint(0, box->height())).y());
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(QApplication::activeWindow(), &b.window);
        b.box(QStringLiteral("text"))->setFocus();
        QTRY_VERIFY(!EntryNotice::shownFor(box));
        VERIFY_DIALOGS(b.dialogs);
    }
};

TENDREL_TEST_MAIN(TestTextEntry)
#include "tst_textentry.moc"
