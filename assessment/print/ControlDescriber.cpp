/*
 * Turns live widgets into plain print records that can be drawn without touching the widgets
 * again. The kind, tag and some captions come from dynamic properties set on the widget, the text
 * and state from its class. describeChildren() and describe() call each other, so a group box
 * carries its own controls inside its record.
 */
#include "assessment/print/ControlDescriber.h"

#include "assessment/window/LayoutWidgets.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBText.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

using Kind = PrintControl::Kind;

// The match is case-sensitive, and an unknown or unset kind becomes Other. Two names can share a
// kind, as "rzedit" and "buttonedit" do.
Kind kindOf(const QString& kind)
{
    static const QHash<QString, Kind> kinds {
        {QStringLiteral("label"), Kind::Label},         {QStringLiteral("shape"), Kind::Shape},
        {QStringLiteral("dbtext"), Kind::DBText},       {QStringLiteral("edit"), Kind::Edit},
        {QStringLiteral("dbedit"), Kind::DBEdit},       {QStringLiteral("rzedit"), Kind::RzDBEdit},
        {QStringLiteral("buttonedit"), Kind::RzDBEdit}, {QStringLiteral("rzcombo"), Kind::RzDBComboBox},
        {QStringLiteral("dbcombo"), Kind::DBComboBox},  {QStringLiteral("combo"), Kind::ComboBox},
        {QStringLiteral("datepicker"), Kind::DBDatePickerEdit},
        {QStringLiteral("checkbox"), Kind::CheckBox},   {QStringLiteral("dbcheckbox"), Kind::DBCheckBox},
        {QStringLiteral("dbmemo"), Kind::DBMemo},       {QStringLiteral("groupbox"), Kind::GroupBox},
        {QStringLiteral("panel"), Kind::Panel},
    };
    return kinds.value(kind, Kind::Other);
}

// Red goes in the lowest byte and blue in the third: red 255, green 128, blue 0 gives 0x0080FF.
Color colorOf(const QColor& c)
{
    return static_cast<Color>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

FontSpec fontOf(const QWidget* w)
{
    FontSpec font = ControlDescriber::fontSpec(w->font());
    // The colour an enabled control draws in: a skipped or disabled item prints as black as the rest.
    font.color = colorOf(w->palette().color(QPalette::Active, QPalette::WindowText));
    return font;
}

}  // namespace

ControlDescriber::ControlDescriber(QList<QWidget*> controls)
    : m_controls(std::move(controls))
{
}

FontSpec ControlDescriber::fontSpec(const QFont& f)
{
    FontSpec font;
    // pixelSize() is -1 for a font set in points, which then takes the other branch. A font of 13
    // pixels gives 9.75 and so 10 points.
    font.name = f.family();
    // Sizes in pixels on the 96-ppi form become the nearest whole point size.
    font.size = f.pixelSize() > 0 ? static_cast<int>(std::lround(f.pixelSize() * 72.0 / 96.0)) : qRound(f.pointSizeF());
    FontStyles style;
    style.setFlag(FontStyle::Bold, f.bold());
    style.setFlag(FontStyle::Italic, f.italic());
    style.setFlag(FontStyle::Underline, f.underline());
    style.setFlag(FontStyle::StrikeOut, f.strikeOut());
    font.style = style;
    return font;
}

std::vector<PrintControl> ControlDescriber::describeChildren(const QWidget* parent) const
{
    std::vector<PrintControl> out;
    // Takes direct children only, in the order of m_controls, which becomes the order of the
    // records.
    for (QWidget* w : m_controls) {
        if (w && w->parentWidget() == parent)
            out.push_back(describe(w));
    }
    return out;
}

PrintControl ControlDescriber::describe(QWidget* w) const
{
    PrintControl c;
    c.kind = kindOf(w->property("kind").toString());
    c.tag = w->property("tag").toInt();
    // Geometry as placed, whether the control is shown or not.
    const QRect g = w->geometry();
    c.left = static_cast<float>(g.x());
    c.top = static_cast<float>(g.y());
    c.width = static_cast<float>(g.width());
    c.height = static_cast<float>(g.height());
    c.font = fontOf(w);

    // The first cast that fits decides, so a derived class has to be tested before its base. A
    // widget that fits none keeps its kind, place and font but gets no text.
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        c.text = box->text();
        c.checked = box->checkState() == Qt::Checked;  // grayed is not checked
    } else if (auto* combo = qobject_cast<DBComboBox*>(w)) {
        c.text = combo->text();
    } else if (auto* memo = qobject_cast<DBMemo*>(w)) {
        c.text = memo->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        c.text = edit->text();
    } else if (auto* text = qobject_cast<DBText*>(w)) {
        c.text = text->text();
        if (Field* f = text->field())
            c.date = f->asDate();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        // A caption property that is set wins over the label's own text, even when it is empty.
        const QVariant caption = w->property("caption");
        c.text = caption.isValid() ? caption.toString() : label->text();
    } else if (auto* shape = qobject_cast<ShapeWidget*>(w)) {
        c.shape = shape->form() == ShapeWidget::Form::Ellipse ? PrintControl::ShapeType::Ellipse : PrintControl::ShapeType::Rectangle;
        // A shape without a valid brush colour is filled white.
        c.brushColor = shape->brush().isValid() ? colorOf(shape->brush()) : Colors::White;
    }
    // Only group boxes are followed down; a panel inside a page gives a record without children.
    // Positions are relative to the parent widget, so those of the children count from the group
    // box.
    if (c.kind == Kind::GroupBox)
        c.children = describeChildren(w);
    return c;
}
