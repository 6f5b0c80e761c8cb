#include "platform/ui/Artwork.h"
#include "platform/ui/SplashArea.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

// Shows "please wait" until the main program ends it. It only shows when
// asked to with the argument "True"; started any other way it leaves at once.
// It stays on top but takes no input, neither clicks nor the focus: a click
// on it reaches the window beneath, so what the program shows meanwhile (its
// wait window with Cancel, which the program keeps clear of the splash's
// place) stays in the nurse's reach.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.at(1).compare(QLatin1String("True"), Qt::CaseInsensitive) != 0)
        return 0;

    // Unmanaged on X11: a window manager's frame around it would take the
    // clicks that the window itself lets through.
    QWidget window(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint
                                | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    window.setFixedSize(SplashArea::kSize);
    auto* layout = new QVBoxLayout(&window);
    auto* picture = new QLabel(&window);
    picture->setPixmap(Artwork::transactionLog(48));
    picture->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(QStringLiteral("Sending the assessment to the agency. Please wait..."), &window);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto* busy = new QProgressBar(&window);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    layout->addWidget(picture);
    layout->addWidget(text);
    layout->addWidget(busy);
    if (const QRect area = SplashArea::onPrimaryScreen(); !area.isEmpty())
        window.move(area.topLeft());
    window.show();
    return app.exec();
}
