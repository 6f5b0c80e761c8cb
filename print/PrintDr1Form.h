#pragma once

// Unit PrintDr1, its window: the preview window TPreviewForm. It shows the
// page image of the print object's preview model at one of five zoom steps,
// moves between pages and prints. What it does lives in PreviewController;
// this class is the widgets, the keys and the layout of the page in its pane.

#include "print/PreviewController.h"
#include "print/PrintUi.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class PreviewModel;
class TMWPrintObject;

class TPreviewForm final : public QDialog, public PreviewView {
public:
    TPreviewForm(TMWPrintObject& printObject, PreviewModel& model, QWidget* parent = nullptr);
    ~TPreviewForm() override;

    // PreviewView
    void showModal(Percentages startZoom) override;
    void close() override;
    void disablePrintButton() override;

    // FormShow without the modal loop (showModal runs it first).
    void FormShow(Percentages startZoom);
    PreviewController& controller() { return m_controller; }
    bool printing() const { return m_printing; }

    QWidget* Panel2 = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QLabel* ZoomLabel = nullptr;
    QComboBox* ZoomFactor = nullptr;
    QToolButton* FirstPage = nullptr;
    QToolButton* PrevPage = nullptr;
    QToolButton* NextPage = nullptr;
    QToolButton* LastPage = nullptr;
    QLineEdit* PgNumb = nullptr;
    QScrollArea* PreviewPane = nullptr;
    QWidget* DisplayPage = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    class PageImage;

    // Handlers.
    void ZoomFactorChange();
    void FirstPageClick();
    void PrevPageClick();
    void NextPageClick();
    void LastPageClick();
    void PgNumbExit();
    void PrintBtnClick();
    // Keys seen before the controls; true when consumed.
    bool FormKeyDown(QKeyEvent* event);
    void FormResize();
    void UpdateButtons();
    // After the controller moved: the page box, buttons and the image in place.
    void showState();

    TMWPrintObject& m_printObject;
    PreviewModel& m_model;
    PreviewController m_controller;
    QWidget* m_holder = nullptr;
    bool m_printing = false;
    bool m_syncing = false;
    bool m_enterLeaving = false;  // Enter has shown the page already
};
