#pragma once

#include "DataDemoWindow.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/data/Connection.h"

#include <QApplication>
#include <QTest>

#include <memory>

// The demo window over a fresh test database, shown and active so focus
// moves as it does for a nurse.
struct DemoFixture {
    TestDatabase db;
    ScriptedDialogs dialogs;
    std::unique_ptr<DataDemoWindow> window;

    DemoFixture() { DataDemoWindow::createTable(db.connection()); }
    ~DemoFixture() { window.reset(); }

    qint64 add(const QVariantMap& values = {}) { return DataDemoWindow::addRow(db.connection(), values); }
    DataDemoWindow& open(qint64 id)
    {
        window = std::make_unique<DataDemoWindow>(db.connection());
        window->resize(400, 500);
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the demo window did not become active");
        window->open(id);
        return *window;
    }
    // The memo focused on its page, as the nurse goes to type into it.
    DataDemoWindow& openAtMemo(qint64 id)
    {
        DataDemoWindow& w = open(id);
        w.pages->setActivePage(1);
        w.memNote->setFocus();
        return w;
    }
    QString stored(const QString& column, qint64 id)
    {
        return db.scalar(QStringLiteral("SELECT quote(%1) FROM answers WHERE ID = ?").arg(column), {id}).toString();
    }
    int count(const QString& entry) const { return int(window->log.count(entry)); }
};
