#include "ScriptedDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

ScriptedDialogs::ScriptedDialogs() { m_previous = Dialogs::setProvider(this); }

ScriptedDialogs::~ScriptedDialogs() { Dialogs::setProvider(m_previous); }

ScriptedDialogs& ScriptedDialogs::expect(Dialogs::Kind kind, const QString& text, Dialogs::Button answer)
{
    m_expected.append({kind, text, false, answer, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expect(Dialogs::Kind kind, const QString& text, Dialogs::Button answer,
                                         std::function<void()> whileOpen)
{
    m_expected.append({kind, text, false, answer, std::move(whileOpen)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectErrorContaining(const QString& fragment, std::function<void()> whileOpen)
{
    m_expected.append({Dialogs::Kind::Error, fragment, true, Dialogs::Button::Ok, std::move(whileOpen)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectContaining(Dialogs::Kind kind, const QString& fragment, Dialogs::Button answer,
                                                   std::function<void()> whileOpen)
{
    m_expected.append({kind, fragment, true, answer, std::move(whileOpen)});
    return *this;
}

Dialogs::Button ScriptedDialogs::show(const Dialogs::Request& request)
{
    const QString seen = QStringLiteral("%1 \"%2\"").arg(Dialogs::kindName(request.kind), request.text);
    m_shown.append(seen);
    if (m_showsWindows)
        showAsWindow(request);
    if (m_expected.isEmpty()) {
        unexpected(seen);
        return request.buttons.isEmpty() ? Dialogs::Button::Ok : request.buttons.last();
    }
    const Expected next = m_expected.takeFirst();
    const bool textMatches = next.containing ? request.text.contains(next.text) : request.text == next.text;
    if (next.kind != request.kind || !textMatches) {
        unexpected(seen + QStringLiteral(" where %1 \"%2\" was expected").arg(Dialogs::kindName(next.kind), next.text));
        return request.buttons.isEmpty() ? Dialogs::Button::Ok : request.buttons.last();
    }
    if (next.whileOpen)
        next.whileOpen();
    return next.answer;
}

void ScriptedDialogs::showAsWindow(const Dialogs::Request& request)
{
    QMessageBox box(QMessageBox::NoIcon, Dialogs::kindName(request.kind), request.text, QMessageBox::Ok,
                    request.parent ? request.parent->window() : nullptr);
    box.setWindowModality(Qt::ApplicationModal);
    // Closed once it has taken the focus from the program's window (or after a second at most).
    QTimer closer;
    int ticks = 0;
    QObject::connect(&closer, &QTimer::timeout, &box, [&box, &ticks] {
        if (box.isActiveWindow() || ++ticks > 100)
            box.done(QMessageBox::Ok);
    });
    closer.start(10);
    const QPointer<QWidget> before = QApplication::activeWindow();
    box.exec();
    // As a window manager does, a moment later: the window under the box is active again.
    if (before)
        before->activateWindow();
}

void ScriptedDialogs::unexpected(const QString& seen)
{
    m_unexpected.append(seen);
    if (m_strict)
        QTest::qFail(qPrintable(QStringLiteral("unexpected box: ") + seen), __FILE__, __LINE__);
}

QString ScriptedDialogs::problems() const
{
    QStringList lines;
    for (const QString& u : m_unexpected)
        lines.append(QStringLiteral("unexpected box: ") + u);
    for (const Expected& e : m_expected)
        lines.append(QStringLiteral("box did not come: %1 \"%2\"").arg(Dialogs::kindName(e.kind), e.text));
    return lines.join(QLatin1Char('\n'));
}

void ScriptedDialogs::clear()
{
    m_expected.clear();
    m_unexpected.clear();
    m_shown.clear();
}
