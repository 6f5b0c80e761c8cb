/*
 * Runs the rules that tie an assessment's answers together, reading its controls and writing the
 * item fields of one table. AssessmentContext finds controls by name in the layout and offers the
 * reads, writes, focus moves and page turns; SkipRoutine, GatewayRule, CheckGroupRule and TabExit
 * look up their controls once, when built, and act through it when run. A full write puts the
 * record in edit mode, sets the fields, posts and may edit again. Pages count from 1 here, but
 * from 0 in the page control.
 */
#include "assessment/rules/AssessmentContext.h"

#include "assessment/window/FrameRules.h"
#include "platform/controls/ControlState.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/FocusTracker.h"
#include "platform/controls/PageControl.h"
#include "platform/data/DataSet.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorGuard.h"

#include <QLabel>
#include <QPointer>

namespace {

// Raised where a rule and the layout do not fit together, not for what the user typed.
std::logic_error fault(const QString& text) { return std::logic_error(text.toStdString()); }

}  // namespace

AssessmentContext::AssessmentContext(const WindowLinks& links)
    : m_links(links)
{
}

QWidget* AssessmentContext::widget(const QString& name) const
{
    QWidget* found = m_links.layout->find(name);
    if (!found)
        throw fault(QStringLiteral("the layout has no control %1").arg(name));
    return found;
}

QList<QWidget*> AssessmentContext::widgets(const QStringList& names) const
{
    QList<QWidget*> found;
    for (const QString& name : names)
        found.append(widget(name));
    return found;
}

// A widget is not its own ancestor, so passing the container itself as the control throws too.
void AssessmentContext::requireInside(const QWidget* control, const QString& container) const
{
    const QWidget* box = widget(container);
    if (!box->isAncestorOf(control))
        throw fault(QStringLiteral("%1 must lie inside %2").arg(control->objectName(), container));
}

// The page number counts from 1. A control on no page gives 0, which pagePanel in turn answers
// with nullptr.
int AssessmentContext::pageOf(const QWidget* control) const
{
    const QList<QWidget*> panels = m_links.layout->pagePanels();
    for (int i = 0; i < panels.size(); ++i) {
        if (panels.at(i) == control || panels.at(i)->isAncestorOf(control))
            return i + 1;
    }
    return 0;
}

QWidget* AssessmentContext::pagePanel(int page) const
{
    const QList<QWidget*> panels = m_links.layout->pagePanels();
    return page >= 1 && page <= panels.size() ? panels.at(page - 1) : nullptr;
}

QDate AssessmentContext::today() const { return m_links.clock->now().date(); }

// Check boxes answer "True", "False" or, when grayed, an empty text, so rules can treat them like
// any other control. A null control fails every cast and ends in the fault below.
QString AssessmentContext::answer(const QWidget* control)
{
    if (auto* combo = qobject_cast<const DBComboBox*>(control))
        return combo->text();
    if (auto* box = qobject_cast<const QCheckBox*>(control)) {
        switch (box->checkState()) {
        case Qt::Checked:
            return QStringLiteral("True");
        case Qt::Unchecked:
            return QStringLiteral("False");
        case Qt::PartiallyChecked:
            break;
        }
        return {};
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* memo = qobject_cast<const DBMemo*>(control))
        return memo->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    throw fault(QStringLiteral("%1 holds no answer").arg(control ? control->objectName() : QStringLiteral("(none)")));
}

// False also for a grayed box, for null and for a control that is not a check box.
bool AssessmentContext::isChecked(const QWidget* checkBox)
{
    auto* box = qobject_cast<const QCheckBox*>(checkBox);
    return box && box->checkState() == Qt::Checked;
}

QString AssessmentContext::fieldText(const QString& itemCode) const { return m_links.table->field(itemCode)->asText(); }

QDate AssessmentContext::fieldDate(const QString& itemCode) const { return m_links.table->field(itemCode)->asDate(); }

int AssessmentContext::calculateAge() const { return RuleMath::calculateAge(fieldDate(QStringLiteral("A0900")), today()); }

// The gate for all writing: the methods that change fields or shown answers ask it and quietly
// return when it says no, so callers need not test first.
bool AssessmentContext::writesAllowed() const
{
    return !isLocked() && m_links.table->isActive() && !m_links.table->isEmpty();
}

void AssessmentContext::ensureEdit()
{
    if (writesAllowed() && !m_links.table->isEditing())
        m_links.table->edit();
}

// Does not enter edit mode itself; write and SkipRoutine::run call ensureEdit first. An invalid
// QVariant clears the field, whereas an empty QString is a valid value and goes through setText.
void AssessmentContext::set(const QString& itemCode, const QVariant& value)
{
    if (!writesAllowed())
        return;
    Field* field = m_links.table->field(itemCode);
    if (!value.isValid()) {
        field->clear();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        field->setText(value.toString());
        break;
    case QMetaType::QDate:
        field->setDate(value.toDate());
        break;
    case QMetaType::Bool:
        // The same two words that answer gives for a check box, so stored and shown values compare
        // equal.
        field->setText(value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        field->setInt(value.toLongLong());
        break;
    default:
        field->setValue(value);
        break;
    }
}

void AssessmentContext::post()
{
    if (writesAllowed())
        m_links.table->post();
}

void AssessmentContext::editAgain()
{
    if (writesAllowed())
        m_links.table->edit();
}

// Sets all the values under a single post, so they reach the table together. With
// AfterPost::EditAgain the record is left in edit mode for the next change.
void AssessmentContext::write(const QList<FieldValue>& values, AfterPost after)
{
    if (!writesAllowed())
        return;
    ensureEdit();
    for (const FieldValue& value : values)
        set(value.itemCode, value.value);
    post();
    if (after == AfterPost::EditAgain)
        editAgain();
}

void AssessmentContext::showText(QWidget* control, const QString& text)
{
    if (!writesAllowed())
        return;
    if (auto* combo = qobject_cast<DBComboBox*>(control))
        combo->setText(text);
    else if (auto* box = qobject_cast<QCheckBox*>(control))
        box->setCheckState(text == QLatin1String("True") ? Qt::Checked : text.isEmpty() ? Qt::PartiallyChecked : Qt::Unchecked);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* memo = qobject_cast<DBMemo*>(control))
        memo->setPlainText(text);
    else
        throw fault(QStringLiteral("%1 shows no text").arg(control->objectName()));
}

// The first cast that fits decides, so a control that passes two of them is handled by the earlier
// one. A check box becomes unchecked here, not grayed as showText does with an empty text.
void AssessmentContext::reset(QWidget* control)
{
    if (!writesAllowed())
        return;
    if (auto* combo = qobject_cast<DBComboBox*>(control))
        combo->setText(QString());
    else if (auto* box = qobject_cast<QCheckBox*>(control))
        box->setCheckState(Qt::Unchecked);
    else if (auto* date = qobject_cast<DBDateEdit*>(control))
        date->clearDate();
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->clear();
    else if (auto* memo = qobject_cast<DBMemo*>(control))
        memo->clear();
    else
        throw fault(QStringLiteral("%1 cannot be reset").arg(control->objectName()));
}

QString AssessmentContext::itemCodeOf(const QWidget* control) { return control->property("field").toString(); }

// Asks only about the control and its parents below the page panel. A panel that is itself
// disabled therefore does not make its controls count as closed; a control on no page is asked
// directly.
bool AssessmentContext::isEnabled(const QWidget* control) const
{
    const QWidget* panel = pagePanel(pageOf(control));
    return panel ? control->isEnabledTo(panel) : control->isEnabled();
}

void AssessmentContext::setEnabled(const QList<QWidget*>& controls, bool enabled)
{
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

// Refuses a control on another page, since focusing it would not bring its page to the front;
// returnTo turns the page first.
bool AssessmentContext::focus(QWidget* control)
{
    if (isLocked() || pageOf(control) != activePage())
        return false;
    return ControlState::focusIfPossible(control);
}

bool AssessmentContext::focusToReplace(QWidget* control)
{
    if (isLocked() || pageOf(control) != activePage())
        return false;
    return ControlState::focusToReplace(control);
}

void AssessmentContext::clearFocus() { m_links.tracker->clearFocus(); }

int AssessmentContext::activePage() const { return m_links.pages->activePage() + 1; }

void AssessmentContext::setPageLabel(int page) { m_links.pageLabel->setText(FrameRules::pageLabel(page)); }

// Queued, so the page turns only after the handler that asked for it has returned. The callback is
// copied and the window is the receiver, so the call is dropped if the window is destroyed first.
void AssessmentContext::nextPage()
{
    QPointer<QWidget> window(m_links.window);
    const std::function<void()> next = m_links.nextPage;
    QMetaObject::invokeMethod(
        m_links.window, [window, next] { guarded(next, window); }, Qt::QueuedConnection);
}

// The queued call uses this context, so the context must live as long as the window can still
// receive it. The label is read back from the page control, so it names the page that is really
// showing.
void AssessmentContext::goToPage(int page)
{
    QPointer<QWidget> window(m_links.window);
    QMetaObject::invokeMethod(
        m_links.window,
        [this, window, page] {
            guarded([&] {
                m_links.pages->setActivePage(page - 1);
                setPageLabel(activePage());
            }, window);
        },
        Qt::QueuedConnection);
}

// On the active page the focus moves at once. Otherwise the page turn is queued and the focus
// follows it, because focusToReplace refuses a control whose page is not active.
void AssessmentContext::returnTo(QWidget* control)
{
    const int page = pageOf(control);
    if (page == activePage()) {
        setPageLabel(page);
        focusToReplace(control);
        return;
    }
    QPointer<QWidget> window(m_links.window);
    QPointer<QWidget> target(control);
    QMetaObject::invokeMethod(
        m_links.window,
        [this, window, target, page] {
            // The control may have been destroyed while the call was waiting.
            if (!target)
                return;
            guarded([&] {
                m_links.pages->setActivePage(page - 1);
                setPageLabel(activePage());
                focusToReplace(target);
            }, window);
        },
        Qt::QueuedConnection);
}

void AssessmentContext::message(const QString& text) const { Dialogs::message(text, m_links.window); }

bool AssessmentContext::confirm(const QString& text) const
{
    return Dialogs::confirm(text, {Dialogs::Button::Yes, Dialogs::Button::No}, m_links.window) == Dialogs::Button::Yes;
}

void AssessmentContext::applyPostButtonRule() const
{
    if (m_links.postButtonRule)
        m_links.postButtonRule();
}

// Each unreadable item brings its own message: three bad texts are told three times. The score is
// still returned, and its invalid count lets the caller decide.
RuleMath::ScoreItems AssessmentContext::readScore(const QList<QWidget*>& items) const
{
    QStringList texts;
    for (const QWidget* item : items)
        texts.append(answer(item));
    const RuleMath::ScoreItems score = RuleMath::readScoreItems(texts);
    for (int i = 0; i < score.invalid; ++i)
        message(QStringLiteral("Please enter a valid integer."));
    return score;
}

// Only marks the key; whoever made the call acts on discard. The accepted characters are filled in
// for a refused key alone.
void AssessmentContext::filterKey(HandlerCall& call, KeyFilter filter)
{
    if (call.key && !keyAccepted(filter, call.key->text)) {
        call.key->discard = true;
        call.key->takes = keysTaken(filter);
    }
}

// A zip may be empty or five characters long; any other length brings the user back to it. The
// phone check only tells the user and leaves the focus where it is.
void AssessmentContext::checkField(const HandlerCall& call, FieldCheck check)
{
    const QString text = answer(call.sender);
    switch (check) {
    case FieldCheck::Zip:
        if (!text.isEmpty() && text.size() != 5) {
            message(QStringLiteral("Zip must be 5 numeric characters Long"));
            returnTo(call.sender);
        }
        break;
    case FieldCheck::Phone:
        if (text.size() != 10)
            message(QStringLiteral("Phone must be 10 numeric characters"));
        break;
    }
}

SkipRoutine::SkipRoutine(AssessmentContext& context, const SkipList& list)
    : m_context(&context)
    , m_controls(context.widgets(list.controls))
{
    // Checked when the rule is built, so a list with an unbound control fails at once and not when
    // an answer first triggers it.
    for (const QWidget* control : std::as_const(m_controls)) {
        if (AssessmentContext::itemCodeOf(control).isEmpty())
            throw fault(QStringLiteral("%1 clears %2, which is bound to no item").arg(list.name, control->objectName()));
    }
}

void SkipRoutine::run() const
{
    if (m_context->isLocked())
        return;
    m_context->ensureEdit();
    for (QWidget* control : m_controls)
        m_context->reset(control);
    // Fields are cleared after the controls, so whatever a control may store while it is reset,
    // such as an unchecked state, does not last: the items end up empty.
    for (const QWidget* control : m_controls)
        m_context->set(AssessmentContext::itemCodeOf(control), QVariant());
    m_context->post();
    m_context->editAgain();
}

// Without a gateway control the answer is taken as empty, and only the branches' own conditions
// can apply.
GatewayRule::GatewayRule(AssessmentContext& context, const Gateway& gateway)
    : m_context(&context)
    , m_gateway(gateway.control.isEmpty() ? nullptr : context.widget(gateway.control))
{
    for (const GatewayBranch& b : gateway.branches) {
        Branch branch {b.answers, b.when, context.widgets(b.disable), context.widgets(b.enable), std::nullopt};
        if (b.skip)
            branch.skip.emplace(context, *b.skip);
        m_branches.append(std::move(branch));
    }
}

// The first branch that applies wins and its index is returned; later ones are not looked at. If
// the first lists "0" and the second "1", the answer "1" gives 1. With no match the result is -1
// and no control changes.
int GatewayRule::run() const
{
    const QString text = m_gateway ? AssessmentContext::answer(m_gateway) : QString();
    for (int i = 0; i < m_branches.size(); ++i) {
        const Branch& branch = m_branches.at(i);
        // An empty answer matches no list, but a branch's condition may still hold.
        const bool applies = (!text.isEmpty() && branch.answers.contains(text)) || (branch.when && branch.when(*m_context));
        if (!applies)
            continue;
        // Closing comes before opening, so a control in both lists ends up open. Both happen even
        // when the context is locked; only the skip then does nothing.
        AssessmentContext::setEnabled(branch.disable, false);
        AssessmentContext::setEnabled(branch.enable, true);
        if (branch.skip)
            branch.skip->run();
        return i;
    }
    return -1;
}

CheckGroupRule::CheckGroupRule(AssessmentContext& context, const CheckGroup& group)
    : m_context(&context)
    , m_members(context.widgets(group.members))
    , m_none(context.widget(group.none))
{
}

// The none box and the members exclude each other. Ticking a member while none is ticked blanks
// none and stores the member in one post; unticking a member changes nothing.
void CheckGroupRule::memberClicked(QWidget* member) const
{
    if (!AssessmentContext::isChecked(m_none) || !AssessmentContext::isChecked(member))
        return;
    m_context->write({{AssessmentContext::itemCodeOf(m_none), QString()}, {AssessmentContext::itemCodeOf(member), QStringLiteral("True")}});
}

// The other direction: ticking none blanks each member, as an empty text and not as "False". With
// three members that makes four values in one post.
void CheckGroupRule::noneClicked() const
{
    if (!AssessmentContext::isChecked(m_none))
        return;
    QList<AssessmentContext::FieldValue> values;
    for (const QWidget* member : m_members)
        values.append({AssessmentContext::itemCodeOf(member), QString()});
    values.append({AssessmentContext::itemCodeOf(m_none), QStringLiteral("True")});
    m_context->write(values);
}

// A rule that waits on a following control must name one, or run would ask about a null control;
// this is caught when the rule is built.
TabExit::TabExit(AssessmentContext& context, const ExitRule& rule)
    : m_context(&context)
    , m_rule(rule)
    , m_control(context.widget(rule.control))
    , m_following(rule.following.isEmpty() ? nullptr : context.widget(rule.following))
{
    if (rule.when == ExitRule::When::FollowingClosed && !m_following)
        throw fault(QStringLiteral("the exit rule of %1 names no following control").arg(rule.control));
}

// Turns the page only when the control was left by Tab, so a click elsewhere does not carry the
// user away.
void TabExit::run(const HandlerCall& call) const
{
    if (!AssessmentContext::leftByTab(call))
        return;
    bool holds = true;
    switch (m_rule.when) {
    case ExitRule::When::Always:
        break;
    case ExitRule::When::Answer:
        holds = AssessmentContext::answer(m_control) == m_rule.answer;
        break;
    case ExitRule::When::FollowingClosed:
        // While the following control is open the page stays, as there is still something to
        // answer on it.
        holds = !m_context->isEnabled(m_following);
        break;
    }
    if (!holds)
        return;
    // Page 0 stands for the next page, as real pages count from 1. Both ways are queued, so the
    // exit handler finishes first.
    if (m_rule.toPage == 0)
        m_context->nextPage();
    else
        m_context->goToPage(m_rule.toPage);
}
