#pragma once

class Connection;
class QWidget;
class Session;

// Only one program at a time works in the local database. Asked before
// anything opens it: false, once the nurse was told in a sentence naming the
// file, when another Tendrel works in it; this start then opens nothing.
bool claimLocalDatabaseAtStart(Session& session, QWidget* parent);

// Opens the local database as the program starts, once claimed. A damaged file is offered
// to be set aside (kept, renamed with the date, with its -wal and -shm) so
// that work can go on with an empty database; returns nullptr when the nurse
// keeps it as it is. Only the file the question named is set aside, and only
// while it is still damaged: where another start has dealt with it meanwhile,
// or it can be read again, the nurse is told, and what is at the name now is
// opened. What a set-aside stopped midway left is tidied first. Every other
// problem is thrown, with its message.
// Whenever the file opens while no other program has it open, new
// assessments a crash left unfinished are made Pending again.
Connection* openLocalDatabaseAtStart(Session& session, QWidget* parent);
