#pragma once

#include "assessment/rules/AssessmentContext.h"
#include "assessment/sections/Sections.h"
#include "assessment/window/HandlerRegistry.h"
#include "assessment/window/LayoutBuilder.h"
#include "assessment/AssessmentOpening.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>
#include <vector>

class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBMaskEdit;
class DBMemo;
class DBNavigator;
class DataSource;
class FocusTracker;
class PageControl;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class RequiredItems;
class Session;
class Table;
class ToolbarRows;
enum class ValidationOutcome;

// The assessment window: one row of mnloc30 as the 33 pages of the paper
// form, with the toolbar, page navigation, the status box and the comment
// counter. Its opener tells it the row and how it was opened: new (from Add
// New MNLOC), pending (from the Pending Forms list) or locked (read-only,
// from the Locked Forms list).
//
// The widgets come from the layout resource; the layout binds their events by
// name to the handlers registered here: the frame's own, and the item rules
// of the sections (assessment/sections), which work through the window's
// AssessmentContext. A bound name whose rule is not written yet is listed as
// such by its section and does nothing.
class TFormLOC30 : public QDialog {
    Q_OBJECT
public:
    // Builds the window from its layout and runs FormCreate; it works in the
    // session its opener gives it.
    TFormLOC30(Session& session, const OpenContext& context, QWidget* parent = nullptr);
    ~TFormLOC30() override;

    // The opener the program installs: creates the window, finds its row and
    // shows it modally; a row that no longer exists shows an error and opens nothing.
    static void openModal(Session& session, const OpenContext& context, QWidget* parent);

    // Opens the window's table on its row and puts it into edit state (not
    // when locked). False, after an error message, when the row does not exist.
    bool loadRecord();

    OpenMode mode() const { return m_context.mode; }
    bool isLocked() const { return m_context.mode == OpenMode::Locked; }
    QString rnState() const { return m_rnState; }

    // The control of that name (any case) or nullptr; typed access throws when absent.
    QWidget* control(const QString& name) const { return m_layout->find(name); }
    template <typename T>
    T* controlAs(const QString& name) const { return m_layout->get<T>(name); }
    const LayoutBuilder& layout() const { return *m_layout; }
    HandlerRegistry& handlers() { return m_handlers; }
    AssessmentContext& ruleContext() { return *m_rules; }
    RequiredItems& requiredItems() { return *m_requiredItems; }

    int CalcAge(const QDate& Birthday, const QDate& CurrentDate) const;
    // Prints or previews the window's 33 pages (assessment/print).
    void printForm(TFormLOC30& form, bool previewReport);
    // Goes to the first page whose search list holds the typed text.
    void SearchMnloc();
    // Goes to the page of a required item's code (the validation list); the
    // assessment date takes the focus for "A2300". False for a code of no page.
    bool goToRequiredItem(const QString& code);
    // Makes the page (index 0 for page 1) active and shows its number.
    void goToPage(int index);
    QWidget* GetActivePagePanel() const;
    void LockAllPages();

    // Components.
    std::unique_ptr<Table> tblMNLOC30;
    DataSource* dsMNLOC30 = nullptr;
    FocusTracker* focusTracker = nullptr;
    PageControl* Pageform = nullptr;
    QWidget* MyToolbar = nullptr;
    DBNavigator* RzDBNavigator1 = nullptr;
    QToolButton* btnPhysicianSig = nullptr;
    QToolButton* RzToolButton1 = nullptr;
    QComboBox* RzComboBox1 = nullptr;
    QToolButton* BtnSkipBackward = nullptr;
    QToolButton* BtnPreviewPreviousPage = nullptr;
    QLabel* lblpageno = nullptr;
    QToolButton* BtnPreviewNextPage = nullptr;
    QToolButton* BtnSkipForward = nullptr;
    QLineEdit* txtSearch = nullptr;
    QToolButton* BtnPrintPreview = nullptr;
    QToolButton* BtnPrint = nullptr;
    QToolButton* BtnExit = nullptr;
    QLabel* pnlPrinting = nullptr;
    QLabel* Label2028 = nullptr;
    QLabel* count = nullptr;
    DBMemo* memS10 = nullptr;
    DBMaskEdit* JvDBMaskEdit1 = nullptr;
    DBComboBox* cmbS2C = nullptr;
    DBEdit* edtS5A = nullptr;
    DBEdit* edtS5B = nullptr;
    DBEdit* edtS5C = nullptr;
    DBEdit* edtS5K = nullptr;
    DBEdit* edtS5L = nullptr;
    // The description edits of the I8000 rows and of S3A, in the order of their code edits' Tags.
    QList<DBEdit*> descriptionEdits;

public Q_SLOTS:
    void reject() override;  // Escape does not close the assessment

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void registerHandlers();
    void registerRules();
    void findComponents();
    void runWindowEvent(const QString& event, HandlerCall& call);

    // Handlers of the frame.
    void FormCreate();
    void FormShow();
    void FormClose(HandlerCall& call);
    void FormResize();
    void FormMouseWheel(HandlerCall& call);
    void BtnSkipBackwardClick();
    void BtnPreviewPreviousPageClick();
    void BtnPreviewNextPageClick();
    void BtnSkipForwardClick();
    void BtnExitClick();
    // What EXIT does before the window closes; false when the nurse keeps it open.
    bool exitSteps();
    // Everything a close writes, in one post.
    void postClosingChanges();
    void RzComboBox1Change();
    void RzComboBox1CloseUp();
    void PageformChange();
    void tblMNLOCAfterInsert();
    void memS10KeyUp();
    void txtSearchKeyPress(HandlerCall& call);

    void focusAssessmentDate();
    void RzToolButton1Click();
    void recordValidation(ValidationOutcome outcome);
    void lockRecord();
    // No input and no writes from here on, as when opened from Locked Forms.
    void showReadOnly();
    void showStatus();
    void applyPostButtonRule();
    void applyAssessorDefaults();
    void ensureEdit();
    QString fieldText(const QString& name) const;
    bool rowHasIdentity() const;
    bool confirmDeleteIncomplete();
    void deleteRow();

    Session& m_session;
    OpenContext m_context;
    HandlerRegistry m_handlers;
    std::unique_ptr<LayoutBuilder> m_layout;
    std::unique_ptr<AssessmentContext> m_rules;
    std::vector<std::unique_ptr<SectionRules>> m_sections;
    std::unique_ptr<RequiredItems> m_requiredItems;
    std::unique_ptr<ToolbarRows> m_toolbarRows;
    int m_pageControlWidth = 0;  // as designed
    QString m_rnState;
    bool m_shown = false;
    bool m_rowDeleted = false;
    bool m_closingByExit = false;
};

// The assessment window while it is open.
inline QPointer<TFormLOC30> formLOC30;
