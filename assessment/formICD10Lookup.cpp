/*
 * Shows the ICD-10 codes in a grid that a search box filters, and keeps the chosen code and
 * description for the opener. Icd10Search holds the rows and the current row; Icd10ListModel
 * presents them to the grid and reads further pages on demand. Typing runs a new search inside a
 * model reset and then marks the search's current row, while selecting in the grid reports the row
 * back to the search. OK copies that current row into the result fields, which choice() releases
 * only after acceptance.
 */
#include "assessment/formICD10Lookup.h"

#include "platform/data/Connection.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/WindowPlacement.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

namespace {

// These values are the model's column numbers, and the titles in headerData follow the same order.
enum GridColumn { CodeColumn, BillableColumn, DescriptionColumn };

// The billable flag as a check box that shows a cross when set.
class CrossCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background(option);
        // The style draws the cell without its text, so selection colours appear but the "1" or
        // "0" does not.
        initStyleOption(&background, index);
        background.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

        // At most 13 pixels, with 4 left over in the tighter direction: a cell 42 by 18 gives
        // min(13, 14) = 13, one 12 high gives 8.
        const int side = qMin(13, qMin(option.rect.width(), option.rect.height()) - 4);
        const QRect box(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side, side);
        // The view paints its other cells with the same painter, so pen, brush and render hint
        // must be put back.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(option.palette.color(QPalette::Text), 1));
        painter->setBrush(option.palette.color(QPalette::Base));
        painter->drawRect(box);
        if (index.data().toString() == QLatin1String("1")) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(QPen(option.palette.color(QPalette::Text), 2));
            const QRect inner = box.adjusted(3, 3, -2, -2);
            painter->drawLine(inner.topLeft(), inner.bottomRight());
            painter->drawLine(inner.bottomLeft(), inner.topRight());
        }
        painter->restore();
    }
};

}  // namespace

// The rows of the search as the grid shows them: a page is read when the
// grid reaches the end of what was read, and a row's texts are made only
// when the grid draws it.
class Icd10ListModel final : public QAbstractTableModel {
public:
    Icd10ListModel(Icd10Search& search, QObject* parent)
        : QAbstractTableModel(parent)
        , m_search(search)
    {
    }

    // A new search: the rows read anew.
    template <typename Search>
    void reset(Search search)
    {
        // The search replaces its rows between begin and end, when the view asks for none. The
        // guard ends the reset even if the search throws, and takes the row count from whatever
        // the search then holds, so the view is never left in a half-finished reset.
        beginResetModel();
        const auto shown = qScopeGuard([this] {
            m_shown = m_search.rowCount();
            endResetModel();
        });
        search();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_shown; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Rows from m_shown on are refused even if the search already has them, because the view
        // has not been told of them yet.
        if (!index.isValid() || index.row() >= m_shown || role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case CodeColumn: return m_search.code(index.row());
        case BillableColumn: return m_search.billable(index.row()) ? QStringLiteral("1") : QStringLiteral("0");
        default: return m_search.description(index.row());
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > DescriptionColumn)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const char* const titles[] = {"ICD-10", "Billable", "Description"};
        return QString::fromLatin1(titles[section]);
    }
    // The view asks this when it nears the end of its rows, and calls fetchMore if the answer is
    // true.
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && m_search.canReadMore(); }
    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid())
            return;
        guarded([this] {
            // The view learns of the rows a page added once they are read.
            const int added = m_search.readMore();
            // Qt does not allow an empty insertion, whose last row would lie before its first.
            if (added == 0)
                return;
            // Both ends are inclusive: with 100 rows shown and 50 added, rows 100 to 149 are
            // announced.
            beginInsertRows({}, m_shown, m_shown + added - 1);
            m_shown += added;
            endInsertRows();
        });
    }

private:
    Icd10Search& m_search;
    int m_shown = 0;  // the rows the view knows of
};

// The search works on the connection, so the connection must be created first. The header declares
// the members in that order, which also destroys the search before its connection.
TfrmICD10Lookup::TfrmICD10Lookup(const Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_connection(std::make_unique<Connection>(settings, QLatin1String(Settings::kReferenceAlias)))
    , m_search(std::make_unique<Icd10Search>(*m_connection))
{
    setObjectName(QStringLiteral("frmICD10Lookup"));
    setWindowTitle(QStringLiteral("ICD-10-CM Lookup"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(570, 461);

    RzLabel2 = new QLabel(QStringLiteral("Search by:"), this);
    RzLabel2->setObjectName(QStringLiteral("RzLabel2"));
    RzLabel2->setGeometry(10, 13, 60, 17);
    cmbSearchBy = new QComboBox(this);
    cmbSearchBy->setObjectName(QStringLiteral("cmbSearchBy"));
    cmbSearchBy->addItems({QStringLiteral("Code"), QStringLiteral("Name")});
    cmbSearchBy->setGeometry(72, 10, 100, 22);
    RzLabel2->setBuddy(cmbSearchBy);

    RzLabel1 = new QLabel(QStringLiteral("Search for:"), this);
    RzLabel1->setObjectName(QStringLiteral("RzLabel1"));
    RzLabel1->setGeometry(190, 13, 64, 17);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setGeometry(256, 10, 304, 22);
    RzLabel1->setBuddy(txtSearch);

    m_rows = new Icd10ListModel(*m_search, this);
    grICD10 = new QTableView(this);
    grICD10->setObjectName(QStringLiteral("grICD10"));
    grICD10->setGeometry(10, 42, 550, 370);
    grICD10->setModel(m_rows);
    grICD10->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grICD10->setSelectionBehavior(QAbstractItemView::SelectRows);
    grICD10->setSelectionMode(QAbstractItemView::SingleSelection);
    grICD10->verticalHeader()->hide();
    grICD10->setColumnWidth(CodeColumn, 57);
    grICD10->setColumnWidth(BillableColumn, 42);
    // The view does not take ownership of a delegate; the grid as parent frees it.
    grICD10->setItemDelegateForColumn(BillableColumn, new CrossCheckDelegate(grICD10));
    grICD10->horizontalHeader()->setStretchLastSection(true);
    grICD10->verticalHeader()->setDefaultSectionSize(18);
    // The current row stays marked while the focus is in the search box.
    QPalette palette = grICD10->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::HighlightedText));
    grICD10->setPalette(palette);

    okBitBtn = new QPushButton(QStringLiteral("OK"), this);
    okBitBtn->setObjectName(QStringLiteral("okBitBtn"));
    okBitBtn->setGeometry(384, 422, 84, 28);
    // As the default button it is also triggered by Enter in the search box.
    okBitBtn->setDefault(true);
    cancelBitBtn = new QPushButton(QStringLiteral("Cancel"), this);
    cancelBitBtn->setObjectName(QStringLiteral("cancelBitBtn"));
    cancelBitBtn->setGeometry(476, 422, 84, 28);
    scrollWhenScreenIsSmaller(this, {okBitBtn, cancelBitBtn});

    connect(txtSearch, &QLineEdit::textChanged, this, guard(this, [this] { txtSearchChange(); }));
    connect(okBitBtn, &QPushButton::clicked, this, guard(this, [this] { okBitBtnClick(); }));
    // Going through the button gives a double click the same path as OK.
    connect(grICD10, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            okBitBtn->click();
    });
    // The selection model exists only since setModel, so this connection has to come after it.
    // When no row is current the index is invalid and the search receives -1.
    connect(grICD10->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_search->setCurrentRow(current.row()); });
    connect(cancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Child widgets are otherwise deleted by the QObject base destructor, which runs after m_search is
// gone, while the model still holds a reference to it.
TfrmICD10Lookup::~TfrmICD10Lookup()
{
    // The grid and its model go before the rows they show.
    delete grICD10;
    delete m_rows;
}

// Only the first show loads the codes; a later one keeps the rows and the search as they are. The
// loading happens within the show itself, before a modal run starts handling events.
void TfrmICD10Lookup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] { FormShow(); }, this);
}

void TfrmICD10Lookup::fitNarrowColumns()
{
    // Wider than laid out where the style's fonts need room for a title or an eight-character code.
    QHeaderView* header = grICD10->horizontalHeader();
    const int codeWidth = grICD10->fontMetrics().horizontalAdvance(QStringLiteral("S72.001A")) + 12;
    // The widest need wins: if the sample code measures 50 pixels, 50 + 12 = 62 beats the laid-out
    // 57, unless the title asks for more.
    grICD10->setColumnWidth(CodeColumn, std::max({57, codeWidth, header->sectionSizeHint(CodeColumn)}));
    grICD10->setColumnWidth(BillableColumn, std::max(42, header->sectionSizeHint(BillableColumn)));
}

void TfrmICD10Lookup::FormShow()
{
    fitNarrowColumns();
    m_rows->reset([this] { m_search->showAll(); });
    showFirstRow();
    txtSearch->setFocus();
}

void TfrmICD10Lookup::txtSearchChange()
{
    // The combo box is read at each change of the text, and the field must be set before the
    // search that uses it. Index 1 is "Name"; anything else searches by code.
    m_search->setSearchBy(cmbSearchBy->currentIndex() == 1 ? Icd10Search::SearchBy::Name : Icd10Search::SearchBy::Code);
    m_rows->reset([this] { m_search->search(txtSearch->text()); });
    showFirstRow();
}

// Carries the search's current row over to the grid after a reset. A negative row means there is
// nothing to mark, and the grid is left without a current row.
void TfrmICD10Lookup::showFirstRow()
{
    if (m_search->currentRow() < 0)
        return;
    const QModelIndex first = m_rows->index(m_search->currentRow(), 0);
    // This fires currentRowChanged, which hands the same row back to the search, so both sides
    // agree.
    grICD10->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grICD10->scrollTo(first);
}

void TfrmICD10Lookup::okBitBtnClick()
{
    const Icd10Choice chosen = m_search->current();
    // Code and description are taken in one reading of the current row, before accept() ends the
    // modal run and the opener asks for them.
    resultICD10Key = chosen.code;
    resultICD10Desc = chosen.description;
    accept();
}

std::optional<Icd10Choice> TfrmICD10Lookup::choice() const
{
    // The result code decides, not the texts, so a cancelled dialog yields nothing whatever the
    // fields hold.
    if (result() != QDialog::Accepted)
        return std::nullopt;
    return Icd10Choice {resultICD10Key, resultICD10Desc};
}
