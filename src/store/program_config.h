#pragma once

#include <QString>

// What each installation sets for itself in korvani.ini in the program folder. Every value is
// empty unless set, which leaves the feature off; no credentials are ever kept here.
//
//   [update]    base_url      address under which <subject>/Predate.ini is published
//   [links]     online_bank, mobile, shop, service_chat   vendor web pages of the home page
//   [feedback]  connection    ODBC connection string of the feedback server, without user or
//                             password
struct ProgramConfig {
    QString updateBaseUrl;
    QString onlineBankUrl;
    QString mobileUrl;
    QString shopUrl;
    QString serviceChatUrl;
    QString feedbackConnection;
};

ProgramConfig LoadProgramConfig(const QString& programFolder);
