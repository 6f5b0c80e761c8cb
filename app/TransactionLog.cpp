/*
 * Builds a fixed-size dialog around a read-only grid and fills it once, at the first show. The
 * constructor gives the model its headers but no rows; showEvent() then fits the columns and runs
 * FormShow() under guarded(), which appends the rows. The dialog deletes itself on close, so a
 * pointer kept to it must be a guarded one such as TransLog.
 */
#include "app/TransactionLog.h"

#include "app/TransactionLogRows.h"
#include "platform/session/Session.h"
#include "platform/system/LocaleFormats.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/WindowPlacement.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TTransLog::TTransLog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TransLog"));
    setWindowTitle(QStringLiteral("Transaction Log"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(596, 176);

    m_model = new QStandardItemModel(0, TransactionLogRows::columns().size(), this);
    m_model->setHorizontalHeaderLabels(TransactionLogRows::columns());

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setShowGrid(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1);
    scrollWhenScreenIsSmaller(this);
}

void TTransLog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    // Set before loading, so a later show neither appends the rows twice nor repeats a load that
    // failed.
    m_loaded = true;
    // The designed widths are the least; titles, four-digit years and AM/PM times show whole.
    const LocaleFormats formats;
    // One entry for each title in TransactionLogRows::columns(), in the same order. The samples
    // have two digits in every part: 23:58:58 is still 11:58:58 on a 12-hour clock.
    fitColumns(DBGrid1, {{95, {}}, {69, formats.shortDate(QDate(2026, 12, 28))}, {69, formats.longTime(QTime(23, 58, 58))},
                         {70, {}}, {125, {}}, {65, {}}, {65, {}}});
    guarded([this] { FormShow(); }, this);
}

void TTransLog::FormShow()
{
    const auto rows = TransactionLogRows::readNewestFirst(Session::current().localConnection(), LocaleFormats());
    for (const QStringList& values : rows) {
        QList<QStandardItem*> items;
        for (const QString& v : values)
            items.append(new QStandardItem(v));
        // The model takes ownership of the items here.
        m_model->appendRow(items);
    }
    // The narrow row indicator carries no row numbers: they would be cut off.
    m_model->setVerticalHeaderLabels(QStringList(m_model->rowCount(), QString()));
}
