#pragma once

#include <QString>

class Connection;

// The nurse's registration data: RN_NAME row AUTO_ID = 1 and the state in RN_STATE.
struct RegistrationData {
    QString lastName;
    QString licenseNumber;
    QString state;   // the first RN_STATE row's state, empty when none
};

namespace Registration {

RegistrationData load(const Connection& connection);
// The same, filling `into` step by step: when a step fails, what was read
// before it stays there.
void load(const Connection& connection, RegistrationData& into);
// True when the last name or the licence number is missing (also without a row).
bool isMissing(const Connection& connection);
// Stores last name, licence and state in one transaction; inserts the row
// AUTO_ID = 1 (and a state row) when the database lacks them.
void save(const Connection& connection, const QString& lastName, const QString& licenseNumber, const QString& state);
// Empties the three registration columns and the state, in one transaction.
void clear(const Connection& connection);

}  // namespace Registration
