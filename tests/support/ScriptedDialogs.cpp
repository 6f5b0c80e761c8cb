#include "ScriptedDialogs.h"

#include <QTest>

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
