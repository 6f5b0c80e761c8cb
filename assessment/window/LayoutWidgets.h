#pragma once

#include <QColor>
#include <QComboBox>
#include <QWidget>

// A drawn box, line or ellipse of the paper form. A shape one pixel high or
// wide is a line. It takes no mouse clicks: the controls around it do.
class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    enum class Form { Rectangle, Ellipse };

    explicit ShapeWidget(QWidget* parent = nullptr);

    void setForm(Form form) { m_form = form; update(); }
    Form form() const { return m_form; }
    void setPenVisible(bool on) { m_pen = on; update(); }
    bool penVisible() const { return m_pen; }
    // An invalid colour leaves the inside clear.
    void setBrush(const QColor& brush) { m_brush = brush; update(); }
    QColor brush() const { return m_brush; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Form m_form = Form::Rectangle;
    bool m_pen = true;
    QColor m_brush;
};

// An unbound list that tells when its drop-down list closes.
class PopupComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    void closedUp();
};

// Runs a function for the events of one widget before the widget sees them;
// the function returns true to keep the event from it.
class EventHook : public QObject {
    Q_OBJECT
public:
    using Filter = std::function<bool(QEvent*)>;
    EventHook(QWidget* widget, Filter filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Filter m_filter;
};
