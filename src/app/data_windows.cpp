#include "data_windows.h"

#include "app_context.h"
#include "backup_restore.h"
#include "bank_connection.h"
#include "messages.h"
#include "picture_button.h"
#include "window_chrome.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {
// The backups first, and every file beside them for one saved under another name.
const QString kFilter = QStringLiteral("数据备份文件 (*.db3);;所有文件 (*)");

// The toolkit's file list writes sizes and dates by the system's locale, not the program's, and
// has no Chinese for a folder's type: this list says them as the candidate reads them.
class ChineseFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        const QLocale locale;
        switch (index.column()) {
            case 1:
                return files->isDir(file) ? QString() : locale.formattedDataSize(files->size(file));
            case 2:
                if (files->isDir(file))
                    return QStringLiteral("文件夹");
                break;
            case 3:
                return locale.toString(files->lastModified(file), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
    // The list sorts as the toolkit's own does (folders first), by whichever column is chosen.
    void sort(int column, Qt::SortOrder order) override { sourceModel()->sort(column, order); }
};

// Runs the window's file dialog from `start` (a folder, with the offered file name for a save);
// the chosen file, or nothing when cancelled.
QString chooseFile(QWidget* window, QFileDialog::AcceptMode mode, const QString& start) {
    QFileDialog dialog(window, window->windowTitle(), start, kFilter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setProxyModel(new ChineseFileList(&dialog));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
}  // namespace

DataFileWindow::DataFileWindow(AppContext& app, const QString& caption, QSize size,
                               const QString& background)
    : app_(app) {
    setWindowTitle(caption);
    setFixedSize(size);
    setModal(true);
    new BackgroundPicture(this, background);

    fileEdit = new QLineEdit(this);
    fileEdit->setGeometry(92, 33, 259, 22);
    auto* browseButton = new PictureButton(this, QStringLiteral("browse.png"));
    browseButton->setCaption(QStringLiteral("浏览"));
    browseButton->setGeometry(355, 30, 23, 22);
    browseButton->setToolTip(QStringLiteral("选择文件"));
    connect(browseButton, &PictureButton::clicked, this, [this] { browse(); });

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setGeometry(233, 175 - 4, 75, 25);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setGeometry(312, 175 - 4, 75, 25);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    CentreOnScreen(this, ScreenArea::Whole);
}

BackupWindow::BackupWindow(AppContext& app)
    : DataFileWindow(app, QStringLiteral("数据备份"), QSize(400, 200),
                     QStringLiteral("backup_bg.jpg")) {
    fileEdit->setReadOnly(true);
    askSavePath = [this](const QString& offered) {
        return chooseFile(this, QFileDialog::AcceptSave, offered);
    };
}

void BackupWindow::browse() {
    const QString path =
        askSavePath(QDir(BackupFolder()).filePath(DefaultBackupName(QDate::currentDate())));
    if (path.isEmpty())
        return;
    chosen_ = path;
    fileEdit->setText(path);
}

void BackupWindow::confirm() {
    if (fileEdit->text().trimmed().isEmpty()) {
        app_.messages.info(QStringLiteral("请选择备份路径！"));
        return;
    }
    // An uninstall removes the program folder, and a backup in it with it.
    if (!LiesInside(chosen_, app_.bank.programFolder()) &&
        BackupBank(app_.bank.databasePath(), chosen_)) {
        app_.messages.info(QStringLiteral("备份成功！"));
        accept();
    } else {
        app_.messages.info(QStringLiteral("备份失败，请重试！"));
    }
}

RestoreWindow::RestoreWindow(AppContext& app)
    : DataFileWindow(app, QStringLiteral("数据还原"), QSize(398, 199),
                     QStringLiteral("restore_bg.jpg")) {
    askOpenPath = [this] { return chooseFile(this, QFileDialog::AcceptOpen, BackupFolder()); };
}

void RestoreWindow::browse() {
    const QString path = askOpenPath();
    if (path.isEmpty())
        return;
    if (!IsBackupPath(path)) {
        app_.messages.info(QStringLiteral("请恢复您备份的文件！"));
        return;
    }
    chosen_ = path;
    fileEdit->setText(path);
}

void RestoreWindow::confirm() {
    if (fileEdit->text().trimmed().isEmpty()) {
        app_.messages.info(QStringLiteral("请选择恢复路径！"));
        return;
    }
    // Success is reported only once the restored bank is connected.
    if (RestoreBank(app_.bank, chosen_)) {
        app_.messages.info(QStringLiteral("成功恢复数据！"));
        accept();
    } else {
        app_.messages.info(QStringLiteral("恢复失败，请重试!"));
    }
}
