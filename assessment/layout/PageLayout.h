#pragma once

#include "assessment/layout/LayoutElement.h"

#include <QHash>
#include <QList>

// The elements of one layout file in creation order: one page of the
// assessment window (its tab sheet, scroll box, panel and everything on it),
// or the window frame when page() is 0.
class PageLayout {
public:
    PageLayout() = default;
    PageLayout(int page, QList<LayoutElement> elements);

    int page() const { return m_page; }
    bool isFrame() const { return m_page == 0; }
    const QList<LayoutElement>& elements() const { return m_elements; }
    // The element named so, matched without regard to case; nullptr when absent.
    const LayoutElement* find(const QString& name) const;
    // Its place in creation order, or -1.
    int indexOf(const QString& name) const { return int(m_byUpperName.value(name.toUpper(), -1)); }

    // The page's containers; nullptr on the frame.
    const LayoutElement* tabSheet() const { return firstOfKind(QStringLiteral("tabsheet")); }
    const LayoutElement* scrollBox() const { return firstOfKind(QStringLiteral("scrollbox")); }
    const LayoutElement* panel() const { return firstOfKind(QStringLiteral("panel")); }

    // Gives every element its parent's font with its own keys applied; a
    // parent outside this file has `outside`.
    void resolveFonts(const LayoutFont& outside);

private:
    const LayoutElement* firstOfKind(const QString& kind) const;

    int m_page = 0;
    QList<LayoutElement> m_elements;
    QHash<QString, int> m_byUpperName;
};
