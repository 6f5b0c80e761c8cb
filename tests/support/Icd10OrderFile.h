#pragma once

#include <QByteArray>

// A made-up ICD-10-CM order file in the published fixed-width layout (order
// number, code without its dot, billable flag, short description padded to
// 60, long description; CR LF line ends), in code order, with about the
// published file's share of category headers and its lengths of text. The
// same lines for the same count.
namespace Icd10OrderFile {

QByteArray generate(int lines);

}  // namespace Icd10OrderFile
