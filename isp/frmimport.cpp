/*
 * Lists the rows of the local mnloc30 table whose status contains Pending or Locked, and records
 * whether the user confirmed one. The constructor builds the window and runs the query once. Each
 * record is stored twice in the same order, as display text in m_model and whole in m_records, so
 * a grid row number is also the index of its record. Showing the window clears the answer, the
 * buttons set it and close, and currentRecord() then gives the record behind the current row.
 */
#include "isp/frmimport.h"

#include "platform/data/Query.h"
#include "platform/session/Session.h"
#include "platform/system/FormDates.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/ListKeys.h"
#include "platform/ui/WindowPlacement.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {

struct GridColumn {
    const char* field;
    const char* title;
    bool isDate;
};
// The order counts: FormShow() sets bold titles on the first five entries and widths on the first
// four by position. An entry inserted among them shifts both.
constexpr GridColumn kColumns[] {
    {"A0500C", "LASTNAME", false}, {"A0500A", "FIRSTNAME", false}, {"A2300", "Assesment Date", true},
    {"A0700", "Medicaid", false},  {"status", "Status", false},     {"A0500B", "A0500B", false},
    {"A0600A", "A0600A", false},   {"A0900", "A0900", true},
};

// Dates are stored as ISO text, perhaps with a time behind them. The first ten characters are the
// date, so "2026-03-05T08:30:00" is read as 2026-03-05. Text that is no date becomes an invalid
// QDate.
QString shown(const QVariant& stored, bool isDate)
{
    if (!isDate)
        return stored.toString();
    const QDate date = QDate::fromString(stored.toString().left(10), Qt::ISODate);
    return FormDates::text(date);
}

}  // namespace

TImportMnloc::TImportMnloc(QWidget* popupParent)
    : QDialog(popupParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ImportMnloc"));
    setWindowTitle(QStringLiteral("Import from MNLoc"));
    setFixedSize(442, 393);

    Label1 = new QLabel(QStringLiteral("Select MNLOC Form"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setPixelSize(16);
    heading.setBold(true);
    Label1->setFont(heading);
    Label1->setGeometry(12, 8, 418, 26);

    m_model = new QStandardItemModel(0, int(std::size(kColumns)), this);
    for (int c = 0; c < int(std::size(kColumns)); ++c)
        m_model->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(kColumns[c].title));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setGeometry(12, 40, 418, 300);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1->setGeometry(254, 352, 84, 30);
    Button2->setGeometry(346, 352, 84, 30);
    scrollWhenScreenIsSmaller(this, {Button1, Button2});

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Button1Click();
    });
    // In the grid, only a chosen row answers Return: an empty list makes no empty plan.
    ListKeys::openOnReturn(DBGrid1, [this] { Button1Click(); });

    // The list is read while the window is constructed, not when it is shown, so showing the same
    // window again lists the same rows.
    openQuery();
}

void TImportMnloc::openQuery()
{
    // The wildcards on both sides let a status match with other text or padding around the word,
    // as in "       Locked".
    Query query(Session::current().localConnection(),
                QStringLiteral("SELECT * FROM mnloc30 WHERE status LIKE ? OR status LIKE ? ORDER BY FORMID"));
    query.bind(QStringLiteral("%Pending%"));
    query.bind(QStringLiteral("%Locked%"));
    query.exec();
    while (query.next()) {
        const QSqlRecord record = query.record();
        QList<QStandardItem*> row;
        for (const GridColumn& c : kColumns)
            row.append(new QStandardItem(shown(record.value(QLatin1String(c.field)), c.isDate)));
        // Both lists grow together, once per record. Skipping a row in only one of them would make
        // currentRecord() return a neighbour's record.
        m_model->appendRow(row);
        m_records.append(record);
    }
    query.finish();
    // With the first row current, OK has a record to give even if the user never clicks in the
    // grid.
    if (!m_records.isEmpty())
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
}

void TImportMnloc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TImportMnloc::FormShow()
{
    // Cleared at each showing, so closing the window by its title bar counts as no choice.
    result = false;
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    for (int c = 0; c < 5; ++c)
        m_model->setHeaderData(c, Qt::Horizontal, bold, Qt::FontRole);
    // The first columns' widths, widened where this system's font would cut a bold title.
    const int widths[] {76, 76, 101, 76};
    const QFontMetrics titles(bold);
    for (int c = 0; c < 4; ++c) {
        // The 16 pixels leave room around the title. If the third title measures 90 pixels, 106
        // are needed and replace the designed 101; at 80 pixels, 96 are needed and 101 stays.
        const int needed = titles.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + 16;
        DBGrid1->setColumnWidth(c, qMax(widths[c], needed));
    }
}

// The view's row is used directly as an index into m_records. This holds while the grid shows its
// model unsorted and unfiltered; sorting would need a mapping back to the record.
std::optional<QSqlRecord> TImportMnloc::currentRecord() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid() || current.row() >= m_records.size())
        return std::nullopt;
    return m_records.at(current.row());
}

int TImportMnloc::rowCount() const { return int(m_records.size()); }

void TImportMnloc::Button1Click()
{
    // close() ends a QDialog as rejected, whichever button called it, so this member, which hides
    // QDialog::result(), is what tells OK from Cancel.
    result = true;
    close();
}

void TImportMnloc::Button2Click()
{
    result = false;
    close();
}
