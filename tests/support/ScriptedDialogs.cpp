#include "ScriptedDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <optional>

ScriptedDialogs::ScriptedDialogs() { m_previous = Dialogs::setProvider(this); }

ScriptedDialogs::~ScriptedDialogs() { Dialogs::setProvider(m_previous); }

ScriptedDialogs& ScriptedDialogs::expect(Dialogs::Kind kind, const QString& text, Dialogs::Button answer)
{
    catchUp();
    m_expected.append({kind, text, false, answer, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expect(Dialogs::Kind kind, const QString& text, Dialogs::Button answer,
                                         std::function<void()> whileOpen)
{
    catchUp();
    m_expected.append({kind, text, false, answer, std::move(whileOpen)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectErrorContaining(const QString& fragment, std::function<void()> whileOpen)
{
    catchUp();
    m_expected.append({Dialogs::Kind::Error, fragment, true, Dialogs::Button::Ok, std::move(whileOpen)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectContaining(Dialogs::Kind kind, const QString& fragment, Dialogs::Button answer,
                                                   std::function<void()> whileOpen)
{
    catchUp();
    m_expected.append({kind, fragment, true, answer, std::move(whileOpen)});
    return *this;
}

void ScriptedDialogs::catchUp()
{
    // A new step begins (nothing else is expected): what the last one left
    // queued shows now, as unexpected, instead of meeting this expectation.
    if (m_expected.isEmpty() && m_open == 0)
        QCoreApplication::sendPostedEvents();
}

bool ScriptedDialogs::settled()
{
    if (!QTest::qWaitFor([this] { return m_expected.isEmpty() || !m_unexpected.isEmpty(); }))
        return false;
    if (m_returnTo && !QTest::qWaitFor([this] { return !m_returnTo || QApplication::activeWindow() == m_returnTo; }))
        return false;
    // The focus coming back and what it sets off take a few turns of the loop.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    return verify();
}

Dialogs::Button ScriptedDialogs::show(const Dialogs::Request& request)
{
    const QString seen = QStringLiteral("%1 \"%2\"").arg(Dialogs::kindName(request.kind), request.text);
    m_shown.append(seen);
    ++m_open;
    const auto closed = qScopeGuard([this] { --m_open; });
    // Judged as it comes, before a box its window sets off can take its expectation.
    std::optional<Expected> met;
    if (m_expected.isEmpty()) {
        unexpected(seen);
    } else {
        const Expected next = m_expected.takeFirst();
        const bool textMatches = next.containing ? request.text.contains(next.text) : request.text == next.text;
        if (next.kind != request.kind || !textMatches)
            unexpected(seen + QStringLiteral(" where %1 \"%2\" was expected").arg(Dialogs::kindName(next.kind), next.text));
        else
            met = next;
    }
    if (m_showsWindows) {
        m_returnTo = QApplication::activeWindow();
        showAsWindow(request, m_returnTo);
    }
    if (!met)
        return request.buttons.isEmpty() ? Dialogs::Button::Ok : request.buttons.last();
    if (met->whileOpen)
        met->whileOpen();
    return met->answer;
}

void ScriptedDialogs::showAsWindow(const Dialogs::Request& request, QWidget* returnTo)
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
    const QPointer<QWidget> before = returnTo;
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
