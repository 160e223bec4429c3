#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class QLineEdit;

// The backup and restore windows share their look: a background with the file label and advice,
// the chosen file, a browse button, "确定" and "取消".
class DataFileWindow : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Edit1;
    // The browse button and "确定".
    virtual void browse() = 0;
    virtual void confirm() = 0;

protected:
    DataFileWindow(const QString& caption, QSize size, const QString& background);
};

// Copies the bank to a file the user chooses.
class TFrm_data_bak : public DataFileWindow {
    Q_OBJECT
public:
    TFrm_data_bak();
    // The save dialog, given the offered folder and file name; an empty answer means cancelled.
    std::function<QString(const QString& offered)> askSavePath;

    void browse() override;
    void confirm() override;

private:
    QString chosen_;
};

// Puts a backup back in place of the bank.
class TFrm_data_huiF : public DataFileWindow {
    Q_OBJECT
public:
    TFrm_data_huiF();
    // The open dialog; an empty answer means cancelled.
    std::function<QString()> askOpenPath;

    void browse() override;
    void confirm() override;

private:
    QString chosen_;  // only a file chosen in the dialog is ever restored
};

extern QPointer<TFrm_data_bak> Frm_data_bak;
extern QPointer<TFrm_data_huiF> Frm_data_huiF;
