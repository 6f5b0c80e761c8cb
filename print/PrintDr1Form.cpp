/*
 * Shows recorded pages in a Qt dialog with a button bar, a zoom box and a scrolling page image.
 * Clicks, keys and the page box lead to short handlers that call PreviewController, which changes
 * page or zoom and redraws the image held in PreviewModel; showState then copies the result back
 * into the widgets. Two flags steer this: m_syncing mutes the zoom box while code sets it, and
 * m_printing blocks keys and closing while a print job runs. The window keeps references to the
 * print object and the model, so both must outlive it.
 */
#include "print/PrintDr1Form.h"

#include "platform/ui/BusyCursor.h"
#include "platform/ui/ErrorGuard.h"
#include "print/PrintDr1.h"
#include "print/PrintDrv.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The page image "DisplayPage", drawn pixel for pixel (device-pixel ratio 1).
class TPreviewForm::PageImage final : public QWidget {
public:
    PageImage(PreviewModel& model, QWidget* parent)
        : QWidget(parent)
        , m_model(model)
    {
        setObjectName(QStringLiteral("DisplayPage"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QImage& image = m_model.page.image();
        const qreal ratio = devicePixelRatioF();
        if (qFuzzyCompare(ratio, 1.0)) {
            p.drawImage(0, 0, image);
        } else {
            // The ratio is set on a copy so that the model's image keeps its own. At ratio 1.5 an
            // image 900 pixels wide covers 600 logical units, which are again 900 device pixels.
            QImage copy = image;
            copy.setDevicePixelRatio(ratio);
            p.drawImage(0, 0, copy);
        }
    }

private:
    PreviewModel& m_model;
};

// Builds the widgets and connects them, but draws no page; that waits for FormShow.
TPreviewForm::TPreviewForm(TMWPrintObject& printObject, PreviewModel& model, QWidget* parent)
    : QDialog(parent)
    , m_printObject(printObject)
    , m_model(model)
    , m_controller(printObject, model)
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(model.texts.caption);
    setMinimumWidth(480);
    QFont bold = font();
    bold.setPointSize(8);
    bold.setBold(true);
    setFont(bold);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(28);
    CloseBtn = new QPushButton(model.texts.closeCaption, Panel2);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setToolTip(model.texts.closeHint);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in
    // another control could then click one.
    CloseBtn->setAutoDefault(false);
    PrintBtn = new QPushButton(model.texts.printCaption, Panel2);
    PrintBtn->setObjectName(QStringLiteral("PrintBtn"));
    PrintBtn->setToolTip(model.texts.printHint);
    PrintBtn->setAutoDefault(false);
    ZoomLabel = new QLabel(model.texts.zoomLabel, Panel2);
    ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    ZoomLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ZoomFactor = new QComboBox(Panel2);
    ZoomFactor->setObjectName(QStringLiteral("ZoomFactor"));
    ZoomFactor->addItems(PreviewController::zoomItems());
    const auto pageButton = [&](const char* name, Qt::ArrowType arrow, const QString& hint) {
        auto* b = new QToolButton(Panel2);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(arrow);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        return b;
    };
    FirstPage = pageButton("FirstPage", Qt::UpArrow, model.texts.firstPageHint);
    PrevPage = pageButton("PrevPage", Qt::LeftArrow, model.texts.previousPageHint);
    PgNumb = new QLineEdit(QStringLiteral("1"), Panel2);
    PgNumb->setObjectName(QStringLiteral("PgNumb"));
    PgNumb->setFixedWidth(35);
    NextPage = pageButton("NextPage", Qt::RightArrow, model.texts.nextPageHint);
    LastPage = pageButton("LastPage", Qt::DownArrow, model.texts.lastPageHint);

    auto* bar = new QHBoxLayout(Panel2);
    bar->setContentsMargins(4, 1, 4, 1);
    bar->addWidget(CloseBtn);
    bar->addWidget(PrintBtn);
    bar->addSpacing(12);
    bar->addWidget(ZoomLabel);
    bar->addWidget(ZoomFactor);
    bar->addSpacing(12);
    bar->addWidget(FirstPage);
    bar->addWidget(PrevPage);
    bar->addWidget(PgNumb);
    bar->addWidget(NextPage);
    bar->addWidget(LastPage);
    bar->addStretch();

    PreviewPane = new QScrollArea(this);
    PreviewPane->setObjectName(QStringLiteral("PreviewPane"));
    PreviewPane->setWidgetResizable(false);
    PreviewPane->setBackgroundRole(QPalette::Dark);
    m_holder = new QWidget;
    m_holder->setObjectName(QStringLiteral("PageHolder"));
    DisplayPage = new PageImage(model, m_holder);
    DisplayPage->setGeometry(10, 10, 10, 10);
    // The scroll area takes ownership of the holder, which was created without a parent for this
    // reason.
    PreviewPane->setWidget(m_holder);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel2);
    layout->addWidget(PreviewPane, 1);

    connect(CloseBtn, &QPushButton::clicked, this, guard(this, [this] { QDialog::reject(); }));
    connect(PrintBtn, &QPushButton::clicked, this, guard(this, [this] { PrintBtnClick(); }));
    // Connected after addItems, because filling the box already changes its index and would start
    // a redraw.
    connect(ZoomFactor, &QComboBox::currentIndexChanged, this, guard(this, [this] {
        if (!m_syncing)
            ZoomFactorChange();
    }));
    connect(FirstPage, &QToolButton::clicked, this, guard(this, [this] { FirstPageClick(); }));
    connect(PrevPage, &QToolButton::clicked, this, guard(this, [this] { PrevPageClick(); }));
    connect(NextPage, &QToolButton::clicked, this, guard(this, [this] { NextPageClick(); }));
    connect(LastPage, &QToolButton::clicked, this, guard(this, [this] { LastPageClick(); }));

    // The window sees the keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

TPreviewForm::~TPreviewForm() = default;

void TPreviewForm::showModal(Percentages startZoom)
{
    // The first page has to be prepared here, since exec returns only when the dialog has been
    // closed.
    guarded([&] { FormShow(startZoom); }, this);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TPreviewForm::close()
{
    // Goes through done and not through the reject override, which does nothing while a job is
    // printing.
    QDialog::done(QDialog::Rejected);
    hide();
}

void TPreviewForm::disablePrintButton()
{
    // This lasts beyond a print job: PrintBtnClick enables the panel again, and Qt keeps a child
    // disabled that was disabled on its own.
    PrintBtn->setEnabled(false);
}

void TPreviewForm::FormShow(Percentages startZoom)
{
    LastPage->setToolTip(m_controller.lastPageHint());
    // Setting the index emits currentIndexChanged; without the flag the page would be drawn once
    // by ZoomFactorChange and again by formShow.
    m_syncing = true;
    ZoomFactor->setCurrentIndex(static_cast<int>(startZoom));
    m_syncing = false;
    m_controller.formShow(startZoom);
    showState();
}

void TPreviewForm::ZoomFactorChange()
{
    m_controller.setZoomIndex(ZoomFactor->currentIndex());
    // The controller clamps the step, so the box is set again from the value it settled on.
    showState();
}

void TPreviewForm::FirstPageClick()
{
    m_controller.firstPageClick();
    showState();
}

void TPreviewForm::PrevPageClick()
{
    m_controller.prevPageClick();
    showState();
}

void TPreviewForm::NextPageClick()
{
    m_controller.nextPageClick();
    showState();
}

void TPreviewForm::LastPageClick()
{
    m_controller.lastPageClick();
    showState();
}

void TPreviewForm::PgNumbExit()
{
    // The controller works on its own copy of the text, so the typed number must be handed over
    // first. In a document of 5 pages, 12 comes back as 5 through showState.
    m_controller.setPageBox(PgNumb->text());
    m_controller.pgNumbExit();
    showState();
}

void TPreviewForm::PrintBtnClick()
{
    // Nothing of the preview may act while it prints: its page buttons would
    // turn the printer's job onto the page image, Close would free the window
    // under the job. The progress window's Cancel stays live.
    m_printing = true;
    // m_printing must already be set here: disabling the panel takes the focus from the page box,
    // and its FocusOut would otherwise run PgNumbExit and draw a page.
    Panel2->setEnabled(false);
    PreviewPane->setEnabled(false);
    // The destructor also runs when printing throws, so the window is usable again after a failed
    // job.
    struct Done {
        TPreviewForm& form;
        ~Done()
        {
            form.m_printing = false;
            form.Panel2->setEnabled(true);
            form.PreviewPane->setEnabled(true);
        }
    } done {*this};
    // Declared after the guard and thus destroyed before it: the busy cursor ends first, then the
    // controls come back.
    BusyCursor busy;
    m_controller.printDocument();
}

void TPreviewForm::showState()
{
    PgNumb->setText(m_controller.pageBox());
    m_syncing = true;
    ZoomFactor->setCurrentIndex(m_controller.zoomIndex());
    m_syncing = false;
    UpdateButtons();
    DisplayPage->resize(m_model.page.image().size());
    FormResize();
    // A page of the same size causes no resize, so the repaint has to be requested explicitly.
    DisplayPage->update();
}

void TPreviewForm::UpdateButtons()
{
    const PreviewController::Buttons b = m_controller.buttons();
    FirstPage->setEnabled(b.first);
    PrevPage->setEnabled(b.prev);
    NextPage->setEnabled(b.next);
    LastPage->setEnabled(b.last);
}

void TPreviewForm::FormResize()
{
    QScrollBar* h = PreviewPane->horizontalScrollBar();
    QScrollBar* v = PreviewPane->verticalScrollBar();
    // Resizing the holder can shift the scroll positions, so they are kept and put back below;
    // setValue limits them to the new range.
    const int hPos = h->value();
    const int vPos = v->value();
    const QSize image = m_model.page.image().size();
    const int paneWidth = PreviewPane->viewport()->width();
    // Scroll ranges: the image and 30 pixels; the image centred when it is narrower than the pane.
    const int left = image.width() < paneWidth ? (paneWidth - image.width()) / 2 : 5;
    // In a pane 1000 wide, an image of 400 sits at 300 in a holder of 1000, while an image of 1200
    // sits at 5 in a holder of 1230.
    m_holder->resize(std::max(paneWidth, image.width() + 30), image.height() + 30);
    DisplayPage->move(left, 10);
    h->setValue(hPos);
    v->setValue(vPos);
}

// Returns true when the key is used up. It is reached from the event filter for the child widgets
// and from keyPressEvent for the dialog itself.
bool TPreviewForm::FormKeyDown(QKeyEvent* event)
{
    if (m_printing)
        return true;
    QScrollBar* v = PreviewPane->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Escape:
        CloseBtn->click();
        return true;
    case Qt::Key_PageUp:  // Page Up goes to the next page
        // click does nothing on a disabled button, so the states set by UpdateButtons limit the
        // keys as well.
        NextPage->click();
        return true;
    case Qt::Key_PageDown:
        PrevPage->click();
        return true;
    case Qt::Key_Up:
        // Moves up by 10 and stops at the top: 25 becomes 15, and 7 becomes 0.
        v->setValue(v->value() < 11 ? 0 : v->value() - 10);
        return true;
    case Qt::Key_Down:
        v->setValue(std::min(v->value() + 10, v->maximum()));
        return true;
    default:
        break;
    }
    // Compares the typed text, not the key code, so the signs on the main keys and on the keypad
    // both work.
    if (event->text() == QLatin1String("+") || event->text() == QLatin1String("-")) {
        const int delta = event->text() == QLatin1String("+") ? 1 : -1;
        guarded([&] {
            // At either end of the zoom steps nothing moved, so the widgets need no update.
            if (m_controller.stepZoom(delta))
                showState();
        }, this);
        return true;
    }
    return false;
}

bool TPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The window's keys take precedence in every filtered control: Up and Down scroll the page
        // even when the zoom box has the focus.
        if (FormKeyDown(key))
            return true;
        if (watched == PgNumb) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter shows the page and moves on, as Tab would.
                guarded([this] { PgNumbExit(); }, this);
                // Moving the focus sends FocusOut to the page box; without the flag the number
                // would be processed a second time, and an error shown twice.
                m_enterLeaving = true;
                focusNextChild();
                m_enterLeaving = false;
                return true;
            }
            const QString text = key->text();
            // Keys without text, such as Left and Right, pass on to the box; otherwise the first
            // character decides.
            if (key->key() == Qt::Key_Backspace
                || (!text.isEmpty() && !PreviewController::acceptsPageBoxCharacter(text.front())))
                return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == PgNumb && !m_printing && !m_enterLeaving) {
        // Leaving the box in another way also applies its number. The event still goes on below,
        // so the box can finish losing the focus.
        guarded([this] { PgNumbExit(); }, this);
    }
    return QDialog::eventFilter(watched, event);
}

void TPreviewForm::keyPressEvent(QKeyEvent* event)
{
    // Must come before the base class, which would handle Escape itself.
    if (FormKeyDown(event))
        return;
    QDialog::keyPressEvent(event);
}

void TPreviewForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The centring and the holder's width depend on the pane's width.
    FormResize();
}

void TPreviewForm::closeEvent(QCloseEvent* event)
{
    // Keeps the title bar's close button from ending the dialog under a running job; reject does
    // the same for that route.
    if (m_printing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TPreviewForm::reject()
{
    if (!m_printing)
        QDialog::reject();
}
