/*
 * Collects a type of assessment, a name and identity numbers in a dialog, then stores them as a
 * new record and opens it. Text is first judged by the rule judgeBox() attaches to a box; the
 * numbers are checked again as their fields are left, and the entry once more when Button2 is
 * clicked. The exit and key-up rules lead to checkRequired(), which enables Button2 and sets pass;
 * from then on entryChanged() may enable it too. m_formId turns from 0 to the new key inside
 * createAndOpen(), and Button2Click() uses it to tell a failed save from a failed opening.
 */
#include "lists/frmbeforemnloc.h"

#include "assessment/AssessmentOpening.h"
#include "assessment/AssessmentRecords.h"
#include "lists/NewAssessmentEntry.h"
#include "lists/WatchedEdit.h"
#include "platform/controls/EntryNotice.h"
#include "platform/controls/FocusTracker.h"
#include "platform/controls/TextEntry.h"
#include "platform/data/CodePoints.h"
#include "platform/session/Session.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/WindowPlacement.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

const QString& kSsnZeros = NewAssessmentEntry::kZerosInSocialSecurity;
const QString& kSsnLength = NewAssessmentEntry::kSocialSecurityLength;
const QString& kMedicaidLength = NewAssessmentEntry::kMedicaidLength;

// Expects text already in capitals: a lower-case "n" is not matched, so callers use toUpper()
// first.
bool isPendingOrNone(const QString& upper) { return upper == QLatin1String("+") || upper == QLatin1String("N"); }

const QString kMedicaidTakes = QStringLiteral("digits, or \"+\" or \"N\" alone");

// Collects what is not 0 to 9, keeping order and repeats, so "12a-3a" gives "a-a" and an empty
// result means digits only, or no text. The range test, unlike QChar::isDigit(), also singles out
// digits of other scripts.
QString notDigits(const QString& text)
{
    QString others;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            others += c;
    }
    return others;
}

// What a box of the window takes, by every way text comes in: at most `most`
// whole characters, and only those that `refused` lets pass (it returns what
// it refuses and says what the box takes); the words name the box by its item.
struct BoxRule {
    QString item;
    int most = 0;
    std::function<QString(const TextEntry::Offer&, QString& takes)> refused;
    bool upperCase = false;
    // A typed key that a key rule of the window deals with as the key comes
    // up: the box takes nothing of it, and the key rule says what it did.
    std::function<bool(const TextEntry::Offer&)> leftToKeyRule = {};
};

// Turns a rule into the judge that TextEntry asks about text offered to the box. The rule is
// captured by value because callers pass a temporary that is gone when the judge runs. The judge
// answers nullopt to let the text in and a string to keep it out.
void judgeBox(QLineEdit* edit, const BoxRule& rule)
{
    new TextEntry(
        edit,
        [rule](TextEntry::Offer& offer) -> std::optional<QString> {
            // An empty string, unlike nullopt, keeps the key out; it carries no words because the
            // key-up rule explains what happened.
            if (rule.leftToKeyRule && offer.typed() && rule.leftToKeyRule(offer))
                return QString();
            // Capitals come first so that the tests below, and offer.result(), work on the text as
            // the box would hold it.
            if (rule.upperCase)
                offer.text = offer.text.toUpper();
            QString takes;
            const QString others = rule.refused(offer, takes);
            const QString characters = others.isEmpty() ? QString() : TextEntry::charactersRefused(rule.item, others, takes);
            // The length is that of the whole text as it would stand, not of the new piece: three
            // digits added to seven make 10, over a limit of 9.
            QString words = TextEntry::refusal(rule.item, characters, rule.most, CodePoints::length(offer.result()),
                                               QStringLiteral("character"));
            if (words.isEmpty())
                words = TextEntry::lastPlaceRefusal(rule.item, offer.result(), rule.most);
            return words.isEmpty() ? std::nullopt : std::optional<QString>(words);
        },
        Dialogs::Kind::Plain);
}

// A name or number that is written as it stands: every character that shows.
QString unprintable(const TextEntry::Offer& offer, QString& takes)
{
    takes = QStringLiteral("printable characters only");
    return CodePoints::unprintable(offer.text);
}

QLabel* text(QWidget* parent, const QString& caption, int x, int y, int w = 0, bool bold = false)
{
    auto* l = new QLabel(caption, parent);
    l->move(x, y);
    if (w)
        l->setFixedWidth(w);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->adjustSize();
    if (w)
        l->setFixedWidth(w);
    return l;
}

// One item of the paper form: a heading bar and a box below it.
QFrame* itemBox(QWidget* parent, const QString& heading, const QRect& geometry)
{
    auto* box = new QFrame(parent);
    box->setGeometry(geometry);
    box->setFrameShape(QFrame::Box);
    // QLabel is a QFrame, so the first rule would also draw a border round each label in the box;
    // the second takes it away.
    box->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #5a6e74; background: #ffffff; } QLabel { border: none; }"));
    auto* bar = new QLabel(QStringLiteral(" ") + heading, box);
    bar->setGeometry(1, 1, geometry.width() - 2, 20);
    bar->setStyleSheet(QStringLiteral("QLabel { background: #d5e3e7; font-weight: bold; border: none; }"));
    return box;
}

}  // namespace

Tformbeforemnloc::Tformbeforemnloc(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("formbeforemnloc"));
    setWindowTitle(QStringLiteral("Add New MNLOC"));
    // Closing, accept() and reject() delete the window, while hide() alone does not;
    // Button2Click() counts on that while the assessment opens.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(725, 566);
    buildWindow();
    scrollWhenScreenIsSmaller(this, {Button2, Button1});
}

void Tformbeforemnloc::buildWindow()
{
    text(this, QStringLiteral("Instructions: Please complete the following and click the add MNLOC button to create a new"), 16, 10);
    text(this, QStringLiteral("MNLOC."), 16, 26);
    text(this, QStringLiteral("The following fields are required to add a new MNLOC:"), 16, 50, 0, true);
    const QStringList required {QStringLiteral("A0310. Type of Assessment"), QStringLiteral("A0500.A. First Name"),
                                QStringLiteral("A0500.C. Last Name"),
                                QStringLiteral("A0600.A or A0700. Social Security Number or Medicaid Number*"),
                                QStringLiteral("* Putting all 0's in A0600.A or A0700 is not allowed.")};
    for (int i = 0; i < required.size(); ++i)
        text(this, required.at(i), 32, 68 + i * 16);

    // A0310
    QFrame* a0310 = itemBox(this, QStringLiteral("A0310. Type of Assessment"), QRect(16, 156, 693, 78));
    cmbA0310A = new QComboBox(a0310);
    cmbA0310A->setObjectName(QStringLiteral("cmbA0310A"));
    cmbA0310A->addItems({QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("04")});
    // addItems() selects the first entry of an empty combo box; -1 undoes that, so the type counts
    // as missing in entry() until one is chosen.
    cmbA0310A->setCurrentIndex(-1);
    cmbA0310A->setGeometry(12, 32, 56, 22);
    cmbA0310A->setStyleSheet(QStringLiteral("QComboBox { background: #ffffe1; } QComboBox:hover { border: 1px solid #e6c200; }"));
    text(a0310, QStringLiteral("01. Initial Assessment"), 84, 28);
    text(a0310, QStringLiteral("03. Annual Assessment"), 84, 44);
    text(a0310, QStringLiteral("04. Significant change in status assessment"), 84, 60);

    // A0500
    QFrame* a0500 = itemBox(this, QStringLiteral("A0500. Legal Name of Individual"), QRect(16, 242, 693, 98));
    auto nameEdit = [a0500](const QString& name, const QString& item, const QString& caption, int x, int y, int width, int length) {
        text(a0500, caption, x, y + 3);
        auto* e = new QLineEdit(a0500);
        e->setObjectName(name);
        judgeBox(e, {item, length, unprintable});
        e->setGeometry(x + 120, y, width, 22);
        return e;
    };
    DBEdit5 = nameEdit(QStringLiteral("DBEdit5"), QStringLiteral("A0500A"), QStringLiteral("A.     First Name:"), 12, 30, 200, 25);
    DBEdit7 = nameEdit(QStringLiteral("DBEdit7"), QStringLiteral("A0500B"), QStringLiteral("B.     Middle Initial:"), 360, 30, 30, 1);
    DBEdit6 = nameEdit(QStringLiteral("DBEdit6"), QStringLiteral("A0500C"), QStringLiteral("C.     Last Name:"), 12, 62, 200, 25);
    DBEdit8 = nameEdit(QStringLiteral("DBEdit8"), QStringLiteral("A0500D"), QStringLiteral("D.     Suffix:"), 360, 62, 50, 3);

    // A0600
    QFrame* a0600 = itemBox(this, QStringLiteral("A0600. Social Security and Medicare Numbers"), QRect(16, 348, 693, 98));
    text(a0600, QStringLiteral("A.     Social Security Number:"), 12, 33);
    JvDBMaskEdit1 = new WatchedEdit(a0600);
    JvDBMaskEdit1->setObjectName(QStringLiteral("JvDBMaskEdit1"));
    JvDBMaskEdit1->setGeometry(300, 30, 120, 22);
    judgeBox(JvDBMaskEdit1, {QStringLiteral("A0600A"), 9, [](const TextEntry::Offer& offer, QString& takes) {
                              takes = QStringLiteral("digits only");
                              return notDigits(offer.text);
                          }});
    text(a0600, QStringLiteral("B.     Medicare Number:"), 12, 60);
    text(a0600, QStringLiteral("(or comparable railroad insurance number):"), 42, 75);
    JvDBMaskEdit2 = new QLineEdit(a0600);
    JvDBMaskEdit2->setObjectName(QStringLiteral("JvDBMaskEdit2"));
    judgeBox(JvDBMaskEdit2, {QStringLiteral("A0600B"), 12, unprintable, true});
    JvDBMaskEdit2->setGeometry(300, 64, 140, 22);

    // A0700
    QFrame* a0700 = itemBox(this, QStringLiteral("A0700. Medicaid Number"), QRect(16, 454, 693, 62));
    text(a0700, QStringLiteral("- Enter \"+\" if pending, \"N\" if not a Medicaid recipient"), 160, 33);
    JvDBMaskEdit3 = new WatchedEdit(a0700);
    JvDBMaskEdit3->setObjectName(QStringLiteral("JvDBMaskEdit3"));
    JvDBMaskEdit3->setGeometry(12, 30, 120, 22);
    judgeBox(JvDBMaskEdit3, {QStringLiteral("A0700"), 9,
                             [](const TextEntry::Offer& offer, QString& takes) {
                                 takes = kMedicaidTakes;
                                 // Typed letters get this far only when they leave "+" or "N"
                                 // alone, since medicaidKeyTyped() holds back the others; only
                                 // unprintable characters remain to be refused.
                                 if (offer.typed())
                                     return CodePoints::unprintable(offer.text);
                                 // Text in one piece leaves the field holding a number, or "+" or "N".
                                 const QString after = offer.result().toUpper();
                                 if (isPendingOrNone(after))
                                     return QString();
                                 // The new piece is blamed first: pasting "12A" reports "A". If it
                                 // is all digits, what the box already held is to blame: "34"
                                 // pasted after "N" gives "N34" and reports "N".
                                 const QString brought = notDigits(offer.text);
                                 return brought.isEmpty() ? notDigits(after) : brought;
                             },
                             false, [this](const TextEntry::Offer& offer) { return medicaidKeyTyped(offer); }});

    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(520, 528, 90, 28);
    Button2 = new QPushButton(QStringLiteral("Add MNLOC"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(619, 528, 90, 28);
    Button2->setEnabled(false);
    // A QDialog lets Return click an autoDefault button; with it off on both, Return in a field
    // neither adds nor cancels.
    Button2->setAutoDefault(false);
    Button1->setAutoDefault(false);

    setTabOrder(cmbA0310A, DBEdit5);
    setTabOrder(DBEdit5, DBEdit7);
    setTabOrder(DBEdit7, DBEdit6);
    setTabOrder(DBEdit6, DBEdit8);
    setTabOrder(DBEdit8, JvDBMaskEdit1);
    setTabOrder(JvDBMaskEdit1, JvDBMaskEdit2);
    setTabOrder(JvDBMaskEdit2, JvDBMaskEdit3);
    setTabOrder(JvDBMaskEdit3, Button1);
    setTabOrder(Button1, Button2);

    // A rule that returns the focus stops the move: the field clicked into is
    // not entered, and its own exit rule does not run.
    m_focus = new FocusTracker(this);
    m_focus->onExit(JvDBMaskEdit1, [this](const FocusExit&) { JvDBMaskEdit1Exit(); });
    m_focus->onExit(JvDBMaskEdit3, [this](const FocusExit&) { JvDBMaskEdit3Exit(); });
    connect(JvDBMaskEdit3, &WatchedEdit::keyReleased, this, guard(this, [this] { JvDBMaskEdit3KeyUp(); }));
    connect(Button1, &QPushButton::clicked, this, guard(this, [this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guard(this, [this] { Button2Click(); }));

    // Add MNLOC is never left enabled on an entry that may not be stored.
    for (QLineEdit* field : {DBEdit5, DBEdit6, static_cast<QLineEdit*>(JvDBMaskEdit1), static_cast<QLineEdit*>(JvDBMaskEdit3)})
        connect(field, &QLineEdit::textChanged, this, [this] { entryChanged(); });
    connect(cmbA0310A, &QComboBox::currentIndexChanged, this, [this] { entryChanged(); });
}

// Gathers just the answers that decide whether the assessment may be stored; middle initial,
// suffix and Medicare number are optional and left out. A field added here also needs a connection
// to entryChanged() in buildWindow(), or Button2 keeps its old state when that field changes.
NewAssessmentEntry Tformbeforemnloc::entry() const
{
    return {cmbA0310A->currentIndex() >= 0, DBEdit5->text(), DBEdit6->text(), JvDBMaskEdit1->text(), JvDBMaskEdit3->text()};
}

// Turning off is immediate, turning on is not: before pass is set, a valid entry leaves the button
// as it is. Afterwards, clearing the first name disables it and typing a name again enables it,
// with no field left in between.
void Tformbeforemnloc::entryChanged()
{
    // Once it was enabled, a whole entry enables it again; the first time the
    // enable rules decide, as the numbers are left.
    const bool valid = entry().isValid();
    if (!valid)
        Button2->setEnabled(false);
    else if (pass)
        Button2->setEnabled(true);
}

// The number passed in decides only whether something was given; entry().isValid() judges the
// rest. An empty number disables the button even if the entry is otherwise valid. pass is set on
// success and stays set when a later call disables the button.
void Tformbeforemnloc::checkRequired(const QString& number)
{
    // Type, names and this number given, and no number left that may not be stored.
    const bool complete = !number.isEmpty() && entry().isValid();
    Button2->setEnabled(complete);
    if (complete)
        pass = true;
}

void Tformbeforemnloc::CheckRequiredWithSSN() { checkRequired(JvDBMaskEdit1->text()); }

void Tformbeforemnloc::CheckRequiredWithMedicaid() { checkRequired(JvDBMaskEdit3->text()); }

void Tformbeforemnloc::JvDBMaskEdit1Exit()
{
    const QString entered = JvDBMaskEdit1->text();
    if (entered == QLatin1String("000000000")) {
        Dialogs::message(kSsnZeros, this);
        JvDBMaskEdit1->setFocus();
        return;
    }
    const QString t = entered.trimmed();
    if (pass && t.size() >= 9) {
        CheckRequiredWithSSN();
        return;
    }
    // An empty field is allowed: the Medicaid number then has to carry the entry.
    if (entered.isEmpty()) {
        CheckRequiredWithMedicaid();
        return;
    }
    if (t.size() < 9 || t.contains(QLatin1Char(' '))) {
        Dialogs::message(kSsnLength, this);
        JvDBMaskEdit1->setFocus();
        return;
    }
    CheckRequiredWithSSN();
}

// Besides answering, it records the key for JvDBMaskEdit3KeyUp(). With "12" in the field, "a"
// would give "12a": true, so the box takes nothing and the key-up rule empties it. In an empty
// field "n" gives "N": false, so the ordinary rule lets it in. Digits and unprintable characters
// return false before anything is recorded.
bool Tformbeforemnloc::medicaidKeyTyped(const TextEntry::Offer& offer)
{
    // A letter or sign typed is the key-up rule's: it is taken where it
    // leaves "+" or "N" alone, and otherwise empties the field, however full.
    if (notDigits(offer.text).isEmpty() || !CodePoints::unprintable(offer.text).isEmpty())
        return false;
    character = true;
    m_medicaidKey = {offer.text, !offer.before.isEmpty()};
    return !isPendingOrNone(offer.result().toUpper());
}

void Tformbeforemnloc::JvDBMaskEdit3KeyUp()
{
    const QString upper = JvDBMaskEdit3->text().toUpper();
    if (character) {
        // Cleared first, so that releasing another key later, such as Shift, does not run this
        // branch again.
        character = false;
        if (isPendingOrNone(upper)) {
            CheckRequiredWithMedicaid();
        } else {
            // The field holds at most 9 characters, so mid(9) is empty and this clears it: "123"
            // becomes "". With no Medicaid number left, the social security number decides about
            // Button2.
            JvDBMaskEdit3->setText(upper.mid(9));
            CheckRequiredWithSSN();
            // She is told why the field went empty, and what it takes.
            const QString refused = TextEntry::charactersRefused(QStringLiteral("A0700"), m_medicaidKey.text, kMedicaidTakes);
            EntryNotice::show(JvDBMaskEdit3,
                              m_medicaidKey.heldText ? refused.chopped(1) + QStringLiteral(", so the box was emptied.") : refused);
        }
        m_medicaidKey = {};
    }
    if (JvDBMaskEdit3->text().trimmed().size() == 9)
        CheckRequiredWithMedicaid();
}

// Nine zeros are turned away first. An empty field hands the decision to the social security
// number, and 1 to 8 characters other than "+" or "N" bring a message and the focus back.
void Tformbeforemnloc::JvDBMaskEdit3Exit()
{
    if (JvDBMaskEdit3->text() == QLatin1String("000000000")) {
        Dialogs::message(kZerosInMedicaid, this);
        // The selection the field had when it was left; nothing when none.
        const WatchedEdit::Selection selected = JvDBMaskEdit3->selectionWhenLeft();
        // Removes what was selected as the focus left: with the first three zeros selected,
        // "000000" remains; with no selection the text stays for her to correct.
        if (selected.length > 0)
            JvDBMaskEdit3->setText(JvDBMaskEdit3->text().remove(selected.start, selected.length));
        JvDBMaskEdit3->setFocus();
        return;
    }
    // The key-up rule accepts "n" without rewriting it, so capitals are made here; u is read
    // afterwards because isPendingOrNone() matches capitals only.
    JvDBMaskEdit3->setText(JvDBMaskEdit3->text().toUpper());
    const QString u = JvDBMaskEdit3->text();
    const QString t = u.trimmed();
    if (isPendingOrNone(u)) {
        CheckRequiredWithMedicaid();
        return;
    }
    // No check is needed here once pass is set: entryChanged() has kept Button2 in step with each
    // change of the text.
    if (pass && t.size() >= 9)
        return;
    if (u.isEmpty()) {
        CheckRequiredWithSSN();
        return;
    }
    if ((t.size() >= 1 && t.size() <= 8) || t.contains(QLatin1Char(' '))) {
        Dialogs::message(kMedicaidLength, this);
        JvDBMaskEdit3->setFocus();
        return;
    }
    CheckRequiredWithMedicaid();
}

void Tformbeforemnloc::Button1Click() { reject(); }

void Tformbeforemnloc::Button2Click()
{
    // Checked again: a click can come while a number is being corrected.
    if (const auto refused = entry().refusal()) {
        Button2->setEnabled(false);
        Dialogs::message(refused->message, this);
        if (refused->field == NewAssessmentEntry::Field::SocialSecurity)
            JvDBMaskEdit1->setFocus();
        else if (refused->field == NewAssessmentEntry::Field::Medicaid)
            JvDBMaskEdit3->setFocus();
        return;
    }
    hide();
    // The window is hidden but still the program's modal window: whatever
    // happens next, it must not stay invisible.
    const bool opened = guarded([this] { createAndOpen(); }, parentWidget());
    // With m_formId still 0 no key came back, so the window returns with its entries for another
    // try. With a key set, the row exists even if opening failed; showing the window again would
    // let a second click create a duplicate.
    if (!opened && m_formId == 0) {
        show();
        return;
    }
    accept();
}

void Tformbeforemnloc::createAndOpen()
{
    const AssessmentRecords records = AssessmentRecords::of(Session::current());
    {
        BusyCursor busy;
        // An empty box becomes an invalid QVariant instead of an empty string, so a field left
        // blank is passed on as having no value.
        auto valueOf = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        // A0700 is put in capitals again in case the click comes before the exit rule has run,
        // while the field still holds "n".
        m_formId = records.create({{QStringLiteral("A0310A"), cmbA0310A->currentText()},
                                   {QStringLiteral("A0500A"), valueOf(DBEdit5->text())},
                                   {QStringLiteral("A0500B"), valueOf(DBEdit7->text())},
                                   {QStringLiteral("A0500C"), valueOf(DBEdit6->text())},
                                   {QStringLiteral("A0500D"), valueOf(DBEdit8->text())},
                                   {QStringLiteral("A0600A"), valueOf(JvDBMaskEdit1->text())},
                                   {QStringLiteral("A0600B"), valueOf(JvDBMaskEdit2->text())},
                                   {QStringLiteral("A0700"), valueOf(JvDBMaskEdit3->text().toUpper())}});
    }
    try {
        AssessmentOpening::open({OpenMode::New, m_formId}, parentWidget());
    } catch (...) {
        // A new row is listed nowhere until its window has closed once; keep it
        // findable in Pending Forms when the window could not open.
        records.markPendingIfNew(m_formId);
        throw;
    }
}
