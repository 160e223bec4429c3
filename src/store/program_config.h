#pragma once

#include <QString>

// What each installation sets for itself in korvani.ini in the program folder. Every value is
// empty unless set, which leaves the feature off; no credentials are ever kept here.
//
//   [update]    base_url      address under which <subject>/Predate.ini is published
//   [links]     online_bank, mobile, shop, service_chat   vendor web pages of the home page
//   [feedback]  connection    the feedback server: a data source name of the machine's ODBC
//                             set-up, or a whole ODBC connection string without user or
//                             password; the value is the whole rest of its line, ';' included,
//                             or what stands between double quotes
struct ProgramConfig {
    QString updateBaseUrl;
    QString onlineBankUrl;
    QString mobileUrl;
    QString shopUrl;
    QString serviceChatUrl;
    QString feedbackConnection;
};

ProgramConfig LoadProgramConfig(const QString& programFolder);
