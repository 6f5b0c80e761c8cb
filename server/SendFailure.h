#pragma once

#include "server/AgencyConnection.h"

#include <QString>
#include <QStringList>

// What a nurse is told when the link fails while a form is sent: what
// happened, whether the agency has the form, and what to do next. The
// server's own words follow only as details. `form` is "assessment" or
// "service plan".
inline AgencyError sendFailure(const AgencyError& error, const QString& form)
{
    const QString notStored = QStringLiteral("The agency did not store it; it stays locked on this computer. "
                                             "Send it again when the agency's server can be reached.");
    QString text;
    switch (error.kind()) {
    case AgencyError::Kind::Setup: text = QStringLiteral("The %1 was not sent. %2").arg(form, error.message()); break;
    case AgencyError::Kind::Refused:
        text = QStringLiteral("The agency's server refused the %1; it stays locked on this computer. Please call the agency.").arg(form);
        break;
    case AgencyError::Kind::Lost:
        text = QStringLiteral("The %1 was not sent: the connection to the agency's server was lost. ").arg(form) + notStored;
        break;
    case AgencyError::Kind::TimedOut:
        text = QStringLiteral("The %1 was not sent: the agency's server did not answer in time. ").arg(form) + notStored;
        break;
    case AgencyError::Kind::Cancelled: text = QStringLiteral("The %1 was not sent: the wait was cancelled. ").arg(form) + notStored; break;
    case AgencyError::Kind::OutcomeUnknown:
        text = QStringLiteral("The answer of the agency's server was lost while the %1 was being stored, so it is not known whether "
                              "the agency has it. It stays locked on this computer; the next send will check with the agency and "
                              "will not store it twice.")
                   .arg(form);
        break;
    }
    return AgencyError(error.kind(), text, error.details(), error.sqlState());
}

// Items named to the nurse in a message about a send, one a line, a long
// list cut short.
inline QString itemList(const QStringList& names)
{
    constexpr qsizetype kShown = 15;
    QStringList lines = names.mid(0, kShown);
    if (names.size() > kShown)
        lines.append(QStringLiteral("and %1 more").arg(names.size() - kShown));
    return lines.join(QLatin1Char('\n'));
}

// What differs between the form the agency holds and the one sent now, as
// lists of names: the client's details apart from the other items, so they
// are named whatever else differs. Nothing is said of why they differ.
inline QString differingItems(const QStringList& clientDetails, const QStringList& otherItems)
{
    QStringList parts;
    if (!clientDetails.isEmpty())
        parts.append(QStringLiteral("Details of the client that differ:\n") + itemList(clientDetails));
    if (!otherItems.isEmpty())
        parts.append((clientDetails.isEmpty() ? QStringLiteral("Items that differ:\n") : QStringLiteral("Other items that differ:\n"))
                     + itemList(otherItems));
    return parts.join(QStringLiteral("\n\n"));
}

// Those of `names` that are not among `wanted` (ignoring case), in their order.
inline QStringList namesNotAmong(const QStringList& names, const QStringList& wanted)
{
    QStringList kept;
    for (const QString& name : names) {
        if (!wanted.contains(name, Qt::CaseInsensitive))
            kept.append(name);
    }
    return kept;
}

// Those of `names` that are among `wanted` (ignoring case), in their order.
inline QStringList namesAmong(const QStringList& names, const QStringList& wanted)
{
    QStringList found;
    for (const QString& name : names) {
        if (wanted.contains(name, Qt::CaseInsensitive))
            found.append(name);
    }
    return found;
}
