/*
 * Edits the nurse's last name, license number and license state, which Registration keeps in the
 * local database. The constructor builds the fields and has FormCreate fill them from there. Save
 * stores them once name and license are both present, and Clear removes them after a question.
 * Both close the window only when the database call succeeds; a failure is told through
 * tellFailure and leaves the window open with its input.
 */
#include "lists/credChange.h"

#include "assessment/Registration.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/controls/CodePointLimit.h"
#include "platform/controls/UpperCaseValidator.h"
#include "platform/session/Session.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/ListKeys.h"
#include "platform/ui/WindowPlacement.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// A full disk is told as one, since freeing space and trying again helps; any
// other failure in the window's own words.
void tellFailure(const std::exception& e, const QString& otherwise, QWidget* parent)
{
    // Only a DbError that reports a full disk shows its own text; any other exception, a different
    // DbError included, shows the caller's sentence.
    if (const auto* db = dynamic_cast<const DbError*>(&e); db && db->isDiskFull())
        Dialogs::error(QString::fromUtf8(db->what()), parent);
    else
        Dialogs::message(otherwise, parent);
}

QLabel* label(const QString& text, QWidget* parent, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(alignment);
    return l;
}

// Shows a state; a listed one is also the list's current entry, so the list opens on it.
void showState(QComboBox* states, const QString& state)
{
    // findText gives -1 for a state that is not listed, which leaves no current entry and empties
    // the edit. The text therefore has to be set afterwards: "ZZ" would still be shown, with
    // nothing chosen in the list.
    states->setCurrentIndex(states->findText(state));
    states->setEditText(state);
}

}  // namespace

const QStringList& TForm2::stateCodes()
{
    // Split once, on the first call; the static keeps the returned reference valid for later
    // callers.
    static const QStringList codes = QStringLiteral(
        "AL AK AS AZ AR CA CO CT DE DC FL GA GU HI ID IL IN IA KS KY LA ME MD MA MI MN MS MO MT NE NV NH NJ NM NY NC ND MP "
        "OH OK OR PA PR RI SC SD TN TX UT VT VA VI WA WV WI WY").split(QLatin1Char(' '));
    return codes;
}

TForm2::TForm2(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Program Options"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(385, 257);

    auto* intro = new QLabel(this);
    intro->setGeometry(16, 10, 353, 48);
    intro->setText(QStringLiteral("Entering RN Last Name (S5k) and RN License # (S5l) ") + QLatin1Char('\n')
                   + QStringLiteral("in these fields will save them in Tendrel. ") + QLatin1Char('\n')
                   + QStringLiteral("Tendrel will then auto-fill the fields in all MNLOCs created."));

    auto* box = new QFrame(this);
    box->setFrameShape(QFrame::Box);
    box->setGeometry(16, 66, 353, 138);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(10);

    Edit1 = new QLineEdit(box);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The validator judges the whole text, so a digit, space or hyphen cannot be typed, while an
    // empty field stays acceptable and is left to Save to refuse.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]*")), Edit1));
    Edit1->setMaxLength(30);
    Edit2 = new QLineEdit(box);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    CodePointLimit::apply(Edit2, 20);
    cmbState = new QComboBox(box);
    cmbState->setObjectName(QStringLiteral("cmbState"));
    cmbState->setEditable(true);
    // Without this, Return in the edit would add the typed text to the list of states.
    cmbState->setInsertPolicy(QComboBox::NoInsert);
    cmbState->addItems(stateCodes());
    cmbState->lineEdit()->setValidator(new UpperCaseValidator(cmbState));
    CodePointLimit::apply(cmbState->lineEdit(), 2);
    showState(cmbState, QStringLiteral("TX"));

    // Each entry becomes one line of the grid: code in bold, caption, input. The inputs already
    // belong to the box, so the loop only places them.
    const struct {
        QString code;
        QString caption;
        QWidget* input;
    } rows[] = {
        {QStringLiteral("S5k"), QStringLiteral("HMO RN\nLast Name"), Edit1},
        {QStringLiteral("S5L"), QStringLiteral("HMO RN\nLicense #"), Edit2},
        {QStringLiteral("S5M"), QStringLiteral("License\nState"), cmbState},
    };
    int r = 0;
    for (const auto& row : rows) {
        auto* code = label(row.code, box);
        QFont bold = code->font();
        bold.setBold(true);
        code->setFont(bold);
        grid->addWidget(code, r, 0);
        grid->addWidget(label(row.caption, box), r, 1);
        grid->addWidget(row.input, r, 2);
        ++r;
    }
    // The input column takes the spare width; the code and caption columns stay as narrow as their
    // texts.
    grid->setColumnStretch(2, 1);

    Button1 = new QPushButton(QStringLiteral("Save"), this);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button3 = new QPushButton(QStringLiteral("Clear"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3->setObjectName(QStringLiteral("Button3"));
    Button1->setGeometry(120, 216, 75, 27);
    Button2->setGeometry(204, 216, 75, 27);
    Button3->setGeometry(288, 216, 75, 27);
    // Return saves from the fields, while Clear is kept off that key because it removes stored
    // data.
    Button1->setDefault(true);
    ListKeys::neverByReturn({Button3});
    scrollWhenScreenIsSmaller(this, {Button1, Button2, Button3});

    connect(Button1, &QPushButton::clicked, this, guard(this, [this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guard(this, [this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard(this, [this] { Button3Click(); }));

    // Guarded here because FormCreate passes a read error on; unguarded, it would leave the
    // constructor and no window would open.
    guarded([this] { FormCreate(); }, this);
}

void TForm2::FormCreate()
{
    // Declared outside the try block and filled by reference, so values read before a failure are
    // still there for show().
    RegistrationData data;
    const auto show = [&] {
        Edit1->setText(data.lastName);
        Edit2->setText(data.licenseNumber);
        // An empty stored state, or one that was not read, appears as TX.
        showState(cmbState, data.state.isEmpty() ? QStringLiteral("TX") : data.state);
    };
    try {
        Registration::load(Session::current().localConnection(), data);
    } catch (...) {
        // The window still opens with what was read before the error.
        show();
        // Passed on after the fields are filled, so that the guard in the constructor can report
        // it.
        throw;
    }
    show();
}

void TForm2::Button1Click()
{
    const QString lastName = Edit1->text();
    const QString license = Edit2->text();
    // The three tests exclude one another: a license without a name, a name without a license, and
    // neither. Past them both texts are filled, so half a set of credentials is not saved.
    if (lastName.isEmpty() && !license.isEmpty()) {
        Dialogs::message(QStringLiteral("Missing RN Last Name"), this);
        return;
    }
    if (license.isEmpty() && !lastName.isEmpty()) {
        Dialogs::message(QStringLiteral("Missing RN License #"), this);
        return;
    }
    if (lastName.isEmpty() && license.isEmpty()) {
        Dialogs::message(QStringLiteral("Missing RN Last Name and RN License #"), this);
        return;
    }
    try {
        Registration::save(Session::current().localConnection(), lastName, license, cmbState->currentText());
    } catch (const std::exception& e) {
        tellFailure(e, QStringLiteral("An error occurred, credentials were not saved"), this);
        // Returns without closing, so the typed values stay for another try.
        return;
    }
    // Closing also deletes the window, which is why it comes last.
    close();
}

void TForm2::Button2Click() { close(); }

void TForm2::Button3Click()
{
    // Any answer but Yes returns before the database is touched.
    if (Dialogs::askBeforeDestroying(Dialogs::Kind::Confirmation, QStringLiteral("Are you sure you want to clear your RN credentials?"),
                                     {Dialogs::Button::Yes, Dialogs::Button::No}, Dialogs::Button::No, this)
        != Dialogs::Button::Yes)
        return;
    try {
        Registration::clear(Session::current().localConnection());
    } catch (const std::exception& e) {
        tellFailure(e, QStringLiteral("An error occurred, RN credentials were not Cleared"), this);
        return;
    }
    // The fields need no emptying, since the window goes away and the next one reads the database
    // afresh.
    close();
}
