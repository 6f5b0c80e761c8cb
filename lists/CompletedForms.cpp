#include "lists/CompletedForms.h"

#include "assessment/AssessmentOpening.h"
#include "assessment/AssessmentRecords.h"
#include "lists/AssessmentSend.h"
#include "platform/session/Session.h"
#include "platform/settings/Settings.h"
#include "platform/system/LocaleFormats.h"
#include "platform/system/SystemFacts.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorGuard.h"
#include "server/AgencyConnection.h"
#include "server/MNLOC.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>

#include <stdexcept>

namespace {
enum Column { LastName, FirstName, AssessmentDate, Medicaid };
constexpr int kFormIdRole = Qt::UserRole + 1;

QString shownDate(const QVariant& stored)
{
    const QDate date = QDate::fromString(stored.toString(), Qt::ISODate);
    return date.isValid() ? LocaleFormats().shortDate(date) : QString();
}
}  // namespace

Tfrmcompletedforms::Tfrmcompletedforms(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmcompletedforms"));
    setWindowTitle(QStringLiteral("Locked Forms"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(426, 437);

    Label1 = new QLabel(QStringLiteral("LOCKED FORMS"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setPixelSize(18);
    heading.setBold(true);
    Label1->setFont(heading);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, 10, 426, 28);

    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("LASTNAME"), QStringLiteral("FIRSTNAME"), QStringLiteral("Assessment Date"),
                                        QStringLiteral("Medicaid Number")});
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setGeometry(12, 48, 402, 334);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    // Bold titles in Tahoma's widths (Arial's, where Tahoma stands in as the wider DejaVu Sans).
    DBGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView { font-family: \"Liberation Sans\", \"Arial\"; font-weight: bold; }"));
    m_model->horizontalHeaderItem(AssessmentDate)->setTextAlignment(Qt::AlignCenter);
    btnUnlock = new QPushButton(QStringLiteral("Unlock"), this);
    btnOpen = new QPushButton(QStringLiteral("Open"), this);
    btnSend = new QPushButton(QStringLiteral("Send"), this);
    btnExit = new QPushButton(QStringLiteral("Exit"), this);
    const QList<QPushButton*> buttons {btnUnlock, btnOpen, btnSend, btnExit};
    const QStringList names {QStringLiteral("btnUnlock"), QStringLiteral("btnOpen"), QStringLiteral("btnSend"), QStringLiteral("btnExit")};
    for (int i = 0; i < buttons.size(); ++i) {
        buttons.at(i)->setObjectName(names.at(i));
        buttons.at(i)->setGeometry(18 + i * 100, 394, 90, 30);
    }

    connect(btnOpen, &QPushButton::clicked, this, guard(this, [this] { btnOpenClick(); }));
    connect(btnUnlock, &QPushButton::clicked, this, guard(this, [this] { btnUnlockClick(); }));
    connect(btnSend, &QPushButton::clicked, this, guard(this, [this] { btnSendClick(); }));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            guarded([this] { btnOpenClick(); }, this);
    });

    // Creating the window connects; a server that cannot be reached keeps it closed.
    Session& session = Session::current();
    DATASNAPCONNECTION = std::make_unique<AgencyConnection>(session.settings());
    try {
        DATASNAPCONNECTION->connect();
    } catch (const std::exception& error) {
        throw std::runtime_error(
            QStringLiteral("The Locked Forms cannot be opened: the agency's server cannot be reached.\n%1").arg(QString::fromUtf8(error.what()))
                .toStdString());
    }
    HTTPRIO1 = std::make_shared<MNLOCSoapClient>(session.settings().agencyWebService());
}

Tfrmcompletedforms::~Tfrmcompletedforms()
{
    if (DATASNAPCONNECTION)
        DATASNAPCONNECTION->disconnect();
}

void Tfrmcompletedforms::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] { FormShow(); }, this);
}

void Tfrmcompletedforms::reject()
{
    if (!m_sending)
        QDialog::reject();
}

void Tfrmcompletedforms::closeEvent(QCloseEvent* event)
{
    if (m_sending) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Tfrmcompletedforms::FormShow()
{
    fitColumns();
    requery();
    DBGrid1->setFocus();
}

void Tfrmcompletedforms::requery()
{
    const qint64 current = currentFormId();
    m_model->removeRows(0, m_model->rowCount());
    const QList<QSqlRecord> rows = AssessmentRecords::of(Session::current())
                                       .list(RecordStatus::Locked, {QStringLiteral("A0500C"), QStringLiteral("A0500A"),
                                                                    QStringLiteral("Z0500B"), QStringLiteral("A0700")});
    int currentRow = 0;
    for (const QSqlRecord& r : rows) {
        QList<QStandardItem*> row {new QStandardItem(r.value(1).toString()), new QStandardItem(r.value(2).toString()),
                                   new QStandardItem(shownDate(r.value(3))), new QStandardItem(r.value(4).toString())};
        const qint64 formId = r.value(0).toLongLong();
        row.first()->setData(formId, kFormIdRole);
        if (formId == current)
            currentRow = m_model->rowCount();
        m_model->appendRow(row);
    }
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(currentRow, 0));
    // Nothing to act on in an empty list.
    const bool any = m_model->rowCount() > 0;
    btnUnlock->setEnabled(any);
    btnOpen->setEnabled(any);
    btnSend->setEnabled(any);
}

void Tfrmcompletedforms::fitColumns()
{
    // The form's widths, where this font lets every title show whole: a title
    // that needs more takes it from the columns wider than their own titles.
    const int formWidths[] = {80, 80, 105, 100};
    QHeaderView* header = DBGrid1->horizontalHeader();
    int widths[4];
    int total = 0;
    for (int c = 0; c < 4; ++c) {
        widths[c] = qMax(formWidths[c], header->sectionSizeHint(c));
        total += widths[c];
    }
    int excess = total - DBGrid1->viewport()->width();
    for (int c = 0; c < 4 && excess > 0; ++c) {
        const int spare = qMin(excess, widths[c] - header->sectionSizeHint(c));
        if (spare > 0) {
            widths[c] -= spare;
            excess -= spare;
        }
    }
    for (int c = 0; c < 4; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
}

qint64 Tfrmcompletedforms::currentFormId() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return 0;
    return m_model->index(current.row(), 0).data(kFormIdRole).toLongLong();
}

int Tfrmcompletedforms::rowCount() const { return m_model->rowCount(); }

void Tfrmcompletedforms::btnOpenClick()
{
    const qint64 formId = currentFormId();
    if (formId == 0)
        return;
    incomplete = true;
    const auto reset = qScopeGuard([this] { incomplete = false; });
    AssessmentOpening::open({OpenMode::Locked, formId}, this);
}

void Tfrmcompletedforms::btnUnlockClick()
{
    const qint64 formId = currentFormId();
    if (formId == 0)
        return;
    if (Dialogs::ask(Dialogs::Kind::Confirmation, QStringLiteral("Confirmation"), {Dialogs::Button::Yes, Dialogs::Button::No}, this)
        != Dialogs::Button::Yes)
        return;
    AssessmentRecords::of(Session::current()).setStatus(formId, RecordStatus::Pending);
    requery();
}

void Tfrmcompletedforms::btnSendClick()
{
    const qint64 formId = currentFormId();
    if (formId == 0)
        return;
    Session& session = Session::current();
    SplashProcess splash(session.system().splashProgramPath());
    AssessmentSend send(session, *DATASNAPCONNECTION, HTTPRIO1, splash, this);
    {
        // No second press, and no closing, while the send waits for the servers.
        setEnabled(false);
        m_sending = true;
        const auto enable = qScopeGuard([this] {
            m_sending = false;
            setEnabled(true);
        });
        try {
            send.run(formId);
        } catch (...) {
            client = send.client();
            // The error box follows; the list shows what the failed send left.
            guarded([this] { requery(); }, this);
            throw;
        }
    }
    client = send.client();
    requery();
}
