/*
 * Shows one assessment's signature sheet, lets the user edit and certify it, and prints it. The
 * constructor builds the controls and binds them to a table that is still closed; the opener then
 * sets formid, and the first show opens the table and finds or inserts the row. An insert triggers
 * getFormInfo, which fills and posts the row, and the Update button runs the same method again.
 * Save, the YES and NO boxes and closing all work on the edit state of that one table, so each has
 * to check it before posting. Printing draws from the controls, not from the row.
 */
#include "assessment/frmLOC30PhyscianSig.h"

#include "assessment/physician/PhysicianSheetInfo.h"
#include "assessment/print/ControlDescriber.h"
#include "assessment/print/FormPrintJob.h"
#include "assessment/print/FormRenderer.h"
#include "assessment/print/WindowPrinting.h"
#include "assessment/window/LayoutBuilder.h"
#include "assessment/window/LayoutWidgets.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/data/DataSource.h"
#include "platform/data/Table.h"
#include "platform/session/Session.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace {

// Widest the toolbar gets, in pixels. The page panel has its own width of 830.
constexpr int SheetWidth = 792;

QFont arial(int pixels, bool bold)
{
    LayoutFont font;
    font.family = QStringLiteral("Arial");
    font.pixelSize = pixels;
    font.bold = bold;
    return LayoutBuilder::fontFor(font);
}

}  // namespace

TformLOC30PhysicianSig::TformLOC30PhysicianSig(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("formLOC30PhysicianSig"));
    setWindowTitle(QStringLiteral("MN & LOC 3.0 Physician Signature V. 1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    // Closing deletes the window, so it has to be created with new, and the opener must not use
    // its pointer after that. The global QPointer set below goes back to null by itself.
    setAttribute(Qt::WA_DeleteOnClose);
    formLOC30PhysicianSig = this;

    tblPhys = std::make_unique<Table>(Session::current().localConnection(), QStringLiteral("mnloc30phys"));
    tblPhys->setIndexField(QStringLiteral("MNLOCID"));
    dsPhys = new DataSource(tblPhys.get(), this);
    // A new row is filled from the assessment and posted at once.
    connect(tblPhys.get(), &DataSet::afterInsert, this, [this] { getFormInfo(); });

    // Both builders run before the window gets its size: pageControlWidth() reads PanelPage1, and
    // FormResize() uses MyToolbar and Pageform. The page in turn needs dsPhys, which is why the
    // table and its source come first.
    buildToolbar();
    buildPage();
    // On a laptop's screen it opens maximised, and the page scrolls.
    fitToScreen(this, QSize(pageControlWidth() + 16, 900));
}

// Members are destroyed before Qt deletes child widgets, so tblPhys would otherwise go first.
// Deleting Pageform also deletes the scroll area, the panel and the controls listed in m_controls.
TformLOC30PhysicianSig::~TformLOC30PhysicianSig()
{
    // The controls go before the table they are bound to.
    delete Pageform;
}

void TformLOC30PhysicianSig::buildToolbar()
{
    MyToolbar = new QFrame(this);
    MyToolbar->setObjectName(QStringLiteral("MyToolbar"));
    static_cast<QFrame*>(MyToolbar)->setFrameShape(QFrame::StyledPanel);
    MyToolbar->setGeometry(0, 0, SheetWidth, 30);
    int x = 2;
    // Places each button at x and moves x on by the width and a gap of 2. Starting from 2, Save is
    // at 2, Update at 64, then after the spacer Print Preview at 146, Print at 238 and Exit at
    // 300.
    auto button = [&](const QString& name, const QString& caption, int width) {
        auto* b = new QToolButton(MyToolbar);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // A click leaves the keyboard focus in the field being edited, so no focus-out event comes
        // before the button's handler runs.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(x, 3, width, 24);
        x += width + 2;
        return b;
    };
    BtnSave = button(QStringLiteral("BtnSave"), QStringLiteral("&Save"), 60);
    btnUpdate = button(QStringLiteral("btnUpdate"), QStringLiteral("&Update"), 60);
    x += 20;  // the spacer
    BtnPrintPreview = button(QStringLiteral("BtnPrintPreview"), QStringLiteral("Print Preview"), 90);
    BtnPrint = button(QStringLiteral("BtnPrint"), QStringLiteral("Print"), 60);
    BtnExit = button(QStringLiteral("BtnExit"), QStringLiteral("Exit"), 60);

    connect(BtnSave, &QToolButton::clicked, this, [this] { guarded([this] { BtnSaveClick(); }, this); });
    connect(btnUpdate, &QToolButton::clicked, this, [this] { guarded([this] { getFormInfo(); }, this); });
    connect(BtnPrintPreview, &QToolButton::clicked, this, [this] { guarded([this] { printForm(*this, true); }, this); });
    connect(BtnPrint, &QToolButton::clicked, this, [this] { guarded([this] { printForm(*this, false); }, this); });
    // Goes through closeEvent like the title bar's button, so unsaved changes are asked about in
    // the same way.
    connect(BtnExit, &QToolButton::clicked, this, &QWidget::close);
}

// Names, styles and places a control and records it in m_controls, whose order is the creation
// order that printForm passes on. A control made without this method is missing from controls().
QWidget* TformLOC30PhysicianSig::add(QWidget* control, const char* kind, const QString& name, const QRect& geometry,
                                     int fontPixels, bool bold, int tag)
{
    control->setObjectName(name);
    control->setProperty("kind", QString::fromLatin1(kind));
    control->setProperty("tag", tag);
    control->setFont(arial(fontPixels, bold));
    // Labels come with a width of 0, such as QRect(56, 196, 0, 0) for Label3: they are only moved,
    // and adjustSize below gives them their size. Font and text format are set before that,
    // because the size depends on both.
    if (geometry.width() > 0)
        control->setGeometry(geometry);
    else
        control->move(geometry.topLeft());
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setTextFormat(Qt::PlainText);
        label->adjustSize();
    }
    m_controls.append(control);
    return control;
}

// Builds the page at fixed pixel positions on a panel of 830 by 1049 inside a scroll area. The
// small functions below create the control, bind it to a column through dsPhys where it has one,
// and leave the rest to add().
void TformLOC30PhysicianSig::buildPage()
{
    Pageform = new QTabWidget(this);
    Pageform->setObjectName(QStringLiteral("Pageform"));
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setFrameShape(QFrame::NoFrame);
    Pageform->addTab(scroll, QStringLiteral("Page 1"));
    PanelPage1 = new QWidget;
    PanelPage1->setObjectName(QStringLiteral("PanelPage1"));
    // The panel does not go through add(), so its kind and tag are set here.
    PanelPage1->setProperty("kind", QStringLiteral("panel"));
    PanelPage1->setProperty("tag", -1);
    PanelPage1->setFixedSize(830, 1049);
    PanelPage1->setAutoFillBackground(true);
    QPalette white = PanelPage1->palette();
    white.setColor(QPalette::Window, Qt::white);
    PanelPage1->setPalette(white);
    scroll->setWidget(PanelPage1);
    keepFocusedBoxInView(scroll);
    QWidget* const p = PanelPage1;

    auto label = [&](const QString& name, int x, int y, const QString& text, int pixels, bool bold = false) {
        return static_cast<QLabel*>(add(new QLabel(text, p), "label", name, QRect(x, y, 0, 0), pixels, bold));
    };
    auto shape = [&](const QString& name, const QRect& r, int tag) {
        auto* s = new ShapeWidget(p);
        return add(s, "shape", name, r, 13, false, tag);
    };
    auto edit = [&](const QString& name, const QRect& r, const QString& field) {
        auto* e = new DBEdit(p);
        e->setDataSource(dsPhys);
        e->setDataField(field);
        return add(e, "dbedit", name, r, 13);
    };
    auto memo = [&](const QString& name, const QRect& r, const QString& field, int tag) {
        auto* m = new DBMemo(p);
        m->setDataSource(dsPhys);
        m->setDataField(field);
        // With the bar always there, the width left for the text stays the same when it outgrows
        // the box.
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return add(m, "dbmemo", name, r, 13, false, tag);
    };
    // Both boxes are bound to CERTIFY, one with the value Y and the other with N, so one column
    // holds the answer. Any mouse or key release on a box, not just one that changes it, leads to
    // chkYesMouseUp.
    auto check = [&](const QString& name, const QRect& r, const QString& caption, const QString& value) {
        auto* c = new DBCheckBox(caption, p);
        c->setDataSource(dsPhys);
        c->setDataField(QStringLiteral("CERTIFY"));
        c->setValues(value, QStringLiteral("False"));
        add(c, "dbcheckbox", name, r, 24);
        // Posted and read back at once, so the two boxes act as one choice.
        for (auto type : {QEvent::MouseButtonRelease, QEvent::KeyRelease}) {
            // The call is queued, so the post runs from the event loop once the box has dealt with
            // the release, not in the middle of it.
            new EventHook(c, [this, type](QEvent* e) {
                if (e->type() == type)
                    QMetaObject::invokeMethod(this, [this] { guarded([this] { chkYesMouseUp(); }, this); }, Qt::QueuedConnection);
                // False lets the event go on to the box, which still has to handle it.
                return false;
            });
        }
        return c;
    };

    shape(QStringLiteral("Shape2"), QRect(30, 40, 762, 51), -1);
    label(QStringLiteral("Label1"), 138, 43, QStringLiteral("MEDICAL NECESSITY AND LEVEL OF CARE ASSESSMENT"), 19, true);
    label(QStringLiteral("Label2"), 281, 64, QStringLiteral("PHYSICIAN'S SIGNATURE"), 19, true);
    const QStringList letter {
        QStringLiteral("Your patient identified below is applying for the STAR+PLUS Waiver Program and/or Community First Choice"),
        QStringLiteral("services. The STAR+PLUS Waiver Program is a Medicaid program that allows individuals to potentially receive"),
        QStringLiteral("services in their own home, foster home, or in assisted living settings if needed. Community First Choice is a state"),
        QStringLiteral("plan option that allows states to provide home and community-based attendant services and supports to eligible "),
        QStringLiteral("Medicaid enrollees under the state plan.")};
    // These three lists are read by the same index and need equal lengths. The names are not in
    // number order: the fourth line is Label23 and the fifth Label22.
    const QStringList letterNames {QStringLiteral("Label19"), QStringLiteral("Label20"), QStringLiteral("Label21"),
                                   QStringLiteral("Label23"), QStringLiteral("Label22")};
    const int letterTops[] = {97, 113, 129, 145, 162};
    for (int i = 0; i < letter.size(); ++i)
        label(letterNames.at(i), 39, letterTops[i], letter.at(i), 13);
    // Labels centred on their fields' lines, the fields clear of the labels.
    label(QStringLiteral("Label3"), 56, 196, QStringLiteral("Name: "), 13);
    edit(QStringLiteral("edtName"), QRect(102, 192, 643, 24), QStringLiteral("NAME"));
    label(QStringLiteral("Label4"), 56, 225, QStringLiteral("SSN:"), 13);
    edit(QStringLiteral("edtSSN"), QRect(102, 221, 643, 24), QStringLiteral("SSN"));
    label(QStringLiteral("Label5"), 56, 255, QStringLiteral("DOB:"), 13);
    edit(QStringLiteral("edtDOB"), QRect(102, 251, 643, 24), QStringLiteral("DOB"));
    label(QStringLiteral("Label6"), 56, 298, QStringLiteral("Primary Diagnosis"), 13, true);
    label(QStringLiteral("Label7"), 177, 298, QStringLiteral("(ICD-9 Code - Diagnosis Description):"), 13);
    edit(QStringLiteral("edtPrin"), QRect(56, 315, 689, 24), QStringLiteral("PRINDIAG"));
    label(QStringLiteral("Label8"), 56, 357, QStringLiteral("Diseases"), 13, true);
    memo(QStringLiteral("memoDiseases"), QRect(56, 376, 689, 89), QStringLiteral("DISEASES"), 5);
    label(QStringLiteral("Label9"), 56, 487, QStringLiteral("Other Diagnoses"), 13, true);
    memo(QStringLiteral("memoOtherDiag"), QRect(56, 506, 689, 128), QStringLiteral("OTHERDIAG"), 7);
    shape(QStringLiteral("Shape3"), QRect(30, 646, 762, 299), -1);
    label(QStringLiteral("Label10"), 42, 658, QStringLiteral("I certify that this individual requires nursing facility services"), 24, true);
    label(QStringLiteral("Label11"), 42, 685, QStringLiteral("or alternative community based services under supervision"), 24, true);
    label(QStringLiteral("Label12"), 42, 712, QStringLiteral("of an MD/DO."), 24, true);
    chkYes = check(QStringLiteral("chkYes"), QRect(234, 717, 97, 22), QStringLiteral("YES"), QStringLiteral("Y"));
    chkNo = check(QStringLiteral("chkNo"), QRect(340, 717, 97, 22), QStringLiteral("NO"), QStringLiteral("N"));
    label(QStringLiteral("Label13"), 42, 792, QStringLiteral("X"), 24, true);
    // Shapes one pixel high serve as the lines to write on, one beside the X and one above the
    // Date label.
    shape(QStringLiteral("Shape1"), QRect(61, 814, 372, 1), 0);
    shape(QStringLiteral("Shape4"), QRect(488, 814, 271, 1), 0);
    label(QStringLiteral("Label14"), 491, 815, QStringLiteral("Date"), 21, true);
    label(QStringLiteral("Label15"), 42, 847, QStringLiteral("MD/DO Name:"), 15);
    // The name, licence number and licence state are typed here and not touched by getFormInfo, so
    // Update keeps them. The military physician field between them is overwritten.
    edit(QStringLiteral("edtMDName"), QRect(200, 844, 486, 24), QStringLiteral("MDNAME"));
    label(QStringLiteral("Label16"), 42, 871, QStringLiteral("Military Physician:"), 15);
    edit(QStringLiteral("edtMilitaryPhysician"), QRect(200, 868, 486, 24), QStringLiteral("MILITARYPHYS"));
    label(QStringLiteral("Label17"), 42, 896, QStringLiteral("MD/DO License #:"), 15);
    edit(QStringLiteral("edtLicense"), QRect(200, 893, 486, 24), QStringLiteral("MDLICENSE"));
    label(QStringLiteral("Label18"), 43, 920, QStringLiteral("MD/DO License State:"), 15);
    edit(QStringLiteral("edtState"), QRect(200, 917, 486, 24), QStringLiteral("MDLICENSEST"));
    label(QStringLiteral("Label39"), 30, 1004, QStringLiteral("MN & LOC 3.0 Physician Signature V. 1"), 9);
    label(QStringLiteral("Label850"), 30, 1014, QStringLiteral("Tendrel"), 9);
    label(QStringLiteral("Label40"), 759, 1004, QStringLiteral("1 of 1"), 9);
}

// The row is loaded here and not in the constructor because formid is set in between. Spontaneous
// shows, such as restoring a minimised window, are left out.
void TformLOC30PhysicianSig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    guarded([this] { FormShow(); }, this);
}

// Leaves the table on this assessment's row. When locate finds none, insert() fires afterInsert,
// and getFormInfo has filled and posted the new row by the time it returns.
void TformLOC30PhysicianSig::FormShow()
{
    tblPhys->open();
    if (formid.isEmpty()) {
        Dialogs::message(QStringLiteral("An error has occured"), this);
        // Queued, so the window closes after its show event has finished and not from within it.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    // The first opening makes the row from the assessment; later ones show it as stored.
    if (!tblPhys->locate(QStringLiteral("MNLOCID"), formid.toDouble()))
        tblPhys->insert();
}

// Called for a new row, which is already being edited, and by the Update button, where edit() is
// needed first. Update replaces what was typed into the name, SSN, DOB, military physician and
// diagnosis fields; CERTIFY and the MD/DO fields keep their values.
void TformLOC30PhysicianSig::getFormInfo()
{
    if (!tblPhys->isEditing())
        tblPhys->edit();
    // Read completely before the first field is set, so a read that throws leaves the old values
    // in the row.
    const PhysicianSheetInfo info = PhysicianSheetInfo::read(Session::current().localConnection(), formid);
    // Clears the field for a null value or an empty text. The text needs its own test because a Qt
    // 6 QVariant holding an empty or null QString is not null itself. An invalid date is passed as
    // an empty QVariant for the same reason.
    auto set = [this](const char* column, const QVariant& value) {
        Field* f = tblPhys->field(QString::fromLatin1(column));
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            f->clear();
        else
            f->setValue(value);
    };
    set("MNLOCID", formid.toDouble());
    set("CLNTNUMBER", info.clntNumber);
    set("NAME", info.name);
    set("SSN", info.ssn);
    set("DOB", info.dob.isValid() ? QVariant(info.dob) : QVariant());
    set("MILITARYPHYS", info.militaryPhys);
    // An assessment without a principal diagnosis leaves it empty, not a bare separator.
    set("PRINDIAG", info.prinDiag == QLatin1String(" -") ? QString() : info.prinDiag);
    set("OTHERDIAG", info.getOtherDiag());
    set("DISEASES", info.getDiseases());
    // One post after the last column stores them together; for an inserted row this is what
    // creates it.
    tblPhys->post();
}

// Post needs a row in edit state, so an unchanged row is put into it first and posted as it
// stands.
void TformLOC30PhysicianSig::BtnSaveClick()
{
    if (!tblPhys->isEditing())
        tblPhys->edit();
    tblPhys->post();
}

// Posting stores the whole row, so ticking a box also saves whatever else was changed on the
// sheet. The refresh then makes both boxes show the stored answer: with Y stored, choosing NO
// posts N and YES goes blank. The call arrives queued, so the table may already be closed.
void TformLOC30PhysicianSig::chkYesMouseUp()
{
    if (!tblPhys->isActive())
        return;
    if (tblPhys->isEditing())
        tblPhys->post();
    tblPhys->refresh();
}

// Pending changes are settled before the table closes. Yes posts them and any other answer drops
// them. If posting fails, the event is ignored, and the window stays open with the table still
// open.
void TformLOC30PhysicianSig::closeEvent(QCloseEvent* event)
{
    const bool ok = guarded([this] {
        // A window whose table never opened has nothing to ask about and simply closes.
        if (tblPhys->isActive() && tblPhys->isEditing()) {
            if (Dialogs::confirm(QStringLiteral("Do you wish to save changes?"), {Dialogs::Button::Yes, Dialogs::Button::No}, this)
                == Dialogs::Button::Yes)
                tblPhys->post();
            else
                tblPhys->cancel();
        }
    }, this);
    if (!ok) {
        event->ignore();
        return;
    }
    tblPhys->close();
    setWindowState(Qt::WindowNoState);
    event->accept();
    // The result is Rejected whether the changes were saved or dropped, so a caller learns nothing
    // about saving from it.
    QDialog::done(QDialog::Rejected);
}

void TformLOC30PhysicianSig::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

int TformLOC30PhysicianSig::pageControlWidth() const
{
    // The whole page and the scroll bar beside it, inside the frames of the tab and the scroll box.
    const QStyle* st = style();
    // With a scroll bar of 17 and frames of 1 this gives 830 + 17 + 4 + 4 = 855.
    return PanelPage1->width() + st->pixelMetric(QStyle::PM_ScrollBarExtent) + 4 * st->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4;
}

void TformLOC30PhysicianSig::FormResize()
{
    // Page control and toolbar centred, the page control below the toolbar and
    // wide enough for the whole page when the window is.
    const int pageWidth = std::min(pageControlWidth(), width());
    // With a page control of 855, a window 1200 wide gives a left edge of 172, which the toolbar
    // shares. In a window 700 wide both start at 0 and shrink to 700.
    const int left = std::max(0, (width() - pageWidth) / 2);
    const int top = MyToolbar->height();
    MyToolbar->setGeometry(left, 0, std::min(SheetWidth, width()), top);
    // A window lower than the toolbar gives a height of 0, never a negative one.
    Pageform->setGeometry(left, top, pageWidth, std::max(0, height() - top));
}

// Null for any tab but the first, including no tab at all; printForm then draws nothing.
QWidget* TformLOC30PhysicianSig::GetActivePagePanel() const
{
    return Pageform->currentIndex() == 0 ? PanelPage1 : nullptr;
}

void TformLOC30PhysicianSig::printForm(TformLOC30PhysicianSig& form, bool previewReport)
{
    FormPrintJob job;
    // Used only for the job's title. Line breaks and double spaces in the name are collapsed, and
    // without a name trimmed() removes the blank left at the end.
    const QString client = form.tblPhys->isActive() ? form.tblPhys->field(QStringLiteral("NAME"))->asText().simplified() : QString();
    if (!job.begin(QStringLiteral("MN LOC 3.0 physician signature %1").arg(client).trimmed()))
        return;  // the print object has said why
    if (const QWidget* panel = form.GetActivePagePanel()) {
        const ControlDescriber describer(form.controls());
        // Declared before the renderer that draws through it, so it is destroyed after it.
        WindowPrinting::FontCanvas canvas(form.font());
        FormRenderer renderer(job.sink(), canvas.canvas(), FormRenderer::Variant::PhysicianSheet);
        renderer.drawPage(describer.describeChildren(panel));
    }
    // Preview and print draw the same page; the flag matters only here.
    job.finish(previewReport);
}
