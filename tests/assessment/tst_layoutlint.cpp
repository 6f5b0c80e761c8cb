/*
 * Loads the whole window layout once and then examines it as plain data. initTestCase fills
 * m_window, and the tests after it read that list without changing it, so pointers to its elements
 * stay valid between the steps of a test. The first tests compare names, parents, columns,
 * handlers and tab order with the catalogue and with fixed tables; later ones pin single controls
 * of single pages. The last group works out where text is drawn, through onPage and inkOf, and
 * looks for cut, overlapping or pale labels. Those tests gather all their faults before failing,
 * so one run shows the full list.
 */
#include "TestMain.h"

#include "assessment/layout/KnownHandlers.h"
#include "assessment/layout/LayoutLoader.h"
#include "assessment/window/LayoutBuilder.h"
#include "platform/data/ColumnCatalog.h"

#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QSet>

#include <cmath>

// Checks the compiled-in layout of the assessment window against the column
// catalogue and the window's fixed names, without making a single widget;
// texts are measured with the installed fonts the window will draw them in.
class TestLayoutLint : public QObject {
    Q_OBJECT

    QList<PageLayout> m_window;  // the frame, then pages 1 to 33

    // The index is the page number, with the frame at 0; initTestCase proves this before a test
    // relies on it. at() does not accept a number outside the list.
    const PageLayout& page(int n) const { return m_window.at(n); }

    // The control that stands for a column on its page: an input bound to
    // it, or the read-only display of a column that the catalogue shows so.
    static bool bindsAsInput(const LayoutElement& e)
    {
        // Most texts and boxes bind no column, and without this test an empty field would go into
        // the catalogue lookup below.
        if (e.field.isEmpty())
            return false;
        if (e.isInput())
            return true;
        // A dbtext counts only if the catalogue calls the column a display. A0700, for instance,
        // has its mask edit on page 1 and is repeated as dbtext in the page headers; counting
        // those repeats would make it look bound many times.
        const Column* c = ColumnCatalog::mnloc30().find(e.field);
        return e.kind == QLatin1String("dbtext") && c && c->input == QLatin1String("display");
    }

    // Codes of a text column are cut to the column's width, because no more than that can be
    // stored: in a column of width 1 the code "12" is expected as "1". Codes of other types stay
    // whole.
    static QStringList expectedCodes(const Column& c)
    {
        QStringList codes;
        for (const QString& code : c.codes)
            codes.append(c.type == Column::Type::Text ? code.left(c.width) : code);
        return codes;
    }

    // The group boxes between an element and its page's panel.
    static int groupBoxDepth(const PageLayout& layout, const LayoutElement& e)
    {
        // Walks up the parents until the panel or the end of the chain. The element itself counts
        // if it is a box, so a box directly on the panel has depth 1, and so has a label inside
        // that box.
        int depth = 0;
        for (const LayoutElement* p = layout.find(e.parent); p && p->kind != QLatin1String("panel");
             p = layout.find(p->parent)) {
            if (p->isGroupBox())
                ++depth;
        }
        return depth + (e.isGroupBox() ? 1 : 0);
    }

    // Whether the printer reaches the element: only group boxes lie between it and its panel.
    static bool printedFromPanel(const PageLayout& layout, const LayoutElement& e)
    {
        for (const LayoutElement* p = layout.find(e.parent); p; p = layout.find(p->parent)) {
            // The panel is looked for before the group box test, so reaching it ends the walk with
            // success whatever kind of container it is.
            if (p->name == layout.panel()->name)
                return true;
            if (!p->isGroupBox())
                return false;
        }
        // The chain ended without meeting the panel, as it does for an element that lies outside
        // it.
        return false;
    }

    // Readability: where things lie on their page and how much room their texts take.
    static bool shown(const PageLayout& layout, const LayoutElement& e)
    {
        // The walk starts at the element itself, and one hidden ancestor is enough to hide
        // everything inside it.
        for (const LayoutElement* p = &e; p; p = layout.find(p->parent)) {
            if (!p->visible)
                return false;
        }
        return true;
    }

    // The element's box in the coordinates of its page's panel (or the frame's window).
    static QRect onPage(const PageLayout& layout, const LayoutElement& e)
    {
        // Geometry is relative to the parent, so the corner of each container on the way up is
        // added: a label at (10, 5) in a box at (100, 200) ends at (110, 205). The walk stops
        // before the panel's own position is added, and at a container without a size, since its
        // position says nothing.
        QRect box = e.geometry;
        for (const LayoutElement* p = layout.find(e.parent); p && p != layout.panel() && !p->geometry.isNull()
             && p->kind != QLatin1String("window");
             p = layout.find(p->parent))
            box.translate(p->geometry.topLeft());
        return box;
    }

    static bool isLabel(const LayoutElement& e) { return e.kind == QLatin1String("label"); }
    // A label whose layout entry has no wordWrap counts as a single line.
    static bool wraps(const LayoutElement& e) { return e.raw.value(QLatin1String("wordWrap")).toBool(false); }
    // A shape one pixel high or wide is a ruled line that text must not cross. One with a clear
    // pen draws nothing and is left out.
    static bool isLine(const LayoutElement& e)
    {
        return e.kind == QLatin1String("shape") && (e.geometry.height() == 1 || e.geometry.width() == 1)
            && e.raw.value(QLatin1String("pen")).toString() != QLatin1String("clear");
    }

    // Where a label's text is drawn: from its top left corner (a wrapped one
    // within its width), as wide and high as the window's font makes it.
    static QRect inkOf(const PageLayout& layout, const LayoutElement& label, const QString& text)
    {
        // The font comes from the window's own builder, so the measured size follows any change in
        // how the window picks its fonts.
        const QFontMetrics metrics(LayoutBuilder::fontFor(label.font));
        const QRect box = onPage(layout, label);
        // The wrapped text gets the box's width but a height of 10000, so that it can run past the
        // bottom of its box and be caught. An unwrapped text is not held to the box's width for
        // the same reason.
        if (wraps(label))
            return metrics.boundingRect(QRect(box.x(), box.y(), box.width(), 10000), Qt::TextWordWrap, text);
        return QRect(box.x(), box.y(), metrics.horizontalAdvance(text), metrics.height());
    }

    // Relative luminance as WCAG defines it, from 0 for black to 1 for white. The channels are
    // made linear before they are weighted, because sRGB values do not grow evenly with light.
    static double luminance(const QColor& c)
    {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    }
    // The order of the two colours does not matter, as the lighter one always goes on top of the
    // fraction. The result runs from 1 for equal colours to 21 for black on white, which is 1.05 /
    // 0.05.
    static double contrast(const QColor& a, const QColor& b)
    {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    // What is painted behind a point of the page: the last filled shape
    // created under it, else the nearest coloured container, else the page's white.
    static QColor backgroundAt(const PageLayout& layout, const LayoutElement& label, const QPoint& point)
    {
        // Elements are painted in creation order, so only those before the label can lie behind
        // it.
        const int labelIndex = layout.indexOf(label.name);
        QColor behind;
        // The loop runs on after a match, because a later shape covers an earlier one at the same
        // point.
        for (int i = 0; i < labelIndex; ++i) {
            const LayoutElement& e = layout.elements().at(i);
            const QString brush = e.raw.value(QLatin1String("brush")).toString();
            if (e.kind == QLatin1String("shape") && !brush.isEmpty() && shown(layout, e) && onPage(layout, e).contains(point))
                behind = QColor(brush);
        }
        // The colour is still invalid if no filled shape lay under the point; the containers are
        // asked only then, from the nearest outwards.
        if (behind.isValid())
            return behind;
        for (const LayoutElement* p = layout.find(label.parent); p; p = layout.find(p->parent)) {
            if (!p->color.isEmpty())
                return QColor(p->color);
        }
        return QColor(Qt::white);
    }

    // The labels of a page that show a text, in creation order.
    static QList<const LayoutElement*> shownTexts(const PageLayout& layout)
    {
        // The list holds pointers into the layout and must not outlive it. Labels with blank
        // captions, and those hidden by themselves or by a container, are left out because they
        // draw nothing to measure.
        QList<const LayoutElement*> labels;
        for (const LayoutElement& e : layout.elements()) {
            if (isLabel(e) && !e.caption.trimmed().isEmpty() && shown(layout, e))
                labels.append(&e);
        }
        return labels;
    }

    // Writes one warning for each fault, and the caller then fails once. The text goes through
    // "%s", so a percent sign in a caption is not taken for a format.
    static void listFaults(const QStringList& faults)
    {
        for (const QString& fault : faults)
            qWarning("%s", qPrintable(fault));
    }

    // Name and caption go in with one arg call, which fills both places at once; a caption that
    // holds something like "%3" is therefore not filled in by mistake.
    static QString where(const PageLayout& layout, const LayoutElement& e)
    {
        return QStringLiteral("page %1: %2 \"%3\"").arg(layout.page()).arg(e.name, e.caption);
    }

private Q_SLOTS:
    // Qt Test runs this slot before the others and skips them if it fails, so they can use page()
    // without checking the size of the list.
    void initTestCase()
    {
        m_window = LayoutLoader::loadWindow();
        // The size is checked before page() is used, since the lines after it index up to
        // PageCount.
        QCOMPARE(m_window.size(), LayoutLoader::PageCount + 1);
        QVERIFY(page(0).isFrame());
        for (int n = 1; n <= LayoutLoader::PageCount; ++n)
            QCOMPARE(page(n).page(), n);
    }

    void namesAreUniqueAndParentsComeFirst()
    {
        // One set serves the frame and all pages, so a name may not return on another page. The
        // frame comes first in the list, which lets a sheet name Pageform as its parent. Names are
        // compared in capitals, so two that differ in letter case alone count as the same.
        QSet<QString> seen;
        for (const PageLayout& layout : std::as_const(m_window)) {
            for (const LayoutElement& e : layout.elements()) {
                // The parent is looked up before the element's own name goes in, so an element
                // that names itself as parent fails too.
                if (!e.parent.isEmpty())
                    QVERIFY2(seen.contains(e.parent.toUpper()),
                             qPrintable(QStringLiteral("%1: parent %2 not created before it").arg(e.name, e.parent)));
                QVERIFY2(!seen.contains(e.name.toUpper()), qPrintable(e.name + QStringLiteral(" is used twice")));
                seen.insert(e.name.toUpper());
            }
        }
    }

    void elementsLieInsideTheirParents()
    {
        for (const PageLayout& layout : std::as_const(m_window)) {
            for (const LayoutElement& e : layout.elements()) {
                const LayoutElement* parent = layout.find(e.parent);
                // There is nothing to compare when the parent is not in the same layout, when an
                // alignment places the element, when the layout gives no x, or when the parent has
                // no size of its own.
                if (!parent || !e.align.isEmpty() || !e.raw.contains(QLatin1String("x")) || parent->geometry.isNull())
                    continue;
                // Children are placed relative to their parent, so the room starts at 0, 0 and not
                // at the parent's position. Touching the edge is allowed: in a parent 788 wide, an
                // element of width 20 may start at x 768 but not at 769.
                const QRect room(QPoint(0, 0), parent->geometry.size());
                QVERIFY2(room.contains(e.geometry),
                         qPrintable(QStringLiteral("page %1: %2 lies outside %3")
                                        .arg(layout.page()).arg(e.name, parent->name)));
            }
        }
    }

    // Looks at displays as well as inputs, unlike the next test, which counts only the controls
    // that stand for a column.
    void everyBoundColumnIsInTheCatalogue()
    {
        for (const PageLayout& layout : std::as_const(m_window)) {
            for (const LayoutElement& e : layout.elements()) {
                if (!e.field.isEmpty())
                    QVERIFY2(ColumnCatalog::mnloc30().find(e.field),
                             qPrintable(QStringLiteral("%1 binds the unknown column %2").arg(e.name, e.field)));
            }
        }
    }

    void everyColumnIsBoundOnceOnItsPageAsTheCatalogueSays()
    {
        // Keyed by the column name in capitals, so a control that spells its column in another
        // letter case is still found and can be reported for its spelling further down.
        QHash<QString, QList<QPair<int, const LayoutElement*>>> bindings;
        for (const PageLayout& layout : std::as_const(m_window)) {
            for (const LayoutElement& e : layout.elements()) {
                if (bindsAsInput(e))
                    bindings[e.field.toUpper()].append({layout.page(), &e});
            }
        }
        int columnsOnPages = 0;
        for (const Column& c : ColumnCatalog::mnloc30().columns()) {
            // value() gives an empty list for a column without a control, which the checks on its
            // size then handle.
            const auto found = bindings.value(c.name.toUpper());
            // Page 0 marks a column that the form does not show. It must have no control, and it
            // stays out of the count at the end.
            if (c.page == 0) {
                QVERIFY2(found.isEmpty(), qPrintable(c.name + QStringLiteral(" has a control but no page")));
                continue;
            }
            ++columnsOnPages;
            // This must come before first(), which needs a list that is not empty.
            QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("%1 is bound by %2 input controls")
                                                       .arg(c.name).arg(found.size())));
            const auto [pageNumber, e] = found.first();
            QVERIFY2(pageNumber == c.page,
                     qPrintable(QStringLiteral("%1 is on page %2, not %3").arg(c.name).arg(pageNumber).arg(c.page)));
            // The two names already match apart from letter case, so a failure here is about case
            // alone.
            QVERIFY2(e->field == c.name, qPrintable(e->name + QStringLiteral(" spells its column differently")));
            QVERIFY2(e->catalogueInput() == c.input,
                     qPrintable(QStringLiteral("%1 is a %2, the column wants a %3 control").arg(e->name, e->kind, c.input)));
            // The lists are compared in order, so the same codes in another sequence fail as well.
            QVERIFY2(e->storedCodes() == expectedCodes(c),
                     qPrintable(QStringLiteral("%1 stores %2").arg(e->name, e->storedCodes().join(QLatin1Char(',')))));
            QVERIFY2(e->enabled == !c.disabledInLayout, qPrintable(e->name + QStringLiteral(" starts in the wrong state")));
            // A limit given by the catalogue must be met exactly. Otherwise a typed text column
            // needs a limit of its own between 1 and its width: with width 10, a limit of 10
            // passes, while 0 and 11 fail. Lists and displays are exempt, as nothing is typed into
            // them.
            if (c.typingLimit > 0) {
                QVERIFY2(e->typingLimit == c.typingLimit, qPrintable(e->name + QStringLiteral(" has the wrong typing limit")));
            } else if (c.type == Column::Type::Text && c.input != QLatin1String("list") && c.input != QLatin1String("display")) {
                QVERIFY2(e->typingLimit > 0 && e->typingLimit <= c.width,
                         qPrintable(e->name + QStringLiteral(" lets the nurse type past the column's width")));
            }
        }
        // Pins the number of columns that have a page, so that one added or lost in the catalogue
        // is noticed here even if its layout agrees. The number must change together with the
        // catalogue.
        QCOMPARE(columnsOnPages, 594);
    }

    void handlersAreExactlyTheKnownOnes()
    {
        // Collects what the layout binds, so that the comparison can run both ways: a bound name
        // must be known, and a known name must be bound somewhere.
        QSet<QString> bound;
        for (const PageLayout& layout : std::as_const(m_window)) {
            for (const LayoutElement& e : layout.elements()) {
                // The loop goes through the handler names, not the events they answer.
                for (const QString& handler : e.events) {
                    QVERIFY2(KnownHandlers::contains(handler),
                             qPrintable(QStringLiteral("%1 binds the unknown handler %2").arg(e.name, handler)));
                    bound.insert(handler);
                }
            }
        }
        for (const QString& handler : KnownHandlers::all())
            QVERIFY2(bound.contains(handler), qPrintable(handler + QStringLiteral(" is bound nowhere")));
        // A set drops repeats, so equal sizes mean that no handler is listed twice.
        QCOMPARE(QSet<QString>(KnownHandlers::all().cbegin(), KnownHandlers::all().cend()).size(),
                 KnownHandlers::all().size());
    }

    void tabOrderIsCompleteOnEveryPage()
    {
        for (int n = 1; n <= LayoutLoader::PageCount; ++n) {
            QList<int> orders;
            for (const LayoutElement& e : page(n).elements()) {
                // An input that Tab stops at must have a number from 1 up, and anything else must
                // have none. Both directions are checked, so a label with a tab order fails too.
                const bool inOrder = e.isInput() && e.tabStop;
                QVERIFY2(inOrder == (e.tabOrder > 0),
                         qPrintable(QStringLiteral("page %1: %2 has tab order %3").arg(n).arg(e.name).arg(e.tabOrder)));
                if (inOrder)
                    orders.append(e.tabOrder);
            }
            std::sort(orders.begin(), orders.end());
            // After sorting, place i must hold i + 1. The orders 1, 2, 2, 4 fail at place 3
            // because of the twin, and 1, 3 fail at place 2 because of the gap.
            for (int i = 0; i < orders.size(); ++i)
                QVERIFY2(orders.at(i) == i + 1, qPrintable(QStringLiteral("page %1: tab order has a gap or a twin at %2")
                                                               .arg(n).arg(i + 1)));
        }
    }

    void pagesWithAGivenTabOrderKeepIt_data()
    {
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<QStringList>("order");
        // Edit1 stands here in place of edtK0200B, the hidden edit that holds the weight; a hidden
        // edit would be a stop the nurse cannot see.
        QTest::newRow("page 19") << 19
                                 << QStringList {"chkK0510A", "chkK0510B", "chkK0510C", "chkK0510D", "chkK0510Z",
                                                 "cmbK0700A", "cmbK0700B", "chkK0100A", "chkK0100B", "chkK0100C",
                                                 "chkK0100D", "chkK0100Z", "edtK0200A", "Edit1", "cmbK0300",
                                                 "edtK0200B", "cmbK0310"};
        QTest::newRow("page 29") << 29
                                 << QStringList {"dateZ0500B", "cmbQ0300A", "cmbQ0300B", "cmbQ0100A", "cmbQ0100B",
                                                 "cmbQ0100C"};
        // The check box comes first and each of the 20 rows adds four controls, so row r takes the
        // places 4r - 2 to 4r + 1. Row 1 has 2 to 5, and row 20 ends at 81 with edtS94MED20.
        QStringList medications {"chkS9CKBOX"};
        for (int row = 1; row <= 20; ++row) {
            medications << QStringLiteral("edtS91MED%1").arg(row) << QStringLiteral("cmbS92MED%1").arg(row)
                        << QStringLiteral("cmbS93MED%1").arg(row) << QStringLiteral("edtS94MED%1").arg(row);
        }
        QTest::newRow("page 32") << 32 << medications;
    }
    void pagesWithAGivenTabOrderKeepIt()
    {
        QFETCH(int, pageNumber);
        QFETCH(QStringList, order);
        // Compares just the listed controls, by their place in the list. Gaps and twins among the
        // others on the page are left to tabOrderIsCompleteOnEveryPage.
        for (int i = 0; i < order.size(); ++i) {
            const LayoutElement* e = page(pageNumber).find(order.at(i));
            QVERIFY2(e, qPrintable(order.at(i)));
            QCOMPARE(e->tabOrder, i + 1);
        }
    }

    void lastItemOfEachPageTurnsThePage_data()
    {
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<QStringList>("advancing");  // controls that carry the auto-advance rule
        QTest::addColumn<QString>("last");           // the last in tab order, empty where the order says otherwise
        // Pages 6 and 7 advance nothing by the shared rule, because their last controls have exit
        // handlers of their own. On page 19 the advancing control is seventh of 17, and on page 29
        // the two are first and third of six, so neither row names a last control.
        const QList<std::tuple<int, QStringList, QString>> rows {
            {1, {"chkA1000F"}, "chkA1000F"}, {2, {"edtA2300"}, "edtA2300"}, {3, {"cmbB1200"}, "cmbB1200"},
            {4, {"cmbC0500"}, "cmbC0500"}, {5, {"cmbC1300D"}, "cmbC1300D"}, {6, {}, "cmbD0200i2"},
            {7, {}, "cmbd0500j2"}, {8, {"cmbE0800"}, "cmbE0800"}, {9, {"cmbE1100"}, "cmbE1100"},
            {10, {"cmbG0110j2"}, "cmbG0110j2"}, {11, {"cmbG0900B"}, "cmbG0900B"}, {12, {"cmbH0600"}, "cmbH0600"},
            {13, {"chkI3400"}, "chkI3400"}, {14, {"chkI5599"}, "chkI5599"}, {15, {"edtI8000JCODE"}, "edtI8000JCODE"},
            {16, {"cmbJ0600B"}, "cmbJ0600B"}, {17, {"chkJ1550Z"}, "chkJ1550Z"}, {18, {"cmbJ2000"}, "cmbJ2000"},
            {19, {"cmbK0700B"}, ""}, {20, {"L0200Z"}, "L0200Z"}, {21, {"edtM0300G"}, "edtM0300G"},
            {22, {"chkM1040Z"}, "chkM1040Z"}, {23, {"cmbN0410H"}, "cmbN0410H"}, {24, {"chkO0100Z"}, "chkO0100Z"},
            {25, {"chkO0400B6chk"}, "chkO0400B6chk"}, {26, {"cmbO0400F2"}, "cmbO0400F2"},
            {27, {"cmbO0700"}, "cmbO0700"}, {28, {"cmbP0200F"}, "cmbP0200F"}, {29, {"dateZ0500B", "cmbQ0300B"}, ""},
            {30, {"cmbS6B"}, "cmbS6B"}, {31, {"edtS7K"}, "edtS7K"}, {32, {"edtS94MED20"}, "edtS94MED20"},
            {33, {}, ""}};
        for (const auto& [n, advancing, last] : rows)
            QTest::newRow(qPrintable(QStringLiteral("page %1").arg(n))) << n << advancing << last;
    }
    void lastItemOfEachPageTurnsThePage()
    {
        QFETCH(int, pageNumber);
        QFETCH(QStringList, advancing);
        QFETCH(QString, last);
        QStringList found;
        int highest = 0;
        QString highestName;
        for (const LayoutElement& e : page(pageNumber).elements()) {
            // The shared rule goes by the name of the handler of page 1's last check box, and
            // controls on other pages bind that same handler.
            if (e.events.value(QStringLiteral("exit")) == QLatin1String("chkA1000FExit"))
                found.append(e.name);
            // Controls outside the tab order do not exceed the starting 0, so they never become
            // the highest.
            if (e.tabOrder > highest) {
                highest = e.tabOrder;
                highestName = e.name;
            }
        }
        // Sorted on both sides, so that creation order in the layout does not matter. QFETCH made
        // a local copy, which may be changed freely.
        found.sort();
        advancing.sort();
        QCOMPARE(found, advancing);
        if (!last.isEmpty())
            QCOMPARE(highestName, last);
    }

    // Completes the table above, where these two controls are named as last but not as advancing
    // by the shared rule.
    void pagesSixAndSevenLeaveByTheirOwnRules()
    {
        QCOMPARE(page(6).find(QStringLiteral("cmbD0200i2"))->events.value(QStringLiteral("exit")),
                 QStringLiteral("cmbD0200i2Exit"));
        QCOMPARE(page(7).find(QStringLiteral("cmbd0500j2"))->events.value(QStringLiteral("exit")),
                 QStringLiteral("cmbd0500j2Exit"));
    }

    void groupBoxesPrintAtMostThreeDeep()
    {
        for (int n = 1; n <= LayoutLoader::PageCount; ++n) {
            for (const LayoutElement& e : page(n).elements()) {
                // groupBoxDepth counts the box itself: a box within a box within a box gives 3 and
                // passes, and one more level fails.
                if (e.isGroupBox())
                    QVERIFY2(groupBoxDepth(page(n), e) <= 3,
                             qPrintable(QStringLiteral("page %1: %2 is nested too deep to print").arg(n).arg(e.name)));
            }
        }
    }

    // The boxes an item rule closes hold exactly the items it means to close:
    // a box that also held the edit being typed in would lock that edit for good.
    void ruleBoxesHoldTheirItemsOnly_data()
    {
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("inputs");
        // Lists each box with all the inputs found at any depth inside it, so adding an input to
        // such a box means adding it here as well.
        QTest::newRow("gbK0700") << 19 << "gbK0700" << QStringList {"cmbK0700A", "cmbK0700B"};
        QTest::newRow("gbM0300") << 21 << "gbM0300"
                                 << QStringList {"edtM0300A", "edtM0300B", "edtM0300C", "edtM0300D", "edtM0300E", "edtM0300F",
                                                 "edtM0300G"};
        QTest::newRow("gbN0350") << 23 << "gbN0350" << QStringList {"cmbN0350A", "cmbN0350B"};
        // Each row gives the page, the letter of the item, its co-treatment box and the control in
        // its second box. For A this makes RzGroupBox3 with cmbO0400A3A, gbO0400A2 with
        // cmbo0400a4, and gbO0400A with edtO0400A5, edtO0400A6 and chkO0400A6chk. The control
        // names are written out because their letter case varies.
        const QList<std::tuple<int, QString, QString, QString>> rows {
            {25, "A", "RzGroupBox3", "cmbo0400a4"}, {25, "B", "RzGroupBox2", "cmbO0400B4"}, {26, "C", "RzGroupBox1", "cmbO0400C4"}};
        for (const auto& [n, x, coTreatmentBox, days] : rows) {
            const QString item = QStringLiteral("O0400") + x;
            QTest::newRow(qPrintable(coTreatmentBox)) << n << coTreatmentBox << QStringList {QStringLiteral("cmb") + item + "3A"};
            QTest::newRow(qPrintable("gb" + item + "2")) << n << QStringLiteral("gb") + item + "2" << QStringList {days};
            QTest::newRow(qPrintable("gb" + item)) << n << QStringLiteral("gb") + item
                                                   << QStringList {"edt" + item + "5", "edt" + item + "6", "chk" + item + "6chk"};
        }
        for (const char* x : {"D", "E", "F"}) {
            const QString item = QStringLiteral("O0400") + QLatin1String(x);
            // Both boxes are expected to hold the same one input, which works only if one box lies
            // inside the other.
            for (const QString& box : {"gb" + item, "gb" + item + "2"})
                QTest::newRow(qPrintable(box)) << 26 << box << QStringList {"cmb" + item + "2"};
        }
    }
    void ruleBoxesHoldTheirItemsOnly()
    {
        QFETCH(int, pageNumber);
        QFETCH(QString, box);
        QFETCH(QStringList, inputs);
        const PageLayout& layout = page(pageNumber);
        QVERIFY2(layout.find(box), qPrintable(box));
        QStringList inside;
        for (const LayoutElement& e : layout.elements()) {
            if (!e.isInput())
                continue;
            // Climbs through all ancestors, so an input in a nested box counts for the outer box
            // too. The break keeps it from being added twice.
            for (const LayoutElement* p = layout.find(e.parent); p; p = layout.find(p->parent)) {
                if (p->name == box) {
                    inside.append(e.name);
                    break;
                }
            }
        }
        // Both lists are sorted, because the test is about which inputs are inside and not about
        // their order.
        inside.sort();
        inputs.sort();
        QCOMPARE(inside, inputs);
    }

    void sheetsScrollBoxesAndPanels_data()
    {
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("scrollBox");
        for (int n = 1; n <= LayoutLoader::PageCount; ++n) {
            QString sheet = QStringLiteral("Page%1").arg(n);
            // Captions have a blank before the number up to page 9; from page 10 on they equal the
            // sheet's name, as in "Page10".
            QString caption = n < 10 ? QStringLiteral("Page %1").arg(n) : sheet;
            if (n == 4)
                caption = QStringLiteral(" Page 4");
            // Page 26 is written with a small p in both name and caption, and the comparison below
            // minds letter case.
            if (n == 26)
                sheet = caption = QStringLiteral("page26");
            // The numbers follow the pages up to 19, page 20 has ScrollBox33, and from there on
            // they lag by one: page 21 has ScrollBox20 and page 33 has ScrollBox32. Each number
            // from 1 to 33 is thus used once.
            const int scroll = n < 20 ? n : n == 20 ? 33 : n - 1;
            QTest::newRow(qPrintable(sheet)) << n << sheet << caption << QStringLiteral("ScrollBox%1").arg(scroll);
        }
    }
    void sheetsScrollBoxesAndPanels()
    {
        QFETCH(int, pageNumber);
        QFETCH(QString, sheet);
        QFETCH(QString, caption);
        QFETCH(QString, scrollBox);
        const PageLayout& layout = page(pageNumber);
        // The three pointers are used without further tests below, so a missing one has to stop
        // the test here.
        QVERIFY(layout.tabSheet() && layout.scrollBox() && layout.panel());
        QCOMPARE(layout.tabSheet()->name, sheet);
        QCOMPARE(layout.tabSheet()->caption, caption);
        // Pageform belongs to the frame's layout, so this name is the link between a page and the
        // window around it.
        QCOMPARE(layout.tabSheet()->parent, QStringLiteral("Pageform"));
        QCOMPARE(layout.scrollBox()->name, scrollBox);
        QCOMPARE(layout.scrollBox()->parent, sheet);
        const LayoutElement* panel = layout.panel();
        QCOMPARE(panel->name, QStringLiteral("PanelPage%1").arg(pageNumber));
        QCOMPARE(panel->parent, scrollBox);
        QCOMPARE(panel->tag, -1);
        // Page 22 is two pixels narrower than the rest, and heights may vary from 1041 to 1058.
        QCOMPARE(panel->geometry.width(), pageNumber == 22 ? 786 : 788);
        QVERIFY(panel->geometry.height() >= 1041 && panel->geometry.height() <= 1058);
        // Pages 12 and 20 must have no show handler, and the other pages must have one.
        const bool hasEntryRule = pageNumber != 12 && pageNumber != 20;
        QCOMPARE(layout.tabSheet()->events.contains(QStringLiteral("show")), hasEntryRule);
    }

    void everyPageCarriesTheHeader()
    {
        const QStringList fields {"A0500A", "A0500B", "A0500C", "A0500D", "A0700", "DATECREATED"};
        for (int n = 1; n <= LayoutLoader::PageCount; ++n) {
            const PageLayout& layout = page(n);
            // This local list hides the helper shown() for the rest of the method.
            QStringList shown;
            QStringList captions;
            for (const LayoutElement& e : layout.elements()) {
                // Only direct children of the panel can belong to the header; what lies in group
                // boxes is skipped.
                if (e.parent != layout.panel()->name)
                    continue;
                // The tag must be 0, so that a tagged display such as txtMedicaidNum, which also
                // shows A0700, cannot stand in for a missing header field.
                if (e.kind == QLatin1String("dbtext") && fields.contains(e.field) && e.tag == 0)
                    shown.append(e.field);
                if (e.kind == QLatin1String("label"))
                    captions.append(e.caption);
            }
            for (const QString& field : fields)
                QVERIFY2(shown.contains(field), qPrintable(QStringLiteral("page %1 header lacks %2").arg(n).arg(field)));
            for (const char* caption : {"Individual", "Identifier", "Date"})
                QVERIFY2(captions.contains(QLatin1String(caption)),
                         qPrintable(QStringLiteral("page %1 header lacks \"%2\"").arg(n).arg(QLatin1String(caption))));
        }
    }

    void printedDisplaysCarryTheirTags_data()
    {
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("tag");
        // The three single dates of pages 1, 2 and 29 share tag 10, while the therapy dates
        // further down expect 12.
        QTest::newRow("social security") << 1 << "txtSocial" << "A0600A" << 11;
        QTest::newRow("medicare") << 1 << "txtMedicareNum" << "A0600B" << 9;
        QTest::newRow("medicaid") << 1 << "txtMedicaidNum" << "A0700" << 9;
        QTest::newRow("birth date") << 1 << "txtDOB" << "A0900" << 10;
        QTest::newRow("reference date") << 2 << "txtA2300" << "A2300" << 10;
        QTest::newRow("completion date") << 29 << "txtZ0500B" << "Z0500B" << 10;
        // The therapy dates stand in a column too narrow for the boxes: written whole.
        for (const char* row : {"A5", "A6", "B5", "B6"})
            QTest::newRow(row) << 25 << QStringLiteral("txtO0400%1").arg(QLatin1String(row))
                               << QStringLiteral("O0400%1").arg(QLatin1String(row)) << 12;
        for (const char* row : {"C5", "C6"})
            QTest::newRow(row) << 26 << QStringLiteral("txtO0400%1").arg(QLatin1String(row))
                               << QStringLiteral("O0400%1").arg(QLatin1String(row)) << 12;
    }
    void printedDisplaysCarryTheirTags()
    {
        QFETCH(int, pageNumber);
        QFETCH(QString, name);
        QFETCH(QString, field);
        QFETCH(int, tag);
        const LayoutElement* e = page(pageNumber).find(name);
        QVERIFY(e);
        QCOMPARE(e->kind, QStringLiteral("dbtext"));
        QCOMPARE(e->field, field);
        QCOMPARE(e->tag, tag);
        // Kind, field and tag are of no use if the printer's walk stops before it gets here, so
        // the way from the panel is checked as well.
        QVERIFY2(printedFromPanel(page(pageNumber), *e), "the printer cannot reach it");
        QVERIFY(groupBoxDepth(page(pageNumber), *e) <= 3);
    }

    void diagnosisCodeBoxesCarryTheirPairingNumber()
    {
        const QString letters = QStringLiteral("ABCDEFGHIJ");
        for (int i = 0; i < letters.size(); ++i) {
            // The tag is the row's index, from 0 for A to 9 for J, and each code box needs its
            // description box beside it. The box on page 30 carries on with 10, so numbers must
            // not repeat across the two pages.
            const LayoutElement* code = page(15).find(QStringLiteral("edtI8000%1CODE").arg(letters.at(i)));
            QVERIFY(code && page(15).find(QStringLiteral("edtI8000%1DESC").arg(letters.at(i))));
            QCOMPARE(code->tag, i);
        }
        QCOMPARE(page(30).find(QStringLiteral("edtS3A"))->tag, 10);
        QVERIFY(page(30).find(QStringLiteral("edtS3B")));
    }

    void controlsKeepTheNamesTheFormGivesThem_data()
    {
        // An empty field means that the control is bound to no column. The kind is listed because
        // a name can mislead: cmbO0400A3A is an rzedit, not a combo.
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::newRow("ssn") << 1 << "JvDBMaskEdit1" << "maskedit" << "A0600A";
        QTest::newRow("medicare") << 1 << "JvDBMaskEdit2" << "maskedit" << "A0600B";
        QTest::newRow("medicaid") << 1 << "JvDBMaskEdit3" << "maskedit" << "A0700";
        QTest::newRow("birth date") << 1 << "JvDBDatePickerEdit1" << "datepicker" << "A0900";
        QTest::newRow("first name") << 1 << "DBEdit5" << "dbedit" << "A0500A";
        QTest::newRow("last name") << 1 << "DBEdit6" << "dbedit" << "A0500C";
        QTest::newRow("status caption") << 1 << "Label166" << "label" << "";
        QTest::newRow("status word") << 1 << "Label2028" << "label" << "";
        QTest::newRow("language caption") << 2 << "Label41" << "label" << "";
        QTest::newRow("weight entry") << 19 << "Edit1" << "edit" << "";
        QTest::newRow("weight") << 19 << "edtK0200B" << "rzedit" << "K0200B";
        QTest::newRow("dental none") << 20 << "L0200Z" << "dbcheckbox" << "L0200Z";
        QTest::newRow("suctioning") << 24 << "DBCheckBox61" << "dbcheckbox" << "O0100D";
        QTest::newRow("co-treatment") << 25 << "cmbO0400A3A" << "rzedit" << "O0400A3A";
        QTest::newRow("address") << 30 << "DBEdit1" << "dbedit" << "S1B";
        QTest::newRow("zip") << 30 << "DBEdit4" << "dbedit" << "S1E";
        QTest::newRow("licence choice") << 30 << "ComboBox1" << "combo" << "";
        QTest::newRow("service group") << 30 << "cmbS2C" << "dbcombo" << "S2C";
        QTest::newRow("ports") << 31 << "DBComboBox1" << "dbcombo" << "S6F";
        QTest::newRow("signature on file") << 31 << "DBCheckBox134" << "dbcheckbox" << "S7ECKBOX";
        QTest::newRow("counter") << 33 << "count" << "label" << "";
    }
    void controlsKeepTheNamesTheFormGivesThem()
    {
        QFETCH(int, pageNumber);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, field);
        const LayoutElement* e = page(pageNumber).find(name);
        QVERIFY2(e, qPrintable(name));
        // Comparing the name once more fixes its exact spelling, letter case included, however
        // find matches names.
        QCOMPARE(e->name, name);
        QCOMPARE(e->kind, kind);
        QCOMPARE(e->field, field);
    }

    void controlsThatLieOverOthers()
    {
        // The weight is typed into Edit1, which covers the bound edit and is created after it.
        const PageLayout& p19 = page(19);
        const LayoutElement* entry = p19.find(QStringLiteral("Edit1"));
        const LayoutElement* weight = p19.find(QStringLiteral("edtK0200B"));
        // Positions are relative to the parent, so equal geometry means full cover only when both
        // edits have the same parent.
        QCOMPARE(entry->parent, weight->parent);
        QCOMPARE(entry->geometry, weight->geometry);
        // Of two siblings, the one created later lies on top and takes the clicks.
        QVERIFY(p19.indexOf(QStringLiteral("Edit1")) > p19.indexOf(QStringLiteral("edtK0200B")));
        QCOMPARE(weight->tag, -1);
        QVERIFY(!weight->visible);  // hidden, so Tab never lands in an edit nobody sees
        // The licence list lies under the licence edit, wider by its drop-down button.
        const PageLayout& p30 = page(30);
        const LayoutElement* choice = p30.find(QStringLiteral("ComboBox1"));
        const LayoutElement* licence = p30.find(QStringLiteral("edtS2G"));
        // The order is the reverse of page 19: the list comes first, so the edit covers it and
        // leaves the button at its right end free.
        QVERIFY(p30.indexOf(QStringLiteral("ComboBox1")) < p30.indexOf(QStringLiteral("edtS2G")));
        QCOMPARE(choice->geometry.topLeft(), licence->geometry.topLeft());
        QVERIFY(choice->geometry.width() > licence->geometry.width());
        // The hidden status labels of page 1 still print.
        for (const char* name : {"Label166", "Label2028"}) {
            // The two checks belong together: the label is hidden on the screen, and its tag must
            // not be the -1 that the panels and the covered weight edit carry.
            const LayoutElement* label = page(1).find(QLatin1String(name));
            QVERIFY(!label->visible);
            QVERIFY(label->tag != -1);
        }
        QCOMPARE(page(1).find(QStringLiteral("Label166"))->caption, QStringLiteral("STATUS:"));
        // This is the counter's starting text; its longest form is measured in
        // textsSetWhileTheWindowRunsFitTheirBoxes.
        QCOMPARE(page(33).find(QStringLiteral("count"))->caption, QStringLiteral("0 of 500 characters"));
    }

    void frameCarriesTheToolbarAndThePageControl()
    {
        const PageLayout& frame = page(0);
        const LayoutElement* window = frame.find(QStringLiteral("formLOC30"));
        QVERIFY(window);
        QCOMPARE(window->caption, QStringLiteral("Medical Necessity and Level of Care Assessment 3.0"));
        QCOMPARE(window->geometry.size(), QSize(808, 592));
        // The names stand in the order seen from left to right, which the loop below compares with
        // their x positions.
        const QStringList toolbar {"RzDBNavigator1", "btnPhysicianSig", "RzToolButton1", "RzComboBox1",
                                   "BtnSkipBackward", "BtnPreviewPreviousPage", "lblpageno", "BtnPreviewNextPage",
                                   "BtnSkipForward", "RzToolbar1", "BtnPrintPreview", "BtnPrint", "BtnExit"};
        // Starts below 0, so that a first button at x 0 passes.
        int lastX = -1;
        for (const QString& name : toolbar) {
            const LayoutElement* e = frame.find(name);
            QVERIFY2(e && e->parent == QLatin1String("MyToolbar"), qPrintable(name));
            // Hidden controls such as btnPhysicianSig must be on the toolbar, but their position
            // is not compared. For the others x has to grow strictly, so two at the same place
            // fail.
            if (e->visible) {
                QVERIFY2(e->geometry.x() > lastX, qPrintable(name + QStringLiteral(" is out of order")));
                lastX = e->geometry.x();
            }
        }
        QCOMPARE(frame.find(QStringLiteral("lblpageno"))->caption, QStringLiteral("Page 1 of 33"));
        // The blank at the end belongs to the caption, and the comparison fails without it.
        QCOMPARE(frame.find(QStringLiteral("BtnPreviewPreviousPage"))->caption, QStringLiteral("Previous "));
        QVERIFY(!frame.find(QStringLiteral("btnPhysicianSig"))->visible);
        QVERIFY(!frame.find(QStringLiteral("RzComboBox1"))->tabStop);
        QVERIFY(!frame.find(QStringLiteral("txtSearch"))->tabStop);
        QCOMPARE(frame.find(QStringLiteral("txtSearch"))->parent, QStringLiteral("RzToolbar1"));
        const LayoutElement* printing = frame.find(QStringLiteral("pnlPrinting"));
        QVERIFY(!printing->visible);
        // The printing panel has the same size as the window, so it can cover all of it when it is
        // shown.
        QCOMPARE(printing->geometry.size(), QSize(808, 592));
        QVERIFY(frame.find(QStringLiteral("Pageform")));
    }

    // Readability with the real fonts: each kind of fault a nurse would see.
    void labelTextsFitTheirBoxes()
    {
        QStringList faults;
        for (const PageLayout& layout : std::as_const(m_window)) {
            for (const LayoutElement* e : shownTexts(layout)) {
                const QRect ink = inkOf(layout, *e, e->caption);
                const QRect box = onPage(layout, *e);
                // An unwrapped label is judged by its width alone. A wrapped one can also be too
                // tall, and it is too wide when a single word is longer than the line.
                if (ink.width() > box.width() || (wraps(*e) && ink.height() > box.height()))
                    faults << QStringLiteral("%1 needs %2 x %3, its box is %4 x %5")
                                  .arg(where(layout, *e)).arg(ink.width()).arg(ink.height()).arg(box.width()).arg(box.height());
            }
        }
        listFaults(faults);
        QVERIFY2(faults.isEmpty(), "the faults are listed above");
    }

    void textsSetWhileTheWindowRunsFitTheirBoxes_data()
    {
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("longest");
        // The layout holds only the starting texts, "Page 1 of 33" and "0 of 500 characters", so
        // the longest later ones are given here. If the page count or the limit changes, these
        // have to follow.
        QTest::newRow("page label") << 0 << "lblpageno" << "Page 33 of 33";
        QTest::newRow("comment counter") << 33 << "count" << "500 of 500 characters";
    }
    void textsSetWhileTheWindowRunsFitTheirBoxes()
    {
        QFETCH(int, pageNumber);
        QFETCH(QString, name);
        QFETCH(QString, longest);
        const LayoutElement* e = page(pageNumber).find(name);
        QVERIFY(e);
        // Only the width counts, as both texts are measured like any caption of that label, with
        // its own font.
        QVERIFY2(inkOf(page(pageNumber), *e, longest).width() <= e->geometry.width(),
                 qPrintable(QStringLiteral("\"%1\" is cut").arg(longest)));
    }

    void labelsLieClearOfControlsLinesAndOtherTexts()
    {
        QStringList faults;
        for (const PageLayout& layout : std::as_const(m_window)) {
            QList<const LayoutElement*> obstacles;
            for (const LayoutElement& e : layout.elements()) {
                // Hidden controls are no obstacles, so a label may lie over one of them.
                if ((e.isInput() || isLine(e)) && shown(layout, e))
                    obstacles.append(&e);
            }
            // Holds the labels already handled. A label is added after its own comparisons, so it
            // never meets itself and each pair is reported once.
            QList<QPair<const LayoutElement*, QRect>> texts;
            for (const LayoutElement* label : shownTexts(layout)) {
                const QRect ink = inkOf(layout, *label, label->caption);
                for (const LayoutElement* other : std::as_const(obstacles)) {
                    // The drawn text is compared, not the label's box: boxes may overlap as long
                    // as the text stays clear. Rectangles that merely touch share no pixel and do
                    // not intersect.
                    if (ink.intersects(onPage(layout, *other)))
                        faults << QStringLiteral("%1 runs into %2").arg(where(layout, *label), other->name);
                }
                for (const auto& [other, otherInk] : std::as_const(texts)) {
                    if (ink.intersects(otherInk))
                        faults << QStringLiteral("%1 runs into the text of %2").arg(where(layout, *label), other->name);
                }
                texts.append({label, ink});
            }
        }
        listFaults(faults);
        QVERIFY2(faults.isEmpty(), "the faults are listed above");
    }

    void labelTextsContrastWithWhatLiesBehindThem()
    {
        QStringList faults;
        for (const PageLayout& layout : std::as_const(m_window)) {
            for (const LayoutElement* e : shownTexts(layout)) {
                const QRect ink = inkOf(layout, *e, e->caption);
                const QColor text(e->font.color);
                // Two points are tried, one pixel in from the left edge at half height and the
                // middle of the text, because a label can begin on one colour and run on over
                // another.
                for (const QPoint& point : {ink.topLeft() + QPoint(1, ink.height() / 2), ink.center()}) {
                    const QColor behind = backgroundAt(layout, *e, point);
                    // 4.5 is the WCAG minimum for text of normal size. On white, the grey #767676
                    // just passes with about 4.54, and #777777 fails with about 4.48.
                    if (contrast(text, behind) < 4.5)
                        faults << QStringLiteral("%1: %2 on %3").arg(where(layout, *e), text.name(), behind.name());
                }
            }
        }
        listFaults(faults);
        QVERIFY2(faults.isEmpty(), "the faults are listed above");
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated .moc has to be included after it;
// without that the test does not link.
TENDREL_TEST_MAIN(TestLayoutLint)
#include "tst_layoutlint.moc"
