#pragma once

#include "section_list.h"

#include <QWidget>

#include <optional>

class DataTree;
class QTableWidget;
class QTreeWidgetItem;

// Where chapter practice starts: the chapter tree (subjects and their chapters) and the section
// grid of the chosen chapter. The grid's selected row is the current section.
class PracticePanel : public QWidget {
    Q_OBJECT
public:
    explicit PracticePanel(QWidget* parent = nullptr);

    DataTree* dxDBTreeView2;
    QTableWidget* CRDBGrid1;

    // Opening the panel: the first chapter of the first subject is chosen and its sections listed.
    void enter();
    // A click in the chapter tree: a chapter lists its sections; a subject changes nothing.
    void dxDBTreeView2Click(QTreeWidgetItem* node);
    std::optional<SectionRow> currentSection() const;

Q_SIGNALS:
    // A double-click on a section in the grid.
    void sectionOpened(const SectionRow& section);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSections();
    void openSection(int row);
    QList<SectionRow> sections_;
    int choices_ = 0;
};
