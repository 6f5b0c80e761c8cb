#pragma once

// Unit PrintDr2: the progress window TPrintBarForm, a small borderless window
// that stays on top with a caption, a bar and Cancel, shown while a document
// is prepared or printed.

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class TPrintBarForm final : public QWidget {
public:
    explicit TPrintBarForm(QWidget* parent = nullptr);

    QFrame* PrintPanel = nullptr;
    QLabel* PrintCaption = nullptr;
    QFrame* Panel2 = nullptr;
    QProgressBar* PrintBar = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Each update repaints at once and lets pending events through, so Cancel
    // is served during long jobs.
    void IncBar(int x);
    void UpdateBar(int x);
    void SetDisplayText(const QString& s);
    void setColors(const QColor& panel, const QColor& text);

    // Called (from the event loop, after the click has been handled) when
    // Cancel is pressed.
    std::function<void()> onCancel;

private:
    void CancelBtnClick();
    void refresh();
};
