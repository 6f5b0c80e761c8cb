/*
 * Shows the local service plans that are pending or locked in a grid, and lets the user add,
 * import, open, send or delete one. refresh reads the rows into a model, a filter proxy between
 * model and grid narrows them by status, and the grid's current row decides which plan a button
 * works on. Actions that may change plans end in refresh, which puts the current row back by its
 * autoid. New and imported plans take the same path: they are stored first and then opened by
 * their number.
 */
#include "isp/ISPForms.h"

#include "isp/IspSend.h"
#include "isp/ServicePlan.h"
#include "isp/ServicePlanRecord.h"
#include "isp/frm278.h"
#include "isp/frmimport.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/session/Session.h"
#include "platform/system/FormDates.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/WindowPlacement.h"
#include "server/AgencyConnection.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These are the model's column numbers and also the order of the fields in refresh's SELECT, so
// the two must change together. ColumnCount is no column but their number.
enum GridColumn { Status, LastName, FirstName, Medicaid, From, To, AutoId, ColumnCount };
// The plan's number is kept under this role on the first item of each row, where it can be read
// through the filter as well.
constexpr int kAutoIdRole = Qt::UserRole + 1;

QString shownDate(const QVariant& typed) { return typed.isNull() ? QString() : FormDates::text(typed.toDate()); }

// An assessment's number, typed there as text, for an integer column of the plan.
QVariant numberOf(const QString& text, const QString& what)
{
    // Blank text gives a null value, so the column stays empty. Otherwise the text must be a whole
    // number of zero or more: "123456789" is accepted, while "123-45-6789" and "-5" throw.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < 0)
        throw DbError(QStringLiteral("The assessment's %1 \"%2\" is not a number.").arg(what, trimmed));
    return value;
}

}  // namespace

Tispviewer::Tispviewer(QWidget* popupParent)
    : QDialog(popupParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_server(std::make_unique<AgencyConnection>(Session::current().settings()))
{
    // The server connection belongs to the dialog and lasts as long as it does; Button2Click hands
    // it to IspSend.
    m_server->connect();

    setObjectName(QStringLiteral("ispviewer"));
    setWindowTitle(QStringLiteral("ISP Forms"));
    setFixedSize(547, 364);

    Label1 = new QLabel(QStringLiteral("ISP Forms"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setPixelSize(16);
    heading.setBold(true);
    Label1->setFont(heading);
    Label1->setGeometry(12, 8, 300, 26);

    m_model = new QStandardItemModel(0, ColumnCount, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Status"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                                        QStringLiteral("Medicaid#"), QStringLiteral("From"), QStringLiteral("To"),
                                        QStringLiteral("autoid")});
    m_filter = new QSortFilterProxyModel(this);
    m_filter->setSourceModel(m_model);
    // The filter looks at the status text, the only column RadioGroup1Click's patterns are meant
    // for.
    m_filter->setFilterKeyColumn(Status);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_filter);
    DBGrid1->setGeometry(12, 40, 408, 312);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    // The grid's small font, so six columns fit its width.
    QFont small = DBGrid1->font();
    small.setPixelSize(11);
    DBGrid1->setFont(small);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    fitColumns();

    RadioGroup1 = new QGroupBox(QStringLiteral("Filter"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(430, 40, 105, 100);
    auto* radios = new QVBoxLayout(RadioGroup1);
    RadioAll = new QRadioButton(QStringLiteral("All"), RadioGroup1);
    RadioPending = new QRadioButton(QStringLiteral("Pending"), RadioGroup1);
    RadioLocked = new QRadioButton(QStringLiteral("Locked"), RadioGroup1);
    for (QRadioButton* r : {RadioAll, RadioPending, RadioLocked})
        radios->addWidget(r);
    RadioAll->setChecked(true);

    Button1 = new QPushButton(QStringLiteral("New ISP"), this);
    Button4 = new QPushButton(QStringLiteral("Import from\nMNLOC"), this);
    Button2 = new QPushButton(QStringLiteral("Send"), this);
    Button3 = new QPushButton(QStringLiteral("Delete"), this);
    const QList<QPushButton*> buttons {Button1, Button4, Button2, Button3};
    // Paired by index with the list above, so both must keep the same order.
    const char* names[] {"Button1", "Button4", "Button2", "Button3"};
    // The buttons are stacked with gaps of 8 pixels. With Button4 taller for its two lines, the
    // tops come to 152, 192, 244 and 284.
    int top = 152;
    for (int i = 0; i < buttons.size(); ++i) {
        buttons.at(i)->setObjectName(QLatin1String(names[i]));
        const int height = buttons.at(i) == Button4 ? 44 : 32;
        buttons.at(i)->setGeometry(430, top, 105, height);
        top += height + 8;
    }
    scrollWhenScreenIsSmaller(this);

    // clicked comes from the user and not from setChecked, so choosing "All" above did not run the
    // filter. This handler works only on rows already read, whereas the guarded ones below reach
    // the database or open other windows.
    for (QRadioButton* r : {RadioAll, RadioPending, RadioLocked})
        connect(r, &QRadioButton::clicked, this, [this] { RadioGroup1Click(); });
    connect(Button1, &QPushButton::clicked, this, guard(this, [this] { Button1Click(); }));
    connect(Button4, &QPushButton::clicked, this, guard(this, [this] { Button4Click(); }));
    connect(Button2, &QPushButton::clicked, this, guard(this, [this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard(this, [this] { Button3Click(); }));
    connect(DBGrid1, &QTableView::doubleClicked, this, guard(this, [this] { DBGrid1DblClick(); }));
}

Tispviewer::~Tispviewer() = default;

// Runs at every show event, so the list is read anew each time the dialog appears.
void Tispviewer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    guarded([this] { FormShow(); }, this);
}

void Tispviewer::fitColumns()
{
    // Status, Medicaid# and the two dates as wide as their title and widest
    // value; the names share the rest, so all six columns fit the grid, the
    // last ("To") too.
    DBGrid1->ensurePolished();
    QHeaderView* header = DBGrid1->horizontalHeader();
    header->ensurePolished();
    const QFontMetrics text = DBGrid1->fontMetrics();
    // A column needs its widest value plus 8 pixels, or the room its title asks for if that is
    // more.
    const auto fit = [&](const QString& widest, int column) {
        return std::max(text.horizontalAdvance(widest) + 8, header->sectionSizeHint(column));
    };
    const int status = fit(QStringLiteral("Pending"), Status);
    const int medicaid = fit(QStringLiteral("000000000"), Medicaid);
    int date = 0;
    // The width of a date can differ from month to month, so all twelve are measured; the 28th
    // exists in each of them.
    for (int month = 1; month <= 12; ++month) {
        const QString shown = shownDate(QDate(2000, month, 28));
        date = std::max({date, fit(shown, From), fit(shown, To)});
    }
    const int scrollBar = DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DBGrid1);
    // The scroll bar's width is set aside even while none is shown, so the columns still fit once
    // the list grows long enough to need one.
    const int inside = DBGrid1->width() - 2 * DBGrid1->frameWidth() - DBGrid1->verticalHeader()->width() - scrollBar - 1;
    // With 370 pixels inside, 50 for the status, 66 for the number and 62 for each date, 130 are
    // left and each name gets 65. The lower bound of 24 keeps the names visible when little or
    // nothing is left.
    const int names = std::max(24, (inside - status - medicaid - 2 * date) / 2);
    DBGrid1->setColumnWidth(Status, status);
    DBGrid1->setColumnWidth(LastName, names);
    DBGrid1->setColumnWidth(FirstName, names);
    DBGrid1->setColumnWidth(Medicaid, medicaid);
    DBGrid1->setColumnWidth(From, date);
    DBGrid1->setColumnWidth(To, date);
}

void Tispviewer::FormShow()
{
    refresh();
    // The column stays in the model and is only hidden from view.
    DBGrid1->setColumnHidden(AutoId, true);
    fitColumns();  // again, now that the grid's style gives its frame and scroll bar their widths
}

void Tispviewer::refresh()
{
    // Must be read before the rows are removed, because the grid's current row goes with them.
    const qint64 current = currentAutoId();
    m_model->removeRows(0, m_model->rowCount());
    // The status column ignores case, as the list always has.
    Query query(Session::current().localConnection(),
                QStringLiteral("SELECT status, LAST_NAME, FIRST_NAME, MEDICAID, ISP_FROM, ISP_TO, autoid FROM frmH1700 "
                               "WHERE status = ? OR status = ? ORDER BY last_name, first_name"));
    // The two values are bound in the order of the placeholders. A plan with any other status is
    // not listed.
    query.bind(ServicePlanRecord::kPending);
    query.bind(ServicePlanRecord::kLocked);
    query.exec();
    // The definition of ISP_FROM converts both dates from their stored form.
    const auto* from = ServicePlanRecord::find(QStringLiteral("ISP_FROM"));
    while (query.next()) {
        QList<QStandardItem*> row {
            new QStandardItem(query.value(0).toString()),
            new QStandardItem(query.value(1).toString()),
            new QStandardItem(query.value(2).toString()),
            new QStandardItem(query.value(3).toString()),
            new QStandardItem(shownDate(from->fromStorage(query.value(4)))),
            new QStandardItem(shownDate(from->fromStorage(query.value(5)))),
            new QStandardItem(query.value(6).toString()),
        };
        // Stored as a number, so that finding a row again does not depend on the displayed text.
        row.first()->setData(query.value(6).toLongLong(), kAutoIdRole);
        m_model->appendRow(row);
    }
    query.finish();
    // Stays 0, the first row, when the earlier plan was deleted, is filtered out, or when nothing
    // was current.
    int keep = 0;
    for (int r = 0; r < m_filter->rowCount(); ++r) {
        if (m_filter->index(r, 0).data(kAutoIdRole).toLongLong() == current)
            keep = r;
    }
    if (m_filter->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_filter->index(keep, 0));
}

// Gives 0 when no row is current, which the callers take as nothing to do. The grid's row numbers
// are those of the filter, so the number is read through m_filter; with a filter on, the same row
// of m_model can be another plan.
qint64 Tispviewer::currentAutoId() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return 0;
    return m_filter->index(current.row(), 0).data(kAutoIdRole).toLongLong();
}

int Tispviewer::rowCount() const { return m_filter->rowCount(); }

void Tispviewer::RadioGroup1Click()
{
    // The rows read are kept; only what is shown of them changes.
    const auto exactly = [](const QString& status) {
        // The anchors make the whole status match and not a part of it, and the escaping keeps its
        // characters literal. Case is ignored, so "pending" counts as "Pending".
        return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(status) + QLatin1Char('$'),
                                  QRegularExpression::CaseInsensitiveOption);
    };
    if (RadioPending->isChecked())
        m_filter->setFilterRegularExpression(exactly(ServicePlanRecord::kPending));
    else if (RadioLocked->isChecked())
        m_filter->setFilterRegularExpression(exactly(ServicePlanRecord::kLocked));
    else
        m_filter->setFilterRegularExpression(QRegularExpression());
    // When the filter has removed the current row and left none, the first visible one takes its
    // place, so that Send and Delete have a plan to work on.
    if (m_filter->rowCount() > 0 && !DBGrid1->currentIndex().isValid())
        DBGrid1->setCurrentIndex(m_filter->index(0, 0));
}

void Tispviewer::openPlan(qint64 autoid)
{
    auto* form = new Tfrm2781(this);
    // The form learns which plan to show from this member, so it must be set before exec, which
    // returns only when the form is closed.
    form->autoid = QString::number(autoid);
    form->exec();
    refresh();
}

void Tispviewer::addAndOpen(const ServicePlan& plan)
{
    // The plan must be stored before it can be opened, because openPlan takes only its number,
    // which the insert hands back.
    const qint64 autoid = ServicePlanStore::insert(Session::current().localConnection(), plan);
    refresh();
    openPlan(autoid);
}

void Tispviewer::Button1Click()
{
    ServicePlan plan;
    // Without this status the new plan would not appear in the list, since refresh selects by it.
    plan.setValue(QStringLiteral("status"), ServicePlanRecord::kPending);
    addAndOpen(plan);
}

void Tispviewer::DBGrid1DblClick()
{
    const qint64 autoid = currentAutoId();
    if (autoid == 0)
        return;
    openPlan(autoid);
}

void Tispviewer::Button4Click()
{
    TImportMnloc picker(this);
    picker.exec();
    // Leaving the picker without a choice creates no plan.
    if (!picker.result) {
        Dialogs::message(QStringLiteral("No MNLoc selected"), this);
        return;
    }
    ServicePlan plan;
    plan.setValue(QStringLiteral("status"), ServicePlanRecord::kPending);
    // The values are copied into the plan here. If numberOf throws on one of them, addAndOpen is
    // not reached and nothing is stored.
    if (const std::optional<QSqlRecord> chosen = picker.currentRecord()) {
        const auto text = [&chosen](const char* column) { return chosen->value(QLatin1String(column)).toString(); };
        plan.setValue(QStringLiteral("FIRST_NAME"), text("A0500A"));
        plan.setValue(QStringLiteral("LAST_NAME"), text("A0500C"));
        plan.setValue(QStringLiteral("MID_INIT"), text("A0500B"));
        const QString medicaid = text("A0700").trimmed();
        // These two entries are not numbers and numberOf would refuse them; the plan's number is
        // left unset instead.
        if (medicaid != QLatin1String("+") && medicaid != QLatin1String("N"))
            plan.setValue(QStringLiteral("MEDICAID"), numberOf(medicaid, QStringLiteral("Medicaid number")));
        // Only the date part is read: "1950-03-07T00:00:00" gives 7 March 1950. Text that is no
        // such date leaves the birth date empty instead of stopping the import.
        const QDate dob = QDate::fromString(text("A0900").left(10), Qt::ISODate);
        plan.setValue(QStringLiteral("DOB"), dob.isValid() ? QVariant(dob) : QVariant());
        plan.setValue(QStringLiteral("SS"), numberOf(text("A0600A"), QStringLiteral("social security number")));
    }
    addAndOpen(plan);
}

void Tispviewer::Button2Click()
{
    const qint64 autoid = currentAutoId();
    if (autoid == 0)
        return;
    IspSend(Session::current(), *m_server, this).run(autoid);
    // Read again so that the list shows the status the plan has after the run.
    refresh();
}

void Tispviewer::Button3Click()
{
    const qint64 autoid = currentAutoId();
    if (autoid == 0)
        return;
    const QString question = QStringLiteral("Are you sure you want to delete this record?\r\nThis process is irreversable.");
    // Only an explicit Yes deletes; any other answer keeps the record.
    if (Dialogs::ask(Dialogs::Kind::Warning, question, {Dialogs::Button::Yes, Dialogs::Button::No}, this) != Dialogs::Button::Yes)
        return;
    ServicePlanStore::remove(Session::current().localConnection(), autoid);
    // The deleted plan's number is no longer found, so the first visible row becomes current.
    refresh();
}
