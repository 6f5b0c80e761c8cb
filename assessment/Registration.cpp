/*
 * Reads, checks, stores and empties the nurse's registration, which is spread over two tables:
 * name and licence in the RN_NAME row with AUTO_ID 1, the state in RN_STATE. The writers change
 * both tables inside one transaction, while the readers take one table after the other.
 */
#include "assessment/Registration.h"

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"

namespace Registration {

RegistrationData load(const Connection& connection)
{
    RegistrationData data;
    load(connection, data);
    return data;
}

void load(const Connection& connection, RegistrationData& data)
{
    {
        Query name(connection, QStringLiteral("select * from RN_NAME WHERE AUTO_ID = 1;"));
        name.exec();
        // Without the row both fields keep what the caller passed in, and the state is still read.
        if (name.next()) {
            data.lastName = name.value(QStringLiteral("S5K_RNLASTNAME")).toString();
            data.licenseNumber = name.value(QStringLiteral("S5L_RNLICNUMBER")).toString();
        }
        name.finish();
    }
    Query state(connection, QStringLiteral("select * from RN_STATE;"));
    state.exec();
    if (state.next())
        data.state = state.value(QStringLiteral("S5M_RNSTATE")).toString();
    state.finish();
}

bool isMissing(const Connection& connection)
{
    Query name(connection, QStringLiteral("select * from RN_NAME WHERE AUTO_ID = 1;"));
    name.exec();
    bool missing = true;
    if (name.next()) {
        // NULL converts to an empty string, so it counts as missing as well. The state plays no
        // part in the answer.
        missing = name.value(QStringLiteral("S5K_RNLASTNAME")).toString().isEmpty()
            || name.value(QStringLiteral("S5L_RNLICNUMBER")).toString().isEmpty();
    }
    name.finish();
    return missing;
}

void save(const Connection& connection, const QString& lastName, const QString& licenseNumber, const QString& state)
{
    Transaction transaction(connection);
    // The number of rows updated decides the next step: 0 means the row does not exist yet and has
    // to be inserted.
    const int named = Query::run(connection,
        QStringLiteral("UPDATE RN_NAME SET S5K_RNLASTNAME = ?, S5L_RNLICNUMBER = ? WHERE AUTO_ID = 1"),
        {lastName, licenseNumber});
    if (named == 0) {
        Query::run(connection,
            QStringLiteral("INSERT INTO RN_NAME (AUTO_ID, S5K_RNLASTNAME, S5L_RNLICNUMBER) VALUES (1, ?, ?)"),
            {lastName, licenseNumber});
    }
    // There is no WHERE, so if the table holds several rows they all get the same state, and load
    // may take whichever comes first.
    const int stated = Query::run(connection, QStringLiteral("UPDATE RN_STATE SET S5M_RNSTATE = ?"), {state});
    if (stated == 0)
        Query::run(connection, QStringLiteral("INSERT INTO RN_STATE (S5M_RNSTATE) VALUES (?)"), {state});
    transaction.commit();
}

void clear(const Connection& connection)
{
    Transaction transaction(connection);
    // The rows stay with empty texts, so isMissing answers true afterwards and a later save finds
    // a row to update.
    Query::run(connection, QStringLiteral(
        "UPDATE RN_NAME SET S5K_RNLASTNAME = '', S5L_RNLICNUMBER = '', S5M_RNSTATE = '' WHERE AUTO_ID = 1"));
    Query::run(connection, QStringLiteral("UPDATE RN_STATE SET S5M_RNSTATE = ''"));
    transaction.commit();
}

}  // namespace Registration
