/*
 * Builds a two-page window whose controls are bound through one DataSource to one Table on
 * "answers", and writes what happens to them into log as short text entries that a test can count
 * or compare. The constructor creates the controls, binds them to their fields, and then connects
 * the rules and the focus tracking; open() afterwards brings a row in and puts it into edit state.
 * The check box rules write to the table's fields rather than to the boxes. Those writes change
 * the boxes, which runs the rules again from inside themselves, so each rule first tests whether
 * there is anything for it to do.
 */
#include "DataDemoWindow.h"

#include "platform/data/Query.h"
#include "platform/ui/ErrorGuard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

void DataDemoWindow::createTable(const Connection& connection)
{
    // The widths are part of what the tests check: typing into the edit bound to NAME stops at 25
    // characters. AUTOINCREMENT keeps SQLite from giving a deleted row's key to a new row.
    Query::run(connection, QStringLiteral("CREATE TABLE answers (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(25),"
                                          " TINY INTEGER, SCORE INTEGER, A BOOLEAN, B BOOLEAN, C BOOLEAN, Z BOOLEAN,"
                                          " ANSWER VARCHAR(4), BORN DATE, NOTE TEXT)"));
}

// Inserts through a Table instead of SQL, so the values pass through the same fields the controls
// use. A column not named in values is not set, and an empty map still posts a row.
qint64 DataDemoWindow::addRow(const Connection& connection, const QVariantMap& values)
{
    Table table(connection, QStringLiteral("answers"));
    table.open();
    table.insert();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        table.field(it.key())->setValue(it.value());
    table.post();
    // Read after the post, because the database assigns the key as the row is inserted.
    return table.field(QStringLiteral("ID"))->asInt();
}

DataDemoWindow::DataDemoWindow(const Connection& connection, QWidget* parent)
    : QWidget(parent)
    , table(connection, QStringLiteral("answers"))
{
    setObjectName(QStringLiteral("DataDemo"));
    setWindowTitle(QStringLiteral("Data-aware controls"));
    auto* layout = new QVBoxLayout(this);

    auto* toolbar = new QHBoxLayout;
    navigator = new DBNavigator(this);
    navigator->setObjectName(QStringLiteral("navigator"));
    navigator->setDataSource(&source);
    btnPrevious = new QToolButton(this);
    btnPrevious->setObjectName(QStringLiteral("btnPrevious"));
    btnPrevious->setText(QStringLiteral("Previous"));
    btnNext = new QToolButton(this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setText(QStringLiteral("Next"));
    // Toolbar buttons take no focus: the control being edited keeps it.
    btnPrevious->setFocusPolicy(Qt::NoFocus);
    btnNext->setFocusPolicy(Qt::NoFocus);
    lblpageno = new QLabel(QStringLiteral("Page 1 of 2"), this);
    toolbar->addWidget(navigator);
    toolbar->addWidget(btnPrevious);
    toolbar->addWidget(lblpageno);
    toolbar->addWidget(btnNext);
    layout->addLayout(toolbar);

    pages = new PageControl(this);
    pages->setObjectName(QStringLiteral("pages"));
    layout->addWidget(pages);

    page1 = new QWidget;
    page1->setObjectName(QStringLiteral("Page1"));
    auto* page1Layout = new QVBoxLayout(page1);
    panel1 = new QWidget(page1);
    panel1->setObjectName(QStringLiteral("PanelPage1"));
    page1Layout->addWidget(panel1);
    auto* p1 = new QVBoxLayout(panel1);
    edtName = new DBEdit(panel1);
    // The object names are more than labels: the log entries are built from them, as in "enter
    // edtName", and tests look boxes up by them. Renaming one breaks those comparisons.
    edtName->setObjectName(QStringLiteral("edtName"));
    edtTiny = new DBEdit(panel1);
    edtTiny->setObjectName(QStringLiteral("edtTiny"));
    // Limits typing, not loading: a stored 27 is shown whole, while typing 12 into the empty box
    // leaves 1.
    edtTiny->setTypingLimit(1);
    gbGroup = new QGroupBox(QStringLiteral("Which apply"), panel1);
    gbGroup->setObjectName(QStringLiteral("gbGroup"));
    auto* g = new QVBoxLayout(gbGroup);
    chkA = new DBCheckBox(QStringLiteral("A"), gbGroup);
    chkB = new DBCheckBox(QStringLiteral("B"), gbGroup);
    chkC = new DBCheckBox(QStringLiteral("C"), gbGroup);
    chkZ = new DBCheckBox(QStringLiteral("None of the above"), gbGroup);
    for (DBCheckBox* box : {chkA, chkB, chkC, chkZ})
        g->addWidget(box);
    chkA->setObjectName(QStringLiteral("chkA"));
    chkB->setObjectName(QStringLiteral("chkB"));
    chkC->setObjectName(QStringLiteral("chkC"));
    chkZ->setObjectName(QStringLiteral("chkZ"));
    edtScore = new DBEdit(panel1);
    edtScore->setObjectName(QStringLiteral("edtScore"));
    p1->addWidget(edtName);
    p1->addWidget(edtTiny);
    p1->addWidget(gbGroup);
    p1->addWidget(edtScore);
    pages->addTab(page1, QStringLiteral("Page 1"));

    page2 = new QWidget;
    page2->setObjectName(QStringLiteral("Page2"));
    auto* page2Layout = new QVBoxLayout(page2);
    panel2 = new QWidget(page2);
    panel2->setObjectName(QStringLiteral("PanelPage2"));
    page2Layout->addWidget(panel2);
    auto* p2 = new QVBoxLayout(panel2);
    cmbAnswer = new DBComboBox(panel2);
    cmbAnswer->setObjectName(QStringLiteral("cmbAnswer"));
    // The two lists pair up by position: what is shown comes first, what is stored second. A
    // stored "-2" therefore shows as "-", and both lists must keep the same length and order.
    cmbAnswer->setEntries({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("-")},
                          {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("-2")});
    dateBorn = new DBDateEdit(panel2);
    dateBorn->setObjectName(QStringLiteral("dateBorn"));
    dateBorn->setCalendarPopup(false);
    memNote = new DBMemo(panel2);
    memNote->setObjectName(QStringLiteral("memNote"));
    memNote->setMaxLength(20);
    txtName = new DBText(panel2);
    txtName->setObjectName(QStringLiteral("txtName"));
    p2->addWidget(cmbAnswer);
    p2->addWidget(dateBorn);
    p2->addWidget(memNote);
    p2->addWidget(txtName);
    pages->addTab(page2, QStringLiteral("Page 2"));

    edtName->setDataSource(&source);
    edtName->setDataField(QStringLiteral("NAME"));
    edtTiny->setDataSource(&source);
    edtTiny->setDataField(QStringLiteral("TINY"));
    edtScore->setDataSource(&source);
    edtScore->setDataField(QStringLiteral("SCORE"));
    chkA->setDataSource(&source);
    chkA->setDataField(QStringLiteral("A"));
    chkB->setDataSource(&source);
    chkB->setDataField(QStringLiteral("B"));
    chkC->setDataSource(&source);
    chkC->setDataField(QStringLiteral("C"));
    chkZ->setDataSource(&source);
    chkZ->setDataField(QStringLiteral("Z"));
    cmbAnswer->setDataSource(&source);
    cmbAnswer->setDataField(QStringLiteral("ANSWER"));
    dateBorn->setDataSource(&source);
    dateBorn->setDataField(QStringLiteral("BORN"));
    memNote->setDataSource(&source);
    memNote->setDataField(QStringLiteral("NOTE"));
    // A second control on NAME. It shows what the field holds, so text still pending in edtName
    // appears here once it has reached the field.
    txtName->setDataSource(&source);
    txtName->setDataField(QStringLiteral("NAME"));

    // The rules, bound as a window binds its handlers.
    for (DBCheckBox* member : {chkA, chkB, chkC}) {
        // checkChanged comes with a change of state from any source, such as a loaded record or a
        // field write, so a "click" entry need not mean a mouse click. The entry is logged before
        // the rule runs, which puts the entries of changes the rule causes after it.
        connect(member, &DBCheckBox::checkChanged, this, guard(this, [this, member] {
                    log.append(QStringLiteral("click ") + member->objectName());
                    memberClick(member);
                }));
    }
    connect(chkZ, &DBCheckBox::checkChanged, this, guard(this, [this] {
                log.append(QStringLiteral("click chkZ"));
                noneClick();
            }));
    connect(edtName, &DBEdit::changed, this, guard(this, [this] { log.append(QStringLiteral("change edtName")); }));
    // Unlike edtName's rule, this one stays silent when a record is shown or the program sets the
    // text; it answers to the user's pick or deletion.
    connect(cmbAnswer, &DBComboBox::changed, this, guard(this, [this] { log.append(QStringLiteral("change cmbAnswer")); }));
    connect(btnNext, &QToolButton::clicked, this, guard(this, [this] { pageNext(); }));
    connect(btnPrevious, &QToolButton::clicked, this, guard(this, [this] { pagePrevious(); }));

    tracker = new FocusTracker(this);
    pages->setFocusTracker(tracker);
    // chkB, chkC, txtName and the toolbar are left out, so they leave no enter or exit entries.
    // The list type is spelled out because the pointers are of different classes.
    for (QWidget* w : std::initializer_list<QWidget*> {page1, panel1, edtName, edtTiny, gbGroup, chkA, chkZ, edtScore, page2, panel2,
                                                       cmbAnswer, dateBorn, memNote})
        track(w);
    // Leaving the page's last item by Tab goes on to the next page.
    tracker->onExit(edtScore, [this](const FocusExit& exit) {
        // Leaving by mouse does not turn the page.
        if (exit.leftByTab())
            pageNext();
    });
    pages->onPageShow(0, [this] { log.append(QStringLiteral("show Page1")); });
    // Page indexes start at 0, so this is page 2. The focus goes to the combo box here, so a
    // caller who wants another control must focus it after switching the page.
    pages->onPageShow(1, [this] {
        log.append(QStringLiteral("show Page2"));
        if (cmbAnswer->isEnabled())
            cmbAnswer->setFocus();
    });
    connect(pages, &PageControl::changed, this, [this] { log.append(QStringLiteral("changed ") + QString::number(pages->activePage() + 1)); });
}

void DataDemoWindow::track(QWidget* widget)
{
    // The name is read when the event comes, not when the widget is registered.
    tracker->onEnter(widget, [this, widget] { log.append(QStringLiteral("enter ") + widget->objectName()); });
    tracker->onExit(widget, [this, widget](const FocusExit& exit) {
        log.append(QStringLiteral("exit ") + widget->objectName() + (exit.leftByTab() ? QStringLiteral(" by tab") : QString()));
    });
}

// Narrows the table to one key before opening it. For a key that does not exist the table is
// closed again before the DbError is thrown, so a failed call does not leave an empty data set
// open.
void DataDemoWindow::open(qint64 id)
{
    table.setFilter(QStringLiteral("ID"), id);
    table.open();
    if (table.isEmpty()) {
        table.close();
        throw DbError(QStringLiteral("The record %1 does not exist.").arg(id));
    }
    table.edit();
    // Comes last, so whatever runs on showing the page finds the record loaded and in edit state.
    pages->showActivePage();
}

void DataDemoWindow::pageNext()
{
    // With two pages, index 0 gives 1 >= 2 and goes on; index 1 gives 2 >= 2 and stays.
    if (pages->activePage() + 1 >= pages->count())
        return;
    pages->setActivePage(pages->activePage() + 1);
    // Computed from the page control after the switch: index 1 reads "Page 2 of 2".
    lblpageno->setText(QStringLiteral("Page %1 of 2").arg(pages->activePage() + 1));
}

void DataDemoWindow::pagePrevious()
{
    if (pages->activePage() == 0)
        return;
    pages->setActivePage(pages->activePage() - 1);
    lblpageno->setText(QStringLiteral("Page %1 of 2").arg(pages->activePage() + 1));
}

void DataDemoWindow::ensureEdit()
{
    // The Post button leaves the record browsing, so a rule may find it in either state.
    if (!table.isEditing())
        table.edit();
}

void DataDemoWindow::postAndEdit()
{
    // The post also takes text still pending in other controls to their fields, so a rule stores
    // that as well. If the post throws, edit() is not reached.
    table.post();
    table.edit();
}

void DataDemoWindow::memberClick(DBCheckBox* member)
{
    // Nothing to do unless this box and the none box are both checked. With Z grayed, a click on C
    // ends here and waits for a later post to be stored.
    if (chkZ->checkState() != Qt::Checked || member->checkState() != Qt::Checked)
        return;
    ensureEdit();
    // Empty text makes the field null, not False, and the box goes gray. Z is cleared before the
    // member is written: that runs noneClick(), which returns because Z is no longer checked.
    table.field(QStringLiteral("Z"))->setText(QString());
    table.field(member->dataField())->setText(QStringLiteral("True"));
    postAndEdit();
}

void DataDemoWindow::noneClick()
{
    if (chkZ->checkState() != Qt::Checked)
        return;
    ensureEdit();
    // A box that turns gray here runs memberClick(), which returns because the member is not
    // checked.
    for (const char* member : {"A", "B", "C"})
        table.field(QString::fromLatin1(member))->setText(QString());
    // Written through the field, since a state set on the box by the program would stay in the
    // control until the next post.
    table.field(QStringLiteral("Z"))->setText(QStringLiteral("True"));
    postAndEdit();
}
