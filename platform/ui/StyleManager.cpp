#include "platform/ui/StyleManager.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QStyleFactory>
#include <QWidget>

namespace {
constexpr char kOwnLook[] = "tendrelOwnLook";
constexpr char kStyledBy[] = "tendrelStyleSheet";

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}
}

// Gives each new window the selected sheet when it is first polished. A sheet
// on the application would wrap every widget of every window, the paper form's
// thousands of controls included, and override the colours its layout sets.
class WindowStyler : public QObject {
public:
    using QObject::QObject;

    void setSheet(const QString& sheet)
    {
        m_sheet = sheet;
        for (QWidget* window : QApplication::topLevelWidgets())
            style(window);
    }

    void style(QWidget* window) const
    {
        if (StyleManager::keepsOwnLook(window))
            return;
        // A sheet that the window's own code set stays.
        if (!window->styleSheet().isEmpty() && !window->property(kStyledBy).toBool())
            return;
        window->setProperty(kStyledBy, true);
        window->setStyleSheet(m_sheet);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->styleSheet().isEmpty())
                style(widget);
        }
        return false;
    }

private:
    QString m_sheet;
};

StyleManager& StyleManager::instance()
{
    static StyleManager manager;
    return manager;
}

StyleManager::StyleManager()
{
    for (const auto& [name, path] : {std::pair {QStringLiteral("Auric"), QStringLiteral(":/styles/auric.qss")},
                                     std::pair {QStringLiteral("Cyan Dusk"), QStringLiteral(":/styles/cyandusk.qss")}}) {
        const QString sheet = readText(path);
        if (!sheet.isEmpty())
            m_sheets.insert(name, sheet);
    }
}

bool StyleManager::trySelect(const QString& name)
{
    const auto it = m_sheets.constFind(name);
    if (it == m_sheets.constEnd())
        return false;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(fusion);
        if (!m_styler) {
            m_styler = new WindowStyler(app);
            app->installEventFilter(m_styler);
        }
        m_styler->setSheet(*it);
    }
    m_current = name;
    return true;
}

bool StyleManager::loadFile(const QString& name, const QString& path)
{
    const QString sheet = readText(path);
    if (sheet.isEmpty())
        return false;
    m_sheets.insert(name, sheet);
    return true;
}

QString StyleManager::styleFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("CyanDusk.qss"));
}

void StyleManager::keepOwnLook(QWidget* window)
{
    window->setProperty(kOwnLook, true);
    if (window->property(kStyledBy).toBool()) {
        window->setProperty(kStyledBy, false);
        window->setStyleSheet({});
    }
}

bool StyleManager::keepsOwnLook(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kOwnLook).toBool())
            return true;
    }
    return false;
}

void StyleManager::selectStartupStyle()
{
    // The windows were drawn for Tahoma; Linux rarely has it.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    if (!trySelect(QStringLiteral("Auric")))
        Dialogs::error(QStringLiteral("The visual style \"Auric\" could not be selected."));
}

void StyleManager::applyStyle()
{
    if (trySelect(QStringLiteral("Cyan Dusk")))
        return;
    loadFile(QStringLiteral("Cyan Dusk"), styleFilePath());
    trySelect(QStringLiteral("Cyan Dusk"));
}
