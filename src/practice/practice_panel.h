#pragma once

#include "section_list.h"

#include <QWidget>

#include <optional>

struct AppContext;
class DataTree;
class QTableWidget;
class QTreeWidgetItem;

// Where chapter practice starts: the chapter tree (subjects and their chapters) and the section
// grid of the chosen chapter. The grid's selected row is the current section.
class PracticePanel : public QWidget {
    Q_OBJECT
public:
    explicit PracticePanel(AppContext& app, QWidget* parent = nullptr);

    DataTree* chapterTree;
    QTableWidget* sectionGrid;

    // Opening the panel: the chapter asked for, or else the first chapter of the first subject, is
    // chosen and its sections listed.
    void enter(std::optional<qint64> chapter = std::nullopt);
    // A click in the chapter tree: a chapter lists its sections; a subject changes nothing.
    void chooseChapter(QTreeWidgetItem* node);
    std::optional<SectionRow> currentSection() const;

Q_SIGNALS:
    // A double-click on a section in the grid.
    void sectionOpened(const SectionRow& section);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& app_;
    void showSections();
    void openSection(int row);
    QList<SectionRow> sections_;
    int choices_ = 0;
};
