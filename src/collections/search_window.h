#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;

// Finds the questions of the bank that contain a phrase and keeps them as the search results.
// Made once and reused: the boxes keep their ticks between openings, the phrase does not.
class TFrm_Problem_Search : public QDialog {
    Q_OBJECT
public:
    TFrm_Problem_Search();

    // The collection the results are stored as; the opener sets it.
    int functionType = 4;

    QLineEdit* Edit1;
    QCheckBox* RadioProblem;
    QCheckBox* CommonAnswerProblem;
    QCheckBox* CommonProblem;
    QCheckBox* ReadProblem;

    // "查找试题".
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

extern QPointer<TFrm_Problem_Search> Frm_Problem_Search;
