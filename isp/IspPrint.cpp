/*
 * Prints the form by dressing up the live window rather than building a separate report. run()
 * takes a program-wide printing flag, covers the window with a panel, swaps the entry controls for
 * plain labels, and has draw() record the page and play it back scaled onto the printer. Scope
 * objects undo the swap, then the cover, then the flag, on success, failure or exception alike.
 * Messages about the result wait until the form is back.
 */
#include "isp/IspPrint.h"

#include "isp/IspControls.h"
#include "isp/IspFormLayout.h"
#include "isp/IspFormWidgets.h"
#include "isp/frm278.h"
#include "platform/ui/Dialogs.h"
#include "print/PdfFiles.h"
#include "print/PrintUi.h"
#include "print/PrinterBackend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QScopeGuard>
#include <QScrollArea>

#include <algorithm>

const QString IspPrint::kBusy = QStringLiteral("Already printing... Please try again later!");
const QString IspPrint::kFailed = QStringLiteral("User abort or other error!");

namespace {

// One job at a time in the whole program.
bool s_printing = false;

// The form's label sizes, 12 and 14 points on the form's 96-pixel inch.
constexpr int kLabelPixels = 16;
// 14 points are 14 * 96 / 72 = 18.67 pixels, rounded to 19; 12 points are exactly 16.
constexpr int kCrossPixels = 19;

// The name edits print only through the one name line.
bool printsThroughNameLine(const QString& name)
{
    return name == QLatin1String("edt3a") || name == QLatin1String("edt3b") || name == QLatin1String("edt3c");
}

}  // namespace

QString IspPrint::nameLine(const QString& last, const QString& first, const QString& middle)
{
    // A plan without a name prints no bare commas.
    if (last.trimmed().isEmpty() && first.trimmed().isEmpty() && middle.trimmed().isEmpty())
        return {};
    return last + QStringLiteral(", ") + first + QStringLiteral(", ") + middle;
}

QString IspPrint::printedText(const QLineEdit& edit)
{
    // A masked edit without a value shows only its separators ("--"): nothing to print.
    const QString text = edit.text();
    // A masked edit without a single letter or digit prints nothing; an edit without a mask prints
    // its text as it stands, even "--".
    if (!edit.inputMask().isEmpty()
        && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        return {};
    return text;
}

IspPrint::IspPrint(Tfrm2781& form)
    : m_form(form)
{
}

IspPrint::LabelSwap::LabelSwap(Tfrm2781& form)
    : m_form(form)
{
    QWidget* page = form.image1;
    hide(form.cmb4);
    hide(form.cmb13);
    for (const IspFormLayout::Control& c : IspFormLayout::page().controls) {
        if (c.kind == IspFormLayout::Kind::Combo)
            continue;
        auto* w = page->findChild<QWidget*>(c.name, Qt::FindDirectChildrenOnly);
        if (!w)
            continue;
        hide(w);
        // The three name edits are already hidden at this point, so only the joined line added
        // after the loop prints for them.
        if (printsThroughNameLine(c.name))
            continue;
        switch (c.kind) {
        case IspFormLayout::Kind::Edit: {
            // The table's kind decides the cast, so a control listed as Edit must really be a
            // QLineEdit. The same holds for the casts of the other kinds below.
            auto* edit = static_cast<QLineEdit*>(w);
            QLabel* label = addLabel(edit, printedText(*edit), kLabelPixels);
            label->setFixedSize(edit->size());
            label->setAlignment((edit->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
            break;
        }
        case IspFormLayout::Kind::Currency: {
            auto* edit = static_cast<QLineEdit*>(w);
            QLabel* label = addLabel(edit, printedText(*edit), kLabelPixels);
            label->setFixedSize(edit->size());
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            break;
        }
        case IspFormLayout::Kind::Date:
        case IspFormLayout::Kind::Mask: {
            auto* edit = static_cast<QLineEdit*>(w);
            QLabel* label = addLabel(edit, printedText(*edit), kLabelPixels);
            // Only the height is fixed: the width stays as adjustSize() set it, so a long value is
            // not cut at the edit's edge.
            label->setFixedHeight(edit->height());
            break;
        }
        case IspFormLayout::Kind::Check:
            // An unchecked box is just hidden, which leaves the page's drawing in its place.
            if (static_cast<QCheckBox*>(w)->isChecked()) {
                QLabel* cross = addLabel(w, QStringLiteral(" X"), kCrossPixels);
                cross->setContentsMargins(0, 0, 0, 0);
                cross->setStyleSheet(QStringLiteral("QLabel { color: #000000; background: transparent; border: none; padding: 0px; }"));
                cross->adjustSize();
                cross->setFixedSize(cross->width() + 8, cross->height());
                // Centres the cross over the box. A cross wider than its box gets a negative
                // offset and overhangs evenly: box 20, cross 28 gives -4.
                cross->move(w->x() + (w->width() - cross->width()) / 2, w->y() + (w->height() - cross->height()) / 2);
            }
            break;
        case IspFormLayout::Kind::Combo: break;
        }
    }
    QLabel* name = addLabel(form.edt3a, nameLine(form.edt3a->text(), form.edt3b->text(), form.edt3c->text()), kLabelPixels);
    name->setFixedHeight(form.edt3a->height());
}

IspPrint::LabelSwap::~LabelSwap()
{
    qDeleteAll(m_labels);
    for (const auto& [widget, wasHidden] : std::as_const(m_hidden))
        widget->setHidden(wasHidden);
}

void IspPrint::LabelSwap::hide(QWidget* w)
{
    // isHidden() tells the widget's own state, whatever its parents do. Hide each widget once: a
    // second entry would record it as already hidden, and the destructor would leave it so.
    m_hidden.append({w, w->isHidden()});
    w->hide();
}

QLabel* IspPrint::LabelSwap::addLabel(QWidget* at, const QString& text, int pixelSize)
{
    auto* label = new QLabel(m_form.image1);
    // Values are what the nurse typed: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel { color: #000000; background: transparent; border: none; padding: 0px 3px; }"));
    label->adjustSize();
    label->move(at->pos());
    label->show();
    m_labels.append(label);
    return label;
}

void IspPrint::run()
{
    PrinterBackend& backend = PrintEnvironment::backend();
    // Needed because processEvents() below can deliver another print request while this one runs.
    if (s_printing || backend.printing()) {
        Dialogs::message(kBusy, &m_form);
        return;
    }
    PrintDialogRequest request;  // the one page
    if (PrintUi* ui = PrintEnvironment::ui(); ui && !ui->execPrintDialog(backend, request))
        return;

    s_printing = true;
    const auto done = qScopeGuard([] { s_printing = false; });
    bool printed = false;
    {
        m_form.Panel1->setGeometry(m_form.rect());
        m_form.Panel1->raise();
        m_form.Panel1->show();
        // Declared before the swap, so it runs after the swap is undone and the change of widgets
        // stays behind the cover.
        const auto uncover = qScopeGuard([this] { m_form.Panel1->hide(); });
        const LabelSwap swap(m_form);
        QCoreApplication::processEvents();  // the window shows the cover
        try {
            printed = draw(backend);
        } catch (const std::exception&) {
            printed = false;
        }
    }
    if (!printed) {
        // A PDF file that could not be written says why (a full disk, say).
        if (m_failure.isEmpty())
            Dialogs::message(kFailed, &m_form);
        else
            Dialogs::error(m_failure, &m_form);
        return;
    }
    if (const QString file = backend.writtenFile(); !file.isEmpty())
        Dialogs::message(PdfFiles::savedMessage(file), &m_form);
}

QString IspPrint::jobTitle() const
{
    // simplified() drops the gap a missing name leaves; without both names the trimmed title is
    // just "Service plan".
    const QString client = QStringLiteral("%1 %2").arg(m_form.edt3a->text(), m_form.edt3b->text()).simplified();
    return QStringLiteral("Service plan %1").arg(client).trimmed();
}

bool IspPrint::draw(PrinterBackend& backend)
{
    QWidget* page = m_form.image1;
    // Recorded first: drawn straight onto a printer, widgets become one bitmap;
    // a recording keeps the page's lines and text as they are.
    QPicture recording;
    {
        QPainter recorder(&recording);
        page->render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    backend.setTitle(jobTitle());
    if (!backend.beginDoc()) {
        m_failure = backend.failure();
        return false;
    }
    QPainter* painter = backend.jobPainter();
    if (!painter) {
        backend.abortDoc();
        return false;
    }
    try {
        // The printable area, proportions kept, centred.
        const int width = backend.pageWidth();
        const int height = backend.pageHeight();
        // The smaller ratio fits both sides. A 960 x 1238 page on 4800 x 6400 gives min(5, 5.17) =
        // 5, so it is 6190 high with 105 left above and below.
        const double scale = std::min(width / double(page->width()), height / double(page->height()));
        painter->save();
        painter->translate((width - page->width() * scale) / 2, (height - page->height() * scale) / 2);
        // A recording plays back at the printer's resolution by itself.
        const QPaintDevice* device = painter->device();
        // Playback itself enlarges by printer dpi over recording dpi, so the inverse is folded in:
        // at 96 and 600 it enlarges 6.25 times, and the factor 0.16 cancels that.
        painter->scale(scale * recording.logicalDpiX() / device->logicalDpiX(), scale * recording.logicalDpiY() / device->logicalDpiY());
        painter->drawPicture(0, 0, recording);
        painter->restore();
    } catch (...) {
        // A started job has to be closed before the exception leaves; run() then turns it into the
        // failure message.
        backend.abortDoc();
        throw;
    }
    if (!backend.endDoc()) {
        m_failure = backend.failure();
        return false;
    }
    return true;
}
