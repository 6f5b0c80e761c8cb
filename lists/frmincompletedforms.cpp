#include "lists/frmincompletedforms.h"

#include "assessment/AssessmentOpening.h"
#include "assessment/AssessmentRecords.h"
#include "platform/session/Session.h"
#include "platform/system/LocaleFormats.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorGuard.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>

namespace {
enum Column { LastName, FirstName, AssessmentDate, Medicaid };
constexpr int kFormIdRole = Qt::UserRole + 1;

QString shownDate(const QVariant& stored)
{
    const QDate date = QDate::fromString(stored.toString(), Qt::ISODate);
    return date.isValid() ? LocaleFormats().shortDate(date) : QString();
}
}  // namespace

TIncompletedForms::TIncompletedForms(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("IncompletedForms"));
    setWindowTitle(QStringLiteral("Pending Forms"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(424, 443);

    Label1 = new QLabel(QStringLiteral("PENDING FORMS"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setPixelSize(18);
    heading.setBold(true);
    Label1->setFont(heading);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, 10, 424, 28);

    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("LASTNAME"), QStringLiteral("FIRSTNAME"), QStringLiteral("Assessment Date"),
                                        QStringLiteral("Medicaid Number")});
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setGeometry(12, 48, 400, 340);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DBGrid1->horizontalHeader()->setFont(bold);
    m_model->horizontalHeaderItem(AssessmentDate)->setTextAlignment(Qt::AlignCenter);

    Button3 = new QPushButton(QStringLiteral("Delete"), this);
    Button1 = new QPushButton(QStringLiteral("Open"), this);
    Button2 = new QPushButton(QStringLiteral("Exit"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3->setGeometry(60, 400, 90, 30);
    Button1->setGeometry(167, 400, 90, 30);
    Button2->setGeometry(274, 400, 90, 30);

    connect(Button1, &QPushButton::clicked, this, guard(this, [this] { Button1Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard(this, [this] { Button3Click(); }));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            guarded([this] { Button1Click(); }, this);
    });
}

void TIncompletedForms::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The designed widths are the least; titles and four-digit years show whole in this style's fonts.
    fitColumns(DBGrid1, {{80, {}}, {80, {}}, {105, LocaleFormats().shortDate(QDate(2026, 12, 28))}, {100, {}}});
    guarded([this] { FormShow(); }, this);
}

void TIncompletedForms::FormShow()
{
    requery();
    DBGrid1->setFocus();
}

void TIncompletedForms::requery()
{
    m_model->removeRows(0, m_model->rowCount());
    const QList<QSqlRecord> pending = AssessmentRecords::of(Session::current())
                                          .list(RecordStatus::Pending, {QStringLiteral("A0500C"), QStringLiteral("A0500A"),
                                                                        QStringLiteral("A2300"), QStringLiteral("A0700")});
    for (const QSqlRecord& record : pending) {
        QList<QStandardItem*> row {new QStandardItem(record.value(1).toString()), new QStandardItem(record.value(2).toString()),
                                   new QStandardItem(shownDate(record.value(3))), new QStandardItem(record.value(4).toString())};
        row.first()->setData(record.value(0).toLongLong(), kFormIdRole);
        m_model->appendRow(row);
    }
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
}

qint64 TIncompletedForms::currentFormId() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return 0;
    return m_model->index(current.row(), 0).data(kFormIdRole).toLongLong();
}

int TIncompletedForms::rowCount() const { return m_model->rowCount(); }

void TIncompletedForms::Button1Click()
{
    const qint64 formId = currentFormId();
    if (formId == 0)
        return;
    incomplete = true;
    AssessmentOpening::open({OpenMode::Pending, formId}, this);
    incomplete = false;
    close();
}

void TIncompletedForms::Button3Click()
{
    const qint64 formId = currentFormId();
    if (formId == 0)
        return;
    const QString question = QStringLiteral("Are you sure you want to delete this assessment.") + QLatin1Char('\n')
        + QStringLiteral("Deleting an assessment is an unrecoverable process.");
    if (Dialogs::ask(Dialogs::Kind::Information, question, {Dialogs::Button::Yes, Dialogs::Button::No}, this) != Dialogs::Button::Yes)
        return;

    AssessmentRecords::of(Session::current()).deleteWithAudit(formId, AuditTrail::Action::Deleted);
    requery();
    DBGrid1->setFocus();
    if (m_model->rowCount() == 0)
        close();
}
