#include "assessment/formICD10Lookup.h"

#include "platform/controls/DBGrid.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ErrorGuard.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

enum GridColumn { CodeColumn, BillableColumn, DescriptionColumn };

// The billable flag as a check box that shows a cross when set.
class CrossCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background(option);
        initStyleOption(&background, index);
        background.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

        const int side = qMin(13, qMin(option.rect.width(), option.rect.height()) - 4);
        const QRect box(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side, side);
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

    m_source = new DataSource(&m_search->rows(), this);
    grICD10 = new DBGrid(this);
    grICD10->setObjectName(QStringLiteral("grICD10"));
    grICD10->setGeometry(10, 42, 550, 370);
    grICD10->setDataSource(m_source);
    grICD10->setColumns({{QStringLiteral("ICD10_FORM_CODE"), QStringLiteral("ICD-10"), 57},
                         {QStringLiteral("ICD10CODE_FLAG"), QStringLiteral("Billable"), 42},
                         {QStringLiteral("ICD10_TEXT"), QStringLiteral("Description")}});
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
    okBitBtn->setDefault(true);
    cancelBitBtn = new QPushButton(QStringLiteral("Cancel"), this);
    cancelBitBtn->setObjectName(QStringLiteral("cancelBitBtn"));
    cancelBitBtn->setGeometry(476, 422, 84, 28);

    connect(txtSearch, &QLineEdit::textChanged, this, guard(this, [this] { txtSearchChange(); }));
    connect(okBitBtn, &QPushButton::clicked, this, guard(this, [this] { okBitBtnClick(); }));
    connect(grICD10, &DBGrid::rowDoubleClicked, this, [this] { okBitBtn->click(); });
    connect(cancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmICD10Lookup::~TfrmICD10Lookup()
{
    // The grid and its source go before the rows they show.
    delete grICD10;
    delete m_source;
}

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
    grICD10->setColumnWidth(CodeColumn, std::max({57, codeWidth, header->sectionSizeHint(CodeColumn)}));
    grICD10->setColumnWidth(BillableColumn, std::max(42, header->sectionSizeHint(BillableColumn)));
}

void TfrmICD10Lookup::FormShow()
{
    fitNarrowColumns();
    m_search->showAll();
    txtSearch->setFocus();
}

void TfrmICD10Lookup::txtSearchChange()
{
    m_search->setSearchBy(cmbSearchBy->currentIndex() == 1 ? Icd10Search::SearchBy::Name : Icd10Search::SearchBy::Code);
    m_search->search(txtSearch->text());
}

void TfrmICD10Lookup::okBitBtnClick()
{
    const Icd10Choice chosen = m_search->current();
    resultICD10Key = chosen.code;
    resultICD10Desc = chosen.description;
    accept();
}

std::optional<Icd10Choice> TfrmICD10Lookup::choice() const
{
    if (result() != QDialog::Accepted)
        return std::nullopt;
    return Icd10Choice {resultICD10Key, resultICD10Desc};
}
