#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class Connection;
class DataSource;
class Table;

// The four steps of the medication lookup over the reference tables, each a
// detail of the one above: name, routed form, routed dosage form, detailed
// routed dosage form. Each step lists the rows that belong to the current row
// of the step above (at opening the first row of each), and shows a choice of
// its own, "" until the user chooses. Choosing an entry makes the first row
// with that text current; choosing, or closing a step's drop-down, clears the
// choices shown below it, whose lists now follow the new row.
class MedicationCascade {
public:
    enum class Step { MedName, RoutedMed, RoutedDF, MedID };
    static constexpr int kSteps = 4;

    explicit MedicationCascade(const Connection& referenceDatabase);
    ~MedicationCascade();
    MedicationCascade(const MedicationCascade&) = delete;
    MedicationCascade& operator=(const MedicationCascade&) = delete;

    // Opens the four tables.
    void open();

    // The texts the step lists now, in its table's order.
    QStringList choices(Step step) const;
    // The route id of each listed routed form (shown beside its text).
    QStringList routeIds() const;
    // The step's shown choice; "" when none.
    QString shownText(Step step) const;
    // The user chose the entry with this text in the step's list.
    void choose(Step step, const QString& text);
    // The step's drop-down list closed.
    void closeUp(Step step);

private:
    Table& table(Step step) const;
    void clearBelow(Step step);

    std::array<std::unique_ptr<Table>, kSteps> m_tables;
    std::array<DataSource*, kSteps> m_sources {};
    std::array<QString, kSteps> m_shown;
};
