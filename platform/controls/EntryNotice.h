#pragma once

#include <QLabel>
#include <QTimer>

// A short note beside a box, like a tool tip, saying why the box did not
// take what was just typed into it. It takes neither the focus nor the keys
// that follow, so she types on into the box, nor a click: a click on what it
// covers reaches that and moves the focus there. It goes after a few
// seconds, or as soon as the box is left.
class EntryNotice final : public QLabel {
    Q_OBJECT
public:
    static constexpr int kShownMs = 6000;

    // Shows the words beside the box, in place of any note it showed.
    static void show(QWidget* box, const QString& words);
    // The note shown beside the box now, or none.
    static EntryNotice* shownFor(const QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EntryNotice(QWidget* box);
    void place();

    QWidget* m_box;
    QTimer m_timer;
};
