#include "assessment/frmloc30.h"

#include "assessment/layout/KnownHandlers.h"
#include "assessment/layout/LayoutLoader.h"
#include "assessment/AssessmentPrintHandlers.h"
#include "assessment/frmvalidate.h"
#include "assessment/print/WindowPrinting.h"
#include "assessment/validation/ItemPages.h"
#include "assessment/validation/RequiredItems.h"
#include "assessment/window/FrameRules.h"
#include "assessment/window/ToolbarRows.h"
#include "assessment/AssessmentRecords.h"
#include "assessment/Registration.h"
#include "platform/controls/ControlState.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBNavigator.h"
#include "platform/controls/FocusTracker.h"
#include "platform/controls/PageControl.h"
#include "platform/data/DataSource.h"
#include "platform/data/DbError.h"
#include "platform/data/Table.h"
#include "platform/session/Session.h"
#include "platform/system/Clock.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

#include <optional>

namespace {

const QString kPhysicianSheetItem = QStringLiteral("Print Physician's Signature Form");

// The pages whose entry rules run again after the page control changes to them.
const QList<int> kPagesRecheckedOnChange {2, 5, 6, 7, 11, 16, 17, 18, 19, 27, 29, 30};

const QString kValidatingCaption = QStringLiteral("Validating....Please wait.");

// Validate turns every page once forward and back, so each page's entry rule has run.
constexpr int kValidationWalk = 32;

}  // namespace

TFormLOC30::TFormLOC30(Session& session, const OpenContext& context, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_context(context)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    formLOC30 = this;

    tblMNLOC30 = std::make_unique<Table>(m_session.localConnection(), QStringLiteral("mnloc30"));
    tblMNLOC30->setObjectName(QStringLiteral("tblMNLOC30"));
    tblMNLOC30->setIndexField(QStringLiteral("FORMID"));
    dsMNLOC30 = new DataSource(tblMNLOC30.get(), this);
    dsMNLOC30->setObjectName(QStringLiteral("dsMNLOC30"));
    focusTracker = new FocusTracker(this);

    registerHandlers();
    m_layout = std::make_unique<LayoutBuilder>(
        LayoutBuilder::Context {this, dsMNLOC30, tblMNLOC30.get(), focusTracker, &m_handlers});
    for (const PageLayout& layout : LayoutLoader::loadWindow())
        m_layout->build(layout);
    findComponents();
    setWindowState(Qt::WindowMaximized);

    HandlerCall create;
    runWindowEvent(QStringLiteral("create"), create);
    registerRules();
}

TFormLOC30::~TFormLOC30()
{
    // No enter or exit rule may run while the pages go, and the controls go
    // before the table they are bound to.
    delete focusTracker;
    focusTracker = nullptr;
    hide();
    delete m_layout->pageControl();
}

void TFormLOC30::openModal(Session& session, const OpenContext& context, QWidget* parent)
{
    // Building the 33 pages takes a moment: the hourglass shows until the window does.
    std::optional<BusyCursor> busy(std::in_place);
    TFormLOC30 window(session, context, parent);
    if (!window.loadRecord())
        return;
    busy.reset();
    window.exec();
}

void TFormLOC30::registerHandlers()
{
    m_handlers.reserve(KnownHandlers::all());
    m_handlers.add(QStringLiteral("FormCreate"), [this] { FormCreate(); });
    m_handlers.add(QStringLiteral("FormShow"), [this] { FormShow(); });
    m_handlers.add(QStringLiteral("FormClose"), HandlerRegistry::Handler([this](HandlerCall& c) { FormClose(c); }));
    m_handlers.add(QStringLiteral("FormResize"), [this] { FormResize(); });
    m_handlers.add(QStringLiteral("FormMouseWheel"), HandlerRegistry::Handler([this](HandlerCall& c) { FormMouseWheel(c); }));
    m_handlers.add(QStringLiteral("BtnSkipBackwardClick"), [this] { BtnSkipBackwardClick(); });
    m_handlers.add(QStringLiteral("BtnPreviewPreviousPageClick"), [this] { BtnPreviewPreviousPageClick(); });
    m_handlers.add(QStringLiteral("BtnPreviewNextPageClick"), [this] { BtnPreviewNextPageClick(); });
    m_handlers.add(QStringLiteral("BtnSkipForwardClick"), [this] { BtnSkipForwardClick(); });
    m_handlers.add(QStringLiteral("BtnExitClick"), [this] { BtnExitClick(); });
    m_handlers.add(QStringLiteral("RzComboBox1Change"), [this] { RzComboBox1Change(); });
    m_handlers.add(QStringLiteral("RzComboBox1CloseUp"), [this] { RzComboBox1CloseUp(); });
    m_handlers.add(QStringLiteral("PageformChange"), [this] { PageformChange(); });
    m_handlers.add(QStringLiteral("tblMNLOCAfterInsert"), [this] { tblMNLOCAfterInsert(); });
    m_handlers.add(QStringLiteral("memS10KeyUp"), [this] { memS10KeyUp(); });
    m_handlers.add(QStringLiteral("memS10Exit"), [this] { memS10KeyUp(); });
    m_handlers.add(QStringLiteral("txtSearchKeyPress"), HandlerRegistry::Handler([this](HandlerCall& c) { txtSearchKeyPress(c); }));
    // The Medicare number's change handler does nothing.
    m_handlers.add(QStringLiteral("JvDBMaskEdit2Change"), [] {});
    m_handlers.add(QStringLiteral("RzToolButton1Click"), [this] { RzToolButton1Click(); });
    AssessmentPrintHandlers::registerHandlers(*this);
}

void TFormLOC30::registerRules()
{
    AssessmentContext::WindowLinks links;
    links.window = this;
    links.layout = m_layout.get();
    links.table = tblMNLOC30.get();
    links.tracker = focusTracker;
    links.pages = Pageform;
    links.pageLabel = lblpageno;
    links.handlers = &m_handlers;
    links.clock = &m_session.clock();
    links.mode = m_context.mode;
    links.rnState = m_rnState;
    links.nextPage = [this] { BtnPreviewNextPageClick(); };
    links.postButtonRule = [this] { applyPostButtonRule(); };
    m_rules = std::make_unique<AssessmentContext>(links);
    SectionSetup setup(*m_rules, m_handlers, m_sections);
    registerSections(setup);
    m_requiredItems = std::make_unique<RequiredItems>(*m_rules);
    // Every name the layout binds has its rule, or its section lists it as not written yet.
    m_handlers.verify(m_layout->boundHandlers());
}

void TFormLOC30::findComponents()
{
    const LayoutBuilder& l = *m_layout;
    Pageform = l.pageControl();
    MyToolbar = l.find(QStringLiteral("MyToolbar"));
    RzDBNavigator1 = l.get<DBNavigator>(QStringLiteral("RzDBNavigator1"));
    btnPhysicianSig = l.get<QToolButton>(QStringLiteral("btnPhysicianSig"));
    RzToolButton1 = l.get<QToolButton>(QStringLiteral("RzToolButton1"));
    RzComboBox1 = l.get<QComboBox>(QStringLiteral("RzComboBox1"));
    BtnSkipBackward = l.get<QToolButton>(QStringLiteral("BtnSkipBackward"));
    BtnPreviewPreviousPage = l.get<QToolButton>(QStringLiteral("BtnPreviewPreviousPage"));
    lblpageno = l.get<QLabel>(QStringLiteral("lblpageno"));
    BtnPreviewNextPage = l.get<QToolButton>(QStringLiteral("BtnPreviewNextPage"));
    BtnSkipForward = l.get<QToolButton>(QStringLiteral("BtnSkipForward"));
    txtSearch = l.get<QLineEdit>(QStringLiteral("txtSearch"));
    BtnPrintPreview = l.get<QToolButton>(QStringLiteral("BtnPrintPreview"));
    BtnPrint = l.get<QToolButton>(QStringLiteral("BtnPrint"));
    BtnExit = l.get<QToolButton>(QStringLiteral("BtnExit"));
    pnlPrinting = l.get<QLabel>(QStringLiteral("pnlPrinting"));
    m_pageControlWidth = Pageform->width();
    m_toolbarRows = std::make_unique<ToolbarRows>(MyToolbar, l.find(QStringLiteral("RzToolbar1")));
    Label2028 = l.get<QLabel>(QStringLiteral("Label2028"));
    count = l.get<QLabel>(QStringLiteral("count"));
    memS10 = l.get<DBMemo>(QStringLiteral("memS10"));
    JvDBMaskEdit1 = l.get<DBMaskEdit>(QStringLiteral("JvDBMaskEdit1"));
    cmbS2C = l.get<DBComboBox>(QStringLiteral("cmbS2C"));
    edtS5A = l.get<DBEdit>(QStringLiteral("edtS5A"));
    edtS5B = l.get<DBEdit>(QStringLiteral("edtS5B"));
    edtS5C = l.get<DBEdit>(QStringLiteral("edtS5C"));
    edtS5K = l.get<DBEdit>(QStringLiteral("edtS5K"));
    edtS5L = l.get<DBEdit>(QStringLiteral("edtS5L"));
    pnlPrinting->raise();
}

void TFormLOC30::runWindowEvent(const QString& event, HandlerCall& call)
{
    const QString handler = m_layout->windowEvents().value(event);
    if (handler.isEmpty())
        return;
    call.sender = this;
    call.event = event;
    m_handlers.call(handler, call);
}

bool TFormLOC30::loadRecord()
{
    tblMNLOC30->setFilter(QStringLiteral("FORMID"), m_context.formId);
    tblMNLOC30->open();
    if (tblMNLOC30->isEmpty()) {
        // Never another row, and never a blank one in its place.
        tblMNLOC30->close();
        Dialogs::error(QStringLiteral("The assessment could not be found. It may have been deleted or sent."), parentWidget());
        return false;
    }
    if (isLocked()) {
        dsMNLOC30->setAutoEdit(false);
    } else {
        tblMNLOC30->edit();
    }
    Pageform->setCurrentIndex(0);
    return true;
}

void TFormLOC30::FormCreate()
{
    const RegistrationData registration = Registration::load(m_session.localConnection());
    m_rnState = registration.state.isEmpty() ? QStringLiteral("TX") : registration.state;
}

void TFormLOC30::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    guarded([this] {
        HandlerCall show;
        runWindowEvent(QStringLiteral("show"), show);
    }, this);
    // Page 1 is the active page when the window shows: its entry rule runs now.
    Pageform->showActivePage();
}

void TFormLOC30::FormShow()
{
    unsetCursor();
    if (!tblMNLOC30->isActive() && !loadRecord()) {
        QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
        return;
    }
    if (isLocked())
        showReadOnly();
    showStatus();

    descriptionEdits.clear();
    for (QChar row = QLatin1Char('A'); row <= QLatin1Char('J'); row = QChar(row.unicode() + 1))
        descriptionEdits.append(m_layout->get<DBEdit>(QStringLiteral("edtI8000%1DESC").arg(row)));
    descriptionEdits.append(m_layout->get<DBEdit>(QStringLiteral("edtS3B")));

    applyPostButtonRule();
    if (!isLocked())
        applyAssessorDefaults();
    edtS5C->setEnabled(false);

    // Every editable opening starts with an empty S2H; a locked assessment is never changed.
    if (!tblMNLOC30->field(QStringLiteral("S2H"))->isNull())
        m_rules->write({{QStringLiteral("S2H"), QVariant()}});
}

void TFormLOC30::applyAssessorDefaults()
{
    // A missing or unreadable registration leaves the assessor items as they are, without a message.
    try {
        const RegistrationData nurse = Registration::load(m_session.localConnection());
        if (nurse.lastName.isEmpty() && nurse.licenseNumber.isEmpty())
            return;
        for (DBEdit* edit : {edtS5K, edtS5L, edtS5A, edtS5B})
            edit->setEnabled(false);
        if (cmbS2C->text() == QLatin1String("23")) {
            edtS5A->setText(nurse.lastName.trimmed());
            edtS5B->setText(nurse.licenseNumber.trimmed());
        } else {
            edtS5K->setText(nurse.lastName.trimmed());
            edtS5L->setText(nurse.licenseNumber.trimmed());
        }
    } catch (const std::exception& error) {
        qDebug("assessor defaults not applied: %s", error.what());
    }
}

void TFormLOC30::closeEvent(QCloseEvent* event)
{
    if (!m_closingByExit && !m_rowDeleted && tblMNLOC30->isActive()) {
        // The title bar's close button (or the system) closes as EXIT does.
        bool closing = false;
        if (!guarded([&] { closing = exitSteps(); }, this) || !closing) {
            event->ignore();
            return;
        }
    }
    HandlerCall close;
    const bool ran = guarded([&] { runWindowEvent(QStringLiteral("close"), close); }, this);
    if (!ran || close.handled) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void TFormLOC30::reject()
{
    // Escape is for the lists and boxes the nurse works in; the window stays.
}

void TFormLOC30::FormClose(HandlerCall& call)
{
    if (m_rowDeleted || !tblMNLOC30->isActive())
        return;
    // A locked row is never changed here: its copy of the social security
    // number was written when it was locked.
    if (isLocked())
        return;
    postClosingChanges();
    tblMNLOC30->edit();
    if (rowHasIdentity())
        return;
    if (!confirmDeleteIncomplete()) {
        call.handled = true;  // the window stays open
        return;
    }
    deleteRow();
}

void TFormLOC30::BtnExitClick()
{
    if (!exitSteps())
        return;
    m_closingByExit = true;
    const auto reset = qScopeGuard([this] { m_closingByExit = false; });
    close();
}

void TFormLOC30::postClosingChanges()
{
    // What was typed, the copy of the social security number and the Pending
    // status go in one post, so one statement: a close that fails on the way
    // (a full disk) has stored none of them, and the window keeps them all.
    ensureEdit();
    dsMNLOC30->updateRecord();
    // The copy is for a row the close keeps; one without identity is asked about first.
    if (rowHasIdentity())
        tblMNLOC30->field(QStringLiteral("DLN"))->setText(fieldText(QStringLiteral("A0600A")));
    if (fieldText(QStringLiteral("status")) != statusWord(RecordStatus::Locked))
        tblMNLOC30->field(QStringLiteral("status"))->setText(statusWord(RecordStatus::Pending));
    tblMNLOC30->post();
}

bool TFormLOC30::exitSteps()
{
    if (!isLocked())
        postClosingChanges();
    if (!isLocked() && !rowHasIdentity()) {
        if (!confirmDeleteIncomplete()) {
            ensureEdit();
            return false;
        }
        deleteRow();
    }
    return true;
}

bool TFormLOC30::confirmDeleteIncomplete()
{
    const QString question = QStringLiteral("First Name, Last Name, and Social Security Number are required to save this Assessment.")
        + QLatin1Char('\n') + QStringLiteral("Click OK to exit and delete this incomplete Assessment.");
    return Dialogs::askBeforeDestroying(Dialogs::Kind::Information, question, {Dialogs::Button::Ok, Dialogs::Button::Cancel},
                                        Dialogs::Button::Cancel, this)
        == Dialogs::Button::Ok;
}

void TFormLOC30::deleteRow()
{
    // No audit row: the assessment never had an identity to record.
    if (tblMNLOC30->state() == DataSet::State::Edit)
        tblMNLOC30->cancel();
    tblMNLOC30->deleteCurrent();
    m_rowDeleted = true;
}

void TFormLOC30::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    guarded([this] {
        HandlerCall resize;
        runWindowEvent(QStringLiteral("resize"), resize);
    }, this);
}

void TFormLOC30::FormResize()
{
    const FrameRules::Placement placement = FrameRules::centre(width(), m_pageControlWidth, m_toolbarRows->width());
    m_toolbarRows->arrange(placement.toolbarInTwoRows);
    MyToolbar->move(placement.toolbarLeft, MyToolbar->y());
    // The page control fills the height below the toolbar.
    const int top = MyToolbar->geometry().bottom() + 1;
    Pageform->setGeometry(placement.pageControlLeft, top, placement.pageControlWidth, std::max(0, height() - top));
    pnlPrinting->setGeometry(Pageform->geometry());
}

void TFormLOC30::FormMouseWheel(HandlerCall& call)
{
    if (qobject_cast<DBComboBox*>(QApplication::focusWidget()))
        call.handled = true;
}

void TFormLOC30::goToPage(int index)
{
    Pageform->setActivePage(index);
    lblpageno->setText(FrameRules::pageLabel(Pageform->activePage() + 1));
}

void TFormLOC30::BtnSkipBackwardClick() { goToPage(0); }

void TFormLOC30::BtnPreviewPreviousPageClick()
{
    if (Pageform->activePage() == 0)
        return;
    goToPage(Pageform->activePage() - 1);
}

void TFormLOC30::BtnPreviewNextPageClick()
{
    if (Pageform->activePage() == FrameRules::PageCount - 1)
        return;
    goToPage(Pageform->activePage() + 1);
}

void TFormLOC30::BtnSkipForwardClick() { goToPage(FrameRules::PageCount - 1); }

void TFormLOC30::PageformChange()
{
    const int page = Pageform->activePage() + 1;
    if (kPagesRecheckedOnChange.contains(page))
        m_handlers.call(QStringLiteral("Page%1Show").arg(page), Pageform->currentWidget());
}

void TFormLOC30::txtSearchKeyPress(HandlerCall& call)
{
    if (call.key && call.key->text == QLatin1String("\r"))
        SearchMnloc();
}

void TFormLOC30::SearchMnloc()
{
    const QString typed = txtSearch->text();
    const int page = ItemPages::searchPage(typed);
    if (page == 0)
        return;
    goToPage(page - 1);
    if (page == 2 && typed == ItemPages::AssessmentDate)
        focusAssessmentDate();
}

bool TFormLOC30::goToRequiredItem(const QString& code)
{
    const int page = ItemPages::validationPage(code);
    if (page == 0)
        return false;
    goToPage(page - 1);
    if (code == ItemPages::AssessmentDate)
        focusAssessmentDate();
    return true;
}

void TFormLOC30::focusAssessmentDate()
{
    // Not in a read-only window, whose pages cannot take the focus.
    ControlState::focusToReplace(m_layout->find(QStringLiteral("edtA2300")));
}

void TFormLOC30::showStatus()
{
    Label2028->setText(FrameRules::shownStatus(fieldText(QStringLiteral("status"))));
    RzComboBox1->setEditText(FrameRules::statusBoxOnShow(Label2028->text()));
}

void TFormLOC30::RzToolButton1Click()
{
    // What the nurse typed goes into the record first: a value it refuses
    // (a minus alone in a number) stops the validation here with one message,
    // before every page's rules would fail on it.
    ensureEdit();
    tblMNLOC30->post();
    tblMNLOC30->edit();
    // The panel covers the pages and the nurse's input is held off until the
    // walk is over; every way out of here hides the panel again.
    WindowPrinting::Screen screen(pnlPrinting, kValidatingCaption);
    for (int i = 0; i < kValidationWalk; ++i)
        BtnPreviewNextPageClick();
    for (int i = 0; i < kValidationWalk; ++i)
        BtnPreviewPreviousPageClick();
    screen.showProgress();  // what was queued during the walk is dropped, not run later
    screen.endWalk();
    ValidationOutcome outcome = ValidationOutcome::KeepPending;
    {
        TVAL dialog(*this);
        outcome = dialog.run();
    }
    recordValidation(outcome);
}

void TFormLOC30::recordValidation(ValidationOutcome outcome)
{
    try {
        if (outcome == ValidationOutcome::Lock) {
            lockRecord();
        } else {
            ensureEdit();
            tblMNLOC30->field(QStringLiteral("status"))->setText(statusWord(RecordStatus::Pending));
            tblMNLOC30->post();
            tblMNLOC30->edit();
        }
    } catch (...) {
        // The window stays editable whatever failed.
        if (tblMNLOC30->isActive() && !tblMNLOC30->isEditing())
            tblMNLOC30->edit();
        throw;
    }
    showStatus();
}

void TFormLOC30::lockRecord()
{
    // The record as validated first, with the copy of the social security
    // number that closing would write; then status and audit row together,
    // or neither. From then on the window changes nothing.
    ensureEdit();
    tblMNLOC30->field(QStringLiteral("DLN"))->setText(fieldText(QStringLiteral("A0600A")));
    tblMNLOC30->post();
    AssessmentRecords::of(m_session).lock(tblMNLOC30->field(QStringLiteral("FORMID"))->asInt());
    tblMNLOC30->refresh();
    m_context.mode = OpenMode::Locked;
    showReadOnly();
}

void TFormLOC30::showReadOnly()
{
    m_rules->lock();
    dsMNLOC30->setAutoEdit(false);
    if (tblMNLOC30->isEditing())
        tblMNLOC30->cancel();
    LockAllPages();
    RzToolButton1->hide();
}

void TFormLOC30::RzComboBox1Change()
{
    if (RzComboBox1->currentText() == kPhysicianSheetItem)
        m_handlers.call(QStringLiteral("btnPhysicianSigClick"), btnPhysicianSig);
    RzComboBox1->setEditText(FrameRules::statusBoxAfterChange(Label2028->text()));
}

void TFormLOC30::RzComboBox1CloseUp()
{
    RzComboBox1->setEditText(FrameRules::statusBoxAfterCloseUp(Label2028->text()));
}

void TFormLOC30::tblMNLOCAfterInsert()
{
    m_rules->write({{QStringLiteral("DATECREATED"), m_rules->today()}});
}

void TFormLOC30::memS10KeyUp()
{
    count->setText(FrameRules::commentCounter(memS10->text()));
}

void TFormLOC30::applyPostButtonRule()
{
    RzDBNavigator1->setEnabled(!fieldText(QStringLiteral("A0500A")).isEmpty() && !fieldText(QStringLiteral("A0500C")).isEmpty()
                               && !fieldText(QStringLiteral("A0600A")).isEmpty());
}

int TFormLOC30::CalcAge(const QDate& Birthday, const QDate& CurrentDate) const
{
    return RuleMath::calcAge(Birthday, CurrentDate);
}

QWidget* TFormLOC30::GetActivePagePanel() const
{
    const QList<QWidget*> panels = m_layout->pagePanels();
    const int index = Pageform->activePage();
    return index >= 0 && index < panels.size() ? panels.at(index) : nullptr;
}

void TFormLOC30::LockAllPages()
{
    for (QWidget* panel : m_layout->pagePanels()) {
        panel->setEnabled(false);
        ControlState::keepTextsWhenDisabled(panel);
    }
}

void TFormLOC30::ensureEdit()
{
    if (!tblMNLOC30->isEditing())
        tblMNLOC30->edit();
}

QString TFormLOC30::fieldText(const QString& name) const
{
    if (!tblMNLOC30->isActive() || tblMNLOC30->isEmpty())
        return {};
    return tblMNLOC30->field(name)->asText();
}

bool TFormLOC30::rowHasIdentity() const
{
    return FrameRules::hasIdentity(fieldText(QStringLiteral("A0500A")), fieldText(QStringLiteral("A0500C")),
                                   fieldText(QStringLiteral("A0600A")), fieldText(QStringLiteral("A0700")));
}
