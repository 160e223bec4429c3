#pragma once

#include <QDialog>

struct AppContext;
class QCheckBox;
class QLineEdit;

// Finds the questions of the bank that contain a phrase and keeps them as the search results.
// Made once and reused: the boxes keep their ticks between openings, the phrase does not.
class SearchWindow : public QDialog {
    Q_OBJECT
public:
    explicit SearchWindow(AppContext& app);

    // The collection the results are stored as; the opener sets it.
    int functionType = 4;

    QLineEdit* phraseEdit;
    QCheckBox* singleChoice;
    QCheckBox* sharedAnswers;
    QCheckBox* sharedStems;
    QCheckBox* cases;

    // "查找试题".
    void search();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& app_;
};
