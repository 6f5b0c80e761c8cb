#pragma once

#include <QPixmap>
#include <QWidget>

// The picture of the state's H1700 form, drawn from its geometry table; the
// entry controls sit on it as children.
class IspFormPicture : public QWidget {
    Q_OBJECT
public:
    explicit IspFormPicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The picture shown after a save, drawn with a fading opacity.
class SaveIndicator : public QWidget {
    Q_OBJECT
public:
    explicit SaveIndicator(QWidget* parent = nullptr);

    void setOpacity(int op) { m_opacity = op; }  // 0..255
    int opacity() const { return m_opacity; }
    // The picture it draws (65 x 26).
    static QPixmap holderImg();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_opacity = 0;
    QPixmap m_picture;
};
