/*
 * Builds the progress window and keeps its bar, caption and colours up to date. A new bar value or
 * caption is painted at once through refresh, which also runs the event loop, so a caller deep in
 * a long job still gets Cancel clicks handled. A click travels from the button through a zero
 * timer to CancelBtnClick and on to onCancel. That callback can therefore run while the caller is
 * still inside an update call.
 */
#include "print/PrintDr2.h"

#include "platform/ui/ErrorGuard.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TPrintBarForm::TPrintBarForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PrintBarForm"));
    setFixedSize(287, 87);

    PrintPanel = new QFrame(this);
    PrintPanel->setObjectName(QStringLiteral("PrintPanel"));
    PrintPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PrintPanel->setLineWidth(3);
    PrintPanel->setAutoFillBackground(true);

    PrintCaption = new QLabel(PrintPanel);
    PrintCaption->setObjectName(QStringLiteral("PrintCaption"));
    PrintCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PrintCaption->setTextFormat(Qt::PlainText);
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setBold(true);
    PrintCaption->setFont(captionFont);

    Panel2 = new QFrame(PrintPanel);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setAutoFillBackground(true);
    // Panel2 gets a Window colour of its own, so it stays white behind the bar when setColors
    // changes the parent panel.
    QPalette white = Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel2->setPalette(white);
    PrintBar = new QProgressBar(Panel2);
    PrintBar->setObjectName(QStringLiteral("PrintBar"));
    PrintBar->setTextVisible(false);
    PrintBar->setRange(0, 100);
    auto* barLayout = new QVBoxLayout(Panel2);
    barLayout->setContentsMargins(2, 2, 2, 2);
    barLayout->addWidget(PrintBar);

    CancelBtn = new QPushButton(QStringLiteral("Cancel"), PrintPanel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* panelLayout = new QVBoxLayout(PrintPanel);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->setSpacing(3);
    panelLayout->addWidget(PrintCaption);
    panelLayout->addWidget(Panel2);
    panelLayout->addWidget(CancelBtn, 0, Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PrintPanel);

    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        // Served after the click: the cancel may close and free this window.
        QTimer::singleShot(0, this, guard(this, [this] { CancelBtnClick(); }));
    });
}

void TPrintBarForm::CancelBtnClick()
{
    if (onCancel)
        onCancel();
}

void TPrintBarForm::IncBar(int x)
{
    // The sum is taken in 64 bits so a huge x cannot overflow, then held to the range: 95 plus 10
    // gives 100, and 5 minus 10 gives 0.
    const long long next = static_cast<long long>(PrintBar->value()) + x;
    PrintBar->setValue(static_cast<int>(std::clamp<long long>(next, PrintBar->minimum(), PrintBar->maximum())));
    refresh();
}

void TPrintBarForm::UpdateBar(int x)
{
    // QProgressBar ignores a value outside its range, so x is clamped first; 150 fills the bar
    // instead of leaving it unchanged.
    PrintBar->setValue(std::clamp(x, PrintBar->minimum(), PrintBar->maximum()));
    refresh();
}

void TPrintBarForm::SetDisplayText(const QString& s)
{
    PrintCaption->setText(s);
    refresh();
}

void TPrintBarForm::setColors(const QColor& panel, const QColor& text)
{
    QPalette p = PrintPanel->palette();
    p.setColor(QPalette::Window, panel);
    PrintPanel->setPalette(p);
    QPalette t = PrintCaption->palette();
    t.setColor(QPalette::WindowText, text);
    PrintCaption->setPalette(t);
}

void TPrintBarForm::refresh()
{
    // repaint draws immediately, where update would wait for an event loop the busy caller has not
    // returned to.
    if (isVisible())
        repaint();
    // Handlers may run in here, the cancel callback among them, so state can have changed when
    // this returns.
    QCoreApplication::processEvents();
}
