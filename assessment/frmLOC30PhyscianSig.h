#pragma once

// The physician signature sheet: a one-page letter to the client's
// physician naming the client, the principal diagnosis, the diseases and
// the other diagnoses of one assessment, with room for the physician's
// name, licence and certification. One row of mnloc30phys per assessment,
// filled from the assessment at the first opening and kept afterwards.

#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>

class DBCheckBox;
class DataSource;
class QLabel;
class QScrollArea;
class QTabWidget;
class QToolButton;
class Table;

class TformLOC30PhysicianSig : public QDialog {
    Q_OBJECT
public:
    explicit TformLOC30PhysicianSig(QWidget* parent = nullptr);
    ~TformLOC30PhysicianSig() override;

    // The assessment's FORMID and client number as text, set by the opener.
    QString formid;
    QString clntnumber;

    // Fills the row from the assessment and posts it.
    void getFormInfo();
    // The sheet's page through the print object: preview or print.
    void printForm(TformLOC30PhysicianSig& form, bool previewReport);
    // The controls of the sheet in creation order.
    const QList<QWidget*>& controls() const { return m_controls; }

    std::unique_ptr<Table> tblPhys;
    DataSource* dsPhys = nullptr;
    QWidget* MyToolbar = nullptr;
    QToolButton* BtnSave = nullptr;
    QToolButton* btnUpdate = nullptr;
    QToolButton* BtnPrintPreview = nullptr;
    QToolButton* BtnPrint = nullptr;
    QToolButton* BtnExit = nullptr;
    QTabWidget* Pageform = nullptr;
    QWidget* PanelPage1 = nullptr;
    DBCheckBox* chkYes = nullptr;
    DBCheckBox* chkNo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar();
    void buildPage();
    QWidget* add(QWidget* control, const char* kind, const QString& name, const QRect& geometry, int fontPixels,
                 bool bold = false, int tag = 0);
    void FormShow();
    void FormResize();
    int pageControlWidth() const;
    void BtnSaveClick();
    void chkYesMouseUp();
    QWidget* GetActivePagePanel() const;

    QList<QWidget*> m_controls;
    bool m_shown = false;
};

// The physician sheet while it is open.
inline QPointer<TformLOC30PhysicianSig> formLOC30PhysicianSig;
