#pragma once

#include <QMap>
#include <QPointer>
#include <QString>

class QWidget;
class ControlMarker;

// The program's visual styles: named style sheets, the built-in ones from
// the resources and any loaded from a file. The built-in sheets style only the
// controls of the program's own windows (property "tendrelStyled") and set no
// font and no label colour: a window that draws a paper form keeps every font
// and colour of its own description.
class StyleManager {
public:
    static StyleManager& instance();

    // Applies a known style to every window; false when no style has that name.
    bool trySelect(const QString& name);
    // Loads a style sheet file under a name; false when it cannot be read.
    bool loadFile(const QString& name, const QString& path);
    QString current() const { return m_current; }

    // The program's start: "Auric" first, then "Cyan Dusk", falling back to
    // the style file beside the program.
    void selectStartupStyle();
    void applyStyle();

    static QString styleFilePath();

    // The style's rules reach neither this window, its controls nor their pop-ups.
    static void keepOwnLook(QWidget* window);
    static bool keepsOwnLook(const QWidget* widget);

private:
    StyleManager();
    QMap<QString, QString> m_sheets;
    QString m_current;
    QPointer<ControlMarker> m_marker;
};
