#include "syllabus_panel.h"

#include "data_tree.h"
#include "dm_sqlite.h"
#include "page_document.h"
#include "syllabus.h"
#include "tree_rows.h"
#include "web_browser_view.h"

#include <QHBoxLayout>
#include <QSplitter>

SyllabusPanel::SyllabusPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rzpnlKaoSDG"));
    auto* splitter = new QSplitter(this);
    dxDBTreeView1 = new DataTree(splitter);
    WebBrowser1 = new WebBrowserView(splitter);
    splitter->addWidget(dxDBTreeView1);
    splitter->addWidget(WebBrowser1);
    splitter->setSizes({256, 777});
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    connect(dxDBTreeView1, &QTreeWidget::itemClicked, this,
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
