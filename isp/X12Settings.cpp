/*
 * Reads the identifiers a 278 request needs from the installation's settings and hands them over
 * only when each one checked has the right form. A table ties each setting key to the field it
 * fills and the pattern it must match. load walks that table in order, so the SettingsError it
 * throws names the first entry that fails. The organisation's name is also judged by the rule the
 * plan's text boxes use. Once loaded, providerFor picks one of four provider identifiers by plan
 * code.
 */
#include "isp/X12Settings.h"

#include "isp/X12Text.h"
#include "platform/settings/Settings.h"

#include <QRegularExpression>

namespace {

struct Rule {
    const char* key;
    // A pointer to a member, so that the one loop in load can fill a different field for each row
    // of the table.
    QString X12Settings::*field;
    const char* pattern;
    const char* must;
    QString (*refusal)(const QString&) = nullptr;  // a text the request carries: judged as the plan's are, in their words
};

// Separators of the interchange and control characters have no place in an identifier.
const char* const kIdentifier = R"(^[^*:|~^\x00-\x1f\x7f-\x9f]{2,15}\z)";
const char* const kIdentifierMust = "2 to 15 characters without \"*\", \":\", \"|\", \"~\", \"^\" or control characters";

// The patterns end in \z because $ would also match before a final line break and let it through.
// Each asks for at least one character, so an empty setting is refused.
const Rule kRules[] = {
    {"x12/sender", &X12Settings::sender, kIdentifier, kIdentifierMust},
    {"x12/receiver", &X12Settings::receiver, kIdentifier, kIdentifierMust},
    {"x12/interchangeControlNumber", &X12Settings::interchangeControlNumber, R"(^[0-9]{9}\z)", "9 digits"},
    {"x12/groupControlNumber", &X12Settings::groupControlNumber, R"(^[0-9]{1,9}\z)", "1 to 9 digits"},
    {"x12/transactionSetControlNumber", &X12Settings::transactionSetControlNumber, R"(^[0-9]{4,9}\z)", "4 to 9 digits"},
    {"x12/submitterReference", &X12Settings::submitterReference, R"(^[0-9]{1,50}\z)", "1 to 50 digits"},
    {"x12/providerH7", &X12Settings::providerH7, R"(^[0-9]{9}\z)", "9 digits"},
    {"x12/providerN3", &X12Settings::providerN3, R"(^[0-9]{9}\z)", "9 digits"},
    {"x12/providerH8", &X12Settings::providerH8, R"(^[0-9]{9}\z)", "9 digits"},
    {"x12/providerOther", &X12Settings::providerOther, R"(^[0-9]{9}\z)", "9 digits"},
    {"isp/mcoName", &X12Settings::mcoName, R"(^(?=.*\S).{1,50}\z)",
     "1 to 50 characters, not all blank: Western European letters (such as é, ñ or Ø), digits, spaces and punctuation "
     "except * : | ~ ^",
     &X12Settings::mcoNameRefusal},
};

}  // namespace

QString X12Settings::providerFor(const QString& planCode) const
{
    const QString code = planCode.toUpper();
    if (code == QLatin1String("H7"))
        return providerH7;
    if (code == QLatin1String("N3"))
        return providerN3;
    if (code == QLatin1String("H8"))
        return providerH8;
    // Every other code ends here, an empty one too: "6C" gives providerOther, while "h7" has
    // already matched as "H7".
    return providerOther;
}

X12Settings X12Settings::load(const Settings& settings)
{
    X12Settings loaded;
    for (const Rule& rule : kRules) {
        const QString key = QString::fromLatin1(rule.key);
        const QString value = settings.value(key).toString();
        // Comes before the pattern, so a name with a character the request does not carry is
        // refused in the box's words, which name that character.
        if (const QString refused = rule.refusal ? rule.refusal(value) : QString(); !refused.isEmpty())
            throw SettingsError(refused.toStdString());
        if (!QRegularExpression(QString::fromLatin1(rule.pattern)).match(value).hasMatch())
            throw SettingsError(QStringLiteral("The setting %1 is \"%2\"; it must be %3.")
                                    .arg(key, value, QString::fromUtf8(rule.must))
                                    .toStdString());
        loaded.*rule.field = value;
    }
    // Taken as it stands, since an empty folder has a meaning of its own.
    loaded.outputFolder = settings.value(QStringLiteral("x12/outputFolder")).toString();
    return loaded;
}

QString X12Settings::mcoNameRefusal(const QString& name)
{
    const QString refusal = X12Text::mcoName().valueRefusal(name);
    if (refusal.isEmpty())
        return {};
    // The nurse cannot change it: the name is the installation's.
    return refusal
        + QStringLiteral(" The MCO Name is the setting isp/mcoName: have it corrected (ask whoever looks after this computer).");
}
