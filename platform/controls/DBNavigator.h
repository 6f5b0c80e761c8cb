#pragma once

#include "platform/data/DataSource.h"

#include <QWidget>

class QToolButton;

// A data navigator with only the Post button. The button can be pressed while
// the navigator is enabled and the data set edits or inserts; it posts, and
// the bound controls write their pending text first. The button takes no focus,
// so the control being edited keeps it.
class DBNavigator : public QWidget, private DataLink {
    Q_OBJECT
public:
    explicit DBNavigator(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { DataLink::setDataSource(source); }
    DataSource* dataSource() const { return DataLink::dataSource(); }
    QToolButton* postButton() const { return m_post; }

Q_SIGNALS:
    void posted();

protected:
    void changeEvent(QEvent* event) override;

private:
    void recordChanged() override { updateButton(); }
    void stateChanged() override { updateButton(); }
    void updateButton();
    void post();

    QToolButton* m_post;
};
