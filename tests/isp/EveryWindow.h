#pragma once

// Every window a nurse opens, each built as its opener builds it, over a
// window on the screen a test chooses, with records to show: the lists, the
// assessment and its validation (items missing, and all found), the
// physician sheet, the medications, the ICD-10 lookup, the ISP windows, About,
// Program Options and the Transaction Log.

#include "BuildPaths.h"
#include "CompleteAssessment.h"
#include "IspFixture.h"
#include "app/TransactionLog.h"
#include "app/frminfo.h"
#include "assessment/Registration.h"
#include "assessment/formICD10Lookup.h"
#include "assessment/formMeds.h"
#include "assessment/frmLOC30PhyscianSig.h"
#include "assessment/frmloc30.h"
#include "assessment/frmvalidate.h"
#include "isp/ISPForms.h"
#include "isp/frmimport.h"
#include "lists/CompletedForms.h"
#include "lists/credChange.h"
#include "lists/frmbeforemnloc.h"
#include "lists/frmincompletedforms.h"

#include <QScreen>

#include <functional>
#include <map>
#include <memory>

// Shows the window the nurse opens the others from, of that size in the
// middle of the screen, and makes it the active one.
inline bool showOpener(QWidget& opener, QScreen* on, QSize size)
{
    opener.setGeometry(QRect(on->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2), size));
    opener.show();
    QApplication::setActiveWindow(&opener);
    return QTest::qWaitForWindowActive(&opener);
}

class EveryWindow {
public:
    static QStringList names()
    {
        return {QStringLiteral("Add New MNLOC"), QStringLiteral("Pending Forms"), QStringLiteral("Locked Forms"),
                QStringLiteral("assessment"), QStringLiteral("validation, items missing"), QStringLiteral("validation, all found"),
                QStringLiteral("physician sheet"), QStringLiteral("medications"), QStringLiteral("ICD-10 lookup"),
                QStringLiteral("ISP list"), QStringLiteral("import picker"), QStringLiteral("ISP form"), QStringLiteral("About"),
                QStringLiteral("Program Options"), QStringLiteral("Transaction Log")};
    }

    EveryWindow()
    {
        f.db.settings().setDatabasePath(QStringLiteral("mRefDB"), buildPath("TENDREL_SAMPLE_REFDB"));
        Registration::save(f.db.connection(), QStringLiteral("Smith"), QStringLiteral("RN1"), QStringLiteral("TX"));
        const QVariantMap identity {{QStringLiteral("A0310A"), QStringLiteral("01")}, {QStringLiteral("A0500A"), QStringLiteral("Jane")},
                                    {QStringLiteral("A0500C"), QStringLiteral("Doe")}, {QStringLiteral("A0600A"), QStringLiteral("123456789")},
                                    {QStringLiteral("A2300"), QStringLiteral("2026-03-05")}, {QStringLiteral("Z0500B"), QStringLiteral("2026-03-05")}};
        QVariantMap locked = identity;
        locked.insert(QStringLiteral("status"), QStringLiteral("Locked"));
        f.db.insertAssessment(locked);
        QVariantMap pending = identity;
        pending.insert(QStringLiteral("status"), QStringLiteral("Pending"));
        m_pending = f.db.insertAssessment(pending);
        QVariantMap complete = completeAssessment();
        complete.insert(QStringLiteral("status"), QStringLiteral("Pending"));
        m_complete = f.db.insertAssessment(complete);
        m_plan = f.addPlan({{"STATUS", "Pending"}, {"LAST_NAME", "Adams"}});
    }
    ~EveryWindow() { f.dialogs.clear(); }

    // Opens the window over the opener and, once it shows, hands it to `look`
    // (a modal one while it runs); then it goes. False when it did not show.
    bool open(const QString& name, QWidget& opener, const std::function<void(QWidget*)>& look)
    {
        if (name.startsWith(QLatin1String("validation")))
            return validate(name.endsWith(QLatin1String("all found")) ? m_complete : m_pending, opener, look);
        std::unique_ptr<TFormLOC30> assessment;
        const std::map<QString, std::function<QWidget*()>> windows {
            {QStringLiteral("Add New MNLOC"), [&] { return new Tformbeforemnloc(&opener); }},
            {QStringLiteral("Pending Forms"), [&] { return new TIncompletedForms(&opener); }},
            {QStringLiteral("Locked Forms"), [&] { return new Tfrmcompletedforms(&opener); }},
            {QStringLiteral("assessment"), [&]() -> QWidget* {
                 assessment = std::make_unique<TFormLOC30>(*f.session, OpenContext {OpenMode::Pending, m_pending}, &opener);
                 return assessment->loadRecord() ? assessment.get() : nullptr;
             }},
            {QStringLiteral("physician sheet"), [&] {
                 auto* sheet = new TformLOC30PhysicianSig(&opener);
                 sheet->formid = QString::number(m_pending);
                 return sheet;
             }},
            {QStringLiteral("medications"), [&] { return new TfrmMeds(f.db.settings(), &opener); }},
            {QStringLiteral("ICD-10 lookup"), [&] { return new TfrmICD10Lookup(f.db.settings(), &opener); }},
            {QStringLiteral("ISP list"), [&] { return new Tispviewer(&opener); }},
            {QStringLiteral("import picker"), [&] { return new TImportMnloc(&opener); }},
            {QStringLiteral("ISP form"), [&] {
                 auto* form = new Tfrm2781(&opener);
                 form->autoid = QString::number(m_plan);
                 return form;
             }},
            {QStringLiteral("About"), [&] { return new Tforminfo(&opener); }},
            {QStringLiteral("Program Options"), [&] { return new TForm2(&opener); }},
            {QStringLiteral("Transaction Log"), [&] { return new TTransLog(&opener); }},
        };
        QPointer<QWidget> w = windows.at(name)();
        if (!w)
            return false;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        const bool shown = QTest::qWaitForWindowExposed(w);
        if (shown)
            look(w);
        if (w && w != assessment.get())
            delete w.data();
        return shown;
    }

private:
    // The validation dialog that the Validate button opens over the assessment, looked at while it runs.
    bool validate(qint64 id, QWidget& opener, const std::function<void(QWidget*)>& look)
    {
        TFormLOC30 form(*f.session, OpenContext {OpenMode::Pending, id}, &opener);
        if (!form.loadRecord())
            return false;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return false;
        bool shown = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, &form, [&] {
            if (!VAL || !VAL->isVisible())
                return;
            poll.stop();
            if (!QTest::qWaitForWindowExposed(VAL.data()))
                return;
            shown = true;
            look(VAL.data());
            if (VAL)
                VAL->done(QDialog::Rejected);
        });
        poll.start();
        QTest::mouseClick(form.RzToolButton1, Qt::LeftButton);
        return shown;
    }

public:
    IspFixture f;

private:
    qint64 m_pending = 0;
    qint64 m_complete = 0;
    qint64 m_plan = 0;
};
