#pragma once

#include "assessment/lookups/ReferenceLookups.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Answers the reference lookups from a script instead of the dialogs, for
// as long as it lives. Each expected lookup gives its answer in turn; a
// lookup that was not expected answers as Cancel or Exit would, and
// problems() reports it, as it reports expected lookups that never came.
//
//     ScriptedLookups lookups;
//     lookups.expectDiagnosis(Icd10Choice {"E11.9", "Type 2 diabetes mellitus without complications"});
//     lookups.expectMedication(std::nullopt);  // the nurse leaves by Exit
class ScriptedLookups final : public ReferenceLookups {
public:
    ScriptedLookups()
        : m_previous(ReferenceLookups::install(this))
    {
    }
    ~ScriptedLookups() override { ReferenceLookups::install(m_previous); }
    ScriptedLookups(const ScriptedLookups&) = delete;
    ScriptedLookups& operator=(const ScriptedLookups&) = delete;

    ScriptedLookups& expectDiagnosis(std::optional<Icd10Choice> answer)
    {
        m_expected.append({Kind::Diagnosis, std::move(answer), {}});
        return *this;
    }
    ScriptedLookups& expectMedication(std::optional<QString> answer)
    {
        m_expected.append({Kind::Medication, {}, std::move(answer)});
        return *this;
    }

    std::optional<Icd10Choice> diagnosis(QWidget* window) override
    {
        m_lastWindow = window;
        if (!takeNext(Kind::Diagnosis))
            return std::nullopt;
        return m_taken.diagnosis;
    }
    std::optional<QString> medication(QWidget* window) override
    {
        m_lastWindow = window;
        if (!takeNext(Kind::Medication))
            return std::nullopt;
        return m_taken.medication;
    }

    // The window the last lookup was opened over.
    QWidget* lastWindow() const { return m_lastWindow; }
    // Empty when every expected lookup came in order and no other.
    QString problems() const
    {
        QStringList all = m_unexpected;
        for (const Expected& e : m_expected)
            all.append(QStringLiteral("expected a %1 lookup that never came").arg(name(e.kind)));
        return all.join(QLatin1Char('\n'));
    }
    bool verify() const { return problems().isEmpty(); }

private:
    enum class Kind { Diagnosis, Medication };
    struct Expected {
        Kind kind;
        std::optional<Icd10Choice> diagnosis;
        std::optional<QString> medication;
    };

    static QString name(Kind kind) { return kind == Kind::Diagnosis ? QStringLiteral("diagnosis") : QStringLiteral("medication"); }

    bool takeNext(Kind kind)
    {
        if (m_expected.isEmpty() || m_expected.first().kind != kind) {
            m_unexpected.append(QStringLiteral("unexpected %1 lookup").arg(name(kind)));
            return false;
        }
        m_taken = m_expected.takeFirst();
        return true;
    }

    ReferenceLookups* m_previous = nullptr;
    QList<Expected> m_expected;
    Expected m_taken {Kind::Diagnosis, {}, {}};
    QStringList m_unexpected;
    QWidget* m_lastWindow = nullptr;
};

// QVERIFY2 with the lookup script's report.
#define VERIFY_LOOKUPS(lookups) QVERIFY2((lookups).verify(), qPrintable((lookups).problems()))
