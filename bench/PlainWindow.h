#pragma once

#include <QDialog>

#include <memory>

// The floor of the assessment window: the same number and kinds of plain Qt
// widgets, with the same places and fixed texts, in 33 tab pages, made from
// the same layouts but with no data, no bindings, no rules and one font.
std::unique_ptr<QDialog> buildPlainWindow();
