#pragma once

#include "platform/data/CodePoints.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

// Limits a plain edit to a number of whole characters: QLineEdit's own
// maximum counts UTF-16 units and would cut a character beyond the basic
// plane in half. Typing or pasting past the limit is refused; text the
// program sets is not cut. An inner validator (upper case) runs first.
class CodePointLimit final : public QValidator {
public:
    CodePointLimit(int characters, QValidator* inner, QObject* parent)
        : QValidator(parent)
        , m_limit(characters)
        , m_inner(inner)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        const State inner = m_inner ? m_inner->validate(input, pos) : Acceptable;
        if (inner == Invalid || CodePoints::length(input) > m_limit)
            return Invalid;
        return inner;
    }

    // Installs the limit on an edit, over the validator it has.
    static void apply(QLineEdit* edit, int characters)
    {
        edit->setMaxLength(32767);
        edit->setValidator(new CodePointLimit(characters, const_cast<QValidator*>(edit->validator()), edit));
    }

private:
    int m_limit;
    QPointer<QValidator> m_inner;
};
