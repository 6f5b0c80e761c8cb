#pragma once

#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBNavigator.h"
#include "platform/controls/DBText.h"
#include "platform/controls/FocusTracker.h"
#include "platform/controls/PageControl.h"
#include "platform/data/DataSource.h"
#include "platform/data/Table.h"

#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

class Connection;

// A small window over the test table "answers" that shows the data-aware
// layer at work: a check group with a none-of-the-above box, edits with a
// typing limit and a refused conversion, a list box with a dash stored as
// "-2", a date picker, a memo, the Post button, two pages with Next and
// Previous, and an exit rule that moves on when its item is left by Tab.
// Every event it sees goes into log(), in order.
class DataDemoWindow : public QWidget {
    Q_OBJECT
public:
    explicit DataDemoWindow(const Connection& connection, QWidget* parent = nullptr);

    static void createTable(const Connection& connection);
    static qint64 addRow(const Connection& connection, const QVariantMap& values);

    // Opens the row and puts it into edit state; fails when the row does not exist.
    void open(qint64 id);
    void pageNext();
    void pagePrevious();

    QStringList log;
    Table table;
    DataSource source {&table};
    FocusTracker* tracker;
    DBNavigator* navigator;
    QToolButton* btnPrevious;
    QToolButton* btnNext;
    QLabel* lblpageno;
    PageControl* pages;
    QWidget* page1;
    QWidget* panel1;
    DBEdit* edtName;
    DBEdit* edtTiny;
    QGroupBox* gbGroup;
    DBCheckBox* chkA;
    DBCheckBox* chkB;
    DBCheckBox* chkC;
    DBCheckBox* chkZ;
    DBEdit* edtScore;
    QWidget* page2;
    QWidget* panel2;
    DBComboBox* cmbAnswer;
    DBDateEdit* dateBorn;
    DBMemo* memNote;
    DBText* txtName;

private:
    void memberClick(DBCheckBox* member);
    void noneClick();
    void ensureEdit();
    void postAndEdit();
    void track(QWidget* widget);
    void showPage();
};
