#pragma once

#include <QWidget>

struct AppContext;
class DataTree;
class QTreeWidgetItem;
class WebBrowserView;

// The syllabus: every entry in a tree, and the text of the chosen entry as a page.
class SyllabusPanel : public QWidget {
    Q_OBJECT
public:
    explicit SyllabusPanel(AppContext& app, QWidget* parent = nullptr);

    DataTree* syllabusTree;
    WebBrowserView* textView;

    // Opening the panel: the first child of the first entry is chosen.
    void enter();
    // A click: an entry without children shows its text; one with children changes nothing.
    void chooseEntry(QTreeWidgetItem* node);

private:
    AppContext& app_;
};
