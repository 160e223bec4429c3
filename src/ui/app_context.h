#pragma once

#include <QString>

class BankConnection;
class Messages;
class PageZoom;

// What the windows of one run share. The program makes it once the bank is open and hands it to
// the main window, which hands it to every window it opens; a test makes its own.
struct AppContext {
    AppContext(BankConnection& connection, Messages& shown, PageZoom& pageZoom)
        : bank(connection), messages(shown), zoom(pageZoom) {}

    BankConnection& bank;
    Messages& messages;
    // The size of the question pages, the user's choice.
    PageZoom& zoom;
    // The bank's subject, as the main window's title shows it; it goes with every error report.
    QString subjectTitle;
    // The subject's release file; empty when this installation checks for no updates.
    QString releaseFileUrl;
    // The section opened last for practice; it goes with every error report.
    QString lastSectionTitle;
};
