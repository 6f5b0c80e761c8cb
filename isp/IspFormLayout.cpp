/*
 * Describes the printed form as one page of boxes, texts and entry controls, all at fixed pixel
 * positions. Each section function adds its part through a shared Builder, and the service table
 * takes its rows from ServiceRows. The page is built on first use and then stays unchanged, so the
 * painting and the control lookup read the same geometry. Painting draws only the boxes and texts;
 * the controls are just named places with a kind, found through control(). Moving a box therefore
 * means moving its controls and labels with it.
 */
#include "isp/IspFormLayout.h"

#include "isp/ServiceRows.h"

#include <QFont>
#include <QPainter>

namespace IspFormLayout {
namespace {

constexpr int kLeft = 12;
constexpr int kRight = 948;
constexpr int kCheck = 15;  // a check box's square

// The service table's columns, left to right.
constexpr int kColNumber = 12;
// A column ends where the next one starts and the last ends at kRight, so changing one of these
// edges resizes two neighbours. The category column, for instance, is 386 - 40 = 346 wide.
constexpr int kColCategory = 40;
constexpr int kColCode = 386;
constexpr int kColCds = 466;
constexpr int kColVendor = 514;
constexpr int kColUnits = 642;
constexpr int kColRate = 734;
constexpr int kColCost = 838;
// The boxes above end at 312, so the table starts after a gap of 8; making a section above taller
// means moving this down.
constexpr int kTableHead = 320;
constexpr int kHeadHeight = 34;
// The first row starts at 320 + 34 = 354.
constexpr int kRowTop = kTableHead + kHeadHeight;
constexpr int kRowHeight = 25;

// Collects the page while the sections run. Its helpers only append, so the order of the calls is
// the order in which boxes and texts are painted and controls are searched.
class Builder {
public:
    Page page;

    void box(const QRect& r, bool shaded = false) { page.boxes.append({r, shaded}); }
    void text(const QString& t, const QRect& r, int px, bool bold = false, int flags = Qt::AlignLeft | Qt::AlignVCenter)
    {
        page.texts.append({t, r, px, bold, flags});
    }
    // The second rectangle is the printed box around the control, kept beside the control's own
    // place.
    void control(const QString& name, Kind kind, const QRect& r, const QRect& inBox)
    {
        page.controls.append({name, kind, r, inBox});
    }
    // A captioned box with one entry control filling its lower part.
    QRect field(const QString& caption, int x, int y, int w, int h = 46)
    {
        // The caption stays in the top 16 pixels whatever the height, so the tall boxes of the
        // choices use this helper too. The returned rectangle is what fieldControl and check need
        // as the enclosing box.
        const QRect r(x, y, w, h);
        box(r);
        text(caption, QRect(x + 4, y + 2, w - 8, 14), 10, true);
        return r;
    }
    void fieldControl(const QString& name, Kind kind, const QRect& inBox, int x, int w)
    {
        // The control starts 19 below the box's top, clear of the caption, and is 23 high; in a
        // box of the default height 46 that leaves 4 pixels under it.
        control(name, kind, QRect(x, inBox.top() + 19, w, 23), inBox);
    }
    // A check box with its printed label to the right.
    void check(const QString& name, const QRect& inBox, int x, int y, const QString& label, int labelWidth)
    {
        // The label starts 4 pixels after the square and is 2 pixels taller, one above and one
        // below, so the two are centred on each other.
        control(name, Kind::Check, QRect(x, y, kCheck, kCheck), inBox);
        if (!label.isEmpty())
            text(label, QRect(x + kCheck + 4, y - 1, labelWidth, kCheck + 2), 11);
    }
};

void title(Builder& b)
{
    b.text(QStringLiteral("Texas Health and Human Services Commission"), QRect(kLeft, 8, 300, 16), 11, true);
    b.text(QStringLiteral("STAR+PLUS Waiver"), QRect(kLeft, 25, 300, 16), 11);
    b.text(QStringLiteral("Individual Service Plan (ISP)"), QRect(250, 6, 460, 32), 22, true, Qt::AlignCenter);
    b.text(QStringLiteral("Home and Community Based Services"), QRect(250, 38, 460, 16), 12, false, Qt::AlignCenter);
    b.text(QStringLiteral("Form H1700-1"), QRect(748, 8, 200, 18), 13, true, Qt::AlignRight | Qt::AlignVCenter);
    b.text(QStringLiteral("Page 1 of 1"), QRect(748, 27, 200, 14), 10, false, Qt::AlignRight | Qt::AlignVCenter);
    b.box(QRect(kLeft, 60, kRight - kLeft, 2), true);
}

void identity(Builder& b)
{
    // Each box starts where the one before it ends: 12 + 96 = 108, 108 + 130 = 238, and so on to
    // 812 + 136 = 948, which is kRight. A change of one width has to be taken up by another box in
    // the same row.
    int y = 70;
    QRect r = b.field(QStringLiteral("1. Group Code"), 12, y, 96);
    b.fieldControl(QStringLiteral("edt1"), Kind::Edit, r, 16, 88);
    r = b.field(QStringLiteral("2. Medicaid No."), 108, y, 130);
    b.fieldControl(QStringLiteral("edt2"), Kind::Edit, r, 112, 122);
    r = b.field(QStringLiteral("3. Last Name"), 238, y, 210);
    b.fieldControl(QStringLiteral("edt3a"), Kind::Edit, r, 242, 202);
    r = b.field(QStringLiteral("First Name"), 448, y, 190);
    b.fieldControl(QStringLiteral("edt3b"), Kind::Edit, r, 452, 182);
    r = b.field(QStringLiteral("MI"), 638, y, 44);
    b.fieldControl(QStringLiteral("edt3c"), Kind::Edit, r, 642, 36);
    r = b.field(QStringLiteral("4. Plan Code"), 682, y, 130);
    // Two controls share this box, so their x and width are set by hand: the combo covers 686 to
    // 758 and the edit 762 to 808, inside 682 to 812.
    b.fieldControl(QStringLiteral("cmb4"), Kind::Combo, r, 686, 72);
    b.fieldControl(QStringLiteral("edt4"), Kind::Edit, r, 762, 46);
    r = b.field(QStringLiteral("5. Effective Date"), 812, y, 136);
    b.fieldControl(QStringLiteral("dt5"), Kind::Date, r, 816, 128);

    // The second row starts at 70 + 46, the bottom of the first, so the rows share a border. Its
    // widths add up to kRight as well.
    y = 116;
    r = b.field(QStringLiteral("6. ISP Period"), 12, y, 318);
    b.text(QStringLiteral("From"), QRect(16, y + 19, 30, 23), 11);
    b.fieldControl(QStringLiteral("dt6a"), Kind::Date, r, 46, 126);
    b.text(QStringLiteral("To"), QRect(178, y + 19, 16, 23), 11);
    b.fieldControl(QStringLiteral("dt6b"), Kind::Date, r, 196, 126);
    r = b.field(QStringLiteral("7. Date of Birth"), 330, y, 134);
    b.fieldControl(QStringLiteral("dt7"), Kind::Date, r, 334, 126);
    r = b.field(QStringLiteral("8. Social Security No."), 464, y, 126);
    b.fieldControl(QStringLiteral("edt8"), Kind::Mask, r, 468, 118);
    r = b.field(QStringLiteral("9. County"), 590, y, 70);
    b.fieldControl(QStringLiteral("edt9"), Kind::Edit, r, 594, 62);
    r = b.field(QStringLiteral("13. RUG"), 660, y, 140);
    b.fieldControl(QStringLiteral("cmb13"), Kind::Combo, r, 664, 72);
    b.fieldControl(QStringLiteral("edt13"), Kind::Edit, r, 740, 56);
    r = b.field(QStringLiteral("Annual Cost Limit"), 800, y, 148);
    b.fieldControl(QStringLiteral("edtACL"), Kind::Currency, r, 804, 140);
}

void choices(Builder& b)
{
    const int y = 162;
    // The four boxes are this high so that they end at 162 + 104 = 266, where the coordinator and
    // MCO boxes begin.
    const int h = 104;
    QRect r = b.field(QStringLiteral("10. Type of Authorization"), 12, y, 330, h);
    b.check(QStringLiteral("chk10_1"), r, 20, y + 22, QStringLiteral("Initial"), 120);
    b.check(QStringLiteral("c1"), r, 20, y + 42, QStringLiteral("ISP Change"), 120);
    b.check(QStringLiteral("chk10_3"), r, 20, y + 62, QStringLiteral("Reassessment"), 120);
    b.check(QStringLiteral("c2"), r, 20, y + 82, QStringLiteral("QIT"), 120);
    // A frame inside the authorization box. The two checks drawn in it still name the whole
    // authorization box as theirs, not this frame.
    const QRect options(176, y + 24, 156, 72);
    b.box(options);
    b.text(QStringLiteral("Options"), QRect(182, y + 26, 100, 14), 10, true);
    b.check(QStringLiteral("chk10_2"), r, 186, y + 46, QStringLiteral("MFPD"), 120);
    b.check(QStringLiteral("chk10_4"), r, 186, y + 70, QStringLiteral("MEWAIVER"), 120);

    r = b.field(QStringLiteral("11. Enrolled From"), 342, y, 170, h);
    b.check(QStringLiteral("chk11_1"), r, 350, y + 26, QStringLiteral("Hospital"), 130);
    b.check(QStringLiteral("chk11_2"), r, 350, y + 50, QStringLiteral("Nursing Facility"), 130);
    b.check(QStringLiteral("chk11_3"), r, 350, y + 74, QStringLiteral("Home"), 130);

    r = b.field(QStringLiteral("12. Living Arrangement after Entry into SPW"), 512, y, 260, h);
    const QStringList living {QStringLiteral("1. Lives alone"), QStringLiteral("2. Lives with others, not family"),
                              QStringLiteral("3. Assisted living"), QStringLiteral("4. Adult foster care"),
                              QStringLiteral("5. Lives with family")};
    // The control names take their number from the position in the list, so the list has to stay
    // in the order of its printed numbers. The last square starts at 162 + 19 + 4 * 17 = 249 and
    // ends at 264, just inside the box's bottom at 266.
    for (int i = 0; i < living.size(); ++i)
        b.check(QStringLiteral("chk12_%1").arg(i + 1), r, 520, y + 19 + i * 17, living.at(i), 226);

    r = b.field(QStringLiteral("Ventilator Use"), 772, y, 176, h);
    b.check(QStringLiteral("chkVent_a"), r, 780, y + 30, QStringLiteral("24 hours a day"), 140);
    b.check(QStringLiteral("chkVent_b"), r, 780, y + 58, QStringLiteral("6 to 23 hours a day"), 140);

    QRect d = b.field(QStringLiteral("Service Coordinator"), 12, y + h, 468);
    b.fieldControl(QStringLiteral("edtSC"), Kind::Edit, d, 16, 460);
    d = b.field(QStringLiteral("MCO Name"), 480, y + h, 468);
    b.fieldControl(QStringLiteral("edtmconm"), Kind::Edit, d, 484, 460);
}

void services(Builder& b)
{
    struct Head {
        int x;
        int right;
        const char* caption;
    };
    const Head heads[] {
        {kColNumber, kColCategory, "Row"},          {kColCategory, kColCode, "15. Service Category"},
        {kColCode, kColCds, "Procedure Code"},      {kColCds, kColVendor, "14. CDS"},
        {kColVendor, kColUnits, "16. Vendor No."},  {kColUnits, kColRate, "17. Units per Year"},
        {kColRate, kColCost, "18. Unit Rate"},      {kColCost, kRight, "19. Annual Cost"},
    };
    for (const Head& h : heads) {
        const QRect cell(h.x, kTableHead, h.right - h.x, kHeadHeight);
        b.box(cell, true);
        // Wrapping lets a long caption fit a narrow column; the CDS column leaves only 48 - 6 = 42
        // pixels for its words.
        b.text(QString::fromLatin1(h.caption), cell.adjusted(3, 1, -3, -1), 10, true, Qt::AlignCenter | Qt::TextWordWrap);
    }

    for (const ServiceRow& row : ServiceRows::all()) {
        // Row numbers start at 1: row 1 lies at 354 and row 2 at 379. The place comes from the
        // number and not from the position in the list, so the numbers must run from 1 to kCount
        // without gaps to meet the total line below.
        const int y = kRowTop + (row.number - 1) * kRowHeight;
        const auto cell = [y](int x, int right) { return QRect(x, y, right - x, kRowHeight); };
        // Edits are inset by 2 pixels on each side, so the cell's border stays visible around
        // them.
        const auto inside = [y](int x, int right) { return QRect(x + 2, y + 2, right - x - 4, kRowHeight - 4); };
        const QRect number = cell(kColNumber, kColCategory);
        b.box(number);
        b.text(QString::number(row.number), number, 11, false, Qt::AlignCenter);
        const QRect category = cell(kColCategory, kColCode);
        b.box(category);
        // The names of a row's controls end in the row's letters. The letters must differ from row
        // to row, because control() returns the first match.
        b.control(QStringLiteral("chk15") + row.letters, Kind::Check, QRect(kColCategory + 5, y + 5, kCheck, kCheck), category);
        b.text(row.category, QRect(kColCategory + 26, y, kColCode - kColCategory - 30, kRowHeight), 11);
        const QRect code = cell(kColCode, kColCds);
        b.box(code);
        b.text(row.procedureCode, code, 11, false, Qt::AlignCenter);
        const QRect cds = cell(kColCds, kColVendor);
        b.box(cds);
        // Centred across the column with whole pixels: 466 + (48 - 15) / 2 = 482. The 5 above and
        // below centres it in the row of 25.
        b.control(QStringLiteral("chk14") + row.letters, Kind::Check,
                  QRect(kColCds + (kColVendor - kColCds - kCheck) / 2, y + 5, kCheck, kCheck), cds);
        const QRect vendor = cell(kColVendor, kColUnits);
        b.box(vendor);
        b.control(QStringLiteral("edt16") + row.letters, Kind::Edit, inside(kColVendor, kColUnits), vendor);
        const QRect units = cell(kColUnits, kColRate);
        const QRect rate = cell(kColRate, kColCost);
        // A row without units gets shaded cells and no units or rate control, so looking up those
        // two names for it gives null. Its cost control is there all the same.
        b.box(units, !row.hasUnits);
        b.box(rate, !row.hasUnits);
        if (row.hasUnits) {
            b.control(QStringLiteral("edt17") + row.letters, Kind::Edit, inside(kColUnits, kColRate), units);
            b.control(QStringLiteral("edt18") + row.letters, Kind::Currency, inside(kColRate, kColCost), rate);
        }
        const QRect cost = cell(kColCost, kRight);
        b.box(cost);
        b.control(QStringLiteral("edt19") + row.letters, Kind::Currency, inside(kColCost, kRight), cost);
    }

    const int y = kRowTop + ServiceRows::kCount * kRowHeight;
    const QRect label(kColNumber, y, kColCost - kColNumber, 30);
    b.box(label, true);
    b.text(QStringLiteral("Total Annual Waiver Cost"), label.adjusted(0, 0, -10, 0), 12, true, Qt::AlignRight | Qt::AlignVCenter);
    const QRect total(kColCost, y, kRight - kColCost, 30);
    b.box(total);
    // The inset of 2 at the sides gives this edit the same left edge and width as the cost edits
    // above it.
    b.control(QStringLiteral("edttotal"), Kind::Currency, total.adjusted(2, 3, -2, -3), total);
}

void signatures(Builder& b)
{
    // The total line is 30 high, so the 40 leaves a gap of 10. The signature and date boxes get no
    // controls; they are only printed.
    const int top = kRowTop + ServiceRows::kCount * kRowHeight + 40;
    const char* lines[] {"Service Coordinator's Signature", "Signature of Individual or Legally Authorized Representative"};
    for (int i = 0; i < 2; ++i) {
        const int y = top + i * 38;
        b.box(QRect(kLeft, y, 736, 38));
        b.text(QString::fromLatin1(lines[i]), QRect(kLeft + 4, y + 2, 600, 14), 10, true);
        b.box(QRect(748, y, kRight - 748, 38));
        b.text(QStringLiteral("Date"), QRect(752, y + 2, 100, 14), 10, true);
    }
    // Placed from the bottom of the page and not from the table, so it stays put when rows are
    // added; the signatures have to end above it.
    b.text(QStringLiteral("Form H1700-1"), QRect(kLeft, kHeight - 16, 200, 14), 9);
}

Page build()
{
    Builder b;
    title(b);
    identity(b);
    choices(b);
    services(b);
    signatures(b);
    return b.page;
}

}  // namespace

const Page& page()
{
    // Built once, on the first call, and const from then on, so references and pointers into it
    // stay valid while the program runs.
    static const Page built = build();
    return built;
}

const Control* control(const QString& name)
{
    // The loop variable must be a reference: the address returned is that of the page's own
    // element, and a copy would be gone on return.
    for (const Control& c : page().controls) {
        if (c.name == name)
            return &c;
    }
    // Callers get null for a name the page lacks, and names are compared with case.
    return nullptr;
}

void paint(QPainter& painter)
{
    // Pen and font are changed below; saving and restoring gives the caller's painter back as it
    // came.
    painter.save();
    // Everything is drawn in page units, so a caller that wants another size or place sets the
    // painter's transform first.
    painter.fillRect(QRect(0, 0, kWidth, kHeight), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    // All boxes come before all texts, so no shading can cover a caption.
    for (const Box& box : page().boxes) {
        if (box.shaded)
            painter.fillRect(box.rect, QColor(0xe4, 0xe4, 0xe4));
        // With a one-pixel pen the outline reaches one pixel past the rectangle's width and
        // height, so boxes that touch share one line. The brush is the caller's; with Qt's default
        // of none, only the outline is drawn.
        painter.drawRect(box.rect);
    }
    QFont font(QStringLiteral("Arial"));
    // If Arial is not installed, the hint asks for another sans serif font.
    font.setStyleHint(QFont::SansSerif);
    for (const Text& text : page().texts) {
        // Sizes in pixels scale with the rectangles; point sizes would depend on the device's
        // resolution and could outgrow them on a printer.
        font.setPixelSize(text.pixelSize);
        font.setBold(text.bold);
        painter.setFont(font);
        painter.drawText(text.rect, text.flags, text.text);
    }
    painter.restore();
}

}  // namespace IspFormLayout
