/*
 * Runs the entry form of one service plan: builds its page from a layout table, fills it from the
 * plan's row, and lets the nurse save, lock, print or send it. The constructor creates the
 * controls, finds them by name and only then connects their rules; the row is read when the window
 * is first shown. Two records guide a save and a close: the boxes showing a value just as the
 * table holds it, whose columns a save leaves alone, and the values last loaded or saved.
 * Validating checks the plan, saves it as locked, ends editing and enables Send.
 */
#include "isp/frm278.h"

#include "isp/CostLimitTable.h"
#include "isp/IspControls.h"
#include "isp/IspEntries.h"
#include "isp/IspFormLayout.h"
#include "isp/IspFormWidgets.h"
#include "isp/IspLabels.h"
#include "isp/IspPrint.h"
#include "isp/IspSend.h"
#include "isp/IspText.h"
#include "isp/IspValidation.h"
#include "isp/PlanPeriod.h"
#include "isp/ServicePlanRecord.h"
#include "isp/ServiceRows.h"
#include "isp/X12Settings.h"
#include "isp/X12Text.h"
#include "platform/controls/ControlState.h"
#include "platform/controls/FocusTracker.h"
#include "platform/controls/FormCheckBox.h"
#include "platform/data/DbError.h"
#include "platform/session/Session.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/WindowPlacement.h"
#include "server/AgencyConnection.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How the page looks: black on white like the paper form; an edit of a
// selected row is framed on the info colour, one of an unselected row is
// no more than its box. Check boxes are the forms' own: empty, or a tick.
// A list in the focus shows it, as an edit shows its caret.
const QString kPageStyle = QStringLiteral(
    "QLineEdit { background: #ffffff; color: #000000; border: 1px solid #8c8c8c; border-radius: 0px;"
    "  padding: 0px 3px; font-family: Arial; font-size: 13px; }"
    "QLineEdit:read-only { background: #f2f2f2; }"
    "QLineEdit:disabled { background: transparent; border: none; color: #000000; }"
    "QLineEdit[framed=\"true\"] { background: #ffffe1; border: 1px solid #6d6d6d; }"
    "QLineEdit[framed=\"false\"] { border: none; }"
    "QComboBox { background: #ffffff; color: #000000; border: 1px solid #8c8c8c; border-radius: 0px;"
    "  padding: 0px 3px; font-family: Arial; font-size: 13px; }"
    "QComboBox:focus { border: 2px solid palette(highlight); }"
    "QComboBox:disabled { background: #f2f2f2; color: #555555; }");

void setFramed(QLineEdit* edit, bool framed)
{
    // The style sheet chooses the frame by this property, but Qt does not look at the sheet again
    // when a property changes. Taking the style off and putting it on again makes the new frame
    // show.
    edit->setProperty("framed", framed);
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
}

std::optional<qint64> numberIn(const QLineEdit* edit) { return IspEntries::readNumber(edit->text()); }

QVariant numberValue(const QString& digits)
{
    // Empty or unreadable text gives a null value, not 0, so a blank box and an entered zero stay
    // different in the plan.
    const std::optional<qint64> n = IspEntries::readNumber(digits);
    return n ? QVariant(*n) : QVariant();
}
QVariant numberValue(const QLineEdit* edit) { return numberValue(edit->text()); }

QVariant moneyValue(const CurrencyEdit* edit)
{
    const std::optional<Money> m = edit->value();
    return m ? QVariant::fromValue(*m) : QVariant();
}

const QString kUnsavedQuestion = QStringLiteral("This plan has changes that are not saved. Save them before closing?");

QVariant dateValue(const PlanDateEdit* edit)
{
    const QDate d = edit->date();
    return d.isValid() ? QVariant(d) : QVariant();
}

std::optional<Money> moneyOf(const QVariant& typed)
{
    // Null stays apart from zero here: a missing amount must not turn into an amount of 0.00.
    if (typed.isNull())
        return std::nullopt;
    return typed.value<Money>();
}

// The mask shows nine digits: a stored number that is more, or negative,
// would show cut or mangled, so it is shown as it is stored.
std::optional<QString> socialSecurityAsStored(const QVariant& read)
{
    // Numbers from 0 to 999999999 fit the mask and need no special showing; the same goes for no
    // number at all.
    if (read.isNull() || (read.toLongLong() >= 0 && read.toLongLong() <= 999999999))
        return std::nullopt;
    return read.toString();
}

// An amount finer than a cent, which the box's two decimals would round, in
// dollars with every decimal the table keeps ("5.2501").
std::optional<QString> amountAsStored(const QVariant& read)
{
    const std::optional<Money> amount = moneyOf(read);
    // Amounts are counted in ten-thousandths, so a multiple of 100 is a whole number of cents and
    // the box shows it without loss.
    if (!amount || amount->tenThousandths() % 100 == 0)
        return std::nullopt;
    const qint64 value = amount->tenThousandths();
    // Negating the smallest qint64 would overflow. Adding 1 before the sign is turned and again
    // afterwards gives the right magnitude for that value too.
    const quint64 magnitude = value < 0 ? quint64(-(value + 1)) + 1 : quint64(value);
    // The decimals are padded to four places: 50050 leaves 50, which becomes "0050" and in the end
    // "5.005". Without the zeros in front it would read as 5.5.
    QString decimals = QStringLiteral("%1").arg(magnitude % Money::kScale, 4, 10, QLatin1Char('0'));
    // The loop cannot empty the text: whole cents have returned above, so one of the last two
    // decimals is not zero.
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    return (value < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / Money::kScale) + QLatin1Char('.') + decimals;
}

}  // namespace

Tfrm2781::Tfrm2781(QWidget* popupParent)
    : QDialog(popupParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                               | Qt::WindowCloseButtonHint)
    , m_server(std::make_unique<AgencyConnection>(Session::current().settings()))
{
    // Comes before the page is built. btncreateClick later hands this same connection to IspSend.
    m_server->connect();

    setObjectName(QStringLiteral("frm2781"));
    setWindowTitle(QStringLiteral("frm2781"));
    setAttribute(Qt::WA_DeleteOnClose);
    keepSingleBorder();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // These four calls depend on their order. The toolbar and the page create the controls,
    // initArrays fills the pointers to them, and bindRules connects signals through those
    // pointers. As it comes last, the starting values set in initArrays do not set off the rules.
    buildToolbar();
    buildPage();
    initArrays();
    bindRules();

    Panel1 = new QLabel(QStringLiteral("Printing.."), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setStyleSheet(QStringLiteral("QLabel { background: #f0f0f0; color: #000000; font-size: 20px; font-weight: bold; }"));
    Panel1->setAutoFillBackground(true);
    Panel1->hide();

    svTimer = new QTimer(this);
    svTimer->setObjectName(QStringLiteral("svTimer"));
    svTimer->setInterval(40);
    connect(svTimer, &QTimer::timeout, this, [this] { svTimerTimer(); });

    // A laptop's screen may be smaller than the form: it then opens maximised and the form scrolls.
    fitToScreen(this, QSize(kClientWidth, kClientHeight));
}

Tfrm2781::~Tfrm2781() = default;

void Tfrm2781::buildToolbar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("RzToolbar2"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);

    const auto tool = [bar](const char* name, QStyle::StandardPixmap icon, const QString& hint) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setIcon(b->style()->standardIcon(icon));
        b->setToolTip(hint);
        b->setFixedSize(30, 26);
        return b;
    };
    const auto button = [bar](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, bar);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btnSave = tool("btnSave", QStyle::SP_DialogSaveButton, QStringLiteral("Save"));
    btnCancel = tool("btnCancel", QStyle::SP_BrowserReload, QStringLiteral("Cancel changes"));
    btncreate = button("btncreate", QStringLiteral("Send"));
    // Send stays off until showLocked enables it, so only a plan that is locked can be sent.
    btncreate->setEnabled(false);
    btnValidate = button("btnValidate", QStringLiteral("Validate"));
    Status = new QLineEdit(QStringLiteral("STATUS: Pending"), bar);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setReadOnly(true);
    Status->setFixedWidth(130);
    RzBitBtn2 = button("RzBitBtn2", QStringLiteral("Print"));
    RzBitBtn3 = button("RzBitBtn3", QStringLiteral("Exit"));
    PaintBox1 = new SaveIndicator(bar);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setVisible(false);
    WarnLab = new QLabel(QStringLiteral("Total Waiver Cost Exceeds Annual Cost Limit!"), bar);
    WarnLab->setObjectName(QStringLiteral("WarnLab"));
    WarnLab->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold; font-size: 12px;"));
    WarnLab->setVisible(false);

    for (QWidget* w : std::initializer_list<QWidget*> {btnSave, btnCancel, btncreate, btnValidate, Status, RzBitBtn2, RzBitBtn3})
        row->addWidget(w);
    // The indicator keeps its place while hidden, so the warning does not jump.
    auto* indicatorPlace = new QWidget(bar);
    indicatorPlace->setFixedSize(65, 26);
    // The indicator moves into a holder of fixed size. The layout places the holder, so hiding or
    // showing the indicator shifts nothing beside it.
    PaintBox1->setParent(indicatorPlace);
    row->addWidget(indicatorPlace);
    row->addWidget(WarnLab);
    row->addStretch(1);
    // The cast relies on the constructor having given the dialog a QVBoxLayout before it calls
    // this method; buildPage relies on the same.
    static_cast<QVBoxLayout*>(this->layout())->addWidget(bar);

    connect(btnSave, &QToolButton::clicked, this, guard(this, [this] { btnSaveClick(); }));
    connect(btnCancel, &QToolButton::clicked, this, guard(this, [this] { btnCancelClick(); }));
    // Exit closes the dialog like the window's own button, so done still asks about unsaved
    // changes.
    connect(RzBitBtn3, &QPushButton::clicked, this, &QDialog::close);
    connect(btncreate, &QPushButton::clicked, this, guard(this, [this] { btncreateClick(); }));
    connect(btnValidate, &QPushButton::clicked, this, guard(this, [this] { btnValidateClick(); }));
    connect(RzBitBtn2, &QPushButton::clicked, this, guard(this, [this] { RzBitBtn2Click(); }));
}

void Tfrm2781::buildPage()
{
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    auto* page1 = new QWidget;
    page1->setObjectName(QStringLiteral("Page1"));
    pages->addTab(page1, QStringLiteral("Page1"));
    pages->tabBar()->hide();
    auto* pageLayout = new QVBoxLayout(page1);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    ScrollBox1 = new QScrollArea(page1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setStyleSheet(QStringLiteral("QScrollArea { background: #ffffff; border: none; }"));
    ScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    image1 = new IspFormPicture;
    // Set on the picture, the style reaches the entry controls because they are its children.
    image1->setStyleSheet(kPageStyle);
    ScrollBox1->setWidget(image1);
    keepFocusedBoxInView(ScrollBox1);
    pageLayout->addWidget(ScrollBox1);
    static_cast<QVBoxLayout*>(layout())->addWidget(pages, 1);

    // Every entry control at its box, in the table's order.
    for (const IspFormLayout::Control& c : IspFormLayout::page().controls) {
        QWidget* w = nullptr;
        // A new kind of control needs its own case here: without one w stays null, and the lines
        // after the switch use it at once.
        switch (c.kind) {
        case IspFormLayout::Kind::Edit: w = new QLineEdit(image1); break;
        case IspFormLayout::Kind::Mask: w = new SocialSecurityEdit(image1); break;
        case IspFormLayout::Kind::Currency: w = new CurrencyEdit(image1); break;
        case IspFormLayout::Kind::Date: w = new PlanDateEdit(image1); break;
        case IspFormLayout::Kind::Combo: w = new QComboBox(image1); break;
        case IspFormLayout::Kind::Check: w = new FormCheckBox(image1); break;
        }
        // initArrays finds the control by this name and by its class, so a change to either in the
        // layout table must be matched there.
        w->setObjectName(c.name);
        w->setGeometry(c.rect);
    }
}

void Tfrm2781::initArrays()
{
    // The type of the pointer passed in decides which class is looked for, so a control of another
    // class is not found even if its name fits. The assertion reports that in debug builds only.
    const auto find = [this]<typename T>(T*& into, const QString& name) {
        into = image1->findChild<T*>(name, Qt::FindDirectChildrenOnly);
        Q_ASSERT(into);
    };
    find(edt1, QStringLiteral("edt1"));
    find(edt2, QStringLiteral("edt2"));
    find(edt3a, QStringLiteral("edt3a"));
    find(edt3b, QStringLiteral("edt3b"));
    find(edt3c, QStringLiteral("edt3c"));
    find(cmb4, QStringLiteral("cmb4"));
    find(edt4, QStringLiteral("edt4"));
    find(dt5, QStringLiteral("dt5"));
    find(dt6a, QStringLiteral("dt6a"));
    find(dt6b, QStringLiteral("dt6b"));
    find(dt7, QStringLiteral("dt7"));
    find(edt8, QStringLiteral("edt8"));
    find(edt9, QStringLiteral("edt9"));
    find(cmb13, QStringLiteral("cmb13"));
    find(edt13, QStringLiteral("edt13"));
    find(chk10_1, QStringLiteral("chk10_1"));
    find(chk10_2, QStringLiteral("chk10_2"));
    find(chk10_3, QStringLiteral("chk10_3"));
    find(chk10_4, QStringLiteral("chk10_4"));
    find(c1, QStringLiteral("c1"));
    find(c2, QStringLiteral("c2"));
    for (int i = 0; i < 3; ++i)
        find(chk11[i], QStringLiteral("chk11_%1").arg(i + 1));
    for (int i = 0; i < 5; ++i)
        find(chk12[i], QStringLiteral("chk12_%1").arg(i + 1));
    find(chkVent_a, QStringLiteral("chkVent_a"));
    find(chkVent_b, QStringLiteral("chkVent_b"));
    find(edtSC, QStringLiteral("edtSC"));
    find(edtmconm, QStringLiteral("edtmconm"));
    find(edtACL, QStringLiteral("edtACL"));
    find(edttotal, QStringLiteral("edttotal"));
    // The row tables by explicit row number, so no control can land in another row.
    for (const ServiceRow& row : ServiceRows::all()) {
        find(chk15[row.number], QStringLiteral("chk15") + row.letters);
        find(chk14[row.number], QStringLiteral("chk14") + row.letters);
        find(edt16[row.number], QStringLiteral("edt16") + row.letters);
        find(edt19[row.number], QStringLiteral("edt19") + row.letters);
        // Rows without units leave edt17 and edt18 null. The rest of the form tests edt17[n] to
        // tell the two sorts of row apart, so the pointer has to stay null for them.
        if (row.hasUnits) {
            find(edt17[row.number], QStringLiteral("edt17") + row.letters);
            find(edt18[row.number], QStringLiteral("edt18") + row.letters);
        }
    }

    // Built-in settings of the controls.
    edt1->setText(QStringLiteral("19"));
    // linkData does not load a group code, so planFromControls writes this fixed 19 at each save.
    edt1->setReadOnly(true);
    edt1->setMaxLength(5);
    // No box cuts what it is given: a stored value shows whole, and what is
    // typed or pasted is held to the box's limit by its entry rule.
    for (QLineEdit* name : {edt3a, edt3b, edt3c, edtSC})
        acceptX12Text(name, *textRuleOf(name));
    // These two boxes only show a code. It comes from the stored row or from a choice in cmb4 or
    // cmb13, which bindRules copies here.
    edt4->setReadOnly(true);
    edt13->setReadOnly(true);
    edtmconm->setReadOnly(true);
    // The name comes from the settings, not from the plan's row, and a save writes it into
    // MCO_NAME. The text a plan was saved with earlier is therefore replaced by the present one.
    edtmconm->setText(Session::current().settings().value(QStringLiteral("isp/mcoName")).toString());
    edtACL->setReadOnly(true);
    edttotal->setReadOnly(true);
    edttotal->setToolTip(IspLabels::ofColumn(QStringLiteral("TOTAL_COST")));  // named in messages
    // A total of zero is shown as an amount instead of an empty box, as the next line needs when
    // it starts the total at nothing.
    edttotal->setZeroShowsEmpty(false);
    edttotal->setValue(Money());
    cmb4->addItems({QStringLiteral("H7"), QStringLiteral("N3"), QStringLiteral("H8"), QStringLiteral("6C")});
    cmb4->setCurrentIndex(-1);
    cmb13->addItems(CostLimitTable::rugGroups());
    cmb13->setCurrentIndex(-1);
    c1->setEnabled(false);
    c2->setEnabled(false);
    acceptDigitsOnly(edt2, 9);
    acceptDigitsOnly(edt9, 3);
    const QHash<QString, QString> hints {
        {QStringLiteral("edt1"), QStringLiteral("Group Code")},     {QStringLiteral("edt2"), QStringLiteral("Medicaid #")},
        {QStringLiteral("edt3a"), QStringLiteral("Last Name")},     {QStringLiteral("edt3b"), QStringLiteral("First Name")},
        {QStringLiteral("edt3c"), QStringLiteral("Middle Init.")},  {QStringLiteral("edt4"), QStringLiteral("Plan Code")},
        {QStringLiteral("dt5"), QStringLiteral("Effective Date")},  {QStringLiteral("dt6a"), QStringLiteral("ISP From Date")},
        {QStringLiteral("dt6b"), QStringLiteral("ISP To Date")},    {QStringLiteral("dt7"), QStringLiteral("DOB")},
        {QStringLiteral("edt8"), QStringLiteral("Social Security#")}, {QStringLiteral("edt9"), QStringLiteral("County")},
        {QStringLiteral("edt13"), QStringLiteral("RUG")},           {QStringLiteral("edtSC"), QStringLiteral("Service Coordinator")},
        {QStringLiteral("edtmconm"), QStringLiteral("MCO Name")},   {QStringLiteral("edtACL"), QStringLiteral("Annual Cost Limit")},
    };
    // The hints are also the names of the boxes: refusalOf and validationForm take them for their
    // messages, so changing one changes those words. Each key has to be a control on the page,
    // since the result is used without a null test.
    for (auto it = hints.cbegin(); it != hints.cend(); ++it)
        image1->findChild<QWidget*>(it.key())->setToolTip(it.value());

    for (int n = 1; n <= kRows; ++n) {
        // Named so a message about the box can say which one it is.
        edt16[n]->setToolTip(QStringLiteral("Vendor #, row %1").arg(n));
        edt19[n]->setToolTip(QStringLiteral("Annual Cost, row %1").arg(n));
        if (edt17[n]) {
            edt17[n]->setToolTip(QStringLiteral("Units, row %1").arg(n));
            edt18[n]->setToolTip(QStringLiteral("Rate, row %1").arg(n));
        }
        // Rows start out disabled here because linkData cannot do it: setting an unticked box to
        // unticked sends no toggled signal, so chk15aClick does not run for a row that was never
        // selected.
        chk14[n]->setEnabled(false);
        acceptDigitsOnly(edt16[n], 10);
        setFramed(edt16[n], false);
        edt16[n]->setEnabled(false);
        edt19[n]->setEnabled(false);
        if (edt17[n]) {
            acceptDigitsOnly(edt17[n]);
            edt17[n]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setFramed(edt17[n], false);
            edt17[n]->setEnabled(false);
            edt18[n]->setEnabled(false);
            // The cost of a row with units is its units times its rate.
            edt19[n]->setReadOnly(true);
        }
    }
}

void Tfrm2781::exclusive(QCheckBox* box, const QList<QCheckBox*>& group)
{
    // Ticking one box unticks the others. Their own signals then arrive with checked false and
    // return at once, so the boxes do not set each other off without end. All of them may also be
    // left unticked, which an exclusive button group would not allow.
    connect(box, &QCheckBox::toggled, this, [box, group](bool checked) {
        if (!checked)
            return;
        for (QCheckBox* other : group) {
            if (other != box)
                other->setChecked(false);
        }
    });
}

void Tfrm2781::bindRules()
{
    // Only these two of the four boxes exclude each other; chk10_2 and chk10_4 can be ticked
    // beside either.
    for (QCheckBox* b : {chk10_1, chk10_3})
        exclusive(b, {chk10_1, chk10_3});
    for (QCheckBox* b : chk11)
        exclusive(b, {chk11.begin(), chk11.end()});
    for (QCheckBox* b : chk12)
        exclusive(b, {chk12.begin(), chk12.end()});
    for (QCheckBox* b : {chkVent_a, chkVent_b}) {
        // Connected before setCost, so the other box is already unticked when the limit is looked
        // up. Changing from chkVent_a to chkVent_b runs setCost twice, both times with only
        // chkVent_b ticked.
        exclusive(b, {chkVent_a, chkVent_b});
        connect(b, &QCheckBox::toggled, this, guard(this, [this] { setCost(); }));
    }
    // activated is sent only when the user picks an entry. Setting the index in code, as
    // initArrays and FormShow do with -1, leaves the shown code alone.
    connect(cmb4, &QComboBox::activated, this, [this](int index) { edt4->setText(cmb4->itemText(index)); });
    connect(cmb13, &QComboBox::activated, this, [this](int index) {
        edt13->setText(cmb13->itemText(index).toUpper());
        guarded([this] { setCost(); }, this);
    });

    m_focus = new FocusTracker(this);
    for (PlanDateEdit* picker : {dt5, dt6a, dt6b, dt7}) {
        connect(picker, &QLineEdit::textChanged, this, [this, picker] { dt5Change(picker); });
        m_focus->onExit(picker, [this, picker](const FocusExit& exit) {
            // An unambiguous date such as 4/1/2021 takes the picker's form.
            const QDate typed = IspEntries::readDate(picker->text());
            // Only a date that reads as valid and is written differently is set again; other text
            // stays for refuseOnExit to judge.
            if (typed.isValid() && picker->text() != PlanPeriod::format(typed))
                picker->setDate(typed);
            // When the box keeps its focus because of a refusal, dt5Exit is skipped, so Save and
            // Cancel stay as the typing left them.
            if (!refuseOnExit(picker, exit))
                dt5Exit();
        });
    }
    for (QLineEdit* edit : {edt2, edt8})
        m_focus->onExit(edit, [this, edit](const FocusExit& exit) { refuseOnExit(edit, exit); });
    for (int n = 1; n <= kRows; ++n) {
        connect(chk15[n], &QCheckBox::toggled, this, [this, n] { guarded([this, n] { chk15aClick(n); }, this); });
        m_focus->onExit(edt16[n], [this, n](const FocusExit& exit) { refuseOnExit(edt16[n], exit); });
        if (edt17[n]) {
            for (QLineEdit* edit : {static_cast<QLineEdit*>(edt17[n]), static_cast<QLineEdit*>(edt18[n])}) {
                // The cost and the total are worked out before the entry is judged, so they
                // already match the units and rate while a message is on the screen.
                m_focus->onExit(edit, [this, n, edit](const FocusExit& exit) {
                    edt17aExit(n);
                    refuseOnExit(edit, exit);
                });
            }
        }
        m_focus->onExit(edt19[n], [this, n](const FocusExit& exit) {
            edt19aExit();
            // In a row with units the cost is only a result, and a fault in it is told when the
            // units or the rate are left. Rows without units have their cost typed in, so it is
            // judged here.
            if (!edt17[n])
                refuseOnExit(edt19[n], exit);
        });
        // Sent for typed text and for amounts set by the form alike, so the total follows both.
        connect(edt19[n], &QLineEdit::textChanged, this, [this] { edt19aChange(); });
    }
    connect(edttotal, &QLineEdit::textChanged, this, [this] { edttotalChange(); });
}

void Tfrm2781::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before loading, so the row is read into the boxes once. A later show event, such as the
    // one after the window was minimised, would otherwise overwrite what the nurse has typed.
    m_shown = true;
    // When loading fails the dialog closes, but only after the show event has ended. m_savedValues
    // is still empty then, so no question about unsaved changes comes up.
    if (!guarded([this] { FormShow(); }, this))
        QTimer::singleShot(0, this, &QDialog::close);
}

void Tfrm2781::FormShow()
{
    linkData();
    // The stored code stands in edt13, not in the list. The index goes back to -1 after sorting so
    // that the list shows no choice that nobody made.
    cmb13->model()->sort(0);
    cmb13->setCurrentIndex(-1);
}

qint64 Tfrm2781::key() const
{
    // Text that is not a whole number would convert to 0 and point to some other row, so it is
    // thrown as an error instead.
    bool ok = false;
    const qint64 id = autoid.trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("\"%1\" is not the number of a service plan.").arg(autoid));
    return id;
}

void Tfrm2781::linkData()
{
    // The row is read from the database only the first time. Cancel calls this method again and
    // gets the row as last loaded or saved, since savetodb puts a fresh one into m_row.
    if (!m_row) {
        m_row = ServicePlanStore::read(Session::current().localConnection(), key());
        if (!m_row)
            throw DbError(QStringLiteral("The service plan %1 no longer exists.").arg(autoid));
    }
    const ServicePlan row = *m_row;
    const auto check = [&row](QCheckBox* box, const char* column) { box->setChecked(row.isTrue(QLatin1String(column))); };
    const auto text = [&row](const QString& column) { return row.text(column); };
    // A number keeps its leading zeros; a negative one is shown as it is.
    const auto digits = [&row](const QString& column, int n) {
        const QString number = row.text(column);
        return number.startsWith(QLatin1Char('-')) ? number : LeadZeros(number, n);
    };
    const auto shown = [this, &row](QLineEdit* box, const QString& column, const QString& readAs) {
        showColumn(box, row, column, [box, readAs] { box->setText(readAs); });
    };
    const auto date = [this, &row](PlanDateEdit* box, const QString& column) {
        showColumn(box, row, column, [box, &row, column] { box->setDate(row.value(column).toDate()); });
    };
    // An amount finer than a cent goes along as its own text, so that showColumn shows it in full
    // instead of rounded.
    const auto money = [this, &row](CurrencyEdit* box, const QString& column) {
        showColumn(box, row, column, [box, &row, column] { box->setValue(moneyOf(row.value(column))); },
                   amountAsStored(row.value(column)));
    };
    // Emptied before the boxes are filled: each showColumn below enters its box anew, and an entry
    // from an earlier load must not shield a column now.
    m_storedShown.clear();

    const QString medicaid = QStringLiteral("MEDICAID");
    shown(edt2, medicaid, digits(medicaid, 9));
    for (const auto& [box, column] : {std::pair {edt3a, "LAST_NAME"}, {edt3b, "FIRST_NAME"}, {edt3c, "MID_INIT"}, {edt4, "PLAN_CODE"}})
        shown(box, QLatin1String(column), text(QLatin1String(column)));
    date(dt5, QStringLiteral("EFF_DATE"));
    // The start date has to come before the end date. Setting dt6a makes dt5Change work out an end
    // date for dt6b, and the next line replaces that with the stored one.
    date(dt6a, QStringLiteral("ISP_FROM"));
    date(dt6b, QStringLiteral("ISP_TO"));
    date(dt7, QStringLiteral("DOB"));
    showColumn(edt8, row, QStringLiteral("SS"), [this, &digits] { edt8->setText(formSS(digits(QStringLiteral("SS"), 9))); },
               socialSecurityAsStored(row.value(QStringLiteral("SS"))));
    check(chk10_1, "TA_INITIAL");
    check(chk10_2, "TA_ISPCHANGE");
    check(chk10_3, "TA_REASSMNT");
    check(chk10_4, "TA_QIT");
    check(chk11[0], "EF_HOSP");
    check(chk11[1], "EF_NURSFCLTY");
    check(chk11[2], "EF_HOME");
    check(chk12[0], "LA_ALONE");
    check(chk12[1], "LA_WOW");
    check(chk12[2], "LA_AL");
    check(chk12[3], "LA_AFC");
    check(chk12[4], "LA_FAM");
    shown(edt13, QStringLiteral("RUG"), text(QStringLiteral("RUG")));
    shown(edt9, QStringLiteral("COUNTY"), digits(QStringLiteral("COUNTY"), 3));
    money(edtACL, QStringLiteral("COST_LMT"));
    check(chkVent_a, "VNT_24");
    check(chkVent_b, "Vnt_6_23");
    shown(edtSC, QStringLiteral("SVC_COORD"), text(QStringLiteral("SVC_COORD")));

    for (const ServiceRow& r : ServiceRows::all()) {
        const int n = r.number;
        // The tick comes first, because its signal runs chk15aClick, which enables a selected row
        // and empties an unselected one. Values filled in before it would be lost whenever the
        // tick goes off.
        chk15[n]->setChecked(row.isTrue(r.column(QStringLiteral("SERVCAT_CHK"))));
        chk14[n]->setChecked(row.isTrue(r.column(QStringLiteral("CDS"))));
        shown(edt16[n], r.column(QStringLiteral("VENDORID")), text(r.column(QStringLiteral("VENDORID"))));
        if (r.hasUnits) {
            shown(edt17[n], r.column(QStringLiteral("UNITS")), text(r.column(QStringLiteral("UNITS"))));
            money(edt18[n], r.column(QStringLiteral("UNITRATE")));
        }
        money(edt19[n], r.column(QStringLiteral("ACOST")));
    }
    // Comes after the rows, since each cost set above adds the total up again. Set last, the
    // stored total is what the form shows, even where it differs from the sum of the rows.
    showColumn(edttotal, row, QStringLiteral("TOTAL_COST"),
               [this, &row] { edttotal->setValue(moneyOf(row.value(QStringLiteral("TOTAL_COST"))).value_or(Money())); },
               amountAsStored(row.value(QStringLiteral("TOTAL_COST"))));

    // A stored date shown as it is was not partly typed.
    btnSave->setEnabled(true);
    btnCancel->setEnabled(true);
    // Has to follow the filling of the dates and the two lines above, which enable Save and
    // Cancel; showLocked turns them off again.
    if (row.text(QStringLiteral("STATUS")).toUpper() == QLatin1String("LOCKED"))
        showLocked();
    // Taken at the very end, so that values filled in or worked out during loading do not count as
    // the nurse's changes.
    m_savedValues = shownValues();
}

void Tfrm2781::showColumn(QLineEdit* box, const ServicePlan& row, const QString& column, const std::function<void()>& showRead,
                          const std::optional<QString>& readAsStored)
{
    const QVariant stored = row.stored(column);
    auto* socialSecurity = qobject_cast<SocialSecurityEdit*>(box);
    // A Cancel may find the box still showing a stored number without its mask, so the mask is put
    // back before anything is shown.
    if (socialSecurity)
        socialSecurity->showMasked();
    const QString asStored = readAsStored.value_or(stored.toString());
    // The value as read is shown when the column is empty, or when it could be read and fits the
    // box. Otherwise the box gets the stored text itself, so that the nurse sees what the table
    // really holds.
    if (stored.isNull() || (!row.value(column).isNull() && !readAsStored))
        showRead();
    else if (socialSecurity)
        socialSecurity->showStored(asStored);
    else
        box->setText(asStored);
    // Remembers boxes whose column would not come back the same from a save, or whose value the
    // form refuses. The text shown is kept with the column, so that keepsStored can tell later
    // whether it was edited.
    if (!row.readsBack(column) || !refusalOf(box).isEmpty())
        m_storedShown.insert(box, {column, box->text()});
}

bool Tfrm2781::keepsStored(const QWidget* box) const
{
    const auto it = m_storedShown.constFind(box);
    // Compares texts, so a value changed and then typed back the same counts as untouched. The
    // cast holds because showColumn enters only line edits.
    return it != m_storedShown.cend() && static_cast<const QLineEdit*>(box)->text() == it->shown;
}

const X12Text* Tfrm2781::textRuleOf(const QWidget* box) const
{
    if (box == edt3a)
        return &X12Text::lastName();
    if (box == edt3b)
        return &X12Text::firstName();
    if (box == edt3c)
        return &X12Text::middleInitial();
    if (box == edtSC)
        return &X12Text::serviceCoordinator();
    // Null means that no text rule applies. initArrays uses the result for edt3a, edt3b, edt3c and
    // edtSC without a test, so those four must keep their rules here.
    return nullptr;
}

QWidget* Tfrm2781::entryOf(QWidget* box) const
{
    // A code is chosen from its list; its box only shows it.
    if (box == edt4)
        return cmb4;
    if (box == edt13)
        return cmb13;
    return box;
}

void Tfrm2781::showLocked()
{
    // Reached both when a stored plan is already locked and right after a successful lock, so the
    // two end in the same state.
    Status->setText(QStringLiteral("STATUS: Locked"));
    lockfrm();
    btncreate->setEnabled(true);
    btnSave->setEnabled(false);
    btnCancel->setEnabled(false);
    btnValidate->setEnabled(false);
}

void Tfrm2781::lockfrm()
{
    // Besides the boxes themselves, this flag quiets the rest: no entry is refused on leaving a
    // box, dt5Exit does not enable Save again, and closing asks no question.
    m_locked = true;
    // The lists are neither line edits nor check boxes, so the loop below does not reach them.
    cmb4->setEnabled(false);
    cmb13->setEnabled(false);
    for (QWidget* w : image1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setReadOnly(true);
        else if (auto* box = qobject_cast<QCheckBox*>(w))
            box->setEnabled(false);
    }
}

ServicePlan Tfrm2781::planFromControls(const QString& status) const
{
    // Takes over every box as it stands, including those that show a stored value the form could
    // not read. savetodb removes those columns again, so this plan must not go to the table
    // without that step.
    ServicePlan plan;
    const auto set = [&plan](const char* column, const QVariant& value) { plan.setValue(QLatin1String(column), value); };
    set("GRP_CODE", numberValue(edt1));
    set("MEDICAID", numberValue(edt2));
    set("LAST_NAME", edt3a->text());
    set("FIRST_NAME", edt3b->text());
    set("MID_INIT", edt3c->text());
    set("PLAN_CODE", edt4->text());
    set("EFF_DATE", dateValue(dt5));
    set("ISP_FROM", dateValue(dt6a));
    set("ISP_TO", dateValue(dt6b));
    set("DOB", dateValue(dt7));
    set("SS", numberValue(keepNums(edt8->text())));  // the mask's dashes are no digits
    set("TA_INITIAL", chk10_1->isChecked());
    set("TA_ISPCHANGE", chk10_2->isChecked());
    set("TA_REASSMNT", chk10_3->isChecked());
    set("TA_QIT", chk10_4->isChecked());
    set("EF_HOSP", chk11[0]->isChecked());
    set("EF_NURSFCLTY", chk11[1]->isChecked());
    set("EF_HOME", chk11[2]->isChecked());
    set("LA_ALONE", chk12[0]->isChecked());
    set("LA_WOW", chk12[1]->isChecked());
    set("LA_AL", chk12[2]->isChecked());
    set("LA_AFC", chk12[3]->isChecked());
    set("LA_FAM", chk12[4]->isChecked());
    set("RUG", edt13->text());
    set("Vnt_24", chkVent_a->isChecked());
    set("Vnt_6_23", chkVent_b->isChecked());
    set("SVC_COORD", edtSC->text());
    set("TOTAL_COST", moneyValue(edttotal));
    set("COST_LMT", moneyValue(edtACL));
    set("MCO_NAME", edtmconm->text());
    set("COUNTY", numberValue(edt9));
    for (const ServiceRow& r : ServiceRows::all()) {
        const int n = r.number;
        plan.setValue(r.column(QStringLiteral("SERVCAT_CHK")), chk15[n]->isChecked());
        plan.setValue(r.column(QStringLiteral("CDS")), chk14[n]->isChecked());
        plan.setValue(r.column(QStringLiteral("VENDORID")), numberValue(edt16[n]));
        // Rows without units have neither box, so their two columns stay out of the plan and an
        // update does not name them.
        if (r.hasUnits) {
            plan.setValue(r.column(QStringLiteral("UNITS")), numberValue(edt17[n]));
            plan.setValue(r.column(QStringLiteral("UNITRATE")), moneyValue(edt18[n]));
        }
        plan.setValue(r.column(QStringLiteral("ACOST")), moneyValue(edt19[n]));
    }
    set("STATUS", status);
    return plan;
}

bool Tfrm2781::savetodb(int X)
{
    // Nothing is saved while a box shows what its column would not keep; a
    // lock takes no stored value that a box cannot take either.
    if (!checkBoxes(X == 1))
        return false;
    const Connection& local = Session::current().localConnection();
    // An X of 1 locks the plan; with 0, as Save and the closing question pass it, the plan is
    // saved as pending.
    const qint64 id = key();
    ServicePlan plan = planFromControls(X == 1 ? ServicePlanRecord::kLocked : ServicePlanRecord::kPending);
    // What the nurse did not change stays as the table holds it.
    for (auto it = m_storedShown.cbegin(); it != m_storedShown.cend(); ++it) {
        // Example: a rate stored as 5.2501 and left alone is taken out of the plan, so the table
        // keeps 5.2501. Once the nurse types 5.30 over it, the column stays in and is written.
        if (keepsStored(it.key()))
            plan.remove(it->column);
    }
    ServicePlanStore::update(local, id, plan);
    // Read back so that Cancel returns to what was just saved and not to the row as it was first
    // opened.
    m_row = ServicePlanStore::read(local, id);
    // Boxes the nurse changed are now saved like all others and lose their entry. Those still
    // showing their stored text keep it, so the next save spares their columns as well.
    m_storedShown.removeIf([this](const auto& it) { return !keepsStored(it.key()); });
    m_savedValues = shownValues();
    return true;
}

IspValidation::Form Tfrm2781::validationForm() const
{
    using Kind = IspValidation::Entry::Kind;
    IspValidation::Form form;
    // The order of the missing list, fixed whatever the order of the controls.
    const std::pair<const QLineEdit*, Kind> required[] {
        {edt1, Kind::Text},  {edt2, Kind::Text},  {edt3a, Kind::Text}, {edt3b, Kind::Text},
        {edt4, Kind::Text},  {edt9, Kind::Text},  {edt13, Kind::Text}, {edtSC, Kind::Text},
        {edtmconm, Kind::Text}, {dt6b, Kind::Date}, {dt7, Kind::Date}, {dt6a, Kind::Date},
        {dt5, Kind::Date},   {edt8, Kind::SocialSecurity}, {edtACL, Kind::Amount},
    };
    // The hint of each box serves as its name in the list of missing entries. Whether the box is
    // enabled goes along for the check to use.
    for (const auto& [widget, kind] : required)
        form.entries.append({widget->toolTip(), kind, widget->isEnabled(), widget->text()});
    // Asks whether the label itself is switched on, whatever the state of the dialog; isVisible
    // would also be false while the window is hidden.
    form.limitExceeded = WarnLab->isVisibleTo(this);
    form.initial = chk10_1->isChecked();
    form.mfpd = chk10_2->isChecked();
    form.reassessment = chk10_3->isChecked();
    form.mewaiver = chk10_4->isChecked();
    form.effective = dt5->text();
    form.from = dt6a->text();
    form.to = dt6b->text();
    for (int i = 0; i < 3; ++i)
        form.enrolledFrom[i] = chk11[i]->isChecked();
    for (int i = 0; i < 5; ++i)
        form.living[i] = chk12[i]->isChecked();
    for (int n = 1; n <= kRows; ++n) {
        IspValidation::Row row;
        row.number = n;
        row.hasUnits = edt17[n] != nullptr;
        row.selected = chk15[n]->isChecked();
        row.vendor = edt16[n]->text();
        row.cost = edt19[n]->text();
        if (row.hasUnits) {
            row.units = edt17[n]->text();
            row.rate = edt18[n]->text();
        }
        form.rows.append(row);
    }
    return form;
}

bool Tfrm2781::Validate()
{
    // Works on a copy of the form taken now. Dates changed further down are not judged again here;
    // savetodb looks at the boxes once more before it writes.
    const IspValidation::Result result = IspValidation::check(validationForm());
    switch (result.stop) {
    case IspValidation::Stop::EffectiveNotFirst:
        Dialogs::message(IspValidation::kEffectiveNotFirst, this);
        ControlState::focusToReplace(dt5);
        return false;
    case IspValidation::Stop::FromNotEffective:
        Dialogs::message(IspValidation::kFromNotEffective, this);
        ControlState::focusToReplace(dt6a);
        return false;
    case IspValidation::Stop::None: break;
    }
    if (result.adjustedPeriod) {
        Dialogs::message(IspValidation::kPeriodAdjusted, this);
        // The start date goes first, because setting it makes dt5Change put its own end date into
        // dt6b. The line after it then sets the end that the check worked out.
        dt6a->setDate(result.adjustedPeriod->first);
        dt6b->setDate(result.adjustedPeriod->second);
    }
    // Comes after the period was adjusted, so the new dates stay in the form even when entries are
    // missing and the lock is given up.
    if (!result.missing.isEmpty()) {
        Dialogs::information(IspValidation::missingMessage(result.missing), this);
        return false;
    }
    // Only a Yes locks the plan. With No the method returns false, and nothing has been saved.
    return Dialogs::ask(Dialogs::Kind::Information, IspValidation::kLockQuestion, {Dialogs::Button::Yes, Dialogs::Button::No}, this)
        == Dialogs::Button::Yes;
}

void Tfrm2781::btnValidateClick()
{
    // The boxes are checked first, so the lock question is not asked about a plan that savetodb
    // would refuse. savetodb checks them again, since Validate may have set other dates in
    // between.
    if (!checkBoxes(true) || !Validate())
        return;
    // Saved first: a plan whose save failed is not shown locked.
    if (savetodb(1))
        showLocked();
}

void Tfrm2781::btncreateClick()
{
    // The form keeps showing "STATUS: Locked"; a second Send finds the plan sent.
    IspSend(Session::current(), *m_server, this).run(key());
}

void Tfrm2781::RzBitBtn2Click() { IspPrint(*this).run(); }

void Tfrm2781::btnSaveClick()
{
    // The indicator appears only after a save that went through: a refused box returns false here,
    // and an error leaves the method as an exception.
    if (!savetodb(0))
        return;
    OP = 200;
    PaintBox1->setOpacity(OP);
    PaintBox1->setVisible(true);
    PaintBox1->update();
    // Starting a timer that is already running begins its interval again, so a second Save simply
    // shows the indicator at full strength once more.
    svTimer->start();
}

void Tfrm2781::svTimerTimer()
{
    // From 200 in steps of 2, the value reaches 0 at the 100th tick and -2 at the 101st, which
    // hides the indicator. With 40 ms between ticks that takes about four seconds.
    OP -= 2;
    if (OP < 0) {
        svTimer->stop();
        PaintBox1->setVisible(false);
        return;
    }
    PaintBox1->setOpacity(OP);
    PaintBox1->update();
}

// The changes are dropped without a question, and the boxes are filled from the row held in m_row.
void Tfrm2781::btnCancelClick() { linkData(); }

void Tfrm2781::dt5Change(PlanDateEdit* picker)
{
    // While a date is only partly typed, neither Save nor Cancel can be pressed; the next change
    // that completes or empties it brings both back.
    if (PlanPeriod::classify(picker->text()) == PlanPeriod::Entry::Partial) {
        btnSave->setEnabled(false);
        btnCancel->setEnabled(false);
        return;
    }
    btnSave->setEnabled(true);
    btnCancel->setEnabled(true);
    // Only the start date moves another one, and it replaces whatever end date stood in dt6b, a
    // typed one included. The other three pickers change nothing but the buttons.
    if (picker == dt6a) {
        // No end date is made up for an empty or impossible start date.
        const QDate end = PlanPeriod::endFor(dt6a->date());
        if (end.isValid())
            dt6b->setDate(end);
    }
}

void Tfrm2781::dt5Exit()
{
    // A locked plan's boxes can still take the focus. Without this test, leaving one of its dates
    // would bring Save and Cancel back to life.
    if (m_locked)
        return;
    btnSave->setEnabled(true);
    btnCancel->setEnabled(true);
}

QString Tfrm2781::refusalOf(const QWidget* box) const
{
    // The name used in the messages is the hint that initArrays gave the box, so a box without a
    // hint would be refused without a name.
    const QString name = box->toolTip();
    const QString text = qobject_cast<const QLineEdit*>(box) ? static_cast<const QLineEdit*>(box)->text() : QString();
    if (box == edt2)
        return IspEntries::wholeNumberRefusal(name, text, 9, QString());
    if (box == edt8) {
        // The mask's dashes are not the number's; a value shown as stored has none of them.
        const auto* socialSecurity = qobject_cast<const SocialSecurityEdit*>(box);
        // The dashes are allowed only while the mask puts them there. In a number shown as stored
        // they would belong to the value and are judged with it.
        const bool masked = !socialSecurity || !socialSecurity->showsStored();
        return IspEntries::wholeNumberRefusal(name, text, 9, masked ? QStringLiteral("-") : QString());
    }
    if (box == edt9)
        return IspEntries::digitsRefusal(name, text, 3);
    if (box == edtmconm)
        return X12Settings::mcoNameRefusal(text);
    if (const X12Text* rule = textRuleOf(box))
        return rule->valueRefusal(text);
    // The plan code chooses the provider, the RUG group the limit.
    if (box == edt4)
        return X12Text::listCodeRefusal(name, text, 2, QStringLiteral("plan code"));
    if (box == edt13)
        return X12Text::listCodeRefusal(name, text, 3, QStringLiteral("RUG group"));
    if (const auto* picker = qobject_cast<const PlanDateEdit*>(box))
        return IspEntries::dateRefusal(name, picker->text());
    // The amounts the form works out itself say what sets them again; a
    // total of thirty rows may pass the largest amount a box takes.
    if ((box == edtACL || box == edttotal) && !text.trimmed().isEmpty() && !Money::parse(text)) {
        return IspEntries::amountRefusal(name, text, box == edtACL ? QStringLiteral("Choose the RUG group again to set the limit.")
                                                                   : QStringLiteral("It is added up again when a row's annual cost changes."));
    }
    // The row boxes are recognised by comparing pointers, and the loop ends with the first row
    // that owns the box.
    for (int n = 1; n <= kRows; ++n) {
        if (box == edt16[n])
            return IspEntries::numberRefusal(name, edt16[n]->text());
        if (box == edt19[n] && edt17[n])
            return IspEntries::amountRefusal(name, text, QStringLiteral("It is worked out again when the row's units or rate are left."));
        if (box == edt19[n])
            return IspEntries::amountRefusal(name, edt19[n]->text());
        // The test for a null edt17 comes first: a row without units has neither of the two boxes,
        // and the lines below use both.
        if (!edt17[n] || (box != edt17[n] && box != edt18[n]))
            continue;
        QString refusal = box == edt17[n] ? IspEntries::numberRefusal(name, edt17[n]->text())
                                          : IspEntries::amountRefusal(name, edt18[n]->text());
        const std::optional<qint64> units = numberIn(edt17[n]);
        const std::optional<Money> rate = edt18[n]->value();
        // The product is judged only when the box's own text is in order and both numbers are
        // there. Units and rate share this fault, so either box reports it, under its own name.
        if (refusal.isEmpty() && units && rate && !IspEntries::rowCost(*units, *rate))
            refusal = IspEntries::rowCostRefusal(name);
        return refusal;
    }
    // A box that matches none of the rules, or passes its own, is accepted.
    return {};
}

std::pair<QWidget*, QString> Tfrm2781::firstRefusal(bool storedToo) const
{
    // The order of this list decides which fault is told first, as the search stops at the first
    // box refused. The focused box is moved to the front; an index of 0 or -1 needs no move, being
    // first already or not in the list.
    QList<QWidget*> boxes {edt2, edt3a, edt3b, edt3c, edt4, dt5, dt6a, dt6b, dt7, edt8, edt9, edt13, edtSC, edtmconm, edtACL, edttotal};
    for (int n = 1; n <= kRows; ++n) {
        boxes << edt16[n];
        if (edt17[n])
            boxes << edt17[n] << edt18[n];
        boxes << edt19[n];
    }
    // The box in the focus first: a fault two boxes share (units times rate)
    // is told as leaving it tells it, and the focus stays where she is.
    if (const qsizetype focused = boxes.indexOf(focusWidget()); focused > 0)
        boxes.move(focused, 0);
    for (QWidget* box : boxes) {
        // The MCO name is the installation's, not the nurse's: a save keeps her work whatever it is.
        if (!storedToo && (keepsStored(box) || box == edtmconm))
            continue;
        const QString refusal = refusalOf(box);
        if (!refusal.isEmpty())
            return {box, refusal};
    }
    return {nullptr, {}};
}

bool Tfrm2781::refuseOnExit(QWidget* box, const FocusExit& exit)
{
    // A stored value the box cannot take is named by the request and the lock, not when passed through.
    if (m_locked || keepsStored(box))
        return false;
    // Judged only after the test above, so passing through a stored value with Tab brings no
    // message, while the same box is refused once its text has been edited.
    const QString refusal = refusalOf(box);
    if (refusal.isEmpty())
        return false;
    // Validate pressed gets its click once the focus is back in the box, and
    // judges every box. (Save takes no focus from a click.)
    const bool clickTellsIt = exit.reason == Qt::MouseFocusReason && QApplication::focusWidget() == btnValidate;
    if (!clickTellsIt)
        Dialogs::message(refusal, this);
    // The focus returns even when the message is left to Validate. The result true tells the
    // caller that the box was refused.
    ControlState::focusToReplace(box);
    return true;
}

bool Tfrm2781::checkBoxes(bool storedToo)
{
    // The rule for leaving a box has not run when Save is clicked, as Save takes no focus. The
    // date being typed is therefore brought into the picker's form here, before it is judged.
    for (PlanDateEdit* picker : {dt5, dt6a, dt6b, dt7}) {
        const QDate typed = IspEntries::readDate(picker->text());
        if (typed.isValid() && picker->text() != PlanPeriod::format(typed))
            picker->setDate(typed);
    }
    const auto [box, refusal] = firstRefusal(storedToo);
    if (!box)
        return true;
    Dialogs::message(refusal, this);
    // A refused plan or RUG code cannot be corrected in its read-only box, so the focus goes to
    // the list it is chosen from.
    ControlState::focusToReplace(entryOf(box));
    return false;
}

QStringList Tfrm2781::shownValues() const
{
    QStringList values;
    // The page's controls are created once, so two calls give lists of the same length and order
    // that can be compared place by place. The lists are left out because their choice already
    // stands in edt4 or edt13.
    for (const QWidget* w : image1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            values << edit->text();
        else if (const auto* box = qobject_cast<const QCheckBox*>(w))
            values << (box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return values;
}

// An empty m_savedValues means that no plan has finished loading, so there is nothing to lose. A
// change that was typed and taken back does not count either, since only the texts are compared.
bool Tfrm2781::hasUnsavedChanges() const { return !m_locked && !m_savedValues.isEmpty() && shownValues() != m_savedValues; }

void Tfrm2781::done(int result)
{
    // Escape, Exit and the window's close button all come here through QDialog's reject. Returning
    // without calling the base method keeps the window open.
    if (hasUnsavedChanges()) {
        const Dialogs::Button answer = Dialogs::ask(Dialogs::Kind::Confirmation, kUnsavedQuestion,
                                                    {Dialogs::Button::Yes, Dialogs::Button::No, Dialogs::Button::Cancel}, this);
        if (answer == Dialogs::Button::Yes) {
            // Stays false when a box is refused and also when the save throws, which guarded
            // catches. In both cases the form stays open with the nurse's entries.
            bool saved = false;
            guarded([this, &saved] { saved = savetodb(0); }, this);
            if (!saved)
                return;
        } else if (answer != Dialogs::Button::No) {
            // Whatever is neither Yes nor No means stay, so Cancel loses nothing.
            return;
        }
    }
    QDialog::done(result);
}

void Tfrm2781::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Maximising and restoring call for different size limits, so they are set anew at each change
    // of the window's state.
    if (event->type() == QEvent::WindowStateChange)
        keepSingleBorder();
}

void Tfrm2781::keepSingleBorder()
{
    // Not resizable by dragging; maximised, it fills the screen. Never taller
    // or wider than the screen's free area: the form scrolls inside.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // A fixed size set earlier would hold the window small, so both limits are lifted before
        // it fills the screen.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(sizeOnScreen(this, QSize(kClientWidth, kClientHeight)));
    }
}

void Tfrm2781::chk15aClick(int row)
{
    const bool selected = chk15[row]->isChecked();
    if (selected) {
        if (edt17[row]) {
            edt17[row]->setEnabled(true);
            // Only the boxes are opened here; their values come afterwards, from linkData or from
            // the nurse.
            edt18[row]->setEnabled(true);
            setFramed(edt17[row], true);
        }
        edt16[row]->setEnabled(true);
        setFramed(edt16[row], true);
        edt19[row]->setEnabled(true);
        chk14[row]->setEnabled(true);
    } else {
        if (edt17[row]) {
            // Unselecting a row drops its entries for good, and ticking it again starts with empty
            // boxes. The clearing is needed because totalOfRows adds up every cost shown, without
            // asking whether its row is selected.
            edt17[row]->clear();
            edt18[row]->clear();
            edt17[row]->setEnabled(false);
            edt18[row]->setEnabled(false);
            setFramed(edt17[row], false);
        }
        edt16[row]->clear();
        edt19[row]->clear();
        chk14[row]->setChecked(false);
        edt16[row]->setEnabled(false);
        edt19[row]->setEnabled(false);
        setFramed(edt16[row], false);
        chk14[row]->setEnabled(false);
    }
    // Follows the clearing, so the cost of a row just unselected is no longer in the sum.
    edttotal->setValue(totalOfRows(false));
}

void Tfrm2781::edt17aExit(int row)
{
    // Called only for rows with units, as both boxes are used without a null test. With 12 units
    // at a rate of 5.25 the cost becomes 63.00.
    const std::optional<qint64> units = numberIn(edt17[row]);
    const std::optional<Money> rate = edt18[row]->value();
    // A cost above the largest amount is not shown: leaving the box refuses it.
    std::optional<Money> cost;
    if (units && rate)
        cost = IspEntries::rowCost(*units, *rate);
    edt19[row]->setValue(cost.value_or(Money()));
    edttotal->setValue(totalOfRows(false));
}

Money Tfrm2781::totalOfRows(bool skipMissing) const
{
    Money total;
    for (int n = 1; n <= kRows; ++n) {
        if (skipMissing && !edt19[n])
            continue;
        // A cost that is empty or cannot be read adds nothing, so one faulty row does not keep the
        // others from being summed.
        if (const std::optional<Money> cost = edt19[n]->value())
            total += *cost;
    }
    return total;
}

void Tfrm2781::edt19aExit() { edttotal->setValue(totalOfRows(false)); }

void Tfrm2781::edt19aChange()
{
    // While the rows are being set up or a sum does not fit, the total stays as it was.
    try {
        // This runs inside a textChanged signal connected without a guard. Qt does not support
        // exceptions that leave a slot, so a failing sum has to be caught here.
        edttotal->setValue(totalOfRows(true));
    } catch (const std::exception&) {
    }
}

void Tfrm2781::edttotalChange()
{
    // Without a limit there is nothing to compare with, and the warning stays as it is.
    if (edtACL->text().trimmed().isEmpty())
        return;
    const std::optional<bool> shown = ServiceRows::limitWarning(edtACL->value(), edttotal->value().value_or(Money()));
    // No answer from limitWarning means that the warning keeps its present state, which is why the
    // result is tested before it is used.
    if (shown)
        WarnLab->setVisible(*shown);
}

void Tfrm2781::setCost()
{
    // The limit depends on the RUG group, so without one the box is emptied and no figure from an
    // earlier choice remains.
    if (edt13->text().trimmed().isEmpty()) {
        edtACL->clear();
        return;
    }
    CostLimitTable::Ventilator ventilator = CostLimitTable::Ventilator::None;
    // At most one of the two boxes is ticked, as exclusive sees to that. With neither, the limit
    // without a ventilator is looked up.
    if (chkVent_a->isChecked())
        ventilator = CostLimitTable::Ventilator::Hours24;
    else if (chkVent_b->isChecked())
        ventilator = CostLimitTable::Ventilator::Hours6To23;
    if (const std::optional<Money> limit = CostLimitTable::limit(edt13->text(), ventilator))
        edtACL->setValue(limit);
    // A total equal to the limit gives no warning: 50000.00 against 50000.00 hides it, 50000.01
    // shows it. An empty limit counts as zero here, so a total above zero would show it.
    WarnLab->setVisible(edtACL->value().value_or(Money()) < edttotal->value().value_or(Money()));
}
