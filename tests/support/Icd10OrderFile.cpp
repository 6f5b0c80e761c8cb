/*
 * Builds the lines by walking the codes from A00 towards Z99 in nested loops, with chance deciding
 * which codes branch further. A local function numbers each code, gives it a random description
 * and appends it, until the asked count is reached or the codes run out.
 */
#include "Icd10OrderFile.h"

#include <QByteArrayList>

#include <random>

namespace Icd10OrderFile {
namespace {

const char* const kWords[] = {
    "acute", "chronic", "disease", "disorder", "fracture", "of", "the", "left", "right", "unspecified", "with", "without",
    "complication", "initial", "encounter", "subsequent", "sequela", "open", "closed", "displaced", "nondisplaced", "neoplasm",
    "malignant", "benign", "injury", "burn", "poisoning", "by", "accidental", "intentional", "self-harm", "assault", "infection",
    "bacterial", "viral", "due", "to", "other", "specified", "type", "diabetes", "mellitus", "hypertension", "heart", "failure",
    "kidney", "stage", "lower", "upper", "limb", "femur", "tibia", "shaft", "neck", "lateral", "medial", "routine", "healing",
    "delayed", "nonunion", "malunion", "ulcer", "pressure", "skin", "foot", "ankle", "knee", "hip", "shoulder", "wrist", "hand",
    "eye", "ear", "lung", "pneumonia", "bronchitis", "asthma", "obstructive", "pulmonary", "dementia", "Alzheimer's", "cerebral",
    "infarction", "artery", "vein", "thrombosis", "embolism", "syndrome", "congenital", "anomaly", "pregnancy", "trimester",
    "(primary)", "(acute)", "[NSTEMI]", "Crohn's", "Parkinson's", "dependence", "opioid", "alcohol", "use,", "in", "remission,",
    "fever,", "sepsis,", "hyperglycemia", "hypoglycemia", "coma", "retinopathy", "nephropathy", "neuropathy", "foot,", "toe,",
};

QByteArray describe(std::mt19937& random)
{
    std::uniform_int_distribution<int> count(2, 24);
    std::uniform_int_distribution<int> word(0, int(std::size(kWords)) - 1);
    QByteArray text;
    for (int n = count(random); n > 0; --n) {
        if (!text.isEmpty())
            text += ' ';
        text += kWords[word(random)];
    }
    // At least two words were drawn, so there is a first character; a bracket stays as it is.
    text[0] = char(QChar::toUpper(uint(text[0])));
    // Twenty-four long words can pass 228 characters, so the cut may fall inside a word.
    return text.left(228);
}

}  // namespace

QByteArray generate(int lines)
{
    // A fresh engine with a fixed seed makes equal counts give equal bytes. Descriptions and
    // branching draw from the same engine, so one added or moved draw changes the lines after it.
    std::mt19937 random(20151001);
    std::uniform_int_distribution<int> percent(0, 99);
    QByteArray file;
    file.reserve(qsizetype(lines) * 170);
    int written = 0;
    const auto line = [&](const QByteArray& code, bool billable) {
        // The inner loops don't watch the count; they run on to the end of the category, and their
        // surplus lines are dropped here.
        if (written == lines)
            return;
        const QByteArray text = describe(random);
        ++written;
        // The padding puts the long description after 77 bytes: 5 + 1 + 7 + 1 + 1 + 1 + 60 + 1.
        file += QByteArray::number(written).rightJustified(5, '0') + ' ' + code.leftJustified(7, ' ') + ' ' + (billable ? '1' : '0') + ' '
            + text.left(60).leftJustified(60, ' ') + ' ' + text + "\r\n";
    };
    for (char letter = 'A'; letter <= 'Z' && written < lines; ++letter) {
        for (int category = 0; category < 100 && written < lines; ++category) {
            const QByteArray head = letter + QByteArray::number(category).rightJustified(2, '0');
            line(head, false);
            for (char sub = '0'; sub <= '9'; ++sub) {
                const QByteArray four = head + sub;
                // About 30 in 100 four-character codes are billable as they stand; the others
                // become headers, with a fifth character kept about 4 times in 10.
                if (percent(random) < 30) {
                    line(four, true);
                    continue;
                }
                line(four, false);
                for (char fifth = '0'; fifth <= '9'; ++fifth) {
                    if (percent(random) < 60)
                        continue;
                    const QByteArray five = four + fifth;
                    if (letter == 'S' || letter == 'T') {
                        // Codes in S and T get X as a filler and then a seventh character, which
                        // fills the field: S0001 gives S0001XA, S0001XD and S0001XS, in code
                        // order. S0001 itself gets no line.
                        for (const char seventh : {'A', 'D', 'S'})
                            line(five + 'X' + seventh, true);
                    } else {
                        line(five, true);
                    }
                }
            }
        }
    }
    return file;
}

}  // namespace Icd10OrderFile
