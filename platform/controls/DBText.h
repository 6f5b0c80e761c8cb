#pragma once

#include "platform/controls/AnswerColours.h"
#include "platform/controls/FieldLink.h"

#include <QLabel>

// A read-only text that shows a field as text (page headers, print-only
// copies of answers); closed, it reads as well as a closed box.
class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setDataField(name); }
    QString dataField() const { return m_link.dataField(); }
    Field* field() const { return m_link.field(); }

private:
    FieldLink m_link;
    AnswerColours m_colours;
};

// A label that shows a field and prints as a label, not as a text display.
class DBLabel : public DBText {
    Q_OBJECT
public:
    using DBText::DBText;
};
