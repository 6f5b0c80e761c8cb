#pragma once

#include <QString>

class Settings;

// The installation's identifiers for 278 request files; there is no built-in
// value for any of them.
struct X12Settings {
    QString sender;                       // ISA06, GS02
    QString receiver;                     // ISA08, GS03, the receiver's NM109
    QString interchangeControlNumber;     // 9 digits: ISA13, IEA02
    QString groupControlNumber;           // GS06, GE02
    QString transactionSetControlNumber;  // ST02, SE02
    QString submitterReference;           // BHT03
    QString providerH7;                   // 9 digits each: the provider of a plan by its code
    QString providerN3;
    QString providerH8;
    QString providerOther;
    QString mcoName;                      // the organisation's name ("isp/mcoName"), NM103 of the provider
    QString outputFolder;                 // empty: the current folder

    // The provider of a plan code, compared in upper case.
    QString providerFor(const QString& planCode) const;

    // Reads the "x12/..." settings and the organisation's name. Throws
    // SettingsError naming the first one that is missing or out of form: the
    // sender and receiver must be 2 to 15 characters without the interchange's
    // separators, the control numbers and provider identifiers digits of their
    // lengths, the name not blank and one the request carries
    // (mcoNameRefusal's words).
    static X12Settings load(const Settings& settings);

    // Why the 278 request cannot carry the organisation's name (a character,
    // its length, or its length in capitals), in the words of the plan's
    // boxes, naming the setting it comes from; empty when it can.
    static QString mcoNameRefusal(const QString& name);
};
