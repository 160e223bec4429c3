// Korvani: practise a pharmacy qualification question bank.

#include "app_path.h"
#include "dm_sqlite.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

// The first window until the main window lands: the subject and the size of the bank.
std::unique_ptr<QWidget> makeStartWindow(kv::Database& db) {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Korvani"));
    auto* layout = new QVBoxLayout(window.get());
    const QString subject = db.scalar(QStringLiteral("select ID from kemu")).toString();
    const qint64 sections =
        db.scalar(QStringLiteral("select count(*) from ICOM_QUESTION_TREE_TABLE where level_type "
                                 "in (1,2,3,4,6,8,9)"))
            .toLongLong();
    auto* title = new QLabel(subject);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("题库已打开：%1 个小节").arg(sections)));
    window->resize(480, 160);
    return window;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvani"));

    std::unique_ptr<TDm_Sqlite> data;
    try {
        data = std::make_unique<TDm_Sqlite>(AppPath());
    } catch (const kv::DbError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Korvani"), e.message());
        return 1;
    }
    Dm_Sqlite = data.get();

    const auto window = makeStartWindow(data->db());
    window->show();
    return QApplication::exec();
}
