#pragma once

#include <QList>
#include <QString>

#include <utility>

class PrinterBackend;
class QLabel;
class QLineEdit;
class QWidget;
class Tfrm2781;

// Print of the ISP form as it looks on screen: every entry control swapped
// for a label that carries its value, the whole page (also what is scrolled
// out of view) drawn scaled and centred onto one page of the program's
// printer, and the form restored exactly as it was, whatever happened.
class IspPrint {
public:
    explicit IspPrint(Tfrm2781& form);

    void run();

    static const QString kBusy;
    static const QString kFailed;

    // The name as printed at the last-name box: "Last, First, I".
    // Nothing when all three are empty.
    static QString nameLine(const QString& last, const QString& first, const QString& middle);
    // An edit's value as printed: nothing for a masked edit that holds only its separators.
    static QString printedText(const QLineEdit& edit);

private:
    // The swap of controls for labels, undone when it ends.
    class LabelSwap {
    public:
        explicit LabelSwap(Tfrm2781& form);
        ~LabelSwap();
        LabelSwap(const LabelSwap&) = delete;
        LabelSwap& operator=(const LabelSwap&) = delete;

    private:
        QLabel* addLabel(QWidget* at, const QString& text, int pixelSize);
        void hide(QWidget* w);

        Tfrm2781& m_form;
        QList<std::pair<QWidget*, bool>> m_hidden;  // each widget hidden and whether it was hidden before
        QList<QLabel*> m_labels;
    };

    bool draw(PrinterBackend& backend);
    // Names the job and the PDF file it may become: "Service plan Last First".
    QString jobTitle() const;

    Tfrm2781& m_form;
    // Why the printer did not take the page whole, when it says.
    QString m_failure;
};
