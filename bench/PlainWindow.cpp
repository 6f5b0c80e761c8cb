/*
 * Turns the loaded window layouts into a dialog of plain Qt widgets. The builder walks each page's
 * elements in order, looks the parent up by name among the widgets made so far and has plainWidget
 * make the matching kind. The name table and the tab widget are kept across pages, so a later page
 * can attach to what an earlier one made.
 */
#include "PlainWindow.h"

#include "assessment/layout/LayoutLoader.h"
#include "assessment/window/LayoutBuilder.h"
#include "platform/ui/StyleManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool is(const LayoutElement& e, const char* kind) { return e.kind == QLatin1String(kind); }

QComboBox* plainCombo(const LayoutElement& e, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    for (const ListEntry& entry : e.items)
        combo->addItem(entry.shown);
    return combo;
}

// tabs carries state between calls: a page control sets it and each tab sheet adds itself to it,
// so the page control has to come before its sheets.
QWidget* plainWidget(const LayoutElement& e, QWidget* parent, QTabWidget*& tabs)
{
    if (is(e, "toolbar") || is(e, "shape"))
        return new QFrame(parent);
    if (is(e, "navigator")) {
        auto* navigator = new QWidget(parent);
        new QToolButton(navigator);
        return navigator;
    }
    if (is(e, "toolbutton") || is(e, "imagebutton")) {
        auto* button = new QToolButton(parent);
        button->setText(e.caption);
        return button;
    }
    if (is(e, "combo") || is(e, "rzcombo") || is(e, "dbcombo"))
        return plainCombo(e, parent);
    if (is(e, "pagecontrol"))
        return tabs = new QTabWidget(parent);
    if (is(e, "tabsheet")) {
        auto* sheet = new QWidget;
        // The layout makes a scroll box added to the sheet later fill it; the sheet itself is
        // sized by the tab widget.
        auto* fill = new QVBoxLayout(sheet);
        fill->setContentsMargins(0, 0, 0, 0);
        tabs->addTab(sheet, e.caption);
        return sheet;
    }
    if (is(e, "scrollbox")) {
        auto* scroll = new QScrollArea(parent);
        if (parent->layout())
            parent->layout()->addWidget(scroll);
        return scroll;
    }
    if (is(e, "panel")) {
        // A panel directly in a scroll box becomes its scrolled content. The fixed size keeps it
        // at the designed size, so the area scrolls instead of squeezing it.
        if (auto* scroll = qobject_cast<QScrollArea*>(parent)) {
            auto* panel = new QWidget;
            panel->setFixedSize(e.geometry.size());
            scroll->setWidget(panel);
            return panel;
        }
        return new QLabel(e.caption, parent);
    }
    if (is(e, "label") || is(e, "dbtext"))
        return new QLabel(e.caption, parent);
    if (is(e, "groupbox"))
        return new QGroupBox(e.caption, parent);
    if (is(e, "dbcheckbox"))
        return new QCheckBox(e.caption, parent);
    if (is(e, "dbmemo"))
        return new QPlainTextEdit(parent);
    return new QLineEdit(parent);  // every kind of edit
}

}  // namespace

std::unique_ptr<QDialog> buildPlainWindow()
{
    auto window = std::make_unique<QDialog>();
    StyleManager::keepOwnLook(window.get());
    QHash<QString, QWidget*> widgets;
    QTabWidget* tabs = nullptr;
    for (const PageLayout& layout : LayoutLoader::loadWindow()) {
        for (const LayoutElement& e : layout.elements()) {
            if (is(e, "window")) {
                window->resize(e.geometry.size());
                window->setFont(LayoutBuilder::fontFor(e.font));
                // Names are upper-cased on storing and on lookup, so parents match whatever their
                // case.
                widgets.insert(e.name.toUpper(), window.get());
                continue;
            }
            if (is(e, "datasource") || is(e, "table"))
                continue;
            QWidget* parent = widgets.value(e.parent.toUpper());
            // An element whose parent has not been made yet, or was itself skipped, is left out
            // together with its children.
            if (!parent)
                continue;
            QWidget* w = plainWidget(e, parent, tabs);
            if (!e.geometry.isEmpty() && !is(e, "panel") && !is(e, "tabsheet") && !is(e, "scrollbox"))
                w->setGeometry(e.geometry);
            widgets.insert(e.name.toUpper(), w);
        }
    }
    return window;
}
