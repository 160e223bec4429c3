#pragma once

#include <QByteArray>

#include <optional>

class BrowserView;
namespace kv {
class Database;
class Query;
}  // namespace kv

// The exam window's page: one answerable item of the paper in ICOM_Person_Machine, with answer
// controls that report to the exam window, the holders it reads back after every answer, the
// candidate's recorded answer ticked, and the answer block: hidden with the explanation while the
// candidate answers, visible without it once the paper is handed in.

// The page body (UTF-8) of a paper row (its columns as the paper tables hold them), built by the
// row's exam code: 1 a single-answer question, 93 and 97 questions under shared stems and cases, 98
// a question under a matching stem. Nothing for a row of any other code.
std::optional<QByteArray> ExamItemBody(kv::Database& db, const kv::Query& row, bool handedIn);

// The page body of answerable item `lsid` of the current paper; nothing when there is no such
// item. Given a view, the body is also loaded into it as the exam page (LoadExamPage). A page
// reviewed by a filter after the hand-in also explains the answer, below the page, where the
// paper has an explanation.
std::optional<QByteArray> ExamPageBody(kv::Database& db, qint64 lsid, bool handedIn,
                                       BrowserView* view = nullptr, bool explained = false);
