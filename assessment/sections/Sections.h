#pragma once

#include "assessment/rules/AssessmentContext.h"
#include "assessment/window/HandlerRegistry.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <type_traits>
#include <vector>

// The item rules of one or more sections: a class with one member function
// per named handler, made and owned by the window.
class SectionRules {
public:
    virtual ~SectionRules() = default;
};

// What a section's registration function gets: the context its rules work
// through, and the registry it binds its handlers into by their names.
class SectionSetup {
public:
    SectionSetup(AssessmentContext& context, HandlerRegistry& registry, std::vector<std::unique_ptr<SectionRules>>& owned)
        : m_context(context)
        , m_registry(registry)
        , m_owned(owned)
    {
    }

    AssessmentContext& context() const { return m_context; }

    // Makes the section's rules (resolving their controls now) and keeps them for the window's life.
    template <typename Section>
    Section& make()
    {
        auto section = std::make_unique<Section>(m_context);
        Section& made = *section;
        m_owned.push_back(std::move(section));
        return made;
    }

    // Binds a handler name to a member function taking nothing, the sender
    // (QWidget*) or the whole event (HandlerCall&).
    template <typename Section, typename Method>
    void add(const QString& name, Section& section, Method method)
    {
        m_registry.add(name, HandlerRegistry::Handler([&section, method](HandlerCall& call) {
            if constexpr (std::is_invocable_v<Method, Section&, HandlerCall&>)
                (section.*method)(call);
            else if constexpr (std::is_invocable_v<Method, Section&, QWidget*>)
                (section.*method)(call.sender);
            else
                (section.*method)();
        }));
    }

    // The section's handlers whose rules are not written yet (each does nothing till then).
    void notYetWritten(const QStringList& names) { m_registry.notYetWritten(names); }

private:
    AssessmentContext& m_context;
    HandlerRegistry& m_registry;
    std::vector<std::unique_ptr<SectionRules>>& m_owned;
};

// One registration function per section file.
void registerPage1Checks(SectionSetup& setup);   // identity and birth-date checks of page 1
void registerSectionA(SectionSetup& setup);      // pages 1-2, and the shared auto-advance
void registerSectionBC(SectionSetup& setup);     // pages 3-5
void registerSectionD(SectionSetup& setup);      // pages 6-7
void registerSectionEGH(SectionSetup& setup);    // pages 8-12
void registerSectionI(SectionSetup& setup);      // pages 13-15
void registerSectionJ(SectionSetup& setup);      // pages 16-18
void registerSectionKLMN(SectionSetup& setup);   // pages 19-23
void registerSectionO(SectionSetup& setup);      // pages 24-27
void registerSectionPQZ(SectionSetup& setup);    // pages 28-29
void registerSectionS30(SectionSetup& setup);    // page 30
void registerSectionS31_33(SectionSetup& setup); // pages 31 and 33
void registerMedications(SectionSetup& setup);   // page 32

// Registers every section's rules.
void registerSections(SectionSetup& setup);
