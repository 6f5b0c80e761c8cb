#pragma once

#include <QValidator>

// Turns whatever is typed into upper case, as fields with an upper-case
// character case demand.
class UpperCaseValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};
