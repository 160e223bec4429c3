#include "section_count.h"

QString SectionCountStatement(qint64 kind) {
    switch (kind) {
        case 1:
            return QStringLiteral(
                "select max(LEVEL_CODE) from ICOM_RADIO_LEVEL_TABLE where TREE_ID=");
        case 2:
            return QStringLiteral(
                "select max(LEVEL_CODE) from ICOM_CHECK_LEVEL_TABLE where TREE_ID=");
        case 3:
            return QStringLiteral(
                "select max(LEVEL_CODE) from ICOM_ALL_LEVEL_TABLE where TREE_ID=");
        case 4:
            return QStringLiteral(
                "select max(LEVEL_CODE) from ICOM_EXERCISE_LEVEL_TABLE where TREE_ID=");
        case 6:
            return QStringLiteral(
                "select max(LEVEL_CODE) from ICOM_MAIN_LEVEL_TABLE where  UPPER_LEVEL_ID <> -1 and "
                "TREE_ID=");
        case 8:
            return QStringLiteral(
                "select max(LEVEL_CODE) from ICOM_B_RADIO_LEVEL_TABLE where TREE_ID=");
        case 9:
            return QStringLiteral(
                "select max(LEVEL_CODE) from ICOM_GB_RADIO_LEVEL_TABLE where TREE_ID=");
        default:
            return {};
    }
}
