#pragma once

#include "platform/settings/Settings.h"

#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class Connection;

// A temporary installation: its own settings folder and a local database
// created from the delivered schema (less any columns a test leaves out).
class TestDatabase {
public:
    explicit TestDatabase(const QSet<QString>& leaveOutOfMnloc30 = {});
    ~TestDatabase();

    Settings& settings() { return *m_settings; }
    QString path() const;
    QString dir() const { return m_dir.path(); }
    // A connection of the test's own, beside the program's.
    Connection& connection();

    // Inserts an assessment row with the given columns; returns its FORMID.
    qint64 insertAssessment(const QVariantMap& values);
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    int run(const QString& sql, const QVariantList& values = {});
    // Every column of the row of `table` whose `key` is `id`, as
    // "NAME=value|..." (null as "null"): what shows whether a row changed.
    QString wholeRow(const QString& table, const QString& key, qint64 id);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Connection> m_connection;
};
