/*
 * Lists the pending assessments in a dialog and opens or deletes the chosen one. The constructor
 * only builds the controls; the rows are read at the first show through FormShow() and requery(),
 * which also refreshes the list after a deletion. Both actions take their key from
 * currentFormId(). The window closes itself once an assessment has been opened or the last row
 * deleted.
 */
#include "lists/frmincompletedforms.h"

#include "assessment/AssessmentOpening.h"
#include "assessment/AssessmentRecords.h"
#include "lists/AssessmentListGrid.h"
#include "platform/session/Session.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/ListKeys.h"
#include "platform/ui/WindowPlacement.h"

#include <QPushButton>

TIncompletedForms::TIncompletedForms(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("IncompletedForms"));
    setWindowTitle(QStringLiteral("Pending Forms"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(424, 443);

    Label1 = AssessmentListGrid::heading(QStringLiteral("PENDING FORMS"), this);
    DBGrid1 = new AssessmentListGrid(QStringLiteral("A2300"), this);
    DBGrid1->setGeometry(12, 48, 400, 340);

    Button3 = new QPushButton(QStringLiteral("Delete"), this);
    Button1 = new QPushButton(QStringLiteral("Open"), this);
    Button2 = new QPushButton(QStringLiteral("Exit"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3->setGeometry(60, 400, 90, 30);
    Button1->setGeometry(167, 400, 90, 30);
    Button2->setGeometry(274, 400, 90, 30);
    scrollWhenScreenIsSmaller(this, {Button3, Button1, Button2});
    // Return opens the chosen row (the grid passes it on), also after the
    // focus was on another button; it never deletes.
    Button1->setDefault(true);
    ListKeys::neverByReturn({Button3});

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
    // A show event comes again when the window is restored or shown anew; the flag keeps that from
    // reloading the rows and moving the focus.
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] { FormShow(); }, this);
}

void TIncompletedForms::FormShow()
{
    DBGrid1->fitColumns();
    requery();
    DBGrid1->setFocus();
}

void TIncompletedForms::requery()
{
    // The grid names the columns it needs, so the query and the display stay matched.
    DBGrid1->fill(AssessmentRecords::of(Session::current()).list(RecordStatus::Pending, DBGrid1->columns()));
}

qint64 TIncompletedForms::currentFormId() const { return DBGrid1->currentFormId(); }

int TIncompletedForms::rowCount() const { return DBGrid1->rowCount(); }

void TIncompletedForms::Button1Click()
{
    const qint64 formId = currentFormId();
    // 0 means an empty grid, so Return or a click does nothing.
    if (formId == 0)
        return;
    AssessmentOpening::open({OpenMode::Pending, formId}, this);
    // Reached only if open() did not throw; on failure the list stays up with its row for another
    // try.
    close();
}

void TIncompletedForms::Button3Click()
{
    const qint64 formId = currentFormId();
    if (formId == 0)
        return;
    const QString question = QStringLiteral("Are you sure you want to delete this assessment.") + QLatin1Char('\n')
        + QStringLiteral("Deleting an assessment is an unrecoverable process.");
    // No is the default, and any answer but Yes leaves the row alone. The key was read before the
    // question, so the row asked about is the one deleted.
    if (Dialogs::askBeforeDestroying(Dialogs::Kind::Information, question, {Dialogs::Button::Yes, Dialogs::Button::No}, Dialogs::Button::No, this)
        != Dialogs::Button::Yes)
        return;

    AssessmentRecords::of(Session::current()).deleteWithAudit(formId, AuditTrail::Action::Deleted);
    requery();
    DBGrid1->setFocus();
    // Without rows there is nothing left to open or delete.
    if (DBGrid1->rowCount() == 0)
        close();
}
