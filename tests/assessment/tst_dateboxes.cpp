// The date boxes of the assessment and the physician sheet as a nurse meets
// them: what they take as typed, the one message for a text that is no date,
// and the date taken once it is mended. Every box opens as a real window, so
// the focus leaves the assessment and comes back as it does for the nurse.

#include "TestMain.h"

#include "Region.h"
#include "RuleScenario.h"
#include "UserInput.h"
#include "assessment/frmLOC30PhyscianSig.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBNavigator.h"
#include "platform/controls/PageControl.h"
#include "platform/data/Field.h"
#include "platform/data/Table.h"

#include <QLineEdit>
#include <QToolButton>

#include <functional>

namespace {

const QDate kToday(2026, 3, 14);

QString ageQuestion(const QDate& birth, int age)
{
    return QStringLiteral("The date you entered, %1, states the member is %2 years old. Is this the correct age?")
        .arg(Field::formatDate(birth))
        .arg(age);
}

// A date box of the assessment, its page, and the columns that let it take a date.
struct DateBox {
    const char* name;
    int page;
    QVariantMap columns;
};
// A therapy's minutes, which open its dates to typing.
const QVariantMap kTherapy {{QStringLiteral("O0400A1"), 30}, {QStringLiteral("O0400A2"), 0}, {QStringLiteral("O0400A3"), 0}};

struct Box {
    Dialogs::Kind kind;
    QString text;
    Dialogs::Button answer = Dialogs::Button::Ok;
};

// One step of the nurse's, which must show exactly these boxes, each once:
// they are waited for, then the window is let settle, so a second box that
// the step sets off fails this step instead of meeting the next one's.
// Empty when it did; otherwise every box the step showed.
QString exactly(RuleScenario& s, const QList<Box>& boxes, const std::function<void()>& step)
{
    const qsizetype before = s.dialogs.shown().size();
    for (const Box& box : boxes)
        s.dialogs.expect(box.kind, box.text, box.answer);
    step();
    const bool met = s.dialogs.settled();
    const QStringList came = s.dialogs.shown().mid(before);
    if (met && came.size() == boxes.size())
        return {};
    return QStringLiteral("%1 of %2 boxes came:\n%3\n%4").arg(came.size()).arg(boxes.size()).arg(came.join(QLatin1Char('\n')), s.dialogs.problems());
}

}  // namespace

class TestDateBoxes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aTextThatIsNoDateGivesOneMessageAndKeepsThePage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QVariantMap>("columns");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");

        const QList<DateBox> boxes {{"JvDBDatePickerEdit1", 1, {}},
                                    {"edtA2300", 2, {}},
                                    {"edtO0400A5", 25, kTherapy},
                                    {"dateZ0500B", 29, {}}};
        for (const DateBox& b : boxes) {
            // Letters are not taken: what stays is no date either.
            QTest::addRow("%s letters", b.name) << b.page << QString::fromLatin1(b.name) << b.columns << "12B" << "12";
            QTest::addRow("%s 30 February", b.name) << b.page << QString::fromLatin1(b.name) << b.columns << "02/30/1941"
                                                    << "02/30/1941";
        }
    }

    void aTextThatIsNoDateGivesOneMessageAndKeepsThePage()
    {
        QFETCH(int, page);
        QFETCH(QString, box);
        QFETCH(QVariantMap, columns);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        RuleScenario s(columns, OpenMode::Pending, kToday);
        s.dialogs.setShowsWindows(true);
        if (page > 1)
            s.showPage(page);
        auto* edit = s.c<DBDateEdit>(box);
        const QString item = edit->dataField();
        const QString refusal = DBEdit::notADateMessage(kept);

        s.typeInto(box, typed);
        QCOMPARE(edit->text(), kept);
        const Box refused {Dialogs::Kind::Error, refusal};
        const QString leaving = exactly(s, {refused}, [&] { s.leave(box, RuleScenario::Leave::Tab); });
        QVERIFY2(leaving.isEmpty(), qPrintable(leaving));
        QCOMPARE(s.page(), page);
        QCOMPARE(s.focused(), box);
        QCOMPARE(edit->selectedText(), kept);
        QVERIFY(s.field(item).isEmpty());

        // Next and a jump to another item's page meet the same words once each,
        // never the column's; the page stays. (The toolbar waits while a therapy's row is open.)
        if (s.window().BtnPreviewNextPage->isEnabled()) {
            const QString next = exactly(s, {refused}, [&] { QTest::mouseClick(s.window().BtnPreviewNextPage, Qt::LeftButton); });
            QVERIFY2(next.isEmpty(), qPrintable(next));
        }
        const QString jump = exactly(s, {refused}, [&] { s.window().goToRequiredItem(QStringLiteral("B0100")); });
        QVERIFY2(jump.isEmpty(), qPrintable(jump));
        QCOMPARE(s.page(), page);
        QCOMPARE(s.focused(), box);

        // Mended, the date is taken and the nurse goes on.
        const QDate good(1941, 2, 28);
        s.typeInto(box, Field::formatDate(good));
        QList<Box> question;
        if (box == QLatin1String("JvDBDatePickerEdit1"))
            question << Box {Dialogs::Kind::Confirmation, ageQuestion(good, 85), Dialogs::Button::Yes};
        const QString mended = exactly(s, question, [&] { s.leave(box, RuleScenario::Leave::Tab); });
        QVERIFY2(mended.isEmpty(), qPrintable(mended));
        QCOMPARE(s.field(item), Field::formatDate(good));
        QVERIFY(s.focused() != box);
        if (s.window().BtnPreviewNextPage->isEnabled()) {
            const int before = s.page();
            // And the birth date's question is not asked again.
            const QString on = exactly(s, {}, [&] { QTest::mouseClick(s.window().BtnPreviewNextPage, Qt::LeftButton); });
            QVERIFY2(on.isEmpty(), qPrintable(on));
            QCOMPARE(s.page(), before + 1);
        }
    }

    // A box reads what its label names, month first, whatever the computer's
    // region: 4 March typed on a day-first computer is not stored as 3 April.
    // Once left, the box shows the date as it read it.
    void aDateTypedMonthFirstIsStoredAsMeant_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QVariantMap>("columns");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");

        const QList<DateBox> boxes {{"JvDBDatePickerEdit1", 1, {}}, {"edtA2300", 2, {}},   {"edtO0400A5", 25, kTherapy},
                                    {"edtO0400B6", 25, {}},          {"dateZ0500B", 29, {}}};
        for (const QString& region : Region::dayFirst()) {
            for (const DateBox& b : boxes) {
                QTest::addRow("%s %s", qPrintable(region), b.name) << region << b.page << QString::fromLatin1(b.name) << b.columns
                                                                   << "04/03/1950" << "1950-04-03";
            }
            QTest::addRow("%s A2300 without leading zeros", qPrintable(region))
                << region << 2 << "edtA2300" << QVariantMap() << "4/3/2026" << "2026-04-03";
            QTest::addRow("%s A2300 day above twelve", qPrintable(region))
                << region << 2 << "edtA2300" << QVariantMap() << "12/31/2025" << "2025-12-31";
        }
        for (const QString& region : Region::neighbours())
            QTest::addRow("%s A0900", qPrintable(region)) << region << 1 << "JvDBDatePickerEdit1" << QVariantMap() << "04/03/1950" << "1950-04-03";
    }
    void aDateTypedMonthFirstIsStoredAsMeant()
    {
        QFETCH(QString, region);
        QFETCH(int, page);
        QFETCH(QString, box);
        QFETCH(QVariantMap, columns);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const Region on(region);
        RuleScenario s(columns, OpenMode::Pending, kToday);
        if (page > 1)
            s.showPage(page);
        auto* edit = s.c<DBDateEdit>(box);
        const QString item = edit->dataField();
        const QString shown = QDate::fromString(stored, Qt::ISODate).toString(QStringLiteral("MM/dd/yyyy"));
        // Empty, the box names the order it reads.
        QCOMPARE(edit->placeholderText().toUpper(), QStringLiteral("MM/DD/YYYY"));
        QVERIFY(edit->toolTip().contains(QLatin1String("MM/DD/YYYY")));
        s.typeInto(box, typed);
        // 3 April 1950 would make her 76 on 14 March 2026; 4 March 1950 does not.
        QList<Box> question;
        if (item == QLatin1String("A0900"))
            question << Box {Dialogs::Kind::Confirmation,
                             QStringLiteral("The date you entered, %1, states the member is 75 years old. Is this the correct age?").arg(shown),
                             Dialogs::Button::Yes};
        const QString left = exactly(s, question, [&] { s.leave(box, RuleScenario::Leave::Tab); });
        QVERIFY2(left.isEmpty(), qPrintable(left));
        QCOMPARE(edit->text(), shown);
        QCOMPARE(edit->date(), QDate::fromString(stored, Qt::ISODate));
        s.window().tblMNLOC30->post();
        QCOMPARE(s.stored(item).toString(), stored);
        VERIFY_DIALOGS(s.dialogs);
    }

    // Day first is no date in any region: the box says how to type it.
    void aDateTypedDayFirstIsRefused_data()
    {
        QTest::addColumn<QString>("region");
        for (const QString& region : Region::all())
            QTest::newRow(qPrintable(region)) << region;
    }
    void aDateTypedDayFirstIsRefused()
    {
        QFETCH(QString, region);
        const Region on(region);
        RuleScenario s({}, OpenMode::Pending, kToday);
        s.showPage(2);
        s.typeInto(QStringLiteral("edtA2300"), QStringLiteral("31/12/2025"));
        const QString refusal = QStringLiteral("\"31/12/2025\" is not a date. Please type the date as MM/DD/YYYY, for example 01/31/1950.");
        const QString left = exactly(s, {{Dialogs::Kind::Error, refusal}}, [&] { s.leave(QStringLiteral("edtA2300"), RuleScenario::Leave::Tab); });
        QVERIFY2(left.isEmpty(), qPrintable(left));
        QCOMPARE(s.focused(), QStringLiteral("edtA2300"));
        QVERIFY(s.stored(QStringLiteral("A2300")).isNull());
    }

    // Text that comes in one piece, however it comes, meets the rule typed
    // keys meet: letters never enter a date box, the words name the box and
    // what it takes (beside the box for an input method's text, which is
    // typed), and page and focus stay; a date goes in whole.
    void pastedLettersNeverEnterADateBox_data()
    {
        UserInput::addTextWayRows();
    }
    void pastedLettersNeverEnterADateBox()
    {
        QFETCH(int, way);
        const auto into = UserInput::TextWay(way);
        RuleScenario s({}, OpenMode::Pending, kToday);
        s.showPage(2);
        s.focusOn(QStringLiteral("edtA2300"));
        auto* edit = s.c<DBDateEdit>(QStringLiteral("edtA2300"));
        const QString refusal = QStringLiteral("A2300: \"B\" and \"x\" cannot go into this box, which takes a date typed as MM/DD/YYYY, "
                                               "such as 01/31/1950. The box holds at most 10 characters; with the text it would hold 11.");
        if (!UserInput::toldBeside(into))
            s.dialogs.expect(Dialogs::Kind::Error, refusal);
        UserInput::putText(edit, QStringLiteral("12B/0x/2021"), into);
        QTRY_VERIFY2(s.dialogs.verify(), qPrintable(s.dialogs.problems()));
        QCOMPARE(UserInput::noteBeside(edit), UserInput::toldBeside(into) ? refusal : QString());
        QCOMPARE(edit->text(), QString());
        QCOMPARE(s.page(), 2);
        QCOMPARE(s.focused(), QStringLiteral("edtA2300"));

        UserInput::putText(edit, Field::formatDate(QDate(2026, 1, 31)), into);
        QCOMPARE(edit->text(), Field::formatDate(QDate(2026, 1, 31)));
        s.leave(QStringLiteral("edtA2300"), RuleScenario::Leave::Tab);
        QCOMPARE(s.field(QStringLiteral("A2300")), Field::formatDate(QDate(2026, 1, 31)));
        s.settle();
        VERIFY_DIALOGS(s.dialogs);
    }

    // In a locked assessment the date boxes are grey: a long text offered by
    // any way enters none of them, no words are said, and the close stores
    // the dates as they were.
    void aLockedAssessmentsDatesTakeNothing_data() { UserInput::addTextWayRows(); }
    void aLockedAssessmentsDatesTakeNothing()
    {
        QFETCH(int, way);
        const auto into = UserInput::TextWay(way);
        RuleScenario s({{QStringLiteral("A2300"), QStringLiteral("2026-03-10")}, {QStringLiteral("status"), QStringLiteral("Locked")}},
                       OpenMode::Locked, kToday);
        s.showPage(2);
        auto* edit = s.c<DBDateEdit>(QStringLiteral("edtA2300"));
        QVERIFY(!edit->isEnabled());
        const QString shown = edit->text();
        UserInput::tryText(edit, QStringLiteral("05/10/2021 and a great deal more than a date"), into);
        UserInput::tryText(edit, QStringLiteral("05/10/2021"), into);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(UserInput::noteBeside(edit), QString());
        s.settle();
        QTest::mouseClick(s.window().RzDBNavigator1->postButton(), Qt::LeftButton);
        QCOMPARE(s.stored(QStringLiteral("A2300")).toString(), QStringLiteral("2026-03-10"));
        VERIFY_DIALOGS(s.dialogs);
    }

    // A post that meets the text speaks in the same words and hands the box back.
    void thePostButtonMeetsTheSameWords()
    {
        RuleScenario s({}, OpenMode::Pending, kToday);
        s.dialogs.setShowsWindows(true);
        s.showPage(2);
        s.typeInto(QStringLiteral("edtA2300"), QStringLiteral("13/45/2025"));
        const QString post = exactly(s, {{Dialogs::Kind::Error, DBEdit::notADateMessage(QStringLiteral("13/45/2025"))}},
                                     [&] { QTest::mouseClick(s.window().RzDBNavigator1->postButton(), Qt::LeftButton); });
        QVERIFY2(post.isEmpty(), qPrintable(post));
        QCOMPARE(s.focused(), QStringLiteral("edtA2300"));
        QVERIFY(s.stored(QStringLiteral("A2300")).isNull());
    }

    // A2300's date selected, a drag of text it refuses passes over it and
    // away: the date stays selected with the cursor where it was, while the
    // drag is over it and after, and nothing is said.
    void aRefusedDragPassingOverKeepsTheSelection()
    {
        const QString date = Field::formatDate(QDate(2026, 12, 15));
        RuleScenario s({{QStringLiteral("A2300"), QStringLiteral("2026-12-15")}}, OpenMode::Pending, kToday);
        s.showPage(2);
        s.focusOn(QStringLiteral("edtA2300"));
        auto* edit = s.c<DBDateEdit>(QStringLiteral("edtA2300"));
        QCOMPARE(edit->text(), date);
        edit->selectAll();
        const auto selection = [edit] { return std::pair {edit->selectedText(), edit->cursorPosition()}; };
        const auto selected = selection();
        QCOMPARE(selected.first, date);
        int movedOver = 0;
        const bool taken = UserInput::dragAcross(edit, QStringLiteral("12B/0x/2021"), Qt::MoveAction, [&] {
            if (selection() != selected)
                ++movedOver;
        });
        QVERIFY(!taken);
        QCOMPARE(movedOver, 0);
        QCOMPARE(selection(), selected);
        QCOMPARE(s.focused(), QStringLiteral("edtA2300"));
        QCOMPARE(UserInput::noteBeside(edit), QString());
        s.settle();
        VERIFY_DIALOGS(s.dialogs);
    }

    void thePhysicianSheetsBirthDate()
    {
        RuleScenario s({{QStringLiteral("A0900"), QStringLiteral("1948-05-12")}}, OpenMode::Pending, kToday);
        s.dialogs.setShowsWindows(true);
        auto* sheet = new TformLOC30PhysicianSig;
        sheet->formid = QString::number(s.id);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        auto* dob = sheet->findChild<DBEdit*>(QStringLiteral("edtDOB"));
        QVERIFY(dob);
        dob->setFocus(Qt::MouseFocusReason);
        dob->selectAll();
        QTest::keyClicks(dob, QStringLiteral("5/1x2/1948"));
        QCOMPARE(dob->text(), QStringLiteral("5/12/1948"));
        dob->selectAll();
        QTest::keyClicks(dob, QStringLiteral("5/32/1948"));
        const QString leaving = exactly(s, {{Dialogs::Kind::Error, DBEdit::notADateMessage(QStringLiteral("5/32/1948"))}},
                                        [&] { QTest::keyClick(dob, Qt::Key_Tab); });
        QVERIFY2(leaving.isEmpty(), qPrintable(leaving));
        QTRY_VERIFY(dob->hasFocus());
        QCOMPARE(dob->selectedText(), QStringLiteral("5/32/1948"));

        QTest::keyClicks(dob, QStringLiteral("5/13/1948"));
        const QString saved = exactly(s, {}, [&] { QTest::mouseClick(sheet->BtnSave, Qt::LeftButton); });
        QVERIFY2(saved.isEmpty(), qPrintable(saved));
        QCOMPARE(s.db.scalar(QStringLiteral("SELECT DOB FROM mnloc30phys")).toString(), QStringLiteral("1948-05-13"));
        sheet->close();
    }
};

TENDREL_TEST_MAIN(TestDateBoxes)
#include "tst_dateboxes.moc"
