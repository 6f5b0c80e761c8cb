#include "lists/AssessmentListGrid.h"

#include "platform/system/LocaleFormats.h"
#include "platform/ui/ColumnWidths.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>

namespace {
enum Column { LastName, FirstName, AssessmentDate, Medicaid, ColumnCount };
constexpr int kFormIdRole = Qt::UserRole + 1;
constexpr int kFormWidths[ColumnCount] = {80, 80, 105, 100};

QString shownDate(const QVariant& stored)
{
    const QDate date = QDate::fromString(stored.toString(), Qt::ISODate);
    return date.isValid() ? LocaleFormats().shortDate(date) : QString();
}
}  // namespace

AssessmentListGrid::AssessmentListGrid(const QString& dateColumn, QWidget* parent)
    : QTableView(parent)
    , m_dateColumn(dateColumn)
{
    setObjectName(QStringLiteral("DBGrid1"));
    m_model = new QStandardItemModel(0, ColumnCount, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("LASTNAME"), QStringLiteral("FIRSTNAME"), QStringLiteral("Assessment Date"),
                                        QStringLiteral("Medicaid Number")});
    m_model->horizontalHeaderItem(AssessmentDate)->setTextAlignment(Qt::AlignCenter);
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setDefaultSectionSize(18);
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
    for (int c = 0; c < ColumnCount; ++c)
        setColumnWidth(c, kFormWidths[c]);
}

QStringList AssessmentListGrid::columns() const
{
    return {QStringLiteral("A0500C"), QStringLiteral("A0500A"), m_dateColumn, QStringLiteral("A0700")};
}

void AssessmentListGrid::fill(const QList<QSqlRecord>& rows)
{
    const qint64 current = currentFormId();
    m_model->removeRows(0, m_model->rowCount());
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
        setCurrentIndex(m_model->index(currentRow, 0));
}

qint64 AssessmentListGrid::currentFormId() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return 0;
    return m_model->index(current.row(), 0).data(kFormIdRole).toLongLong();
}

int AssessmentListGrid::rowCount() const { return m_model->rowCount(); }

void AssessmentListGrid::fitColumns()
{
    // The designed widths are the least; titles and four-digit years show whole in this style's fonts.
    ::fitColumns(this, {{kFormWidths[LastName], {}},
                        {kFormWidths[FirstName], {}},
                        {kFormWidths[AssessmentDate], LocaleFormats().shortDate(QDate(2026, 12, 28))},
                        {kFormWidths[Medicaid], {}}});
}

QLabel* AssessmentListGrid::heading(const QString& text, QWidget* window)
{
    auto* label = new QLabel(text, window);
    label->setObjectName(QStringLiteral("Label1"));
    QFont font = label->font();
    font.setPixelSize(18);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, 10, window->width(), 28);
    return label;
}
