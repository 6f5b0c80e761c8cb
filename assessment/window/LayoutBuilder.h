#pragma once

#include "assessment/layout/PageLayout.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <stdexcept>

class DataSet;
class DataSource;
class FocusTracker;
class HandlerRegistry;
class PageControl;
class QWidget;

// Makes the widgets of the assessment window from its layout: the frame's
// toolbar, page control and panels, then each page's sheet, scroll box,
// panel, drawing and data-aware controls, in creation order. Every control
// gets its object name, print Tag ("tag" property), kind ("kind" property),
// place, font, colours, initial states and tab order; bound controls are tied
// to the data source; events are bound by name to the handler registry and
// run through the error guard.
class LayoutBuilder {
public:
    struct Context {
        QWidget* window = nullptr;        // the element named by the frame's "window" line
        DataSource* dataSource = nullptr; // every bound control's source
        DataSet* table = nullptr;         // the frame's "table" line
        FocusTracker* tracker = nullptr;  // enter and exit events
        const HandlerRegistry* handlers = nullptr;
    };

    explicit LayoutBuilder(const Context& context);

    // Builds one layout file: the frame first, then the pages. Throws
    // std::runtime_error for an unknown kind, a missing parent or a handler
    // name the registry does not know.
    void build(const PageLayout& layout);

    // The widget of that name (any case), or nullptr.
    QWidget* find(const QString& name) const { return m_widgets.value(name.toUpper()); }
    template <typename T>
    T* get(const QString& name) const
    {
        T* widget = qobject_cast<T*>(find(name));
        if (!widget)
            throw std::logic_error("the layout has no control " + name.toStdString() + " of the expected class");
        return widget;
    }
    int widgetCount() const { return int(m_widgets.size()); }
    PageControl* pageControl() const { return m_pages; }
    // The page panels, index 0 for page 1.
    QList<QWidget*> pagePanels() const { return m_panels; }
    // The window's own events (create, show, close, ...) and their handler names.
    QMap<QString, QString> windowEvents() const { return m_windowEvents; }
    // Every handler name the built layouts bind.
    QSet<QString> boundHandlers() const { return m_bound; }

    // The installed font that stands in for a layout font.
    static QFont fontFor(const LayoutFont& font);

private:
    QWidget* create(const LayoutElement& e, QWidget* parent, int page);
    void applyCommon(QWidget* w, const LayoutElement& e);
    void bindEvents(QWidget* w, const LayoutElement& e, int page);
    void bindEvent(QWidget* w, const LayoutElement& e, const QString& event, const QString& handler, int page);
    void setTabOrder(const PageLayout& layout);
    void stackGraphicsBelow(const PageLayout& layout);

    Context m_context;
    QHash<QString, QWidget*> m_widgets;
    PageControl* m_pages = nullptr;
    QList<QWidget*> m_panels;
    QMap<QString, QString> m_windowEvents;
    QSet<QString> m_bound;
};
