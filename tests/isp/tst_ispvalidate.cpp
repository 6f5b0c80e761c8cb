// Validate and lock of the ISP form: the missing list in its fixed order, the
// initial-plan date checks, the plan-period correction and the lock question.

#include "TestMain.h"

#include "IspFixture.h"
#include "SqliteDiskSpace.h"
#include "isp/IspFormWidgets.h"
#include "isp/IspValidation.h"
#include "platform/data/DbError.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

using IspValidation::missingMessage;

// Adds to the form fixture a plan that passes every check, so a test can spoil one entry and know
// that the result comes from that entry alone.
struct Validating : IspFormFixture {
    Validating() { dialogs.setStrict(true); }

    // A plan with every required entry: an initial plan from 04/01/2021.
    Tfrm2781& openComplete()
    {
        // Everything set below is an entry that a new form reports as missing, as the first test
        // shows.
        Tfrm2781& form = openNew();
        form.edt2->setText(QStringLiteral("012345678"));
        form.edt3a->setText(QStringLiteral("Smith"));
        form.edt3b->setText(QStringLiteral("John"));
        UserInput::pickFromList(form.cmb4, 0);
        form.edt9->setText(QStringLiteral("007"));
        chooseRug(QStringLiteral("CC2"));
        form.edtSC->setText(QStringLiteral("Jane Doe"));
        form.dt5->setText(QStringLiteral("04/01/2021"));
        // The same day as the Effective Date, and a 1st: an initial plan needs both. The To date
        // is not typed here; after the lock it is stored as 03/31/2022, the last day of the year
        // that begins on this date.
        form.dt6a->setText(QStringLiteral("04/01/2021"));
        form.dt7->setText(QStringLiteral("01/01/1950"));
        form.edt8->setText(QStringLiteral("123456789"));
        form.chk10_1->setChecked(true);
        // One box ticked in a group is enough for its entry to count as given.
        form.chk11[0]->setChecked(true);
        form.chk12[1]->setChecked(true);
        return form;
    }
    // The click returns only when the validation and its dialogs are over, so a test must announce
    // the dialogs and their answers beforehand.
    void validate() { QTest::mouseClick(form->btnValidate, Qt::LeftButton); }
    // Reads the stored plan rather than the label on the form, so a lock that was shown but not
    // saved would be noticed.
    QString status() { return plan(form->autoid.toLongLong()).text(QStringLiteral("STATUS")); }
};

}  // namespace

// Validate works in stages, and the tests follow them. An entry that cannot be saved or an initial
// plan with wrong dates stops it with one message; otherwise the plan period is corrected, and
// then comes either the list of missing items or, if nothing is missing, the lock question. Only
// Yes to that question, followed by a successful save, locks the plan.
class TestIspValidate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void freshPlanListsWhatIsMissingInItsOrder()
    {
        Validating v;
        Tfrm2781& form = v.openNew();
        // Spelled out in full instead of built with missingMessage(), so the heading, the order
        // and the line ends, the last one included, are fixed here. The tests below use
        // missingMessage() and could not notice a change in it.
        v.dialogs.expect(Dialogs::Kind::Information,
                         QStringLiteral("The Following information was missing.\r\n"
                                        "Medicaid #\r\nLast Name\r\nFirst Name\r\nPlan Code\r\nCounty\r\nRUG\r\n"
                                        "Service Coordinator\r\nISP To Date\r\nDOB\r\nISP From Date\r\nEffective Date\r\n"
                                        "Social Security#\r\nAnnual Cost Limit\r\nLiving Arrangement after Entry into SPW\r\n"
                                        "Enrolled From\r\nType of Authorization\r\n"));
        v.validate();
        VERIFY_DIALOGS(v.dialogs);
        QCOMPARE(v.status(), QStringLiteral("Pending"));
        // Send is off as long as the plan is pending, while Validate stays on so that the nurse
        // can fill in the gaps and try again.
        QVERIFY(!form.isLocked() && form.btnValidate->isEnabled() && !form.btncreate->isEnabled());
    }

    // One change to a complete plan, and what the list then holds (empty: the lock question).
    void whatCountsAsMissing_data()
    {
        QTest::addColumn<std::function<void(Validating&)>>("change");
        // Three cases share this column: empty expects the lock question, an entry that starts
        // with an exclamation mark expects that text as a plain message, and anything else expects
        // the list.
        QTest::addColumn<QStringList>("missing");
        // The base case: since an unchanged plan leads to the lock question, every other row owes
        // its result to its own change.
        QTest::newRow("complete") << std::function<void(Validating&)>([](Validating&) {}) << QStringList();
        // A box that shows what would not be saved is refused before the list is made.
        QTest::newRow("8-digit social security number")
            << std::function<void(Validating&)>([](Validating& v) { v.form->edt8->setText(QStringLiteral("12345678")); })
            << QStringList {QStringLiteral("!Social Security#: type all 9 digits, or leave the box empty.")};
        // Spaces alone count as an empty box, so the name is listed as missing and not refused as
        // wrong.
        QTest::newRow("blank name") << std::function<void(Validating&)>([](Validating& v) { v.form->edt3b->setText(QStringLiteral("  ")); })
                                    << QStringList {QStringLiteral("First Name")};
        // The form MM/DD/YYYY is kept, but February has no 30th: the date is checked against the
        // calendar, not just by its shape.
        QTest::newRow("a date that does not exist")
            << std::function<void(Validating&)>([](Validating& v) { v.form->dt7->setText(QStringLiteral("02/30/1950")); })
            << QStringList {QStringLiteral("!DOB: \"02/30/1950\" is not a date. Type the date as MM/DD/YYYY, or leave the box empty.")};
        // Row 10 is ticked and has its vendor, so only the amount is at fault. A comma is allowed
        // between thousands, as in 1,234.50, but 10,50 is no such group.
        QTest::newRow("typed annual cost that reads as no amount")
            << std::function<void(Validating&)>([](Validating& v) {
                   v.form->chk15[10]->setChecked(true);
                   v.form->edt16[10]->setText(QStringLiteral("2"));
                   v.form->edt19[10]->setText(QStringLiteral("10,50"));
               })
            << QStringList {QStringLiteral("!Annual Cost, row 10: \"10,50\" is not an amount. Type the dollars with at most two "
                                           "decimals after a point, such as 1234.50 or 1,234.50.")};
        // Validate judges the names by the 278's rule before the list: what Windows-1252 or the request's
        // separators cannot carry is refused, naming the box and the character; a Western European letter is taken.
        QTest::newRow("a last name outside Windows-1252")
            << std::function<void(Validating&)>([](Validating& v) { v.form->edt3a->setText(QStringLiteral("Nguyễn")); })
            << QStringList {QStringLiteral("!Last Name: \"ễ\" is not among what the box takes: ") + kTakes};
        // The micro sign is part of Windows-1252, but its capital is the Greek Mu, which is not.
        // The name would be lost only when put into capitals, hence a message of its own.
        QTest::newRow("a first name with a character the capitals lose")
            << std::function<void(Validating&)>([](Validating& v) { v.form->edt3b->setText(QStringLiteral("µ")); })
            << QStringList {QStringLiteral("!First Name: the name is written in capital letters, and \"µ\" has no capital among the "
                                           "letters the box takes.")};
        // Windows-1252 has this character, yet it is refused. It cannot be seen on the screen, so
        // the message gives its code point, and the source writes it as an escape.
        QTest::newRow("a coordinator with a soft hyphen")
            << std::function<void(Validating&)>([](Validating& v) { v.form->edtSC->setText(QStringLiteral("Jane\u00ADDoe")); })
            << QStringList {QStringLiteral("!Service Coordinator: U+00AD is not among what the box takes: ") + kTakes};
        // The euro sign tells Windows-1252 from Latin-1, which lacks it; a check against Latin-1
        // would refuse this coordinator.
        QTest::newRow("names in Windows-1252")
            << std::function<void(Validating&)>([](Validating& v) {
                   v.form->edt3a->setText(QStringLiteral("Peña"));
                   v.form->edt3b->setText(QStringLiteral("Zoë"));
                   v.form->edtSC->setText(QStringLiteral("Søren € Strauß"));
               })
            << QStringList();
        // This name comes from a setting and not from the nurse, so the message goes on to say
        // where it is corrected.
        QTest::newRow("an MCO name outside Windows-1252")
            << std::function<void(Validating&)>([](Validating& v) { v.form->edtmconm->setText(QStringLiteral("Nguyễn Care")); })
            << QStringList {QStringLiteral("!MCO Name: \"ễ\" is not among what the box takes: ") + kTakes
                            + QStringLiteral(" The MCO Name is the setting isp/mcoName: have it corrected (ask whoever looks after "
                                             "this computer).")};
        // An empty name is only missing and goes on the list; the check of its characters has
        // nothing to refuse.
        QTest::newRow("no MCO name configured")
            << std::function<void(Validating&)>([](Validating& v) { v.form->edtmconm->clear(); })
            << QStringList {QStringLiteral("MCO Name")};
        // The box ticked by openComplete() is cleared first, since with it on the plan would pass
        // whether or not this one counted.
        QTest::newRow("MFPD alone is a type of authorization")
            << std::function<void(Validating&)>([](Validating& v) {
                   v.form->chk10_1->setChecked(false);
                   v.form->chk10_2->setChecked(true);
               })
            << QStringList();
        QTest::newRow("MEWAIVER alone is a type of authorization")
            << std::function<void(Validating&)>([](Validating& v) {
                   v.form->chk10_1->setChecked(false);
                   v.form->chk10_4->setChecked(true);
               })
            << QStringList();
        // The row is ticked and has a rate and a vendor, so the missing units alone bring it onto
        // the list, which names the row by number.
        QTest::newRow("selected row with a vendor but no units")
            << std::function<void(Validating&)>([](Validating& v) {
                   v.cost(4, QString(), QStringLiteral("10.50"));
                   v.form->edt16[4]->setText(QStringLiteral("123"));
               })
            << QStringList {QStringLiteral("Service Category- Row 4")};
        // Row 1 gets its cost from units and rate, 12 at 10.50 making 126.00, while row 10 takes
        // the amount typed into its own box. Both ways must count as whole.
        QTest::newRow("whole rows and a typed annual cost")
            << std::function<void(Validating&)>([](Validating& v) {
                   v.cost(1, QStringLiteral("12"), QStringLiteral("10.50"));
                   v.form->edt16[1]->setText(QStringLiteral("1"));
                   v.form->chk15[10]->setChecked(true);
                   v.form->edt16[10]->setText(QStringLiteral("2"));
                   v.form->edt19[10]->setText(QStringLiteral("5.00"));
               })
            << QStringList();
        // The row above without its amount: in row 10 nothing else supplies the annual cost, so
        // the row counts as incomplete.
        QTest::newRow("typed annual cost missing")
            << std::function<void(Validating&)>([](Validating& v) {
                   v.form->chk15[10]->setChecked(true);
                   v.form->edt16[10]->setText(QStringLiteral("2"));
               })
            << QStringList {QStringLiteral("Service Category- Row 10")};
        // 1088551 units at 0.10 make 108,855.10. The row itself is whole, so the limit is the only
        // thing left to report.
        QTest::newRow("over the limit")
            << std::function<void(Validating&)>([](Validating& v) {
                   v.cost(1, QStringLiteral("1088551"), QStringLiteral("0.10"));
                   v.form->edt16[1]->setText(QStringLiteral("1"));
               })
            << QStringList {QStringLiteral("Annual Cost Limit exceeded")};
    }
    void whatCountsAsMissing()
    {
        QFETCH(std::function<void(Validating&)>, change);
        QFETCH(QStringList, missing);
        Validating v;
        v.openComplete();
        change(v);
        // The lock question is answered No, so every row ends alike, with an unlocked and pending
        // plan, and the checks at the end hold for all three cases.
        if (missing.isEmpty())
            v.dialogs.expect(Dialogs::Kind::Information, IspValidation::kLockQuestion, Dialogs::Button::No);
        else if (missing.first().startsWith(QLatin1Char('!')))
            v.dialogs.expect(Dialogs::Kind::Plain, missing.first().mid(1));
        else
            v.dialogs.expect(Dialogs::Kind::Information, missingMessage(missing));
        v.validate();
        VERIFY_DIALOGS(v.dialogs);
        QVERIFY(!v.form->isLocked());
        QCOMPARE(v.status(), QStringLiteral("Pending"));
    }

    void initialPlanDatesStopTheValidation_data()
    {
        QTest::addColumn<QString>("effective");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Both dates are the same here, so only the rule about the 1st is broken; the focus shows
        // which box the nurse has to correct.
        QTest::newRow("effective not on the 1st") << "03/05/2021" << "03/05/2021" << IspValidation::kEffectiveNotFirst << "dt5";
        // Both dates fall on a 1st, so only their difference is left to object to, and the focus
        // goes to the From date.
        QTest::newRow("from not the effective date") << "03/01/2021" << "04/01/2021" << IspValidation::kFromNotEffective << "dt6a";
    }
    void initialPlanDatesStopTheValidation()
    {
        QFETCH(QString, effective);
        QFETCH(QString, from);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Validating v;
        Tfrm2781& form = v.openComplete();
        // Without an active window the application has no focus widget, and the check of the focus
        // below would have nothing to read.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // An empty last name would bring up the missing list if the validation went on past the
        // dates.
        form.edt3a->clear();  // the list is not shown
        form.dt5->setText(effective);
        form.dt6a->setText(from);
        v.dialogs.expect(Dialogs::Kind::Plain, message);
        v.validate();
        VERIFY_DIALOGS(v.dialogs);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(form.dt6a->text(), from);  // nothing corrected
        QCOMPARE(v.status(), QStringLiteral("Pending"));
        QVERIFY(v.plan(form.autoid.toLongLong()).value(QStringLiteral("EFF_DATE")).isNull());  // nothing saved
    }

    void planPeriodIsCorrected_data()
    {
        // A From date that is not a 1st moves to the 1st of the next month, and To becomes the day
        // before the same date one year later: 03/05/2021 gives 04/01/2021 and 03/31/2022.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("newFrom");
        QTest::addColumn<QString>("newTo");
        QTest::addColumn<QStringList>("missing");
        // The list is made before the correction: the To date it fills is still listed.
        QTest::newRow("mid month, no To") << "03/05/2021" << "" << "04/01/2021" << "03/31/2022" << QStringList {"ISP To Date"};
        // The next month lies in the next year here, so month and year must both move: 12/10/2021
        // becomes 01/01/2022.
        QTest::newRow("December") << "12/10/2021" << "12/09/2022" << "01/01/2022" << "12/31/2022" << QStringList();
        // A From date on the 1st is kept and only To is corrected, from 12/31/2021 to 04/30/2022;
        // the nurse is told of that as well.
        QTest::newRow("1st, To not a year on") << "05/01/2021" << "12/31/2021" << "05/01/2021" << "04/30/2022" << QStringList();
    }
    void planPeriodIsCorrected()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, newFrom);
        QFETCH(QString, newTo);
        QFETCH(QStringList, missing);
        Validating v;
        Tfrm2781& form = v.openComplete();
        // For an initial plan these From dates would stop the validation, since they differ from
        // the Effective Date 04/01/2021, and the correction would not be reached.
        form.chk10_3->setChecked(true);  // a reassessment
        form.dt6a->setText(from);
        // Set after the From date, so that Validate meets exactly the To date of the row, the
        // empty one included.
        form.dt6b->setText(to);
        // The correction is announced first; the list or the lock question follows it in the same
        // click.
        v.dialogs.expect(Dialogs::Kind::Plain, IspValidation::kPeriodAdjusted);
        if (missing.isEmpty())
            v.dialogs.expect(Dialogs::Kind::Information, IspValidation::kLockQuestion, Dialogs::Button::No);
        else
            v.dialogs.expect(Dialogs::Kind::Information, missingMessage(missing));
        v.validate();
        VERIFY_DIALOGS(v.dialogs);
        QCOMPARE(form.dt6a->text(), newFrom);
        QCOMPARE(form.dt6b->text(), newTo);
    }

    void yesLocksAndSavesTheLockedPlan()
    {
        Validating v;
        Tfrm2781& form = v.openComplete();
        v.dialogs.expect(Dialogs::Kind::Information, IspValidation::kLockQuestion, Dialogs::Button::Yes);
        v.validate();
        VERIFY_DIALOGS(v.dialogs);
        const ServicePlan saved = v.plan(form.autoid.toLongLong());
        QCOMPARE(saved.text(QStringLiteral("STATUS")), QStringLiteral("Locked"));
        QCOMPARE(saved.text(QStringLiteral("LAST_NAME")), QStringLiteral("Smith"));
        // No test step typed this date: it is one year from 04/01/2021, less a day.
        QCOMPARE(saved.value(QStringLiteral("ISP_TO")).toDate(), QDate(2022, 3, 31));
        QCOMPARE(form.Status->text(), QStringLiteral("STATUS: Locked"));
        QVERIFY(form.isLocked() && form.btncreate->isEnabled());
        QVERIFY(!form.btnSave->isEnabled() && !form.btnCancel->isEnabled() && !form.btnValidate->isEnabled());
        // Text boxes become read-only, so their content can still be selected and copied. Check
        // boxes and lists have no such mode in Qt and are disabled in the next line.
        QVERIFY(form.edt3a->isReadOnly() && form.dt6a->isReadOnly() && form.edt8->isReadOnly() && form.edtSC->isReadOnly());
        QVERIFY(!form.chk10_1->isEnabled() && !form.chk15[1]->isEnabled() && !form.cmb4->isEnabled() && !form.cmb13->isEnabled());
    }

    // The lock and Validate name a value the plan holds and put the focus
    // back into its box with the text selected: what the nurse types
    // replaces the value, the box holds exactly that, and Save stores it.
    void aValueTheLockNamesIsReplacedByWhatIsTyped_data()
    {
        // The column and its bad value are written into the table, the box is where the focus must
        // land, and the last two are what the nurse types and what Save must then store.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("told");  // how the message starts
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("saved");
        // Built on its own because inside a literal the digits after it would be read as part of
        // an octal escape: \0 followed by 5678 would begin with \056, a full stop.
        const QString nul(QChar(0));
        QTest::newRow("DOB that is no date") << "DOB" << QVariant(QStringLiteral("1941-13-45")) << "dt7"
                                             << "DOB: \"1941-13-45\" is not a date." << "05/10/1941" << QVariant(QDate(1941, 5, 10));
        // The number is stored as an integer, so the leading zero of 051235678 is not part of the
        // saved value.
        QTest::newRow("Medicaid # with a NUL") << "MEDICAID" << QVariant(QStringLiteral("5123") + nul + QStringLiteral("5678")) << "edt2"
                                               << "Medicaid #: U+0000 is not a digit;" << "051235678" << QVariant(51235678);
        QTest::newRow("Last Name with a control character")
            << "LAST_NAME" << QVariant(QStringLiteral("Rod\u0001riguez")) << "edt3a" << "Last Name: U+0001 is not among"
            << "Rodriguez" << QVariant(QStringLiteral("Rodriguez"));
        QTest::newRow("First Name outside Windows-1252")
            << "FIRST_NAME" << QVariant(QStringLiteral("Łukasz")) << "edt3b" << "First Name: \"Ł\" is not among"
            << "Lukasz" << QVariant(QStringLiteral("Lukasz"));
        // Here the stored value is a proper date that breaks a rule for initial plans; the message
        // differs, but focus and selection must work the same way.
        QTest::newRow("initial plan's Effective Date not on the 1st") << "EFF_DATE" << QVariant(QDate(2021, 3, 5)) << "dt5"
                                                                        << IspValidation::kEffectiveNotFirst << "03/01/2021"
                                                                        << QVariant(QDate(2021, 3, 1));
    }
    void aValueTheLockNamesIsReplacedByWhatIsTyped()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, box);
        QFETCH(QString, told);
        QFETCH(QString, typed);
        QFETCH(QVariant, saved);
        Validating v;
        const qint64 id = v.addPlan({{"STATUS", "Pending"}, {"MEDICAID", 12345678}, {"LAST_NAME", "Garcia"}, {"FIRST_NAME", "Ana"},
                                     {"DOB", QDate(1941, 7, 4)}, {"SS", 123456789}, {"COUNTY", 7}, {"TA_INITIAL", true},
                                     {"EFF_DATE", QDate(2021, 4, 1)}, {"ISP_FROM", QDate(2021, 4, 1)}, {"ISP_TO", QDate(2022, 3, 31)}});
        // Written straight into the table, past the form and its checks, after a good plan was
        // stored. The result 1 proves that the row was found and the bad value is really in place.
        QCOMPARE(v.db.run(QStringLiteral("UPDATE frmH1700 SET %1 = ? WHERE AUTOID = ?").arg(column), {stored, id}), 1);
        Tfrm2781& form = v.open(id);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* edit = form.image1->findChild<QLineEdit*>(box);
        // The row gives only the beginning of the message, so it is matched as a part and not as
        // the whole text.
        v.dialogs.expectContaining(Dialogs::Kind::Plain, told, Dialogs::Button::Ok);
        v.validate();
        VERIFY_DIALOGS(v.dialogs);
        QCOMPARE(QApplication::focusWidget(), edit);
        // The whole text must be selected, or the keys typed next would be added to the old value
        // instead of replacing it.
        QCOMPARE(edit->selectedText(), edit->text());

        // Real key presses go through the selection and the limits of the box, which setText()
        // would pass by.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        VERIFY_DIALOGS(v.dialogs);
        QCOMPARE(v.plan(id).value(column), saved);
        // Save stores the correction but does not lock; that still takes a new Validate.
        QCOMPARE(v.status(), QStringLiteral("Pending"));
    }

    // A code the lock names is chosen again from its list: the message says
    // so, the focus goes to the list (the box beside it only shows the
    // code), and the key typed there chooses the code, which Save stores.
    void aCodeTheLockNamesIsChosenFromItsList_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("chosen");
        // The message names the one character that cannot stand in a code, not the whole value.
        QTest::newRow("plan code, a separator") << "PLAN_CODE" << "H*"
                                                << "Plan Code: \"*\" cannot be part of a plan code. Choose the code from the list."
                                                << "cmb4" << "N" << "N3";
        // Each character would do here, but the whole is no plan code, so the whole value is
        // quoted.
        QTest::newRow("plan code, too long") << "PLAN_CODE" << "H7X"
                                             << "Plan Code: \"H7X\" is not a plan code. Choose the code from the list." << "cmb4" << "6"
                                             << "6C";
        // The soft hyphen is invisible, so it is named by its code point.
        QTest::newRow("RUG, a soft hyphen") << "RUG" << QStringLiteral("CC\u00AD")
                                            << "RUG: U+00AD cannot be part of a RUG group. Choose the group from the list." << "cmb13" << "P"
                                            << "PA1";
    }
    void aCodeTheLockNamesIsChosenFromItsList()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, told);
        QFETCH(QString, list);
        QFETCH(QString, key);
        QFETCH(QString, chosen);
        Validating v;
        // Both codes start out good and only one is spoiled below. Birth date, county and more are
        // missing as well, yet the message about the code comes before any list of them.
        const qint64 id = v.addPlan({{"STATUS", "Pending"}, {"MEDICAID", 12345678}, {"LAST_NAME", "Garcia"}, {"FIRST_NAME", "Ana"},
                                     {"PLAN_CODE", "H7"}, {"RUG", "CC2"}});
        QCOMPARE(v.db.run(QStringLiteral("UPDATE frmH1700 SET %1 = ? WHERE AUTOID = ?").arg(column), {stored, id}), 1);
        Tfrm2781& form = v.open(id);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        v.dialogs.expect(Dialogs::Kind::Plain, told);
        v.validate();
        VERIFY_DIALOGS(v.dialogs);
        auto* combo = form.findChild<QComboBox*>(list);
        QCOMPARE(QApplication::focusWidget(), combo);
        // A key pressed in a closed list selects an entry that begins with it, such as PA1 for P.
        QTest::keyClicks(combo, key);
        // The RUG and the plan code are each shown in a box of their own beside the list, and that
        // box must follow the new choice.
        QCOMPARE((column == QLatin1String("RUG") ? form.edt13 : form.edt4)->text(), chosen);
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        VERIFY_DIALOGS(v.dialogs);
        QCOMPARE(v.plan(id).text(column), chosen);
    }

    // A lock that meets a full disk says so and leaves the plan pending and
    // editable; with room again the same Validate locks it.
    void fullDiskLocksNothingUntilThereIsRoom()
    {
        // Has to be in place before the fixture sets up its database, and being declared first it
        // also outlives it.
        SqliteDiskSpace disk;
        QVERIFY(disk.installed());
        Validating v;
        Tfrm2781& form = v.openComplete();
        // Taken away only after the form is open and filled in, so the full disk meets the save
        // made by the lock and nothing earlier.
        disk.setRoom(0);
        v.dialogs.expect(Dialogs::Kind::Information, IspValidation::kLockQuestion, Dialogs::Button::Yes);
        // The nurse has already answered Yes when the save fails, so the error follows the
        // question.
        v.dialogs.expectErrorContaining(DbError::diskFullMessage());
        v.validate();
        VERIFY_DIALOGS(v.dialogs);
        // The form may turn read-only only once the save has succeeded; otherwise the nurse would
        // face a locked form over a pending plan.
        QVERIFY(!form.isLocked() && !form.edt3a->isReadOnly() && form.btnSave->isEnabled());
        QCOMPARE(form.Status->text(), QStringLiteral("STATUS: Pending"));
        QCOMPARE(v.status(), QStringLiteral("Pending"));
        QCOMPARE(form.edt3a->text(), QStringLiteral("Smith"));

        disk.unlimited();
        v.dialogs.expect(Dialogs::Kind::Information, IspValidation::kLockQuestion, Dialogs::Button::Yes);
        // The same form, neither reopened nor filled in again: its entries must have survived the
        // failure.
        v.validate();
        VERIFY_DIALOGS(v.dialogs);
        QVERIFY(form.isLocked());
        QCOMPARE(v.status(), QStringLiteral("Locked"));
        QCOMPARE(v.plan(form.autoid.toLongLong()).text(QStringLiteral("LAST_NAME")), QStringLiteral("Smith"));
    }

    // A save that fails leaves the form as it was: not locked, Send off.
    void failedSaveDoesNotLock()
    {
        Validating v;
        Tfrm2781& form = v.openComplete();
        // Makes the save fail for a reason other than the disk. The stored status cannot be read
        // afterwards, so the checks below look only at the form.
        v.db.run(QStringLiteral("DROP TABLE frmH1700"));
        v.dialogs.expect(Dialogs::Kind::Information, IspValidation::kLockQuestion, Dialogs::Button::Yes);
        // SQLite names the missing table in its error, which shows that this failure and no other
        // was reported.
        v.dialogs.expectErrorContaining(QStringLiteral("frmH1700"));
        v.validate();
        VERIFY_DIALOGS(v.dialogs);
        QVERIFY(!form.isLocked() && !form.edt3a->isReadOnly());
        QVERIFY(!form.btncreate->isEnabled() && form.btnValidate->isEnabled() && form.btnSave->isEnabled());
        QCOMPARE(form.Status->text(), QStringLiteral("STATUS: Pending"));
    }
};

// As the class with Q_OBJECT is declared in this .cpp file, its moc output must be included here
// to be compiled.
TENDREL_TEST_MAIN(TestIspValidate)
#include "tst_ispvalidate.moc"
