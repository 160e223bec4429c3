#include "syllabus_panel.h"

#include "data_tree.h"
#include "dm_sqlite.h"
#include "page_document.h"
#include "syllabus.h"
#include "tree_rows.h"
#include "web_browser_view.h"
#include "window_chrome.h"

SyllabusPanel::SyllabusPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rzpnlKaoSDG"));
    dxDBTreeView1 = new DataTree;
    WebBrowser1 = new WebBrowserView;
    LayOutTreeBeside(this, dxDBTreeView1, WebBrowser1);
    connect(dxDBTreeView1, &DataTree::chosen, this,
            [this](QTreeWidgetItem* node) { dxDBTreeView1Click(node); });
}

void SyllabusPanel::enter() {
    dxDBTreeView1->fill(SyllabusRows(Dm_Sqlite->db()));
    if (QTreeWidgetItem* node = dxDBTreeView1->selectSecondNode())
        dxDBTreeView1Click(node);
}

void SyllabusPanel::dxDBTreeView1Click(QTreeWidgetItem* node) {
    if (!node || node->childCount() > 0)
        return;
    WBLoadHTML(WebBrowser1, SyllabusText(Dm_Sqlite->db(), DataTree::keyOf(node)));
}
