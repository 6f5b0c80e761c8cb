/*
 * Runs the two mood interviews: the member's on page 6 and the caregiver's on page 7. In both, a
 * presence answer decides whether the frequency beside it is open and may fill it in, and the
 * frequencies give a score, D0300 or D0600. Presence and frequency lists are paired by position
 * into MoodRow lists, which the row handlers walk through. Showing a page runs its gateway first
 * and then the row and score handlers, and a row handler ends by computing the score, so the total
 * includes the values it has just set.
 */
#include "assessment/sections/Sections.h"

#include "assessment/rules/ItemScores.h"
#include "platform/controls/DBComboBox.h"

// The item rules of pages 6 and 7: the mood interviews and their scores.

namespace {

// The interview's rows A to I: presence, then frequency (the names keep the layout's letter case).
const QStringList kD0200Presence {QStringLiteral("cmbD0200A1"), QStringLiteral("cmbD0200B1"), QStringLiteral("cmbD0200C1"),
                                  QStringLiteral("cmbD0200d1"), QStringLiteral("cmbD0200E1"), QStringLiteral("cmbD0200F1"),
                                  QStringLiteral("cmbD0200G1"), QStringLiteral("cmbD0200H1"), QStringLiteral("cmbD0200I1")};
// Paired by index with kD0200Presence: position 0 is row A and position 8 is row I. Moving a name
// in one list only would tie a presence to the frequency of another row.
const QStringList kD0200Frequency {QStringLiteral("cmbD0200A2"), QStringLiteral("cmbD0200B2"), QStringLiteral("cmbD0200C2"),
                                   QStringLiteral("cmbD0200D2"), QStringLiteral("cmbD0200e2"), QStringLiteral("cmbD0200F2"),
                                   QStringLiteral("cmbD0200G2"), QStringLiteral("cmbD0200H2"), QStringLiteral("cmbD0200i2")};
// The caregiver's rows A to J.
const QStringList kD0500Presence {QStringLiteral("cmbD0500A1"), QStringLiteral("cmbD0500B1"), QStringLiteral("cmbD0500C1"),
                                  QStringLiteral("cmbD0500D1"), QStringLiteral("cmbD0500E1"), QStringLiteral("cmbD0500F1"),
                                  QStringLiteral("cmbD0500G1"), QStringLiteral("cmbD0500H1"), QStringLiteral("cmbD0500I1"),
                                  QStringLiteral("cmbD0500J1")};
const QStringList kD0500Frequency {QStringLiteral("cmbD0500A2"), QStringLiteral("cmbD0500B2"), QStringLiteral("cmbD0500c2"),
                                   QStringLiteral("cmbd0500d2"), QStringLiteral("cmbd0500e2"), QStringLiteral("cmbd0500f2"),
                                   QStringLiteral("cmbd0500g2"), QStringLiteral("cmbd0500h2"), QStringLiteral("cmbd0500i2"),
                                   QStringLiteral("cmbd0500j2")};

// skipD0350 is empty: gbD0350 holds no item, so the D0100 skip clears only these.
const SkipList kSkipD0200_D0350 {QStringLiteral("skipD0200_D0350"),
                                 kD0200Presence + kD0200Frequency + QStringList {QStringLiteral("edtD0300")}};

// "0" closes the interview with its skip list and "1" opens it; a blank D0100 fits neither row.
const Gateway kGateD0100 {QStringLiteral("cmbD0100"),
                          {{{QStringLiteral("0")}, {}, {QStringLiteral("gbD0100")}, {}, &kSkipD0200_D0350},
                           {{QStringLiteral("1")}, {}, {}, {QStringLiteral("gbD0100")}, nullptr}}};

// Ten presences, ten frequencies and the score, 21 controls in all, so closing the caregiver
// interview leaves no old total in D0600.
const SkipList kSkipD0500 {QStringLiteral("skipD0500"),
                           kD0500Presence + kD0500Frequency + QStringList {QStringLiteral("edtD0600")}};

// Reads the shown answer by control name when a gateway condition is tested, not when the constant
// is built.
QString shown(const AssessmentContext& c, const QString& control) { return AssessmentContext::answer(c.widget(control)); }

// Page 7 decides on the caregiver assessment only for a member who is not comatose.
const Gateway kGateD0500 {
    {},
    {{{},
      [](const AssessmentContext& c) {
          // B0100 "0" with D0100 "0" opens the caregiver interview. B0100 "0" with D0100 "1" or a
          // blank falls to the second row, which closes and clears it. The narrower condition has
          // to stand first, because the second one is true in both cases.
          return shown(c, QStringLiteral("cmbB0100")) == QLatin1String("0") && shown(c, QStringLiteral("cmbD0100")) == QLatin1String("0");
      },
      {},
      {QStringLiteral("gbD0500")},
      nullptr},
     {{},
      [](const AssessmentContext& c) { return shown(c, QStringLiteral("cmbB0100")) == QLatin1String("0"); },
      {QStringLiteral("gbD0500")},
      {},
      &kSkipD0500}}};

// Applies only to the answer "0". The last field is 0, so no page is named, unlike the exit from
// D0200I2 below, which names page 8.
const ExitRule kExitD0100 {QStringLiteral("cmbD0100"), ExitRule::When::Answer, QStringLiteral("0"), {}, 0};
// After a completed interview page 7 is passed over.
const ExitRule kExitD0200I2 {QStringLiteral("cmbD0200i2"), ExitRule::When::Always, {}, {}, 8};
// Leaves the last caregiver row whatever its answer is, and names no page.
const ExitRule kExitD0500J2 {QStringLiteral("cmbd0500j2"), ExitRule::When::Always, {}, {}, 0};

// One row: its presence answer and the frequency it governs.
struct MoodRow {
    // Both pointers are borrowed from the form; a row does not delete them.
    QWidget* presence;
    QWidget* frequency;
};

// Builds the rows from two parallel name lists and looks both controls up in the same container.
// The loop counts the presence list, so the frequency list must be at least as long, or at() would
// be called out of range.
QList<MoodRow> rowsOf(const AssessmentContext& context, const QStringList& presence, const QStringList& frequency,
                      const QString& container)
{
    QList<MoodRow> rows;
    for (qsizetype i = 0; i < presence.size(); ++i)
        rows.append(MoodRow {context.controlIn<DBComboBox>(presence.at(i), container),
                     context.controlIn<DBComboBox>(frequency.at(i), container)});
    return rows;
}

class SectionD final : public SectionRules {
public:
    // The frequencies are held twice, inside the rows and as plain widget lists, because readScore
    // takes a list. Both come from the same constants and so keep the same order.
    explicit SectionD(AssessmentContext& context)
        : m_ctx(context)
        , cmbD0100(context.controlIn<DBComboBox>(QStringLiteral("cmbD0100"), QStringLiteral("gbB0100_p6")))
        , cmbD0200I1(context.controlIn<DBComboBox>(QStringLiteral("cmbD0200I1"), QStringLiteral("gbD0100")))
        , cmbD0500I1(context.controlIn<DBComboBox>(QStringLiteral("cmbD0500I1"), QStringLiteral("gbD0500")))
        , m_interview(rowsOf(context, kD0200Presence, kD0200Frequency, QStringLiteral("gbD0100")))
        , m_caregiver(rowsOf(context, kD0500Presence, kD0500Frequency, QStringLiteral("gbD0500")))
        , m_interviewFrequency(context.widgets(kD0200Frequency))
        , m_caregiverFrequency(context.widgets(kD0500Frequency))
        , m_gateD0100(context, kGateD0100)
        , m_gateD0500(context, kGateD0500)
        , m_exitD0100(context, kExitD0100)
        , m_exitD0200I2(context, kExitD0200I2)
        , m_exitD0500J2(context, kExitD0500J2)
    {
        context.controlIn<QWidget>(QStringLiteral("edtD0300"), QStringLiteral("gbD0100"));
        context.controlIn<QWidget>(QStringLiteral("edtD0600"), QStringLiteral("gbD0500"));
    }

    void Page6Show()
    {
        m_gateD0100.run();
        m_ctx.focus(cmbD0100);
        edtD0200A2_D0200I2Change();
        edtD0200I1Change();
        cmbD0200A1Change();
    }
    void edtD0100Change() { m_gateD0100.run(); }
    void cmbD0100Exit(HandlerCall& call) { m_exitD0100.run(call); }

    // "No" answers the frequency with "0", "no response" leaves it empty; both close it.
    void cmbD0200A1Change()
    {
        // One edit and one post cover all nine rows, whichever presence changed.
        m_ctx.ensureEdit();
        for (const MoodRow& row : m_interview) {
            const QString presence = AssessmentContext::answer(row.presence);
            // Here "answered" means that the presence alone settles the frequency. A presence of
            // "1" or a blank does not: the value stays as it is and the field is opened.
            const bool answered = presence == QLatin1String("0") || presence == QLatin1String("9");
            if (presence == QLatin1String("0"))
                m_ctx.set(AssessmentContext::itemCodeOf(row.frequency), QStringLiteral("0"));
            else if (presence == QLatin1String("9"))
                m_ctx.set(AssessmentContext::itemCodeOf(row.frequency), QVariant());
            AssessmentContext::setEnabled({row.frequency}, !answered);
        }
        m_ctx.post();
        edtD0200A2_D0200I2Change();
    }

    void edtD0200I1Change()
    {
        const QString presence = AssessmentContext::answer(cmbD0200I1);
        // last() is row I, since this interview has nine rows. A "9" or a blank leaves the field
        // in its present state.
        if (presence == QLatin1String("0") || presence == QLatin1String("1"))
            AssessmentContext::setEnabled({m_interview.last().frequency}, true);
    }

    void edtD0200A2_D0200I2Change()
    {
        // The presences are collected in row order, parallel to the frequencies, because
        // moodSeverity needs both. The caregiver score takes the frequencies alone.
        QStringList presence;
        for (const MoodRow& row : m_interview)
            presence.append(AssessmentContext::answer(row.presence));
        const RuleMath::ScoreItems frequency = m_ctx.readScore(m_interviewFrequency);
        m_ctx.write({{QStringLiteral("D0300"), ItemScores::moodSeverity(presence, frequency)}});
    }

    void cmbD0200i2Exit(HandlerCall& call) { m_exitD0200I2.run(call); }
    void edtD0300Exit() {}

    void Page7Show()
    {
        switch (m_gateD0500.run()) {
        case 0:
            edtD0500I1Change();
            break;
        case 1:
            break;
        default:
            cmbD0500A1Change();
        }
    }

    void cmbD0500A1Change()
    {
        m_ctx.ensureEdit();
        for (const MoodRow& row : m_caregiver) {
            // Only "0" settles a frequency here; there is no case for "9" as in the member's
            // interview. Any other answer, a blank too, opens the field and keeps its value.
            const bool no = AssessmentContext::answer(row.presence) == QLatin1String("0");
            if (no)
                m_ctx.set(AssessmentContext::itemCodeOf(row.frequency), QStringLiteral("0"));
            AssessmentContext::setEnabled({row.frequency}, !no);
        }
        m_ctx.post();
        m_ctx.editAgain();
        edtD0500A2_D0500J2Change();
    }

    // The D0500I row alone; its "0" waits in the record for the score's post.
    void edtD0500I1Change()
    {
        // Index 8 is row I, counting from A as 0. last() would give row J in this list, unlike in
        // the member's interview.
        QWidget* frequency = m_caregiver.at(8).frequency;
        const bool no = AssessmentContext::answer(cmbD0500I1) == QLatin1String("0");
        if (no) {
            // The record is put into edit only when there is a "0" to set; other answers change
            // nothing but the open state.
            m_ctx.ensureEdit();
            m_ctx.set(AssessmentContext::itemCodeOf(frequency), QStringLiteral("0"));
        }
        AssessmentContext::setEnabled({frequency}, !no);
        edtD0500A2_D0500J2Change();
    }

    // An empty total is posted without editing again, as the other rules expect.
    void edtD0500A2_D0500J2Change()
    {
        // A null total is written too, so it replaces an earlier score instead of leaving it in
        // D0600.
        const QVariant total = ItemScores::caregiverMoodScore(m_ctx.readScore(m_caregiverFrequency));
        m_ctx.write({{QStringLiteral("D0600"), total}},
                    total.isNull() ? AssessmentContext::AfterPost::Stay : AssessmentContext::AfterPost::EditAgain);
    }

    void cmbd0500j2Exit(HandlerCall& call) { m_exitD0500J2.run(call); }

private:
    AssessmentContext& m_ctx;
    DBComboBox* cmbD0100;
    DBComboBox* cmbD0200I1;
    DBComboBox* cmbD0500I1;
    // Fixed after construction; the handlers only read the rows, and a change of answer acts on
    // the widgets they point to.
    QList<MoodRow> m_interview;
    QList<MoodRow> m_caregiver;
    QList<QWidget*> m_interviewFrequency;
    QList<QWidget*> m_caregiverFrequency;
    GatewayRule m_gateD0100;
    GatewayRule m_gateD0500;
    TabExit m_exitD0100;
    TabExit m_exitD0200I2;
    TabExit m_exitD0500J2;
};

}  // namespace

// One name stands for a whole column: cmbD0200A1Change and cmbD0500A1Change each go through all
// rows of their interview, so they need no sender.
void registerSectionD(SectionSetup& setup)
{
    auto& d = setup.make<SectionD>();
    setup.add(QStringLiteral("Page6Show"), d, &SectionD::Page6Show);
    setup.add(QStringLiteral("edtD0100Change"), d, &SectionD::edtD0100Change);
    setup.add(QStringLiteral("cmbD0100Exit"), d, &SectionD::cmbD0100Exit);
    setup.add(QStringLiteral("cmbD0200A1Change"), d, &SectionD::cmbD0200A1Change);
    setup.add(QStringLiteral("edtD0200A2_D0200I2Change"), d, &SectionD::edtD0200A2_D0200I2Change);
    setup.add(QStringLiteral("cmbD0200i2Exit"), d, &SectionD::cmbD0200i2Exit);
    setup.add(QStringLiteral("edtD0300Exit"), d, &SectionD::edtD0300Exit);
    setup.add(QStringLiteral("Page7Show"), d, &SectionD::Page7Show);
    setup.add(QStringLiteral("cmbD0500A1Change"), d, &SectionD::cmbD0500A1Change);
    setup.add(QStringLiteral("edtD0500I1Change"), d, &SectionD::edtD0500I1Change);
    setup.add(QStringLiteral("edtD0500A2_D0500J2Change"), d, &SectionD::edtD0500A2_D0500J2Change);
    setup.add(QStringLiteral("cmbd0500j2Exit"), d, &SectionD::cmbd0500j2Exit);
}
