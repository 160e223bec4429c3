#pragma once

#include <QLoggingCategory>

// Diagnostics, one category a subsystem, all off below warnings unless asked for: a user
// reporting a fault runs the program with, for example,
//   QT_LOGGING_RULES="korvani.*=true" korvani
// The daily process log in log/ is another matter: it records what the program always records.
Q_DECLARE_LOGGING_CATEGORY(lcStore)        // korvani.store: the bank file and its connection
Q_DECLARE_LOGGING_CATEGORY(lcPage)         // korvani.page: question pages and the browser view
Q_DECLARE_LOGGING_CATEGORY(lcPractice)     // korvani.practice
Q_DECLARE_LOGGING_CATEGORY(lcCollections)  // korvani.collections: favourites, notes, search
Q_DECLARE_LOGGING_CATEGORY(lcExam)         // korvani.exam: papers, answers, hand-in
Q_DECLARE_LOGGING_CATEGORY(lcOnline)       // korvani.online: error reports, update check
Q_DECLARE_LOGGING_CATEGORY(lcApp)          // korvani.app: start-up and the main window
