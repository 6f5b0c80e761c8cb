/*
 * Keeps one file's elements in creation order, with an index by upper-case name for lookups that
 * ignore case, and passes fonts down from parent to child.
 */
#include "assessment/layout/PageLayout.h"

PageLayout::PageLayout(int page, QList<LayoutElement> elements)
    : m_page(page)
    , m_elements(std::move(elements))
{
    for (int i = 0; i < m_elements.size(); ++i)
        m_byUpperName.insert(m_elements.at(i).name.toUpper(), i);
}

const LayoutElement* PageLayout::find(const QString& name) const
{
    const auto it = m_byUpperName.constFind(name.toUpper());
    // The pointer refers into this layout's own list, so it must not outlive the layout.
    return it == m_byUpperName.constEnd() ? nullptr : &m_elements.at(*it);
}

const LayoutElement* PageLayout::firstOfKind(const QString& kind) const
{
    for (const LayoutElement& e : m_elements) {
        if (e.kind == kind)
            return &e;
    }
    return nullptr;
}

void PageLayout::resolveFonts(const LayoutFont& outside)
{
    // Parents come before their children, so one pass in creation order suffices.
    for (LayoutElement& e : m_elements) {
        // A parent not found in this file, such as the frame element a page hangs on, makes the
        // element inherit the outside font.
        const LayoutElement* parent = find(e.parent);
        const LayoutFont inherited = parent ? parent->font : outside;
        e.font = inherited.overriddenBy(e.ownFont);
    }
}
