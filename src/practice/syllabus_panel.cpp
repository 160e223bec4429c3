/*
 * Shows the syllabus tree beside a web view. enter refills the tree from the bank and picks its
 * second node, and chooseEntry loads the text of an entry without children into the view.
 */
#include "syllabus_panel.h"

#include "app_context.h"
#include "bank_connection.h"
#include "data_tree.h"
#include "page_document.h"
#include "page_zoom.h"
#include "syllabus.h"
#include "tree_rows.h"
#include "web_browser_view.h"
#include "window_chrome.h"

SyllabusPanel::SyllabusPanel(AppContext& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("rzpnlKaoSDG"));
    syllabusTree = new DataTree;
    textView = new WebBrowserView;
    textView->followZoom(app.zoom);
    LayOutTreeBeside(this, syllabusTree, textView);
    connect(syllabusTree, &DataTree::chosen, this,
            [this](QTreeWidgetItem* node) { chooseEntry(node); });
}

void SyllabusPanel::enter() {
    syllabusTree->fill(SyllabusRows(app_.bank.db()));
    // An empty tree selects nothing, so the view keeps whatever it showed before.
    if (QTreeWidgetItem* node = syllabusTree->selectSecondNode())
        chooseEntry(node);
}

void SyllabusPanel::chooseEntry(QTreeWidgetItem* node) {
    // An entry with children, or no node, leaves the view's last page in place.
    if (!node || node->childCount() > 0)
        return;
    LoadPage(textView, SyllabusText(app_.bank.db(), DataTree::keyOf(node)));
}
