#pragma once

#include <QDialog>

#include <functional>

struct AppContext;
class QLineEdit;

// The backup and restore windows share their look: a background with the file label and advice,
// the chosen file, a browse button, "确定" and "取消".
class DataFileWindow : public QDialog {
    Q_OBJECT
public:
    QLineEdit* fileEdit;
    // The browse button and "确定".
    virtual void browse() = 0;
    virtual void confirm() = 0;

protected:
    DataFileWindow(AppContext& app, const QString& caption, QSize size, const QString& background);

    AppContext& app_;
};

// Copies the bank to a file the user chooses.
class BackupWindow : public DataFileWindow {
    Q_OBJECT
public:
    explicit BackupWindow(AppContext& app);
    // The save dialog, given the offered folder and file name; an empty answer means cancelled.
    std::function<QString(const QString& offered)> askSavePath;

    void browse() override;
    void confirm() override;

private:
    QString chosen_;
};

// Puts a backup back in place of the bank.
class RestoreWindow : public DataFileWindow {
    Q_OBJECT
public:
    explicit RestoreWindow(AppContext& app);
    // The open dialog; an empty answer means cancelled.
    std::function<QString()> askOpenPath;

    void browse() override;
    void confirm() override;

private:
    QString chosen_;  // only a file chosen in the dialog is ever restored
};
