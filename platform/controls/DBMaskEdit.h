#pragma once

#include "platform/controls/DBEdit.h"

// An edit with an input mask, written in the old mask letters:
//   0 digit required, 9 digit optional, # digit or sign optional,
//   L letter required, l letter optional, A letter or digit required,
//   a letter or digit optional, C any character required, c optional,
//   > upper case, < lower case, \ next character literal;
// an optional ";save;blank" tail gives the blank character (save is ignored).
// editText() is the text as shown, blanks in the places not yet filled; the
// field receives text(), the characters typed.
class DBMaskEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBMaskEdit(QWidget* parent = nullptr);

    void setEditMask(const QString& oldStyleMask);
    QString editMask() const { return m_editMask; }
    QString editText() const { return displayText(); }

    // The Qt input mask for an old-style mask.
    static QString toQtMask(const QString& oldStyleMask);

private:
    QString m_editMask;
};
