#include "platform/ui/Artwork.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

// Shows "please wait" until the main program ends it. It only shows when
// asked to with the argument "True"; started any other way it leaves at once.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.at(1).compare(QLatin1String("True"), Qt::CaseInsensitive) != 0)
        return 0;

    QWidget window(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setFixedSize(320, 150);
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
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
