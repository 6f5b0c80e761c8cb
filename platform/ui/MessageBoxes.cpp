/*
 * Answers dialog requests with modal QMessageBox windows. install hands one provider to Dialogs;
 * its show builds a ScreenBoundBox from the request, runs it and translates the pressed button
 * back. The box keeps the full text and splits it again into fewer lines while it stands taller
 * than its screen's room, checked on showing and after each resize.
 */
#include "platform/ui/MessageBoxes.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageText.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace MessageBoxes {
namespace {

using Dialogs::Button;
using Dialogs::Kind;
using Dialogs::Request;

QMessageBox::StandardButton toStandard(Button button)
{
    switch (button) {
    case Button::Ok: return QMessageBox::Ok;
    case Button::Cancel: return QMessageBox::Cancel;
    case Button::Yes: return QMessageBox::Yes;
    case Button::No: return QMessageBox::No;
    case Button::Abort: return QMessageBox::Abort;
    case Button::Retry: return QMessageBox::Retry;
    case Button::Ignore: return QMessageBox::Ignore;
    case Button::None: break;
    }
    // NoButton is zero, so it adds nothing when joined into a set of buttons.
    return QMessageBox::NoButton;
}

Button fromStandard(int button)
{
    switch (button) {
    case QMessageBox::Ok: return Button::Ok;
    case QMessageBox::Cancel: return Button::Cancel;
    case QMessageBox::Yes: return Button::Yes;
    case QMessageBox::No: return Button::No;
    case QMessageBox::Abort: return Button::Abort;
    case QMessageBox::Retry: return Button::Retry;
    case QMessageBox::Ignore: return Button::Ignore;
    // A result with no Button of its own counts as no answer.
    default: return Button::None;
    }
}

// A box never taller than the free area of its screen: where its text would
// make it so (a scaled laptop's screen, the details shown), it shows fewer
// of the text's lines, and the rest is under Show Details.
class ScreenBoundBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    void setMessage(const QString& text)
    {
        m_text = text;
        // A new message starts again from the full line count, since fitScreen only ever lowers
        // it.
        m_lines = MessageText::kShownLines;
        showLines();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // The base class lays the box out first, so fitScreen measures its real height.
        QMessageBox::showEvent(event);
        fitScreen();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QMessageBox::resizeEvent(event);
        // Showing the details grows the box; it shrinks once the resize is done.
        if (isVisible())
            QTimer::singleShot(0, this, [this] { fitScreen(); });
    }

private:
    // Shrinking stops here, even where the box is still too tall.
    static constexpr qsizetype kLeastLines = 3;

    void showLines()
    {
        const MessageText::BoxText boxText = MessageText::split(m_text, m_lines);
        setText(boxText.shown);
        // Empty details are set as well when the box already has some, so none linger from an
        // earlier split.
        if (!boxText.details.isEmpty() || !detailedText().isEmpty())
            setDetailedText(boxText.details);
    }

    void fitScreen()
    {
        const int room = sizeOnScreen(this, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)).height();
        while (height() > room && m_lines > kLeastLines) {
            // Shrinks in proportion: 25 lines at height 1000 with room for 800 give 25 * 800 /
            // 1000 = 20.
            const qsizetype fewer = m_lines * room / height();
            // Each round drops at least one line, so the loop ends. The floor holds too: 4 lines
            // at height 900 with room for 600 give 2, raised to 3.
            m_lines = std::max(kLeastLines, std::min(fewer, m_lines - 1));
            showLines();
        }
        keepOnScreen(this);
    }

    QString m_text;
    qsizetype m_lines = MessageText::kShownLines;
};

class MessageBoxProvider final : public Dialogs::Provider {
public:
    Button show(const Request& request) override
    {
        // Without a parent the box goes over the active window, if there is one.
        ScreenBoundBox box(request.parent ? request.parent : QApplication::activeWindow());
        box.setWindowTitle(title(request.kind));
        box.setTextFormat(Qt::PlainText);  // server and database texts may hold markup
        box.setMessage(request.text);
        box.setIcon(icon(request.kind));
        QMessageBox::StandardButtons buttons;
        for (Button b : request.buttons)
            buttons |= toStandard(b);
        // A list that is empty or holds only None still gets an OK.
        box.setStandardButtons(buttons ? buttons : QMessageBox::StandardButtons(QMessageBox::Ok));
        // Must follow setStandardButtons, which creates the buttons. The lookup gives null when
        // the default is None or is not among those shown, and the choice is then left to Qt.
        if (QAbstractButton* chosen = box.button(toStandard(request.defaultButton)))
            box.setDefaultButton(qobject_cast<QPushButton*>(chosen));
        return fromStandard(box.exec());
    }

private:
    static QString title(Kind kind)
    {
        switch (kind) {
        case Kind::Information: return QStringLiteral("Information");
        case Kind::Warning: return QStringLiteral("Warning");
        case Kind::Confirmation: return QStringLiteral("Confirm");
        case Kind::Error: return QStringLiteral("Error");
        case Kind::Plain: break;
        }
        // A plain box is titled with the program's display name.
        return QApplication::applicationDisplayName();
    }
    static QMessageBox::Icon icon(Kind kind)
    {
        switch (kind) {
        case Kind::Information: return QMessageBox::Information;
        case Kind::Warning: return QMessageBox::Warning;
        case Kind::Confirmation: return QMessageBox::Question;
        case Kind::Error: return QMessageBox::Critical;
        case Kind::Plain: break;
        }
        return QMessageBox::NoIcon;
    }
};

}  // namespace

void install()
{
    // Static, because Dialogs keeps only the address and uses it after install has returned.
    static MessageBoxProvider provider;
    Dialogs::setProvider(&provider);
}

}  // namespace MessageBoxes
