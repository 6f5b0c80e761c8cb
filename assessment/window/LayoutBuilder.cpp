/*
 * Turns a parsed page layout into live widgets in one pass over its elements, then sets tab order
 * and stacking in passes that need the widgets to exist. An element is created, given its common
 * properties, bound to its events and filed under its upper-cased name, so a parent must come
 * before its children. The name map, the page control and the set of bound handlers outlast a
 * single build, which lets a page layout hang its widgets on those of the frame. Event connections
 * hold a handler's name rather than the handler, and look it up inside the error guard when the
 * event fires.
 */
#include "assessment/window/LayoutBuilder.h"

#include "assessment/window/HandlerRegistry.h"
#include "assessment/window/LayoutWidgets.h"
#include "platform/controls/ControlState.h"
#include "platform/controls/DBButtonEdit.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBNavigator.h"
#include "platform/controls/DBText.h"
#include "platform/controls/FocusTracker.h"
#include "platform/controls/PageControl.h"
#include "platform/controls/CodePointLimit.h"
#include "platform/controls/ComboFont.h"
#include "platform/controls/UpperCaseValidator.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/StyleManager.h"
#include "platform/ui/WindowPlacement.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

bool is(const LayoutElement& e, const char* kind) { return e.kind == QLatin1String(kind); }

// The families the form was drawn with are not installed here; these have the same metrics.
QString installedFamily(const QString& family)
{
    // Kept for the life of the process, so the installed fonts are searched once per family; a
    // font installed later goes unnoticed for a family already looked up.
    static QHash<QString, QString> chosen;
    const auto it = chosen.constFind(family);
    if (it != chosen.constEnd())
        return it.value();
    const QStringList installed = QFontDatabase::families();
    // With neither the family nor a substitute installed, the asked-for name is kept and Qt does
    // its own matching.
    QString result = family;
    if (!installed.contains(family)) {
        for (const QString& candidate : {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")}) {
            if (installed.contains(candidate)) {
                result = candidate;
                break;
            }
        }
    }
    chosen.insert(family, result);
    return result;
}

void setForeground(QWidget* w, const QColor& color)
{
    // Black counts as the default: the widget gets no palette of its own and goes on inheriting
    // its text colour.
    if (color == QColor(Qt::black))
        return;
    QPalette palette = w->palette();
    // The disabled group is left out, so that a coloured control still greys its text when it is
    // turned off.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::Text, color);
        palette.setColor(group, QPalette::ButtonText, color);
    }
    w->setPalette(palette);
}

void setBackground(QWidget* w, const QColor& color)
{
    // These three take the colour through their own setter and return before the palette code
    // below can touch them.
    if (auto* edit = qobject_cast<DBEdit*>(w)) {
        edit->setBackgroundColor(color);
        return;
    }
    if (auto* combo = qobject_cast<DBComboBox*>(w)) {
        combo->setBackgroundColor(color);
        return;
    }
    if (auto* memo = qobject_cast<DBMemo*>(w)) {
        memo->setBackgroundColor(color);
        return;
    }
    QPalette palette = w->palette();
    if (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
        palette.setColor(QPalette::Base, color);
        palette.setColor(QPalette::Button, color);
    } else if (qobject_cast<QToolButton*>(w)) {
        // Disabled, a coloured button takes its bar's look: it must not look as if it worked.
        palette.setColor(QPalette::Active, QPalette::Button, color);
        palette.setColor(QPalette::Inactive, QPalette::Button, color);
    } else {
        // Qt does not paint a plain child's window colour unless it fills its own background;
        // without the flag the parent would show through.
        palette.setColor(QPalette::Window, color);
        w->setAutoFillBackground(true);
    }
    w->setPalette(palette);
}

QList<ListEntry> entriesOf(const LayoutElement& e) { return e.items; }

// A one-line caption narrower than its label by a margin: the label's own
// measure (which lays the text out) would not widen it.
bool fitsOneLine(const QWidget* label, const QString& caption)
{
    // A single advance width says nothing useful about several lines or tab stops, so such
    // captions are left to the label's own size hint.
    if (caption.contains(QLatin1Char('\n')) || caption.contains(QLatin1Char('\t')))
        return false;
    // With the margin of 2, a caption 98 pixels wide fits a label of 100, and one of 99 does not.
    return label->fontMetrics().horizontalAdvance(caption) + 2 <= label->width();
}

}  // namespace

// The context is copied but what it points to is not owned: window, table, tracker and registry
// are used unchecked while building, and the registry again at each event, so they must outlive
// the widgets.
LayoutBuilder::LayoutBuilder(const Context& context)
    : m_context(context)
{
}

QFont LayoutBuilder::fontFor(const LayoutFont& f)
{
    QFont font(installedFamily(f.family.isEmpty() ? QStringLiteral("MS Sans Serif") : f.family));
    // Sizes are in pixels, like the geometry, so text keeps its proportion to the boxes whatever
    // the screen's point scaling. Zero or less, which Qt would refuse, becomes 11.
    font.setPixelSize(f.pixelSize > 0 ? f.pixelSize : 11);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

// An exception ends the build midway: widgets already made stay, and tab order and stacking are
// not set. Of two elements whose names differ only in case, the later one replaces the earlier in
// the map.
void LayoutBuilder::build(const PageLayout& layout)
{
    for (const LayoutElement& e : layout.elements()) {
        // The window exists already, so this line only dresses it and files it under its name,
        // which lets later elements name it as their parent.
        if (is(e, "window")) {
            QWidget* w = m_context.window;
            w->setObjectName(e.name);
            // The paper form's fonts and colours are its own.
            StyleManager::keepOwnLook(w);
            w->setWindowTitle(e.caption);
            w->resize(e.geometry.size());
            w->setFont(fontFor(e.font));
            if (!e.color.isEmpty())
                setBackground(w, QColor(e.color));
            // The window's events are checked and recorded here but not connected; the caller
            // fetches them through windowEvents(). The assignment replaces whatever an earlier
            // window line left.
            m_windowEvents = e.events;
            for (const QString& handler : e.events) {
                if (!m_context.handlers->contains(handler))
                    throw std::runtime_error("no handler is registered as " + handler.toStdString());
                m_bound.insert(handler);
            }
            m_widgets.insert(e.name.toUpper(), w);
            continue;
        }
        if (is(e, "datasource"))
            continue;
        // The table has no widget, so its events are bound with a null sender; the afterInsert
        // branch connects to the data set instead.
        if (is(e, "table")) {
            for (auto it = e.events.cbegin(); it != e.events.cend(); ++it)
                bindEvent(nullptr, e, it.key(), it.value(), layout.page());
            continue;
        }
        QWidget* parent = find(e.parent);
        if (!parent)
            throw std::runtime_error("the parent " + e.parent.toStdString() + " of " + e.name.toStdString() + " does not exist");
        // Events are bound last, so that giving a control its own text, field and states does not
        // run its rules.
        QWidget* w = create(e, parent, layout.page());
        m_widgets.insert(e.name.toUpper(), w);
        applyCommon(w, e);
        bindEvents(w, e, layout.page());
    }
    // A toolbar that a rule turns off must look off; its controls are all made by now.
    for (const LayoutElement& e : layout.elements()) {
        if (is(e, "toolbar"))
            ControlState::dimOnlyButtonsWhenDisabled(find(e.name));
    }
    setTabOrder(layout);
    stackGraphicsBelow(layout);
}

// Makes the widget for one element and sets only what depends on its kind; place, font, colours
// and states follow in applyCommon. On the way it fills m_pages and m_panels, which later elements
// and pagePanels() rely on.
QWidget* LayoutBuilder::create(const LayoutElement& e, QWidget* parent, int page)
{
    DataSource* source = m_context.dataSource;
    if (is(e, "toolbar")) {
        auto* bar = new QFrame(parent);
        bar->setFrameShape(QFrame::StyledPanel);
        return bar;
    }
    if (is(e, "navigator")) {
        auto* navigator = new DBNavigator(parent);
        navigator->setDataSource(source);
        return navigator;
    }
    if (is(e, "toolbutton") || is(e, "imagebutton")) {
        auto* button = new QToolButton(parent);
        button->setText(e.caption);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(is(e, "imagebutton"));
        // A hint, if there is one, becomes the tooltip in applyCommon; the caption stands in only
        // when there is none.
        if (e.hint.isEmpty())
            button->setToolTip(e.caption.trimmed());
        return button;
    }
    if (is(e, "combo")) {
        auto* combo = new PopupComboBox(parent);
        combo->setEditable(true);
        // NoInsert keeps Enter from adding typed text to the list, and dropping the default
        // completer keeps Qt from finishing the user's typing with a list entry.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        for (const ListEntry& entry : entriesOf(e))
            combo->addItem(entry.shown, entry.stored);
        // Must follow the items: the first item added to an empty combo becomes current and puts
        // its own text in the box.
        combo->setEditText(e.text);
        return combo;
    }
    if (is(e, "pagecontrol")) {
        // Remembered because the tab sheets that follow are accepted on this page control only.
        m_pages = new PageControl(parent);
        m_pages->setFocusTracker(m_context.tracker);
        return m_pages;
    }
    if (is(e, "tabsheet")) {
        if (!m_pages || parent != m_pages)
            throw std::runtime_error("the tab sheet " + e.name.toStdString() + " is not on the page control");
        auto* sheet = new QWidget;
        auto* fill = new QVBoxLayout(sheet);
        // The scroll box made later joins this layout, fills the sheet to its edges and follows
        // its size, which is why applyCommon gives neither of them a geometry.
        fill->setContentsMargins(0, 0, 0, 0);
        m_pages->addTab(sheet, e.caption);
        return sheet;
    }
    if (is(e, "scrollbox")) {
        auto* scroll = new QScrollArea(parent);
        // The box scrolls its page; the focus goes to the items on it, never to the box.
        scroll->setFocusPolicy(Qt::NoFocus);
        // A thumb that stands out from its light groove.
        for (QScrollBar* bar : {scroll->verticalScrollBar(), scroll->horizontalScrollBar()}) {
            QPalette palette = bar->palette();
            palette.setColor(QPalette::Button, QColor(0xA8, 0xA8, 0xA8));
            bar->setPalette(palette);
        }
        // The panel keeps the size the layout gives it, and the bars appear when the viewport is
        // smaller.
        scroll->setWidgetResizable(false);
        scroll->setFrameShape(QFrame::NoFrame);
        keepFocusedBoxInView(scroll);
        if (parent->layout())
            parent->layout()->addWidget(scroll);
        return scroll;
    }
    if (is(e, "panel")) {
        // A panel on a scroll box becomes its scrolled content; any other panel is a framed
        // caption.
        if (auto* scroll = qobject_cast<QScrollArea*>(parent)) {
            auto* panel = new QWidget;
            panel->setFixedSize(e.geometry.size());
            scroll->setWidget(panel);
            // Listed in build order, so pages must be built from 1 upwards, with one such panel
            // each, for page n to stand at index n - 1. Panels built with page 0 are left out.
            if (page > 0)
                m_panels.append(panel);
            return panel;
        }
        auto* panel = new QLabel(parent);
        panel->setAlignment(Qt::AlignCenter);
        panel->setText(e.caption);
        panel->setFrameShape(e.raw.value(QLatin1String("bevel")).toBool(true) ? QFrame::Panel : QFrame::NoFrame);
        return panel;
    }
    if (is(e, "label")) {
        auto* label = new QLabel(parent);
        // By default Qt guesses, and a caption that looks like markup would be rendered as rich
        // text.
        label->setTextFormat(Qt::PlainText);
        // On a toolbar a text sits in the middle of the bar's height, as its buttons do.
        const bool onToolbar = parent->property("kind").toString() == QLatin1String("toolbar");
        // The parent's kind can be read here because applyCommon set it when the parent was built.
        // The window has no such property, so its labels align to the top.
        label->setAlignment(Qt::AlignLeft | (onToolbar ? Qt::AlignVCenter : Qt::AlignTop));
        label->setText(e.caption);
        label->setWordWrap(e.raw.value(QLatin1String("wordWrap")).toBool(false));
        return label;
    }
    if (is(e, "shape")) {
        auto* shape = new ShapeWidget(parent);
        // Every form but "ellipse" is drawn as a rectangle, and the outline shows unless the pen
        // is "clear".
        shape->setForm(e.raw.value(QLatin1String("shape")).toString() == QLatin1String("ellipse") ? ShapeWidget::Form::Ellipse
                                                                                                 : ShapeWidget::Form::Rectangle);
        shape->setPenVisible(e.raw.value(QLatin1String("pen")).toString() != QLatin1String("clear"));
        const QString brush = e.raw.value(QLatin1String("brush")).toString();
        if (!brush.isEmpty())
            shape->setBrush(QColor(brush));
        return shape;
    }
    if (is(e, "groupbox")) {
        auto* box = new QGroupBox(e.caption, parent);
        if (e.raw.value(QLatin1String("flat")).toBool(false)) {
            box->setFlat(true);
            // The selector ties the style to this box through the object name, which applyCommon
            // sets to the same e.name; a bare style would spread to the controls inside.
            box->setStyleSheet(QStringLiteral("QGroupBox#%1 { border: none; margin: 0px; padding: 0px; }").arg(e.name));
        }
        return box;
    }
    if (is(e, "dbtext")) {
        auto* text = new DBText(parent);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        text->setDataSource(source);
        text->setDataField(e.field);
        return text;
    }
    if (is(e, "edit")) {
        auto* edit = new QLineEdit(parent);
        edit->setText(e.text);
        if (e.charCase == QLatin1String("upper"))
            edit->setValidator(new UpperCaseValidator(edit));
        if (e.typingLimit > 0)
            CodePointLimit::apply(edit, e.typingLimit);
        return edit;
    }
    // These kinds share the DBEdit interface, so only the construction differs; rzedit and dbedit
    // both become a plain DBEdit.
    if (is(e, "rzedit") || is(e, "dbedit") || is(e, "buttonedit") || is(e, "maskedit") || is(e, "datepicker")) {
        DBEdit* edit = nullptr;
        if (is(e, "buttonedit")) {
            edit = new DBButtonEdit(parent);
        } else if (is(e, "datepicker")) {
            edit = new DBDateEdit(parent);
        } else if (is(e, "maskedit")) {
            auto* mask = new DBMaskEdit(parent);
            if (!e.mask.isEmpty())
                mask->setInputMask(e.mask);
            edit = mask;
        } else {
            edit = new DBEdit(parent);
        }
        edit->setDataSource(source);
        edit->setDataField(e.field);
        // A date picker keeps its own limit, a whole date, unless the layout gives one.
        if (e.typingLimit > 0)
            edit->setTypingLimit(e.typingLimit);
        edit->setUpperCase(e.charCase == QLatin1String("upper"));
        edit->setReadOnly(e.readOnly);
        return edit;
    }
    if (is(e, "rzcombo") || is(e, "dbcombo")) {
        auto* combo = new DBComboBox(parent);
        // Parallel lists: the code at an index is what is stored when the text at the same index
        // is shown, so both must grow together.
        QStringList shown;
        QStringList codes;
        for (const ListEntry& entry : entriesOf(e)) {
            shown.append(entry.shown);
            codes.append(entry.stored);
        }
        combo->setEntries(shown, codes);
        combo->setDataSource(source);
        combo->setDataField(e.field);
        if (!e.hint.isEmpty())
            combo->setHint(QString(e.hint).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        return combo;
    }
    if (is(e, "dbcheckbox")) {
        auto* box = new DBCheckBox(e.caption, parent);
        box->setDataSource(source);
        box->setDataField(e.field);
        return box;
    }
    if (is(e, "dbmemo")) {
        auto* memo = new DBMemo(parent);
        memo->setMaxLength(e.typingLimit);
        memo->setDataSource(source);
        memo->setDataField(e.field);
        return memo;
    }
    throw std::runtime_error("the layout kind " + e.kind.toStdString() + " of " + e.name.toStdString() + " cannot be built");
}

// Runs for every created widget, whatever its kind. Geometry and font must be set before the label
// check further down, which measures the caption in that font against that width.
void LayoutBuilder::applyCommon(QWidget* w, const LayoutElement& e)
{
    w->setObjectName(e.name);
    // A dynamic property costs a search of every property the class has; an unset tag reads as 0.
    if (e.tag != 0)
        w->setProperty("tag", e.tag);
    w->setProperty("kind", e.kind);
    if (!e.field.isEmpty())
        w->setProperty("field", e.field);
    // A panel set into a scroll area has the viewport as parent and the scroll area as
    // grandparent; it keeps the fixed size from create. Other panels fail that test and are placed
    // by the second branch. An empty geometry leaves the remaining kinds unplaced.
    if (!e.geometry.isEmpty() && !is(e, "panel") && !is(e, "tabsheet") && !is(e, "scrollbox"))
        w->setGeometry(e.geometry);
    else if (is(e, "panel") && !qobject_cast<QScrollArea*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
        w->setGeometry(e.geometry);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        setFontSparingList(combo, fontFor(e.font));
    else
        w->setFont(fontFor(e.font));
    setForeground(w, QColor(e.font.color));
    if (!e.color.isEmpty())
        setBackground(w, QColor(e.color));
    // Hints separate their lines with carriage returns, which become newlines here. DBComboBox is
    // left out because create has already passed it the hint.
    if (!e.hint.isEmpty() && !qobject_cast<DBComboBox*>(w))
        w->setToolTip(QString(e.hint).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Widens a one-line label that would cut its caption, and never narrows it: at width 80, a
    // size hint of 95 gives 95, while a hint of 70 leaves 80. Wrapping labels keep their width,
    // since it decides where the lines break.
    if (is(e, "label") && !e.raw.value(QLatin1String("wordWrap")).toBool(false) && !fitsOneLine(w, e.caption))
        w->resize(std::max(w->width(), w->sizeHint().width()), w->height());
    // A control without a tab stop can still be clicked into. One that takes no focus at all, such
    // as a label, is not raised to click focus.
    if (e.raw.contains(QLatin1String("takesFocus")) && !e.raw.value(QLatin1String("takesFocus")).toBool(true))
        w->setFocusPolicy(Qt::NoFocus);
    else if (!e.tabStop && w->focusPolicy() != Qt::NoFocus)
        w->setFocusPolicy(Qt::ClickFocus);
    if (!e.enabled)
        w->setEnabled(false);
    // Only hiding needs a call: an untouched child appears with its parent, while one hidden
    // explicitly stays hidden when the parent is shown.
    if (!e.visible)
        w->setVisible(false);
}

void LayoutBuilder::bindEvents(QWidget* w, const LayoutElement& e, int page)
{
    for (auto it = e.events.cbegin(); it != e.events.cend(); ++it)
        bindEvent(w, e, it.key(), it.value(), page);
}

// Picks the signal or hook by event name and widget class. A pairing that no branch knows throws,
// so such a layout fails while it is being built and not when the user reaches the control.
void LayoutBuilder::bindEvent(QWidget* w, const LayoutElement& e, const QString& event, const QString& handler, int page)
{
    const HandlerRegistry* handlers = m_context.handlers;
    // A name that is merely reserved passes; its rule may register after the widgets are built.
    if (!handlers->contains(handler))
        throw std::runtime_error(e.name.toStdString() + " binds " + handler.toStdString() + ", which is not registered");
    // Collected so that HandlerRegistry::verify can later check every bound name for a handler or
    // a declaration.
    m_bound.insert(handler);
    QWidget* guardParent = m_context.window;
    // Runs the handler by name at the time of the event, so a rule registered later is the one that runs.
    auto run = [handlers, handler, guardParent](HandlerCall& call) {
        guarded([&] { handlers->call(handler, call); }, guardParent);
    };
    // For events that carry nothing beyond sender and name. The call is made afresh each time, so
    // nothing a handler sets in it reaches the next event.
    auto simple = [run, w, event] {
        HandlerCall call;
        call.sender = w;
        call.event = event;
        run(call);
    };
    // Captures by reference and so may be called only while bindEvent runs; the lambdas handed to
    // connections capture by value because they outlive it.
    auto unsupported = [&] {
        throw std::runtime_error(e.name.toStdString() + " (" + e.kind.toStdString() + ") has no event " + event.toStdString());
    };

    if (event == QLatin1String("afterInsert")) {
        // With the window as context object, the connection ends when the window goes, even if the
        // table lives on.
        QObject::connect(m_context.table, &DataSet::afterInsert, m_context.window, simple);
    } else if (event == QLatin1String("show")) {
        if (!m_pages || !is(e, "tabsheet"))
            unsupported();
        m_pages->onPageShow(m_pages->indexOf(w), simple);
        (void)page;
    } else if (event == QLatin1String("enter")) {
        m_context.tracker->onEnter(w, simple);
    } else if (event == QLatin1String("exit")) {
        // Has its own lambda because the handler also needs to know how the focus left.
        m_context.tracker->onExit(w, [run, w, event](const FocusExit& exit) {
            HandlerCall call;
            call.sender = w;
            call.event = event;
            call.exit = exit;
            run(call);
        });
    } else if (event == QLatin1String("change")) {
        // The data controls report through their own changed signal and are asked first.
        // PopupComboBox is served by the QComboBox branch; a plain QLineEdit matches nothing here
        // and is refused.
        if (auto* pages = qobject_cast<PageControl*>(w))
            QObject::connect(pages, &PageControl::changed, w, simple);
        else if (auto* edit = qobject_cast<DBEdit*>(w))
            QObject::connect(edit, &DBEdit::changed, w, simple);
        else if (auto* combo = qobject_cast<DBComboBox*>(w))
            QObject::connect(combo, &DBComboBox::changed, w, simple);
        else if (auto* memo = qobject_cast<DBMemo*>(w))
            QObject::connect(memo, &DBMemo::changed, w, simple);
        else if (auto* plain = qobject_cast<QComboBox*>(w)) {
            // The user's pick or typing only, never the program's text.
            QObject::connect(plain, &QComboBox::textActivated, w, simple);
            // Only an editable combo has a line edit; picks arrive through textActivated above,
            // typing through textEdited.
            if (plain->lineEdit())
                QObject::connect(plain->lineEdit(), &QLineEdit::textEdited, w, simple);
        } else
            unsupported();
    } else if (event == QLatin1String("click")) {
        if (auto* box = qobject_cast<DBCheckBox*>(w))
            QObject::connect(box, &DBCheckBox::checkChanged, w, simple);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            QObject::connect(button, &QAbstractButton::clicked, w, simple);
        else if (qobject_cast<QLineEdit*>(w)) {
            // A line edit has no clicked signal, so a hook watches for the release of the left
            // button. It returns false, leaving the edit to handle the mouse as usual. The widget
            // owns the hook, so nothing here deletes it.
            new EventHook(w, [simple](QEvent* ev) {
                if (ev->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton)
                    simple();
                return false;
            });
        } else
            unsupported();
    } else if (event == QLatin1String("keyPress")) {
        // The handler works on the caller's KeyPress through the pointer: what it changes in the
        // text or the discard flag is read back after the call. The pointer is not to be kept.
        auto onKey = [run, w, event](KeyPress* key) {
            HandlerCall call;
            call.sender = w;
            call.event = event;
            call.key = key;
            run(call);
        };
        if (auto* edit = qobject_cast<DBEdit*>(w))
            QObject::connect(edit, &DBEdit::keyPressed, w, onKey);
        else if (auto* combo = qobject_cast<DBComboBox*>(w))
            QObject::connect(combo, &DBComboBox::keyPressed, w, onKey);
        else if (auto* memo = qobject_cast<DBMemo*>(w))
            QObject::connect(memo, &DBMemo::keyPressed, w, onKey);
        else if (qobject_cast<QLineEdit*>(w)) {
            new EventHook(w, [w, onKey](QEvent* ev) {
                if (ev->type() != QEvent::KeyPress)
                    return false;
                auto* keyEvent = static_cast<QKeyEvent*>(ev);
                // Keys that type nothing, such as the arrows or Shift alone, go straight to the
                // edit.
                if (keyEvent->text().isEmpty())
                    return false;
                KeyPress key {keyEvent->key(), keyEvent->text()};
                onKey(&key);
                // Returning true swallows the key before the edit sees it.
                if (key.discard)
                    return true;
                if (key.text != keyEvent->text()) {
                    // If the handler turned "a" into "A", the original press is dropped and a copy
                    // carrying "A" takes its place. Calling event() directly bypasses event
                    // filters; sent through the application, the copy would come back to this
                    // hook.
                    QKeyEvent replaced(QEvent::KeyPress, keyEvent->key(), keyEvent->modifiers(), key.text);
                    static_cast<QLineEdit*>(w)->event(&replaced);
                    return true;
                }
                return false;
            });
        } else
            unsupported();
    } else if (event == QLatin1String("keyDown") || event == QLatin1String("keyUp") || event == QLatin1String("mouseWheel")) {
        // These three work on any widget, so there is no class to check; only the event type to
        // watch differs.
        const QEvent::Type type = event == QLatin1String("keyDown") ? QEvent::KeyPress
                                  : event == QLatin1String("keyUp") ? QEvent::KeyRelease
                                                                    : QEvent::Wheel;
        new EventHook(w, [run, w, event, type](QEvent* ev) {
            if (ev->type() != type)
                return false;
            HandlerCall call;
            call.sender = w;
            call.event = event;
            // A wheel event has no key, and the cast would be wrong for it; keyCode then stays 0.
            if (type != QEvent::Wheel)
                call.keyCode = static_cast<QKeyEvent*>(ev)->key();
            run(call);
            if (call.handled && type == QEvent::Wheel) {
                // The control must not act on the wheel; the page around it still scrolls.
                for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
                    if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
                        auto* wheel = static_cast<QWheelEvent*>(ev);
                        // The position must be in the viewport's own coordinates: a global point
                        // (500, 400) over a viewport whose corner is at (100, 150) becomes (400,
                        // 250). sendEvent delivers at once, so a copy on the stack is enough.
                        QWheelEvent copy(scroll->viewport()->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                                         wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                                         wheel->phase(), wheel->inverted());
                        QCoreApplication::sendEvent(scroll->viewport(), &copy);
                        // Only the nearest scroll area is sent the copy.
                        break;
                    }
                }
            }
            // True keeps the event from the control, for keys as well as the wheel; false lets it
            // through as if there were no hook.
            return call.handled;
        });
    } else if (event == QLatin1String("buttonClick")) {
        if (auto* button = qobject_cast<DBButtonEdit*>(w))
            QObject::connect(button, &DBButtonEdit::buttonClicked, w, simple);
        else if (auto* date = qobject_cast<DBDateEdit*>(w))
            QObject::connect(date, &DBDateEdit::buttonClicked, w, simple);
        else
            unsupported();
    } else if (event == QLatin1String("select")) {
        auto* combo = qobject_cast<QComboBox*>(w);
        // unsupported() throws, so the combo is not null at the connect.
        if (!combo)
            unsupported();
        // activated comes from the user's choice, even of the entry already current, and not from
        // a change made by the program.
        QObject::connect(combo, &QComboBox::activated, w, simple);
    } else if (event == QLatin1String("closeUp")) {
        auto* combo = qobject_cast<PopupComboBox*>(w);
        if (!combo)
            unsupported();
        QObject::connect(combo, &PopupComboBox::closedUp, w, simple);
    } else {
        unsupported();
    }
}

// Elements without a positive order stay out of the chain. Equal orders keep their layout order:
// A, B and C with 2, 1 and 2 become B, A, C.
void LayoutBuilder::setTabOrder(const PageLayout& layout)
{
    QList<const LayoutElement*> ordered;
    for (const LayoutElement& e : layout.elements()) {
        if (e.tabOrder > 0)
            ordered.append(&e);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const LayoutElement* a, const LayoutElement* b) { return a->tabOrder < b->tabOrder; });
    // Each call puts the second widget right after the first, so the chain has to be linked from
    // front to back: B to A, then A to C.
    for (int i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(find(ordered.at(i - 1)->name), find(ordered.at(i)->name));
}

void LayoutBuilder::stackGraphicsBelow(const PageLayout& layout)
{
    // Drawn texts and lines lie under the controls, whatever their creation order.
    const QList<LayoutElement>& elements = layout.elements();
    // lower() sends a widget beneath all its siblings, so the last one lowered ends up at the
    // bottom. Going backwards keeps the drawing order: for a shape followed by a label, the label
    // is lowered first and the shape then goes under it.
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        if (is(*it, "label") || is(*it, "shape") || is(*it, "dbtext")) {
            if (QWidget* w = find(it->name))
                w->lower();
        }
    }
}
