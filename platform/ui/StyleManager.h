#pragma once

#include <QMap>
#include <QString>

// The program's visual styles: named style sheets, the built-in ones from
// the resources and any loaded from a file.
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

private:
    StyleManager();
    QMap<QString, QString> m_sheets;
    QString m_current;
};
