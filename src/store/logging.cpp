/*
 * Defines the categories declared in logging.h, each enabled from warnings upward by default.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcStore, "korvani.store", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPage, "korvani.page", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPractice, "korvani.practice", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCollections, "korvani.collections", QtWarningMsg)
Q_LOGGING_CATEGORY(lcExam, "korvani.exam", QtWarningMsg)
Q_LOGGING_CATEGORY(lcOnline, "korvani.online", QtWarningMsg)
Q_LOGGING_CATEGORY(lcApp, "korvani.app", QtWarningMsg)
