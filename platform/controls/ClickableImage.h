#pragma once

#include <QLabel>

// A picture that acts on a click and shows its hint only while the mouse is over it.
class ClickableImage : public QLabel {
    Q_OBJECT
public:
    explicit ClickableImage(QWidget* parent = nullptr);

    void setHint(const QString& hint) { m_hint = hint; }
    QString hint() const { return m_hint; }

Q_SIGNALS:
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_hint;
};
