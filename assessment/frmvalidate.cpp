/*
 * Asks the window's RequiredItems for what is still missing and shows the answer in a modal
 * dialog. run() fills and sizes the dialog before exec(), then turns two flags, all found and
 * cancelled, into Lock or KeepPending; the locking itself is left to the caller. With items
 * missing, OK or a double click takes the assessment window to the chosen item and closes the
 * dialog. Both buttons and the title bar end in closeEvent(), which ends the modal loop.
 */
#include "assessment/frmvalidate.h"

#include "assessment/frmloc30.h"
#include "assessment/validation/RequiredItems.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

namespace {

const QString kMissingTitle = QStringLiteral("  THE FOLLOWING ITEMS ARE REQUIRED.  ");
const QString kMissingHint = QStringLiteral("CLICK OK TO RETURN TO THAT ITEM");
const QString kSelect = QStringLiteral("SELECT AN ITEM BELOW");
const QString kAllFoundTitle = QStringLiteral("         ALL REQUIRED FIELDS FOUND.");
const QString kAllFoundHint = QStringLiteral("                  CLICK OK TO LOCK.");

// Only the top left corner of place lasts, because adjustSize() replaces its width and height.
QLabel* label(QWidget* parent, const QString& text, const QRect& place)
{
    auto* l = new QLabel(text, parent);
    l->setFont(LayoutBuilder::fontFor(LayoutFont {QStringLiteral("Tahoma"), 19, true}));
    l->setGeometry(place);
    l->adjustSize();  // labels size themselves to their text
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QPoint& place)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(QRect(place, QSize(179, 40)));
    // Enter presses the focused button, as in every dialog; elsewhere it presses OK.
    b->setAutoDefault(true);
    return b;
}

}  // namespace

TVAL::TVAL(TFormLOC30& window)
    : QDialog(&window)
    , m_window(window)
{
    VAL = this;
    setObjectName(QStringLiteral("VAL"));
    setWindowTitle(QStringLiteral("VALIDATION"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(LayoutBuilder::fontFor(LayoutFont {QStringLiteral("Tahoma"), 11, false}));
    resize(419, 402);

    Label1 = label(this, kMissingTitle, QRect(0, 0, 419, 23));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = label(this, kMissingHint + QStringLiteral("  "), QRect(27, 56, 372, 23));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4 = label(this, kSelect, QRect(84, 27, 239, 23));
    Label4->setObjectName(QStringLiteral("Label4"));

    VALID = new QPlainTextEdit(this);
    VALID->setObjectName(QStringLiteral("VALID"));
    VALID->setGeometry(72, 85, 306, 263);
    VALID->setReadOnly(true);
    // setReadOnly() resets the interaction flags, so keyboard selection has to be granted after
    // it.
    VALID->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    VALID->hide();
    // Mouse events of a scrolling editor arrive at its viewport, not at the editor itself.
    VALID->viewport()->installEventFilter(this);

    OK = button(this, QStringLiteral("OK"), QStringLiteral("OK"), QPoint(0, 362));
    cancel = button(this, QStringLiteral("cancel"), QStringLiteral("CANCEL"), QPoint(228, 362));
    cancel->hide();
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, [this] { guarded([this] { OKClick(); }, this); });
    connect(cancel, &QPushButton::clicked, this, [this] { guarded([this] { cancelClick(); }, this); });
}

TVAL::~TVAL() = default;

ValidationOutcome TVAL::run()
{
    FormShow();
    // Needs the final size, which FormShow() has just fixed.
    scrollWhenScreenIsSmaller(this, {OK, cancel});
    exec();
    // The return value of exec() is of no use here, since closeEvent() ends with Rejected on every
    // path.
    return m_allFound && !m_cancelled ? ValidationOutcome::Lock : ValidationOutcome::KeepPending;
}

void TVAL::FormShow()
{
    m_allFound = false;
    const QStringList missing = m_window.requiredItems().check();
    if (missing.isEmpty())
        showAllFound();
    else
        showMissing(missing);
    fitToVisibleControls();
}

void TVAL::showMissing(const QStringList& lines)
{
    VALID->setPlainText(lines.join(QLatin1Char('\n')));
    VALID->show();
    cancel->hide();
    Label4->show();
    OK->move(125, 365);
    Label2->move(27, 56);
    Label1->setText(kMissingTitle);
    Label2->setText(kMissingHint);
    Label4->setText(kSelect);
    for (QLabel* l : {Label1, Label2, Label4})
        l->adjustSize();
}

// The memo needs no hiding here: the constructor hid it and only showMissing() shows it.
void TVAL::showAllFound()
{
    cancel->show();
    Label4->hide();
    OK->move(0, 80);
    cancel->move(cancel->x(), 80);
    Label2->move(5, 39);
    Label1->setText(kAllFoundTitle);
    Label2->setText(kAllFoundHint);
    for (QLabel* l : {Label1, Label2})
        l->adjustSize();
    m_window.goToPage(0);
    m_allFound = true;
}

void TVAL::fitToVisibleControls()
{
    QRect used;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden() reports an explicit hide(); isVisible() would be false for every child, as
        // run() calls this before the dialog is shown.
        if (!child->isHidden())
            used = used.united(child->geometry());
    }
    // QRect::right() and bottom() are the last pixel inside, hence the + 1: the OK button at y
    // 365, 40 high, has bottom 404 and needs a height of 405.
    setFixedSize(used.right() + 1, used.bottom() + 1);
}

void TVAL::OKClick()
{
    QString code = VALID->textCursor().selectedText();
    // Without a selection the first item of the list is taken. After a complete check the memo is
    // empty, so the code is empty too, and the result of the call is ignored.
    if (code.isEmpty())
        code = VALID->document()->firstBlock().text();
    m_window.goToRequiredItem(code);
    close();
}

void TVAL::cancelClick()
{
    m_cancelled = true;
    close();
}

void TVAL::VALIDClick() { SelectMemoLine(VALID); }

void TVAL::VALIDDblClick() { OKClick(); }

void TVAL::SelectMemoLine(QPlainTextEdit* Memo)
{
    QTextCursor cursor = Memo->textCursor();
    const QTextBlock line = cursor.block();
    cursor.setPosition(line.position());
    // A block's length counts its line separator, which must stay out of the code read by
    // OKClick(): "A2300" as first line has length 6, so positions 0 to 5 are selected.
    cursor.setPosition(line.position() + line.length() - 1, QTextCursor::KeepAnchor);
    Memo->setTextCursor(cursor);
}

bool TVAL::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == VALID->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { VALIDDblClick(); }, this);
        // Consumed, so the memo does not start its own word selection.
        return true;
    }
    if (watched == VALID->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The memo places the caret first, then the line is selected around it.
        const bool handled = QDialog::eventFilter(watched, event);
        // The filter runs before the memo handles the release, so the selection is queued until
        // that is done.
        QMetaObject::invokeMethod(this, [this] { guarded([this] { VALIDClick(); }, this); }, Qt::QueuedConnection);
        return handled;
    }
    return QDialog::eventFilter(watched, event);
}

// Escape ends here and does nothing.
void TVAL::reject() {}

void TVAL::closeEvent(QCloseEvent* event)
{
    // Closing by the title bar after "ALL REQUIRED FIELDS FOUND." locks as OK does.
    event->accept();
    // Called directly because the overridden reject() is empty; without it exec() would not
    // return.
    QDialog::done(QDialog::Rejected);
    VAL = nullptr;
}
