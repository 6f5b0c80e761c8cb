#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class AgencyConnection;

// One field of a provider on the agency's server, as the server declares it.
struct RemoteField {
    enum class Type { Logical, Date, DateTime, Integer, Float, Numeric, Text, Other };

    QString name;
    Type type = Type::Text;
    int width = 0;          // characters of a text field; 0 when unbounded
    bool readOnly = false;  // the server fills it in (its key)
};

// A provider of the server class "TsvrmMloc" ("dspMloc", "dspcalmain",
// "dspfrmh1700"), seen as a data set to append rows to. Opening reads the
// provider's field list only, never its rows: an installation has no business
// holding other nurses' clients. New rows wait in the data set until
// applyUpdates() inserts them all in one transaction; a row the server refuses
// rolls the whole transaction back. Failures throw DbError (AgencyError from
// the server).
class RemoteDataSet {
public:
    RemoteDataSet(AgencyConnection& connection, const QString& providerName);

    QString providerName() const { return m_provider; }

    void open();
    void close();
    bool isOpen() const { return m_open; }

    const QList<RemoteField>& fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    // A field by its name as the server spells it, else ignoring case; nullptr when unknown.
    const RemoteField* findField(const QString& name) const;
    // The names in the order of the fields; unknown names last.
    QStringList inFieldOrder(QStringList names) const;

    // Starts a new row; its fields are unset (the server's default).
    void insert();
    bool isInserting() const { return m_inserting; }
    // Sets a field of the new row to a value converted to the field's type; an
    // invalid or null value, or an empty text for a field that is not text, sets NULL.
    void setValue(const QString& field, const QVariant& value);
    // The same from text, as a field's text is set.
    void setText(const QString& field, const QString& text) { setValue(field, text); }
    // The new row's values exactly as they are sent: each field set, by the
    // server's name, with the text bound to it, or null.
    QJsonObject rowAsSent() const;
    // The fields of the new row holding characters that the server's database
    // cannot store (it does not store Unicode); none where it does.
    QStringList fieldsTheServerCannotStore();
    // The new row joins the updates waiting to be applied.
    void post();
    void cancel();
    int pendingCount() const { return int(m_pending.size()); }
    // Drops the rows waiting to be applied.
    void discardPending() { m_pending.clear(); }

    // Inserts the waiting rows in one transaction. Returns how many rows the
    // server refused; when any is refused nothing is stored, the rows stay
    // waiting and refusals() holds the server's reasons.
    int applyUpdates();
    QStringList refusals() const { return m_refusals; }
    // Whether a refusal was for a key the server already holds.
    bool refusedAsDuplicate() const { return m_refusalStates.contains(QByteArrayLiteral("23505")); }

    // The providers this server offers.
    static QStringList providerNames();

private:
    using Row = QList<std::pair<int, QVariant>>;  // field index, value bound with the field's type

    const RemoteField& fieldFor(const QString& name) const;
    QVariant converted(const RemoteField& field, const QVariant& value) const;
    // Throws AgencyError; a refusal is of kind Refused.
    void insertRow(const Row& row);
    void requireOpen() const;

    AgencyConnection& m_connection;
    QString m_provider;
    bool m_open = false;
    QList<RemoteField> m_fields;
    QHash<QString, int> m_byName;
    QHash<QString, int> m_byUpperName;
    bool m_inserting = false;
    Row m_row;
    QList<Row> m_pending;
    QStringList m_refusals;
    QList<QByteArray> m_refusalStates;
};
