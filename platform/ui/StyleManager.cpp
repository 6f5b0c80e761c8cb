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
constexpr char kStyled[] = "tendrelStyled";  // the property the sheets' rules select on

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}
}

// Marks each control, as it is given its parent, with whether its window is
// one of the program's own, which the sheets' rules select on; a new window
// is marked as it gets its first control or is first polished. A control is
// marked before it is polished, so no rule of a sheet ever reaches a control
// of a window that keeps its own look, whichever window it was opened over.
class ControlMarker : public QObject {
public:
    using QObject::QObject;

    static void markWindow(QWidget* window)
    {
        if (!window->property(kStyled).isValid())
            window->setProperty(kStyled, !StyleManager::keepsOwnLook(window));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (!child->isWidgetType())
                return false;
            // The child is still being made: only its QObject side may be touched.
            if (static_cast<QWidget*>(child)->isWindow())
                child->setProperty(kStyled, !StyleManager::keepsOwnLook(widget->window()));
            else
                child->setProperty(kStyled, !StyleManager::keepsOwnLook(widget));
            if (widget->isWindow())
                markWindow(widget);
        } else if (event->type() == QEvent::Polish && widget->isWindow()) {
            markWindow(widget);
        }
        return false;
    }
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
        if (!m_marker) {
            m_marker = new ControlMarker(app);
            app->installEventFilter(m_marker);
            for (QWidget* widget : QApplication::allWidgets())
                widget->setProperty(kStyled, !StyleManager::keepsOwnLook(widget));
        }
        app->setStyleSheet(*it);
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
    window->setProperty(kStyled, false);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->setProperty(kStyled, false);
}

bool StyleManager::keepsOwnLook(const QWidget* widget)
{
    // Up to the window, or through a pop-up to the control that opened it.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kOwnLook).toBool())
            return true;
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip)
            return false;
    }
    return false;
}

void StyleManager::selectStartupStyle()
{
    // The windows were drawn for Tahoma; Linux rarely has it. Arial's metrics come closest.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // The program's windows are drawn in Tahoma 8; a control that Qt does not
    // hand its window's font (under a style sheet) still shows that font.
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 8));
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
