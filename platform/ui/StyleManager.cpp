#include "platform/ui/StyleManager.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QStyleFactory>

namespace {
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}
}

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
