/*
 * Runs the rules for the diagnosis check boxes, the items that depend on them and the ICD-10 rows.
 * A click on I0700, I2900 or I5400 first goes to a Dependants object, which opens or clears the
 * items behind the box, and then to the group rule shared with chkI7900. In the other direction
 * chkI7900 clears the diagnoses, after a question governed by two members that Page15Show sets.
 * Code and description boxes are kept as pairs and found through the Tag of the code box, which
 * the constructor checks before any handler can run.
 */
#include "assessment/sections/Sections.h"

#include "assessment/lookups/ReferenceLookups.h"
#include "platform/controls/DBButtonEdit.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/ui/Dialogs.h"

#include <QVariant>

#include <algorithm>

// Section I, pages 13 to 15: active diagnoses and the additional ICD-10 rows,
// whose lookup also fills S3A/S3B on page 30.

namespace {

// The 66 diagnosis boxes, in the order of the form.
const QStringList kDiagnoses = names({
    "chkI0100", "chkI0200", "chkI0300", "chkI0400", "chkI0500", "chkI0600", "chkI0700", "chkI0800", "chkI0900", "chkI0999",
    "chkI1100", "chkI1200", "chkI1300", "chkI1400", "chkI1500", "chkI1550", "chkI1650", "chkI1700", "chkI2000", "chkI2100",
    "chkI2200", "chkI2300", "chkI2400", "chkI2500", "chkI2900", "chkI3100", "chkI3200", "chkI3300", "chkI3400", "chkI3700",
    "chkI3800", "chkI3900", "chkI3999", "chkI4000", "chkI4099", "chkI4200", "chkI4300", "chkI4400", "chkI4500", "chkI4800",
    "chkI4900", "chkI5000", "chkI5100", "chkI5199", "chkI5200", "chkI5250", "chkI5299", "chkI5300", "chkI5350", "chkI5399",
    "chkI5400", "chkI5500", "chkI5599", "chkI5600", "chkI5699", "chkI5700", "chkI5800", "chkI5900", "chkI5950", "chkI6000",
    "chkI6100", "chkI6199", "chkI6200", "chkI6299", "chkI6300", "chkI6500",
});

// What "none of the above" clears: the diagnoses and the seizure types after I5400.
QStringList noneOfTheAboveClears()
{
    // chkI5400 is at index 50, so the two seizure boxes land at 51 and 52 and the result has 68
    // names. Were chkI5400 missing from the list, indexOf would give -1 and chkI5499A would go to
    // the front without any error.
    QStringList list = kDiagnoses;
    list.insert(list.indexOf(QStringLiteral("chkI5400")) + 1, QStringLiteral("chkI5499A"));
    list.insert(list.indexOf(QStringLiteral("chkI5499A")) + 1, QStringLiteral("chkI5499B"));
    return list;
}

const SkipList kSkipI0700 {QStringLiteral("skipI0700"), names({"edtI0799A1", "edtI0799A2"})};
const SkipList kSkipI2900 {QStringLiteral("skipI2900"), names({"edtI29991", "edtI29992"})};
// cmbI5499C is cleared with I5400 here but is absent from noneOfTheAboveClears, whose entries have
// to be check boxes. Page15Exit therefore asks for it separately.
const SkipList kSkipI5400 {QStringLiteral("skipI5400"), names({"chkI5499A", "chkI5499B", "cmbI5499C"})};

const QString kNoneQuestion = QStringLiteral(
    "Selecting this checkbox will remove all checkmarks for items selected in the Active Diagnosis section (I0100 - I6500)\n"
    "Do you want to continue?");

// Rows A to J. The letter loop in registerSectionI and the Tags on the form have to change
// together with this number.
constexpr int kRows = 10;

// The items a diagnosis box opens: usable while it is checked, cleared when it is unchecked.
class Dependants {
public:
    Dependants(AssessmentContext& context, const QString& box, const SkipList& items)
        : m_box(context.control<DBCheckBox>(box))
        , m_clear(context, items)
    {
    }
    // Sets the enabled flags and leaves the data alone, so a page can call it just to bring the
    // controls in line with the box.
    void show() const { AssessmentContext::setEnabled(m_clear.controls(), AssessmentContext::isChecked(m_box)); }
    void decide() const
    {
        show();
        if (!AssessmentContext::isChecked(m_box))
            m_clear.run();
    }

private:
    DBCheckBox* m_box;
    SkipRoutine m_clear;
};

class SectionI final : public SectionRules {
public:
    explicit SectionI(AssessmentContext& context)
        : m_ctx(context)
        , chkI0100(context.controlIn<DBCheckBox>(QStringLiteral("chkI0100"), QStringLiteral("PanelPage13")))
        , chkI3700(context.controlIn<DBCheckBox>(QStringLiteral("chkI3700"), QStringLiteral("PanelPage14")))
        , chkI7900(context.controlIn<DBCheckBox>(QStringLiteral("chkI7900"), QStringLiteral("PanelPage15")))
        , chkI8000(context.controlIn<DBCheckBox>(QStringLiteral("chkI8000"), QStringLiteral("PanelPage15")))
        , cmbI5499C(context.controlIn<QWidget>(QStringLiteral("cmbI5499C"), QStringLiteral("PanelPage14")))
        , m_noneClears(context.widgets(noneOfTheAboveClears()))
        , m_I0700(context, QStringLiteral("chkI0700"), kSkipI0700)
        , m_I2900(context, QStringLiteral("chkI2900"), kSkipI2900)
        , m_I5400(context, QStringLiteral("chkI5400"), kSkipI5400)
        , m_groupI7900(context, CheckGroup {kDiagnoses, QStringLiteral("chkI7900")})
    {
        // These widgets are later asked whether they are checked, by Page15Exit and
        // anyDiagnosisChecked, so a control of another type is refused during construction.
        for (const QWidget* box : std::as_const(m_noneClears)) {
            if (!qobject_cast<const DBCheckBox*>(box))
                throw std::logic_error("a diagnosis of section I is no check box: " + box->objectName().toStdString());
        }
        // The code box's Tag finds its description box; Tag 10 is S3A on page 30.
        for (int row = 0; row < kRows; ++row) {
            const QChar letter(char16_t(u'A' + row));
            m_pairs.append({context.controlIn<DBButtonEdit>(QStringLiteral("edtI8000%1CODE").arg(letter), QStringLiteral("PanelPage15")),
                            context.controlIn<DBEdit>(QStringLiteral("edtI8000%1DESC").arg(letter), QStringLiteral("PanelPage15"))});
        }
        m_pairs.append({context.controlIn<DBButtonEdit>(QStringLiteral("edtS3A"), QStringLiteral("PanelPage30")),
                        context.controlIn<DBEdit>(QStringLiteral("edtS3B"), QStringLiteral("PanelPage30"))});
        // pairOf uses the Tag as an index into m_pairs, so it has to equal the position:
        // edtI8000ACODE has 0, edtI8000JCODE has 9 and edtS3A has 10. A control without the
        // property reads as 0, which passes only for the first row.
        for (int tag = 0; tag < m_pairs.size(); ++tag) {
            if (m_pairs.at(tag).code->property("tag").toInt() != tag)
                throw std::logic_error("the code box " + m_pairs.at(tag).code->objectName().toStdString() + " has the wrong tag");
        }
    }

    void Page13Show()
    {
        m_ctx.focus(chkI0100);
        m_I0700.show();
        m_I2900.show();
    }

    void Page14Show()
    {
        m_ctx.focus(chkI3700);
        // Page 13 only sets flags when it is shown; this page also clears, so showing it with
        // I5400 unchecked runs the skip for the three seizure items.
        m_I5400.decide();
    }

    void Page15Show()
    {
        // From now on chkI7900Click takes effect, and its question is due again. A Yes settles it
        // until the next showing, while a No leaves it due.
        m_page15Shown = true;
        m_questionRound = 1;
    }

    // Leaving page 15 with no diagnosis at all records "none of the above".
    void Page15Exit()
    {
        for (const QWidget* box : std::as_const(m_noneClears)) {
            if (AssessmentContext::isChecked(box))
                return;
        }
        if (!AssessmentContext::answer(cmbI5499C).isEmpty())
            return;
        // Neither I7900 nor I8000 is looked at before this, so the value is written even when it
        // is already there.
        m_ctx.write({{QStringLiteral("I7900"), QStringLiteral("True")}});
    }

    void chkI0700Click(QWidget* sender)
    {
        m_I0700.decide();
        m_groupI7900.memberClicked(sender);
    }
    void chkI2900Click(QWidget* sender)
    {
        m_I2900.decide();
        m_groupI7900.memberClicked(sender);
    }
    void chkI5400Click(QWidget* sender)
    {
        m_I5400.decide();
        m_groupI7900.memberClicked(sender);
    }
    void chkI6500Click(QWidget* sender) { m_groupI7900.memberClicked(sender); }

    // "None of the above" clears every diagnosis; the nurse confirms it once
    // per showing of page 15, and only when a checked box would be cleared.
    void chkI7900Click()
    {
        // Before the first showing of page 15 a check mark that appears in the box clears nothing.
        // Unchecking the box needs no work at any time.
        if (!m_page15Shown || !AssessmentContext::isChecked(chkI7900))
            return;
        // With I0100 checked, the first click asks; Yes raises the round to 2, and a further click
        // during the same showing clears without asking. With no box checked the round stays 1, so
        // the question remains due.
        if (m_questionRound == 1 && anyDiagnosisChecked()) {
            if (Dialogs::ask(Dialogs::Kind::Information, kNoneQuestion, {Dialogs::Button::Yes, Dialogs::Button::No}, m_ctx.window())
                != Dialogs::Button::Yes) {
                // Any result other than Yes takes the check mark back and leaves the diagnoses as
                // they are.
                m_ctx.write({{QStringLiteral("I7900"), QVariant()}});
                return;
            }
            ++m_questionRound;
        }
        // The 68 cleared items and the new I7900 go to the record in a single write.
        QList<AssessmentContext::FieldValue> values;
        for (const QWidget* box : std::as_const(m_noneClears))
            values.append({AssessmentContext::itemCodeOf(box), QVariant()});
        values.append({QStringLiteral("I7900"), QStringLiteral("True")});
        m_ctx.write(values);
    }

    // The rows are usable only while I8000 is checked; unchecking empties them.
    void chkI8000Click()
    {
        const bool checked = AssessmentContext::isChecked(chkI8000);
        if (checked) {
            for (const Pair& row : rows())
                AssessmentContext::setEnabled({row.description, row.code}, true);
            return;
        }
        // The fields are emptied with the texts: when the record is first shown
        // the rows' edits may not show their values yet, and a text set there
        // would not reach the record.
        m_ctx.ensureEdit();
        // The descriptions are emptied before the codes. edtI8000CODEChange blanks the description
        // of an emptied code, and by then it finds nothing left to do.
        for (const Pair& row : rows()) {
            m_ctx.showText(row.description, QString());
            m_ctx.set(AssessmentContext::itemCodeOf(row.description), QString());
            row.description->setEnabled(false);
        }
        for (const Pair& row : rows()) {
            m_ctx.showText(row.code, QString());
            m_ctx.set(AssessmentContext::itemCodeOf(row.code), QString());
            row.code->setEnabled(false);
        }
        // The post below covers the twenty row fields together with I8000 itself.
        m_ctx.set(QStringLiteral("I8000"), QStringLiteral("False"));
        m_ctx.post();
        m_ctx.editAgain();
    }

    void edtI8000CODEChange(QWidget* sender)
    {
        const Pair& row = pairOf(sender);
        // Only the shown text is emptied at this point; the description field is not set here.
        if (row.code->text().isEmpty())
            m_ctx.showText(row.description, QString());
    }

    void edtI8000CODEClick(QWidget* sender) { pairOf(sender).code->selectAll(); }

    void edtI8000CODEButtonClick(QWidget* sender)
    {
        const Pair& row = pairOf(sender);
        // Without a choice the row keeps its code and description. The sender may be any of the
        // eleven code boxes, edtS3A included.
        const std::optional<Icd10Choice> choice = ReferenceLookups::current().diagnosis(m_ctx.window());
        if (!choice)
            return;
        const QString descriptionItem = AssessmentContext::itemCodeOf(row.description);
        m_ctx.write({{AssessmentContext::itemCodeOf(row.code), choice->code}, {descriptionItem, choice->description}});
        // The box shows what the column kept.
        m_ctx.showText(row.description, m_ctx.fieldText(descriptionItem));
    }

private:
    struct Pair {
        DBButtonEdit* code;
        DBEdit* description;
    };

    // Turns a sender into its pair. A null sender gets -1 and is refused like a Tag that is out of
    // range. The pointer comparison catches a widget that is no code box: without a Tag it would
    // read as 0 and otherwise pass for row A. The returned reference stays valid because m_pairs
    // does not change after construction.
    const Pair& pairOf(const QWidget* codeBox) const
    {
        const int tag = codeBox ? codeBox->property("tag").toInt() : -1;
        if (tag < 0 || tag >= m_pairs.size() || m_pairs.at(tag).code != codeBox)
            throw std::logic_error("no ICD-10 row belongs to " + (codeBox ? codeBox->objectName().toStdString() : std::string("nothing")));
        return m_pairs.at(tag);
    }

    // Leaves out the eleventh pair, so that unchecking I8000 does not touch S3A and S3B on page
    // 30.
    QList<Pair> rows() const { return m_pairs.first(kRows); }

    bool anyDiagnosisChecked() const
    {
        return std::any_of(m_noneClears.cbegin(), m_noneClears.cend(), [](const QWidget* box) { return AssessmentContext::isChecked(box); });
    }

    AssessmentContext& m_ctx;
    DBCheckBox* chkI0100;
    DBCheckBox* chkI3700;
    DBCheckBox* chkI7900;
    DBCheckBox* chkI8000;
    QWidget* cmbI5499C;
    QList<QWidget*> m_noneClears;
    Dependants m_I0700;
    Dependants m_I2900;
    Dependants m_I5400;
    CheckGroupRule m_groupI7900;
    QList<Pair> m_pairs;
    bool m_page15Shown = false;  // no question before the nurse has seen page 15
    int m_questionRound = 1;     // 1: the next "none of the above" asks first
};

}  // namespace

void registerSectionI(SectionSetup& setup)
{
    auto& i = setup.make<SectionI>();
    setup.add(QStringLiteral("Page13Show"), i, &SectionI::Page13Show);
    setup.add(QStringLiteral("Page14Show"), i, &SectionI::Page14Show);
    setup.add(QStringLiteral("Page15Show"), i, &SectionI::Page15Show);
    setup.add(QStringLiteral("Page15Exit"), i, &SectionI::Page15Exit);
    setup.add(QStringLiteral("chkI0700Click"), i, &SectionI::chkI0700Click);
    setup.add(QStringLiteral("chkI2900Click"), i, &SectionI::chkI2900Click);
    setup.add(QStringLiteral("chkI5400Click"), i, &SectionI::chkI5400Click);
    setup.add(QStringLiteral("chkI6500Click"), i, &SectionI::chkI6500Click);
    setup.add(QStringLiteral("chkI7900Click"), i, &SectionI::chkI7900Click);
    setup.add(QStringLiteral("chkI8000Click"), i, &SectionI::chkI8000Click);
    // Binds twenty names to two methods, as the sender is enough to find the row. The lookup
    // button needs just one entry for the same reason.
    for (QChar letter = u'A'; letter <= u'J'; letter = QChar(letter.unicode() + 1)) {
        setup.add(QStringLiteral("edtI8000%1CODEChange").arg(letter), i, &SectionI::edtI8000CODEChange);
        setup.add(QStringLiteral("edtI8000%1CODEClick").arg(letter), i, &SectionI::edtI8000CODEClick);
    }
    setup.add(QStringLiteral("edtI8000CODEButtonClick"), i, &SectionI::edtI8000CODEButtonClick);
}
