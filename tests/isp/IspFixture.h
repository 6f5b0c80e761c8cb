#pragma once

#include "AgencyStandIn.h"
#include "FakeClock.h"
#include "FakeSystem.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "UserInput.h"
#include "isp/IspControls.h"
#include "isp/ServicePlan.h"
#include "isp/ServicePlanRecord.h"
#include "isp/frm278.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// What the plan's text boxes take, as their refusals end.
inline const QString kTakes =
    QStringLiteral("Western European letters (such as é, ñ or Ø), digits, spaces and punctuation except * : | ~ ^.");

// An installation with a local database holding the plan table, pointed at
// the agency stand-in (unless told not to), and its session.
struct IspFixture {
    TestDatabase db;
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    std::unique_ptr<Session> session;

    explicit IspFixture(bool withServer = true)
    {
        if (withServer)
            AgencyStandIn().configure(db.settings());
        db.settings().setValue(QStringLiteral("isp/mcoName"), QStringLiteral("Lone Star Health Plan"));
        db.settings().sync();
        ServicePlanRecord::createTable(db.connection());
        session = std::make_unique<Session>(db.settings(), system, clock);
    }

    qint64 addPlan(const QVariantMap& values)
    {
        ServicePlan plan;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            plan.setValue(it.key(), it.value());
        return ServicePlanStore::insert(db.connection(), plan);
    }
    ServicePlan plan(qint64 autoid) { return *ServicePlanStore::read(db.connection(), autoid); }
    int planCount() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM frmH1700")).toInt(); }
};

// The ISP form opened on a plan of the fixture, and the user's typical steps.
struct IspFormFixture : IspFixture {
    QPointer<Tfrm2781> form;

    ~IspFormFixture() { delete form.data(); }
    Tfrm2781& open(qint64 autoid)
    {
        delete form.data();
        form = new Tfrm2781;
        form->autoid = QString::number(autoid);
        form->show();
        return *form;
    }
    Tfrm2781& openNew() { return open(addPlan({{"STATUS", "Pending"}})); }
    // Chooses a RUG group as the user does in the combo box.
    void chooseRug(const QString& rug) { UserInput::pickFromList(form->cmb13, rug); }
    // Types into a box with key events, as the user does (the window must be active).
    static void typeInto(QWidget* box, const QString& keys)
    {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box, keys);
    }
    // Leaves the box with the Tab key.
    static void leaveByTab(QWidget* box) { QTest::keyClick(box, Qt::Key_Tab); }
    // Selects a row with a click and types its units and rate, each left by Tab.
    void cost(int row, const QString& units, const QString& rate)
    {
        QVERIFY(QTest::qWaitForWindowActive(form));
        if (!form->chk15[row]->isChecked())
            QTest::mouseClick(form->chk15[row], Qt::LeftButton);
        QVERIFY(form->chk15[row]->isChecked());
        for (QLineEdit* box : {static_cast<QLineEdit*>(form->edt17[row]), static_cast<QLineEdit*>(form->edt18[row])}) {
            box->setFocus(Qt::MouseFocusReason);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, box == form->edt17[row] ? units : rate);
            leaveByTab(box);
        }
    }
};

// Runs the action on the next modal window of the type once it is showing.
template <typename Window>
void whenModal(std::function<void(Window*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* w = qobject_cast<Window*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start();
}
