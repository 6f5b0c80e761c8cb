/*
 * Drives the data-aware controls by key, mouse, clipboard and input-method events and by program
 * calls, and checks what a control shows, what its field holds and what the row stores. These
 * three are checked apart because text can wait in a control until the control is left or the
 * record is posted, and a field's value reaches the row with the post. Most tests open a row in
 * the demo window through DemoFixture and read its log to see which rules ran. A message has to be
 * announced to the fixture's dialogs before the action that brings it up. The stored values come
 * from SQL quote(): text in single quotes, numbers bare, null as NULL.
 */
#include "TestMain.h"

#include "DemoFixture.h"
#include "UserInput.h"
#include "platform/controls/ComboFont.h"
#include "platform/controls/ControlState.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBButtonEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/data/QueryDataSet.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QTextCursor>
#include <QScopeGuard>
#include <QSignalSpy>

#include <QWheelEvent>

namespace {
// Clicks near the left edge, on the box itself. A check box stretched by its layout does not react
// to a click beyond its label, which the middle of the widget may be.
void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// "null" gives an invalid QVariant, which is stored as NULL; "1" gives true and any other text
// false.
QVariant storedForm(const QString& text)
{
    if (text == QLatin1String("null"))
        return {};
    return text == QLatin1String("1");
}
}  // namespace

class TestDataControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checkBoxRunsItsClickOnEveryChangeOfItsState_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("shown");  // Qt::CheckState after the action
        QTest::addColumn<int>("runs");   // click rules run by the action (by the load for "load")
        QTest::addColumn<QString>("field");
        // The box starts out unchecked, so a null, shown as gray, is already a change and runs the
        // rule once. For the same reason the false row below expects no run.
        QTest::newRow("null loads grayed") << "null" << "load" << int(Qt::PartiallyChecked) << 1 << "";
        QTest::newRow("true loads checked") << "1" << "load" << int(Qt::Checked) << 1 << "True";
        QTest::newRow("false loads unchecked, no change") << "0" << "load" << int(Qt::Unchecked) << 0 << "False";
        QTest::newRow("null written to null") << "null" << "write null" << int(Qt::PartiallyChecked) << 0 << "";
        QTest::newRow("field written True") << "null" << "write True" << int(Qt::Checked) << 1 << "True";
        QTest::newRow("click on grayed") << "null" << "click" << int(Qt::Checked) << 1 << "True";
        QTest::newRow("click on checked") << "1" << "click" << int(Qt::Unchecked) << 1 << "False";
        QTest::newRow("click on unchecked") << "0" << "click" << int(Qt::Checked) << 1 << "True";
        // A state set by the program waits in the control: the field still says True here, and the
        // test body posts to see the 0 arrive in the row.
        QTest::newRow("program unchecks: field at next post") << "1" << "program uncheck" << int(Qt::Unchecked) << 1 << "True";
        QTest::newRow("disabled box follows its field") << "0" << "disabled write True" << int(Qt::Checked) << 1 << "True";
    }
    void checkBoxRunsItsClickOnEveryChangeOfItsState()
    {
        QFETCH(QString, stored);
        QFETCH(QString, action);
        QFETCH(int, shown);
        QFETCH(int, runs);
        QFETCH(QString, field);
        DemoFixture f;
        const qint64 id = f.add({{QStringLiteral("B"), storedForm(stored)}});
        DataDemoWindow& w = f.open(id);
        Field* b = w.table.field(QStringLiteral("B"));
        // Loading the record may have run the rule already; for the other actions those entries
        // must not count.
        if (action != QLatin1String("load"))
            w.log.clear();
        if (action == QLatin1String("write null"))
            b->clear();
        else if (action == QLatin1String("write True"))
            b->setText(QStringLiteral("True"));
        else if (action == QLatin1String("click"))
            clickBox(w.chkB);
        else if (action == QLatin1String("program uncheck"))
            w.chkB->setCheckState(Qt::Unchecked);
        else if (action == QLatin1String("disabled write True")) {
            // Disables the group and not the box, which is then disabled through its parent and
            // still has to follow its field.
            w.gbGroup->setEnabled(false);
            b->setText(QStringLiteral("True"));
        }
        QCOMPARE(int(w.chkB->checkState()), shown);
        QCOMPARE(f.count(QStringLiteral("click chkB")), runs);
        QCOMPARE(b->asText(), field);
        if (action == QLatin1String("program uncheck")) {
            w.table.post();
            QCOMPARE(f.stored(QStringLiteral("B"), id), QStringLiteral("0"));
        }
        VERIFY_DIALOGS(f.dialogs);
    }

    void noneOfTheAboveClearsTheGroup()
    {
        DemoFixture f;
        const qint64 id = f.add({{QStringLiteral("A"), true}, {QStringLiteral("C"), true}});
        DataDemoWindow& w = f.open(id);
        // The click checks Z, and noneClick() clears A, B and C, writes Z and posts. That is why
        // the row can be read at once, without a post by the test.
        clickBox(w.chkZ);
        // Cleared members are stored as NULL, not as 0, and so show gray rather than unchecked.
        QCOMPARE(f.stored(QStringLiteral("A"), id), QStringLiteral("NULL"));
        QCOMPARE(f.stored(QStringLiteral("C"), id), QStringLiteral("NULL"));
        QCOMPARE(f.stored(QStringLiteral("Z"), id), QStringLiteral("1"));
        QCOMPARE(w.chkA->checkState(), Qt::PartiallyChecked);
        QCOMPARE(w.chkC->checkState(), Qt::PartiallyChecked);
        // The rule posts but puts the record back into edit state.
        QCOMPARE(w.table.state(), DataSet::State::Edit);

        // Unchecking Z afterwards changes nothing else.
        clickBox(w.chkZ);
        // The rule does nothing when Z is unchecked, so here the test has to post before it reads
        // the row.
        w.table.post();
        QCOMPARE(f.stored(QStringLiteral("Z"), id), QStringLiteral("0"));
        QCOMPARE(f.stored(QStringLiteral("A"), id), QStringLiteral("NULL"));
        QCOMPARE(f.stored(QStringLiteral("C"), id), QStringLiteral("NULL"));
        VERIFY_DIALOGS(f.dialogs);
    }

    void aMemberClearsNoneOfTheAbove()
    {
        DemoFixture f;
        const qint64 id = f.add({{QStringLiteral("Z"), true}});
        DataDemoWindow& w = f.open(id);
        // With Z stored as true, checking B makes memberClick() clear Z, write B and post.
        clickBox(w.chkB);
        QCOMPARE(f.stored(QStringLiteral("Z"), id), QStringLiteral("NULL"));
        QCOMPARE(f.stored(QStringLiteral("B"), id), QStringLiteral("1"));
        QCOMPARE(w.chkZ->checkState(), Qt::PartiallyChecked);

        // A second member afterwards: its rule writes and posts nothing.
        w.log.clear();
        clickBox(w.chkC);
        // Z is gray by now, so the rule returns at its first test. Had it written to Z or the
        // other members, further clicks might have been logged; the one entry and the NULL still
        // in the row show that it did not post.
        QCOMPARE(w.log, QStringList {QStringLiteral("click chkC")});
        QCOMPARE(w.table.field(QStringLiteral("C"))->asText(), QStringLiteral("True"));
        QCOMPARE(f.stored(QStringLiteral("C"), id), QStringLiteral("NULL"));
        VERIFY_DIALOGS(f.dialogs);
    }

    void comboShowsEntriesStoresCodes()
    {
        DemoFixture f;
        const qint64 id = f.add({{QStringLiteral("ANSWER"), QStringLiteral("-2")}});
        DataDemoWindow& w = f.open(id);
        // The stored code is "-2"; its place in the list of codes gives the entry "-" to show.
        QCOMPARE(w.cmbAnswer->text(), QStringLiteral("-"));
        QCOMPARE(w.cmbAnswer->value(), QStringLiteral("-2"));
        QCOMPARE(f.count(QStringLiteral("change cmbAnswer")), 0);  // showing the record is no change

        // The program's text fires no change rule and reaches the field with the post.
        w.cmbAnswer->setText(QStringLiteral("1"));
        QCOMPARE(f.count(QStringLiteral("change cmbAnswer")), 0);
        // The text set by the program is pending, so the field keeps the old code until the post.
        QCOMPARE(w.table.field(QStringLiteral("ANSWER"))->asText(), QStringLiteral("-2"));
        w.table.post();
        QCOMPARE(f.stored(QStringLiteral("ANSWER"), id), QStringLiteral("'1'"));
        // The post left the record browsing; the keys below are to work on a record in edit state.
        w.table.edit();

        // The user's pick runs the change rule and is in the field at once.
        w.pages->setActivePage(1);
        // The focus comes from the page's own show rule, not from this test.
        QVERIFY(w.cmbAnswer->hasFocus());
        QTest::keyClick(w.cmbAnswer, Qt::Key_2);
        QCOMPARE(w.cmbAnswer->text(), QStringLiteral("2"));
        QCOMPARE(f.count(QStringLiteral("change cmbAnswer")), 1);
        QCOMPARE(w.table.field(QStringLiteral("ANSWER"))->asText(), QStringLiteral("2"));

        // A fixed list takes only its entries.
        QTest::keyClick(w.cmbAnswer, Qt::Key_X);
        // No entry begins with X, so the key neither changes the answer nor gets into the text.
        QCOMPARE(w.cmbAnswer->text(), QStringLiteral("2"));

        // The wheel never changes an answer.
        QWheelEvent wheel(QPointF(5, 5), w.cmbAnswer->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // The delta of -120 is one notch downwards, which would move a plain combo box on to its
        // next entry.
        QApplication::sendEvent(w.cmbAnswer, &wheel);
        QCOMPARE(w.cmbAnswer->text(), QStringLiteral("2"));
        QCOMPARE(f.count(QStringLiteral("change cmbAnswer")), 1);

        // Delete and Backspace take the answer back as the user's change; an empty list stays as it is.
        for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
            QTest::qWait(QApplication::keyboardInputInterval() + 50);  // a new search, not "21"
            QTest::keyClick(w.cmbAnswer, Qt::Key_1);
            QCOMPARE(w.cmbAnswer->text(), QStringLiteral("1"));
            // Counted after the 1 has been typed, because that pick is a change of its own. The
            // comparison below then sees just the deletion.
            const int changes = f.count(QStringLiteral("change cmbAnswer"));
            QTest::keyClick(w.cmbAnswer, key);
            QCOMPARE(w.cmbAnswer->text(), QString());
            QVERIFY(w.table.field(QStringLiteral("ANSWER"))->isNull());
            QCOMPARE(f.count(QStringLiteral("change cmbAnswer")), changes + 1);
            // Pressed again on the empty list, the key must not count as another change.
            QTest::keyClick(w.cmbAnswer, key);
            QCOMPARE(f.count(QStringLiteral("change cmbAnswer")), changes + 1);
        }
        w.table.post();
        // An answer taken back is stored as NULL, not as an empty text.
        QCOMPARE(f.stored(QStringLiteral("ANSWER"), id), QStringLiteral("NULL"));
        VERIFY_DIALOGS(f.dialogs);
    }

    void comboShowsAStoredValueOutsideItsList()
    {
        DemoFixture f;
        DataDemoWindow& w = f.open(f.add({{QStringLiteral("ANSWER"), QStringLiteral("05")}}));
        // "05" is not among the codes, so it is shown as it is stored instead of being dropped or
        // matched to an entry.
        QCOMPARE(w.cmbAnswer->text(), QStringLiteral("05"));
        QCOMPARE(w.cmbAnswer->value(), QStringLiteral("05"));
        w.table.field(QStringLiteral("ANSWER"))->clear();
        QCOMPARE(w.cmbAnswer->text(), QString());
        // Once the field is cleared no entry is chosen, and the foreign value does not linger as
        // one.
        QCOMPARE(w.cmbAnswer->currentIndex(), -1);
    }

    void editChangeRuleRunsOnEveryTextChange()
    {
        DemoFixture f;
        const qint64 id = f.add({{QStringLiteral("NAME"), QStringLiteral("Ann")}});
        DataDemoWindow& w = f.open(id);
        QCOMPARE(f.count(QStringLiteral("change edtName")), 1);  // the record being shown
        QCOMPARE(w.txtName->text(), QStringLiteral("Ann"));

        w.edtName->setText(QStringLiteral("Bea"));
        w.edtName->setText(QStringLiteral("Bea"));  // the same text: no change
        // One run for the record being shown and one for the first "Bea"; setting the same text
        // again adds none.
        QCOMPARE(f.count(QStringLiteral("change edtName")), 2);
        QVERIFY(w.edtName->isFieldModified());
        // The new text is still pending in the control, which isFieldModified() tells, and the
        // field holds the stored name.
        QCOMPARE(w.table.field(QStringLiteral("NAME"))->asText(), QStringLiteral("Ann"));
        w.table.post();
        QCOMPARE(f.stored(QStringLiteral("NAME"), id), QStringLiteral("'Bea'"));
        // txtName is bound to the same field, so it follows once the post has written it.
        QCOMPARE(w.txtName->text(), QStringLiteral("Bea"));

        // A field write wins over the control's pending text.
        w.table.edit();
        w.edtName->setText(QStringLiteral("Cy"));
        // Writing the field replaces the pending "Cy" and clears the modified mark. Otherwise the
        // post would carry "Cy" over the newer value.
        w.table.field(QStringLiteral("NAME"))->setText(QStringLiteral("Dee"));
        QCOMPARE(w.edtName->text(), QStringLiteral("Dee"));
        QVERIFY(!w.edtName->isFieldModified());
        w.table.post();
        QCOMPARE(f.stored(QStringLiteral("NAME"), id), QStringLiteral("'Dee'"));
    }

    void typingLimitCutsTypingOnly()
    {
        DemoFixture f;
        DataDemoWindow& w = f.open(f.add({{QStringLiteral("TINY"), 27}}));
        QCOMPARE(w.edtTiny->text(), QStringLiteral("27"));  // loaded text is shown whole
        w.edtTiny->setFocus();
        // Puts the cursor behind the 27, so a 3 that got through would be appended.
        w.edtTiny->end(false);
        QTest::keyClicks(w.edtTiny, QStringLiteral("3"));
        QCOMPARE(w.edtTiny->text(), QStringLiteral("27"));
        w.edtTiny->clear();
        QTest::keyClicks(w.edtTiny, QStringLiteral("12"));
        // The limit is one character: the 1 goes in and the 2 is dropped.
        QCOMPARE(w.edtTiny->text(), QStringLiteral("1"));

        // A text field's typing stops at its width.
        w.edtName->setFocus();
        w.edtName->clear();
        QTest::keyClicks(w.edtName, QString(30, QLatin1Char('x')));
        // The limit of 25 comes from the column, declared VARCHAR(25); no typing limit was set on
        // this box.
        QCOMPARE(w.edtName->text().size(), 25);
        VERIFY_DIALOGS(f.dialogs);
    }

    void leavingAnEditWritesItsFieldBeforeItsExitRule()
    {
        DemoFixture f;
        DataDemoWindow& w = f.open(f.add());
        QString seenByExit;
        // Reads the field at the moment the exit rule runs. Reading it after the Tab would not
        // tell whether the field was written before or after the rule.
        w.tracker->onExit(w.edtName, [&](const FocusExit&) { seenByExit = w.table.field(QStringLiteral("NAME"))->asText(); });
        w.edtName->setFocus();
        QTest::keyClicks(w.edtName, QStringLiteral("Eve"));
        // While the user is typing, the text is in the control alone.
        QCOMPARE(w.table.field(QStringLiteral("NAME"))->asText(), QString());
        QTest::keyClick(w.edtName, Qt::Key_Tab);
        QCOMPARE(seenByExit, QStringLiteral("Eve"));
        QVERIFY(w.edtTiny->hasFocus());
        VERIFY_DIALOGS(f.dialogs);
    }

    void refusedValueKeepsTheFocus()
    {
        DemoFixture f;
        const qint64 id = f.add();
        DataDemoWindow& w = f.open(id);
        w.edtScore->setFocus();
        w.log.clear();
        // Only digits are taken as typed; a pasted letter is refused on leaving, in words for a nurse.
        QTest::keyClicks(w.edtScore, QStringLiteral("1a"));
        QCOMPARE(w.edtScore->text(), QStringLiteral("1"));
        // insert() goes past the check on typed keys, so the letter gets in and is met when the
        // focus leaves.
        w.edtScore->insert(QStringLiteral("a"));
        const QString refusal = QStringLiteral("\"1a\" is not a whole number. Please enter digits only.");
        f.dialogs.expect(Dialogs::Kind::Error, refusal);
        QTest::keyClick(w.edtScore, Qt::Key_Tab);
        // The message comes once the focus is back in the edit.
        QTRY_VERIFY2(f.dialogs.verify(), qPrintable(f.dialogs.problems()));
        QVERIFY(w.edtScore->hasFocus());
        // The refused text is selected, so the next key typed replaces it.
        QCOMPARE(w.edtScore->selectedText(), QStringLiteral("1a"));
        QCOMPARE(w.pages->activePage(), 0);  // its Tab rule did not run
        // The exit counts as not having happened: neither the log entry nor the turn to page 2 may
        // come from a refused Tab.
        QVERIFY(!w.log.contains(QStringLiteral("exit edtScore by tab")));

        // The post is refused as well, in the same words, and keeps the record in edit state.
        f.dialogs.expect(Dialogs::Kind::Error, refusal);
        // Posting has to convert the same pending text, so it meets the same refusal, and nothing
        // may be lost from the record being edited.
        QTest::mouseClick(w.navigator->postButton(), Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        QCOMPARE(w.table.state(), DataSet::State::Edit);

        w.edtScore->selectAll();
        QTest::keyClicks(w.edtScore, QStringLiteral("12"));
        QTest::mouseClick(w.navigator->postButton(), Qt::LeftButton);
        QCOMPARE(f.stored(QStringLiteral("SCORE"), id), QStringLiteral("12"));
        VERIFY_DIALOGS(f.dialogs);
    }

    void postButtonAndAutoEdit()
    {
        DemoFixture f;
        const qint64 id = f.add({{QStringLiteral("NAME"), QStringLiteral("Ann")}});
        DataDemoWindow& w = f.open(id);
        QVERIFY(w.navigator->postButton()->isEnabled());
        w.edtName->setFocus();
        // The cursor goes to the end, so the typed letter makes "Anne" out of "Ann".
        w.edtName->end(false);
        QTest::keyClicks(w.edtName, QStringLiteral("e"));
        QTest::mouseClick(w.navigator->postButton(), Qt::LeftButton);
        QVERIFY(w.edtName->hasFocus());  // the button takes no focus
        QCOMPARE(f.stored(QStringLiteral("NAME"), id), QStringLiteral("'Anne'"));
        // The navigator's post ends in browse state, unlike the check box rules, which go back to
        // editing. With nothing to post, the button is disabled.
        QCOMPARE(w.table.state(), DataSet::State::Browse);
        QVERIFY(!w.navigator->postButton()->isEnabled());

        // Typing after a post puts the record into edit state again.
        QTest::keyClicks(w.edtName, QStringLiteral("s"));
        QCOMPARE(w.table.state(), DataSet::State::Edit);
        QVERIFY(w.navigator->postButton()->isEnabled());
        // A disabled navigator keeps its button disabled even though the record is in edit state.
        w.navigator->setEnabled(false);
        QVERIFY(!w.navigator->postButton()->isEnabled());
        VERIFY_DIALOGS(f.dialogs);
    }

    void datePickerMayHoldNoDate()
    {
        DemoFixture f;
        const qint64 id = f.add({{QStringLiteral("BORN"), QDate(1950, 7, 4)}});
        DataDemoWindow& w = f.open(id);
        // Stored as a date, shown as MM/DD/YYYY.
        QCOMPARE(w.dateBorn->text(), QStringLiteral("07/04/1950"));
        QCOMPARE(w.dateBorn->date(), QDate(1950, 7, 4));
        w.pages->setActivePage(1);
        w.dateBorn->setFocus();
        w.dateBorn->clear();
        QTest::keyClicks(w.dateBorn, QStringLiteral("12/25/1949"));
        // Leaving the control writes the typed date to the field, so no post is needed before the
        // field is read.
        QTest::keyClick(w.dateBorn, Qt::Key_Tab);
        QCOMPARE(w.table.field(QStringLiteral("BORN"))->asDate(), QDate(1949, 12, 25));
        // Emptying by program is pending like any text set by program; the post then stores NULL
        // and not some default date.
        w.dateBorn->clearDate();
        w.table.post();
        QCOMPARE(f.stored(QStringLiteral("BORN"), id), QStringLiteral("NULL"));
        VERIFY_DIALOGS(f.dialogs);
    }

    void memoCountsALineBreakAsOne()
    {
        DemoFixture f;
        const qint64 id = f.add();
        DataDemoWindow& w = f.openAtMemo(id);
        QTest::keyClicks(w.memNote, QStringLiteral("abc"));
        QTest::keyClick(w.memNote, Qt::Key_Return);
        // A typed line or paragraph separator breaks the line as Enter does, and counts as much.
        QTest::sendKeyEvent(QTest::Click, w.memNote, Qt::Key_unknown, QStringLiteral("\u2028"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, w.memNote, Qt::Key_unknown, QStringLiteral("\u2029"), Qt::NoModifier);
        QTest::keyClicks(w.memNote, QString(30, QLatin1Char('d')));
        // The three letters, three line breaks and fourteen of the thirty d make up the limit of
        // 20.
        QCOMPARE(w.memNote->text().size(), 20);
        // Enter, the line separator and the paragraph separator all come out as the same line
        // break.
        QCOMPARE(w.memNote->text().left(6), QStringLiteral("abc\n\n\n"));
        w.table.post();
        QCOMPARE(f.stored(QStringLiteral("NOTE"), id), QStringLiteral("'abc\n\n\n%1'").arg(QString(14, QLatin1Char('d'))));
        VERIFY_DIALOGS(f.dialogs);
    }

    // What the memo shows is what it stores. A character that does not show
    // (a zero-width space, a direction mark, a byte-order mark, a soft
    // hyphen, a control character) is refused whole by every way in and
    // named by its number: beside the memo when typed, in a message when it
    // comes in one piece; the memo keeps its text. A no-break space goes in
    // and is stored as one, as a one-line box takes it.
    void theMemoStoresWhatItShows_data()
    {
        QTest::addColumn<int>("way");  // a UserInput::TextWay, or -1: typed
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("told");  // empty: taken
        const QString refused = QStringLiteral("NOTE: %1 cannot go into this box, which takes printable characters, tabs and line breaks.");
        QList<std::pair<int, QByteArray>> ways {{-1, "typed"}};
        // The rows cover the typed way and each way of putting text in as one piece, so a way
        // added to kTextWays is tested here without further changes.
        for (const UserInput::TextWay way : UserInput::kTextWays)
            ways.append({int(way), UserInput::nameOf(way)});
        for (const auto& [way, name] : ways) {
            for (const char16_t c : {u'\u200B', u'\u200F', u'\uFEFF', u'\u00AD', u'\u0001'}) {
                // A control character is no key that types.
                if (way < 0 && c == u'\u0001')
                    continue;
                // The hexadecimal number is filled up to four digits: the soft hyphen gives
                // U+00AD, the control character U+0001.
                const QString number = QStringLiteral("U+") + QString::number(quint32(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
                // Text in one piece has x and y around the character, to show that the harmless
                // letters are refused along with it. A typed key carries the character alone.
                const QString text = way < 0 ? QString(QChar {c}) : QStringLiteral("x") + QChar {c} + QStringLiteral("y");
                QTest::addRow("%s, %s", name.constData(), qPrintable(number)) << way << text << refused.arg(number);
            }
            const QString noBreak = way < 0 ? QStringLiteral("\u00A0") : QStringLiteral("x\u00A0y");
            QTest::addRow("%s, U+00A0", name.constData()) << way << noBreak << QString();
        }
    }
    void theMemoStoresWhatItShows()
    {
        QFETCH(int, way);
        QFETCH(QString, text);
        QFETCH(QString, told);
        DemoFixture f;
        const qint64 id = f.add();
        DataDemoWindow& w = f.openAtMemo(id);
        QTest::keyClicks(w.memNote, QStringLiteral("Note"));
        // Some ways report beside the memo and the others in a message. The test expects the one
        // and checks that the other stays away.
        const bool beside = way < 0 || UserInput::toldBeside(UserInput::TextWay(way));
        if (!told.isEmpty() && !beside)
            f.dialogs.expect(Dialogs::Kind::Error, told);
        if (way < 0)
            QTest::sendKeyEvent(QTest::Click, w.memNote, Qt::Key_unknown, text, Qt::NoModifier);
        else
            UserInput::putText(w.memNote, text, UserInput::TextWay(way));
        // Waits, because the message may come only after control has returned to the event loop.
        QTRY_VERIFY2(f.dialogs.verify(), qPrintable(f.dialogs.problems()));
        QCOMPARE(UserInput::noteBeside(w.memNote), beside ? told : QString());
        if (told.isEmpty()) {
            // "Note" is 4 characters: a typed no-break space makes 5, and the three characters put
            // in as one piece make 7.
            QCOMPARE(w.memNote->text().size(), 4 + text.size());
            QVERIFY(w.memNote->text().contains(text));
        } else {
            QCOMPARE(w.memNote->text(), QStringLiteral("Note"));
        }
        w.table.post();
        // The comparison is made with what the memo shows, so a character stored without showing
        // would be found here.
        QCOMPARE(f.stored(QStringLiteral("NOTE"), id), QLatin1Char('\'') + w.memNote->text() + QLatin1Char('\''));
        VERIFY_DIALOGS(f.dialogs);
    }

    // An input method's composition takes the place of the selection at
    // once; its text refused, the memo gets back what was selected.
    void aRefusedCompositionGivesTheMemoBackItsSelection()
    {
        DemoFixture f;
        const qint64 id = f.add();
        DataDemoWindow& w = f.openAtMemo(id);
        QTest::keyClicks(w.memNote, QStringLiteral("Note"));
        QTextCursor selection = w.memNote->textCursor();
        // Positions 1 to 3 of "Note" select "ot", which leaves "N" and "e" around the composition.
        selection.setPosition(1);
        selection.setPosition(3, QTextCursor::KeepAnchor);
        w.memNote->setTextCursor(selection);
        QInputMethodEvent composing(QStringLiteral("x\u200B"), {});
        QApplication::sendEvent(w.memNote, &composing);
        // The text being composed is not part of the document yet, but the selection is already
        // gone from it.
        QCOMPARE(w.memNote->text(), QStringLiteral("Ne"));
        QInputMethodEvent finished;
        // The commit ends the composition, and its zero-width space makes the memo refuse the
        // whole of it. Text and selection must both come back, since the user has lost "ot" to a
        // text that never went in.
        finished.setCommitString(QStringLiteral("x\u200By"));
        QApplication::sendEvent(w.memNote, &finished);
        QCOMPARE(w.memNote->text(), QStringLiteral("Note"));
        QCOMPARE(w.memNote->textCursor().selectedText(), QStringLiteral("ot"));
        QCOMPARE(UserInput::noteBeside(w.memNote),
                 QStringLiteral("NOTE: U+200B cannot go into this box, which takes printable characters, tabs and line breaks."));
        VERIFY_DIALOGS(f.dialogs);
    }

    void charactersBeyondTheBasicPlaneCountAsOne_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("edit, typed") << "edit" << false;
        QTest::newRow("edit, pasted") << "edit" << true;
        QTest::newRow("memo, typed") << "memo" << false;
        QTest::newRow("memo, pasted") << "memo" << true;
    }
    void charactersBeyondTheBasicPlaneCountAsOne()
    {
        QFETCH(QString, control);
        QFETCH(bool, pasted);
        // This character takes two QChars, so a limit that went by QString::size() would count it
        // twice and refuse it in the last place.
        const QString emoji = QStringLiteral("\U0001F600");
        DemoFixture f;
        const qint64 id = f.add();
        DataDemoWindow& w = f.open(id);
        const bool memo = control == QLatin1String("memo");
        if (memo)
            w.pages->setActivePage(1);
        QWidget* target = memo ? static_cast<QWidget*>(w.memNote) : w.edtName;
        const auto shown = [&] { return memo ? w.memNote->text() : w.edtName->text(); };
        // 20 is the memo's own maximum length, 25 the width of the NAME column.
        const int width = memo ? 20 : 25;
        target->setFocus();
        // Fills the box up to one place before its end: 19 characters in the memo, 24 in the edit.
        QTest::keyClicks(target, QString(width - 1, QLatin1Char('x')));
        const auto put = [&](const QString& text) {
            if (pasted) {
                // The pasted case goes over the real clipboard and Ctrl+V; the typed case sends
                // the character as the text of a single key.
                QApplication::clipboard()->setText(text);
                QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text, Qt::NoModifier);
            }
        };
        // The last place takes a whole character; one more is refused whole
        // (a pasted one into the edit with a message).
        put(emoji);
        QCOMPARE(shown(), QString(width - 1, QLatin1Char('x')) + emoji);
        // The edit holds 24 letters and one emoji, 25 characters as a user counts them, so a
        // second emoji would make 26.
        if (pasted && !memo)
            f.dialogs.expect(Dialogs::Kind::Error, QStringLiteral("NAME: the box holds at most 25 characters; with the text it would hold 26."));
        put(emoji);
        QTRY_VERIFY2(f.dialogs.verify(), qPrintable(f.dialogs.problems()));
        // Refused whole: half of the character's pair must not be left behind.
        QCOMPARE(shown(), QString(width - 1, QLatin1Char('x')) + emoji);
        w.table.post();
        QCOMPARE(f.stored(memo ? QStringLiteral("NOTE") : QStringLiteral("NAME"), id),
                 QLatin1Char('\'') + QString(width - 1, QLatin1Char('x')) + emoji + QLatin1Char('\''));
        VERIFY_DIALOGS(f.dialogs);
    }

    // Text in one piece passes the rule typed keys pass: the key rules for
    // each character, the field's kind, the box's width. What the rule
    // refuses is refused whole, with one message naming the box and what it
    // takes; what it takes reaches the field.
    void textInOnePiecePassesTheTypingRule_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");  // empty: none
        // "12B/0x/1950" has 11 characters and two letters, so one message has to name both
        // reasons.
        const QString notDate = QStringLiteral("BORN: \"B\" and \"x\" cannot go into this box, which takes a date typed as MM/DD/YYYY, "
                                               "such as 01/31/1950. The box holds at most 10 characters; with the text it would hold 11.");
        for (const UserInput::TextWay way : UserInput::kTextWays) {
            QTest::addRow("%s, letters into a date", UserInput::nameOf(way)) << int(way) << "dateBorn" << "12B/0x/1950" << "" << notDate;
            QTest::addRow("%s, a date", UserInput::nameOf(way)) << int(way) << "dateBorn" << "03/04/1950" << "03/04/1950" << "";
        }
        // The ways are told apart with the date rows above; the remaining rules are tried with
        // Ctrl+V alone.
        const int keys = int(UserInput::TextWay::CtrlV);
        QTest::newRow("a letter into a number") << keys << "edtScore" << "1a" << ""
                                                << "SCORE: \"a\" cannot go into this box, which takes a whole number in digits.";
        QTest::newRow("a number with its sign") << keys << "edtScore" << "-12" << "-12" << "";
        QTest::newRow("longer than the box") << keys << "edtName" << QString(30, QLatin1Char('x')) << ""
                                             << "NAME: the box holds at most 25 characters; with the text it would hold 30.";
        // The hyphen in "a1-b" could be replaced, but the digit is refused, and so nothing of the
        // text goes in.
        QTest::newRow("a key rule drops a character") << keys << "edtName" << "a1-b" << ""
                                                      << "NAME: \"1\" cannot go into this box, which takes no digits.";
        // A replacement is no refusal: the text is taken with the hyphen turned into an
        // underscore, and no message comes.
        QTest::newRow("a key rule replaces one") << keys << "edtName" << "a-b" << "a_b" << "";
    }
    void textInOnePiecePassesTheTypingRule()
    {
        QFETCH(int, way);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        const auto into = UserInput::TextWay(way);
        DemoFixture f;
        const qint64 id = f.add();
        DataDemoWindow& w = f.open(id);
        // Gives edtName key rules of its own: a digit is discarded and a hyphen replaced. The
        // words put into takes end up in the message as "which takes no digits". The rows for the
        // other boxes are not touched by this.
        connect(w.edtName, &DBEdit::keyPressed, w.edtName, [](KeyPress* key) {
            if (key->text.at(0).isDigit()) {
                key->discard = true;
                key->takes = QStringLiteral("no digits");
            } else if (key->text == QLatin1String("-")) {
                key->text = QStringLiteral("_");
            }
        });
        auto* edit = w.findChild<DBEdit*>(box);
        // The date box lies on the second page, which must be showing before the box can take the
        // focus.
        if (edit == w.dateBorn)
            w.pages->setActivePage(1);
        edit->setFocus();
        w.table.post();  // browsing: what is taken puts the record into edit state
        if (!message.isEmpty() && !UserInput::toldBeside(into))
            f.dialogs.expect(Dialogs::Kind::Error, message);
        UserInput::putText(edit, text, into);
        QTRY_VERIFY2(f.dialogs.verify(), qPrintable(f.dialogs.problems()));
        // A refusal is told in one place: where the note stands beside the box no message is
        // expected, and the other way round.
        QCOMPARE(UserInput::noteBeside(edit), UserInput::toldBeside(into) ? message : QString());
        QCOMPARE(edit->text(), shown);
        // Text that is taken starts an edit, while refused text must leave the record browsing as
        // though nothing had happened.
        QCOMPARE(w.table.state(), message.isEmpty() ? DataSet::State::Edit : DataSet::State::Browse);
        w.table.post();
        // For a refused text both sides are empty; for a taken one the field must hold the text as
        // the key rules left it.
        QCOMPARE(w.table.field(edit->dataField())->asText(), shown);
        // Lets a message that is still queued come up, so the check below would notice one too
        // many.
        QCoreApplication::processEvents();
        VERIFY_DIALOGS(f.dialogs);
    }

    void enabledInsideAGroupAndAPanel()
    {
        DemoFixture f;
        DataDemoWindow& w = f.open(f.add());
        // Disabled for itself, before its group is, to tell the two reasons apart further down.
        w.chkB->setEnabled(false);
        w.gbGroup->setEnabled(false);
        // chkA's own setting is untouched by the disabled group, yet enabledTo() says no, because
        // the group lies between the box and the panel.
        QVERIFY(ControlState::ownEnabled(w.chkA));
        QVERIFY(!ControlState::enabledTo(w.chkA, w.panel1));
        QVERIFY(!ControlState::focusIfPossible(w.chkA));
        w.gbGroup->setEnabled(true);
        QVERIFY(ControlState::enabledTo(w.chkA, w.panel1));
        QVERIFY(!ControlState::enabledTo(w.chkB, w.panel1));  // disabled on its own, stays so
        QVERIFY(!ControlState::ownEnabled(w.chkB));

        // A read-only window disables its panels; the items keep their state.
        w.panel1->setEnabled(false);
        QVERIFY(!w.chkA->isEnabled());
        // enabledTo() looks at what lies below the panel and leaves the panel itself out. The item
        // therefore still counts as enabled in a read-only window, although it cannot take the
        // focus.
        QVERIFY(ControlState::enabledTo(w.chkA, w.panel1));
        QVERIFY(!ControlState::canTakeFocus(w.chkA));
    }

    void keyPressHandlerMayDiscardOrReplace()
    {
        DemoFixture f;
        DataDemoWindow& w = f.open(f.add());
        connect(w.edtName, &DBEdit::keyPressed, w.edtName, [](KeyPress* key) {
            if (key->text.at(0).isDigit())
                key->discard = true;
            else if (key->text == QLatin1String("-"))
                key->text = QStringLiteral("_");
        });
        w.edtName->setFocus();
        // Key by key: a stays, 1 is discarded, the hyphen becomes an underscore, b stays and 2 is
        // discarded.
        QTest::keyClicks(w.edtName, QStringLiteral("a1-b2"));
        QCOMPARE(w.edtName->text(), QStringLiteral("a_b"));
    }

    void maskEditShowsBlanksAndStoresWhatWasTyped()
    {
        // The two notations use 0 and 9 the other way round: in a Qt mask 9 is a required digit
        // and 0 an optional one.
        QCOMPARE(DBMaskEdit::toQtMask(QStringLiteral("000000000;1;_")), QStringLiteral("999999999;_"));
        // The escaped A stays a literal, L becomes Qt's letter A, and a mask that names no blank
        // character gets a space.
        QCOMPARE(DBMaskEdit::toQtMask(QStringLiteral("99\\A-L")), QStringLiteral("00\\A-A; "));
        DemoFixture f;
        const qint64 id = f.add();
        DataDemoWindow& w = f.open(id);
        auto* mask = new DBMaskEdit(w.panel1);
        mask->setEditMask(QStringLiteral("000000000;1; "));
        mask->setDataSource(&w.source);
        mask->setDataField(QStringLiteral("NAME"));
        mask->show();
        mask->setFocus();
        mask->home(false);
        QTest::keyClicks(mask, QStringLiteral("12a45"));
        // The letter is not taken, so four digits are followed by blanks up to the nine places of
        // the mask.
        QCOMPARE(mask->editText(), QStringLiteral("1245     "));
        mask->commit();
        // The blanks that fill the mask belong to the display and do not reach the field.
        QCOMPARE(w.table.field(QStringLiteral("NAME"))->asText(), QStringLiteral("1245"));
    }

    void buttonEditTellsWhichEdit()
    {
        DemoFixture f;
        DataDemoWindow& w = f.open(f.add());
        auto* edit = new DBButtonEdit(w.panel1);
        QSignalSpy clicked(edit, &DBButtonEdit::buttonClicked);
        edit->clickButton();
        QCOMPARE(clicked.count(), 1);
        edit->setEnabled(false);
        edit->clickButton();
        // The count stays at 1: a disabled edit does not send the signal even when the program
        // clicks its button.
        QCOMPARE(clicked.count(), 1);
    }

    void gridFollowsAndDrivesItsDataSet()
    {
        DemoFixture f;
        for (const char* name : {"Ann", "Bea", "Cy"})
            f.add({{QStringLiteral("NAME"), QString::fromLatin1(name)}, {QStringLiteral("BORN"), QDate(1950, 1, 2)}});
        QueryDataSet list(f.db.connection(), QStringLiteral("SELECT ID, NAME, BORN FROM answers ORDER BY NAME"));
        list.setTypeTables({QStringLiteral("answers")});
        // The data set, its source and the grid are declared in this order so that the grid is
        // destroyed first and never outlives what it is bound to.
        DataSource source(&list);
        DBGrid grid;
        grid.setDataSource(&source);
        grid.setColumns({{QStringLiteral("NAME"), QStringLiteral("Name"), 120, true, true}, {QStringLiteral("BORN"), QStringLiteral("Born")}});
        list.open();
        grid.show();
        QCOMPARE(grid.model()->rowCount(), 3);
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        // Row 1 is Bea, by the ORDER BY; her birth date must come in the same form as in the date
        // box.
        QCOMPARE(grid.model()->index(1, 1).data().toString(), QStringLiteral("01/02/1950"));
        QCOMPARE(grid.currentIndex().row(), 0);

        list.last();
        // The grid follows a move of the data set; the next step goes the other way, where
        // choosing a row in the grid moves the data set.
        QCOMPARE(grid.currentIndex().row(), 2);
        grid.selectRow(1);
        QCOMPARE(list.field(QStringLiteral("NAME"))->asText(), QStringLiteral("Bea"));
        QSignalSpy doubleClicked(&grid, &DBGrid::rowDoubleClicked);
        const QPoint firstRow = grid.visualRect(grid.model()->index(0, 0)).center();
        // A single click goes first and must not count as a double click, so one signal is
        // expected from the two actions.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, firstRow);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, firstRow);
        QCOMPARE(doubleClicked.count(), 1);
        QCOMPARE(list.field(QStringLiteral("NAME"))->asText(), QStringLiteral("Ann"));
        list.close();
        QCOMPARE(grid.model()->rowCount(), 0);
    }

    void openingAMissingRowFails()
    {
        DemoFixture f;
        f.add();
        // The table holds one row, so the key 999 finds nothing and open() of the window throws.
        // The count afterwards shows that no row was made up for the missing key.
        QVERIFY_THROWS_EXCEPTION(DbError, f.open(999));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM answers")).toInt(), 1);
    }

    // A combo box whose font was set sparing its list opens the list in its font.
    void aSparedListOpensInItsBoxsFont()
    {
        const QString sheet = qApp->styleSheet();
        qApp->setStyleSheet(QStringLiteral("QComboBox { color: black; }"));
        // Puts the style sheet back even when a comparison fails and returns early; the sheet
        // belongs to the whole application and would otherwise reach the tests that follow.
        const auto restore = qScopeGuard([&sheet] { qApp->setStyleSheet(sheet); });
        QWidget window;
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(17);
        font.setBold(true);
        // A plain combo box with the font set in the usual way serves as the yardstick for the
        // other.
        auto* usual = new QComboBox(&window);
        auto* spared = new DBComboBox(&window);
        for (QComboBox* box : {usual, static_cast<QComboBox*>(spared)})
            box->addItems({QStringLiteral("one"), QStringLiteral("two")});
        usual->setFont(font);
        setFontSparingList(spared, font);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<QFont> lists;
        for (QComboBox* box : {usual, static_cast<QComboBox*>(spared)}) {
            box->showPopup();
            // Each box adds two fonts, so indexes 0 and 1 are the usual box's popup window and
            // list, and 2 and 3 those of the spared one.
            lists << box->view()->window()->font() << box->view()->font();
            box->hidePopup();
        }
        QCOMPARE(lists[2].family(), lists[0].family());
        QCOMPARE(lists[2].pixelSize(), lists[0].pixelSize());
        QCOMPARE(lists[2].bold(), lists[0].bold());
        // The list itself too, which a style sheet leaves in the application's font.
        QCOMPARE(lists[3].family(), font.family());
        // Compared with the font itself and not with index 1, the list of the usual box.
        QCOMPARE(lists[3].pixelSize(), font.pixelSize());
    }
};

TENDREL_TEST_MAIN(TestDataControls)
#include "tst_datacontrols.moc"
