#pragma once

#include <QByteArray>
#include <QString>

class BrowserView;

// The fixed question page around a body: doctype, base address of the program folder (so that
// pictures under it load), head with the answer-checking script and the styles, and the body
// wrapper. The exam variant also records the candidate's answer and has no styles.
enum class PageVariant { Ordinary, Exam };

QString PageDocument(const QString& body, const QString& programFolder, PageVariant variant);

// The document as bytes: every line break becomes CR LF, the last line ends with one; UTF-8, as the
// head declares.
QByteArray PageBytes(const QString& document);
// The same bytes as PageBytes(PageDocument(...)) for the body's UTF-8, made without the document
// as text; a body moved in is written around where it is, when it has no line breaks.
QByteArray DocumentBytes(QByteArray body, const QString& programFolder, PageVariant variant);

// Build the page of `body` (UTF-8, as the page builders write it) and load it into the view. Pass
// the body by moving it, and the view holds the only copy of the page's text while it loads.
void LoadPage(BrowserView* view, QByteArray body);
void LoadExamPage(BrowserView* view, QByteArray body);
// The same for a body held as text.
void LoadPage(BrowserView* view, const QString& body);
void LoadExamPage(BrowserView* view, const QString& body);
