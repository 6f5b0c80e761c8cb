/*
 * Narrows a medication down through four linked drop-down lists and hands one chosen text back to
 * the opener. The cascade object holds the choices, and the lists only mirror it: a pick or a
 * closing list is passed to the cascade, then the lists below that step are refilled from it.
 * Nothing is listed until the first show, which opens the cascade. A Select button stores its
 * step's text and accepts the dialog, after which pick() returns it. The opener has to set
 * FormSender beforehand, or the Select buttons do nothing.
 */
#include "assessment/formMeds.h"

#include "platform/data/Connection.h"
#include "platform/data/ReferenceSchema.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Indexed by step number, so the order has to match MedicationCascade::Step, as do the name arrays
// in the constructor.
const char* const kCaptions[MedicationCascade::kSteps] = {
    "Select Medication Name",
    "Select Routed Form",
    "Select Routed Dosage Form",
    "Select Detailed Routed Dosage Form",
};

// Text written upwards along the left edge.
class VerticalLabel : public QWidget {
public:
    VerticalLabel(const QString& text, QWidget* parent)
        : QWidget(parent)
        , m_text(text)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        // With the origin at the bottom left and a quarter turn back, x runs up the widget and y
        // runs to the right. That is why the text rectangle below takes height() as its width: 210
        // by 22 for the credit strip.
        painter.translate(0, height());
        painter.rotate(-90);
        const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, height() - 4);
        painter.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, shown);
    }

private:
    QString m_text;
};

}  // namespace

MedicationLookupBox::MedicationLookupBox(QWidget* parent)
    : QComboBox(parent)
{
    // setRows casts model() to this type without a check, so the box must keep a
    // QStandardItemModel.
    setModel(new QStandardItemModel(this));
}

void MedicationLookupBox::setRows(const QStringList& texts, const QStringList& secondColumn)
{
    auto* rows = static_cast<QStandardItemModel*>(model());
    // Refilling moves the current index about; blocked signals keep listeners from taking that for
    // a choice.
    const QSignalBlocker quiet(this);
    rows->clear();
    const bool twoColumns = !secondColumn.isEmpty();
    rows->setColumnCount(twoColumns ? 2 : 1);
    for (int i = 0; i < texts.size(); ++i) {
        QList<QStandardItem*> row {new QStandardItem(texts.at(i))};
        // A second column shorter than the texts is padded, since value(i) gives an empty string
        // past the end.
        if (twoColumns)
            row.append(new QStandardItem(secondColumn.value(i)));
        rows->appendRow(row);
    }
    // The table view is made once, the first time a second column arrives, and stays even if later
    // rows have one column.
    if (twoColumns && !qobject_cast<QTableView*>(view())) {
        auto* table = new QTableView(this);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setShowGrid(false);
        table->horizontalHeader()->setStretchLastSection(true);
        setView(table);
    }
    if (auto* table = qobject_cast<QTableView*>(view()))
        table->setColumnWidth(0, width() - 60);
    // Qt selects the first entry when rows go into an empty combo box, so the selection is cleared
    // last.
    setCurrentIndex(-1);
}

// A text that is not in the list also ends as no entry, because findText then returns -1.
void MedicationLookupBox::showChoice(const QString& text)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(text.isEmpty() ? -1 : findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void MedicationLookupBox::hidePopup()
{
    // Qt also calls this when the box hides; only a list that was open closes up.
    const bool wasOpen = view() && view()->isVisible();
    // The base call hides the list, so visibility has to be read before it.
    QComboBox::hidePopup();
    if (wasOpen)
        Q_EMIT closedUp();
}

// The cascade works on the connection, so m_connection is declared and built first and destroyed
// last.
TfrmMeds::TfrmMeds(const Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_connection(std::make_unique<Connection>(settings, QLatin1String(Settings::kReferenceAlias)))
    , m_cascade(std::make_unique<MedicationCascade>(*m_connection))
{
    setObjectName(QStringLiteral("frmMeds"));
    setWindowTitle(QStringLiteral("Medications"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(407, 254);

    // The credit the delivered medication data asks for, as the importer stored it.
    const QString credit = ReferenceSchema::info(*m_connection, QLatin1String(ReferenceSchema::kMedicationCredit));
    auto* vendor = new VerticalLabel(credit, this);
    vendor->setObjectName(QStringLiteral("lblCredit"));
    // The strip shortens a credit that does not fit; the tooltip keeps it whole.
    vendor->setToolTip(credit);
    vendor->setGeometry(0, 0, 22, 210);

    const char* lookupNames[] = {"luMedName", "luRoutedMed", "luRoutedDF", "luMedID"};
    const char* buttonNames[] = {"btnMedName", "btnRoutedMed", "btnRoutedDF", "btnMedID"};
    for (int i = 0; i < MedicationCascade::kSteps; ++i) {
        // Rows start at 6, 57, 108 and 159, so the last list ends at 202, above the toolbar at
        // 214.
        const int top = 6 + i * 51;
        auto* caption = new QLabel(QLatin1String(kCaptions[i]), this);
        caption->setGeometry(30, top, 290, 17);
        m_lookups[i] = new MedicationLookupBox(this);
        m_lookups[i]->setObjectName(QLatin1String(lookupNames[i]));
        m_lookups[i]->setGeometry(30, top + 19, 290, 24);
        caption->setBuddy(m_lookups[i]);
        m_buttons[i] = new QPushButton(QStringLiteral("Select"), this);
        m_buttons[i]->setObjectName(QLatin1String(buttonNames[i]));
        m_buttons[i]->setGeometry(328, top + 18, 70, 26);

        const auto step = Step(i);
        // Qt sends activated for the user's picks only, so refilling the lists from code does not
        // come back here.
        connect(m_lookups[i], &QComboBox::activated, this, [this, step](int row) { guarded([&] { lookupChosen(step, row); }, this); });
        // The lowest step's list has nothing below it to clear.
        if (step != Step::MedID)
            connect(m_lookups[i], &MedicationLookupBox::closedUp, this, guard(this, [this, step] { lookupCloseUp(step); }));
        QPushButton* button = m_buttons[i];
        connect(button, &QPushButton::clicked, this, guard(this, [this, button] { btnSelectClick(button); }));
    }
    luMedName = m_lookups[0];
    luRoutedMed = m_lookups[1];
    luRoutedDF = m_lookups[2];
    luMedID = m_lookups[3];
    btnMedName = m_buttons[0];
    btnRoutedMed = m_buttons[1];
    btnRoutedDF = m_buttons[2];
    btnMedID = m_buttons[3];

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("RzToolbar1"));
    toolbar->setGeometry(0, 214, 407, 40);
    BtnExit = new QPushButton(QStringLiteral("Exit"), toolbar);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    BtnExit->setGeometry(328, 7, 70, 26);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    scrollWhenScreenIsSmaller(this, {toolbar});
}

TfrmMeds::~TfrmMeds()
{
    // The lists close as the window goes; the steps they would refresh are gone by then.
    for (MedicationLookupBox* box : m_lookups)
        box->disconnect(this);
}

void TfrmMeds::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before FormShow runs, so opening and centring happen once, even if FormShow fails.
    m_shown = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    guarded([this] { FormShow(); }, this);
}

void TfrmMeds::FormShow()
{
    m_cascade->open();
    showSteps(0);
    luMedName->setFocus();
}

void TfrmMeds::showSteps(int first)
{
    // A step's own list is never rebuilt here: its drop-down may still be handing over the chosen entry.
    for (int i = first; i < MedicationCascade::kSteps; ++i) {
        const auto step = Step(i);
        // Refilling drops the selection, so showChoice has to follow it.
        m_lookups[i]->setRows(m_cascade->choices(step), step == Step::RoutedMed ? m_cascade->routeIds() : QStringList());
        m_lookups[i]->showChoice(m_cascade->shownText(step));
    }
}

// The cascade takes the choice first, and the box then shows what the cascade holds. After the
// last step showSteps gets kSteps and does nothing.
void TfrmMeds::lookupChosen(Step step, int row)
{
    m_cascade->choose(step, m_lookups[int(step)]->itemText(row));
    m_lookups[int(step)]->showChoice(m_cascade->shownText(step));
    showSteps(int(step) + 1);
}

// Runs for a list closed without a pick too, so the steps below always match the cascade.
void TfrmMeds::lookupCloseUp(Step step)
{
    m_cascade->closeUp(step);
    showSteps(int(step) + 1);
}

QString TfrmMeds::getmedtext(const QObject* sender) const
{
    for (int i = 0; i < MedicationCascade::kSteps; ++i) {
        if (sender == m_buttons[i])
            return m_cascade->shownText(Step(i));
    }
    return {};
}

void TfrmMeds::btnSelectClick(const QObject* sender)
{
    // Other programs that shared this dialog opened it as "Intake",
    // "MedicaidPOC", "cbapoc" or "frmmnloc"; their picks are not taken here.
    if (FormSender != QLatin1String(kAssessmentSender))
        return;
    // An empty text is stored and accepted like any other, so pick() then returns an empty string
    // rather than nothing.
    m_picked = getmedtext(sender);
    accept();
}

std::optional<QString> TfrmMeds::pick() const
{
    if (result() != QDialog::Accepted)
        return std::nullopt;
    return m_picked;
}
